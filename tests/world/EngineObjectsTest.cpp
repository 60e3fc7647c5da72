/*
 * Checks how g_Engine creates, finds and deletes objects in a fixed table of 4000 slots that is
 * split into one range per type. A handle points at a slot, and a freed slot is used again, so a
 * handle kept too long can come to name a different object. The tests therefore follow the marks,
 * counts, memory blocks and stored handles across a deletion. Deletion takes place at once or,
 * while an EEngine::DeferredDeletion is alive, kills the object and leaves its slot for the next
 * UpdateEngine() to free. The longest test pairs each holder of a handle with a probe that a
 * newcomer in the same slot must not set off.
 */
#include <functional>
#include <memory>

#include "physics/CollisionMgr.h"
#include "physics/IntersectSegment.h"
#include "physics/PhysXEngineMgr.h"
#include "physics/RigidBodyJointsMgr.h"
#include "physics/RigidBodyMgr.h"
#include "physics/RigidBodyPhysics.h"
#include "platform/os/File.h"
#include "render/Camera.h"
#include "render/Environment.h"
#include "render/FXMgr.h"
#include "render/PostProcess.h"
#include "shell/Config.h"
#include "shell/Debug.h"
#include "tests/support/EngineData.h"
#include "tests/support/RunningEngine.h"
#include "world/ActionParams.h"
#include "world/Blinking.h"
#include "world/DeathParams.h"
#include "world/FenceList.h"
#include "world/HitFilters.h"
#include "world/LightControl.h"
#include "world/TexturePaint.h"
#include "world/VehicleMgr.h"

namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;

// One entry for each slot range, in the order the ranges have in the table.
constexpr ObjectType ALL_TYPES[] = {OT_MESH, OT_SKINMESH, OT_LIGHT, OT_SPRITE};

using Probe = std::function<bool(HOBJECT hNewcomer)>;

class EngineObjectsTest : public RunningEngineTest {
protected:
    // Static, so the captureless lambdas in the holder table can call it without a test object.
    // The corner is an index into the truck's wheels, and a negative one picks the vehicle.
    static std::pair<HOBJECT, Probe> HoldTractorPart(int iCorner);
};

// A tractor on wheels of the test box; the part held is its vehicle (-1) or one of its wheels.
// It reaches the newcomer when a step of the world moves it or taking the tractor away deletes
// it.
std::pair<HOBJECT, Probe> EngineObjectsTest::HoldTractorPart(int iCorner) {
    // The truck's wheels are made from these files, so they have to exist before it is added.
    for (const char *szWheel : {"prefabs\\traktory\\kolo_przod_lewe_nocenter.x",
                                "prefabs\\traktory\\kolo_przod_prawe_nocenter.x",
                                "prefabs\\traktory\\kolo_tyl_lewe_nocenter.x",
                                "prefabs\\traktory\\kolo_tyl_prawe_nocenter.x"}) {
        WriteTestMesh(szWheel);
    }
    // EXPECT is used here because a failing ASSERT returns without a value, which a function with
    // a result cannot do.
    EXPECT_TRUE(g_PhysXEngineMgr.Init());
    const DV vAt(0, 1, 0);
    const HOBJECT hVehicle = Add(OT_MESH, "", vAt);
    // These are world positions: the vehicle's own place plus one unit either way along x and z.
    const DV vSockets[TC_COUNT] = {vAt + DV(-1, 0, -1), vAt + DV(-1, 0, 1), vAt + DV(1, 0, -1),
                                   vAt + DV(1, 0, 1)};
    strTruckSlot *pSlot = g_PhysXEngineMgr.AddTruckWithSockets(hVehicle, vSockets);
    EXPECT_TRUE(IsLive(pSlot->m_hWheels[TC_REAR_RIGHT]));
    const HOBJECT hHeld = iCorner < 0 ? hVehicle : pSlot->m_hWheels[iCorner];
    return std::pair(hHeld, Probe([pSlot](HOBJECT hNewcomer) {
                         const DV vPlaced = hNewcomer->m_vPosition;
                         // One step of a sixtieth of a second. A truck that still held the old
                         // handle would write a part's position into the newcomer, which otherwise
                         // stays where it was put.
                         g_PhysXEngineMgr.UpdateWithFrameTime(1.0f / 60.0f);
                         const bool bMoved = hNewcomer->m_vPosition != vPlaced;
                         // The move is judged before this call, because removing the truck deletes
                         // the parts it still holds and could take the newcomer along. The call
                         // also clears the truck away for the next case.
                         g_PhysXEngineMgr.RemoveTruck(pSlot);
                         return bMoved || !hNewcomer->m_bUsed;
                     }));
}

TEST_F(EngineObjectsTest, EachTypeFillsItsOwnRangeAndThenIsRefused) {
    // A mark is one past the highest used slot of its range, so it equals iFirst when the range is
    // empty and iEnd when it is full. The ranges hold 3400, 400, 100 and 100 slots, which makes
    // 4000.
    const struct {
        ObjectType type;
        int iFirst, iEnd;
        // A reference, so each check reads the engine's current mark and not a copy made when the
        // table was built.
        const int &iMark;
    } RANGES[] = {{OT_MESH, 0, 3400, g_iMeshMark},
                  {OT_SKINMESH, 3400, 3800, g_iSkinMeshMark},
                  {OT_LIGHT, 3800, 3900, g_iLightMark},
                  {OT_SPRITE, 3900, 4000, g_iSpriteMark}};

    for (const auto &range : RANGES) {
        ASSERT_EQ(range.iMark, range.iFirst);
        for (int iSlot = range.iFirst; iSlot < range.iEnd; iSlot++) {
            ASSERT_EQ(Add(range.type), &g_Engine.m_hObjects[iSlot]);
        }
        // The log is emptied so that the refusal is the one line in it. The refused object must
        // not move the mark either.
        WriteFile("!console.txt", "");
        EXPECT_EQ(Add(range.type), nullptr);
        EXPECT_THAT(ReadLines("!console.txt"), testing::ElementsAre("*** Over Objects Limit!"));
        EXPECT_EQ(range.iMark, range.iEnd);
    }
    EXPECT_EQ(g_Engine.GetObjectCount(), 4000u);
}

TEST_F(EngineObjectsTest, TheMarkFallsPastFreeSlotsAndAReusedSlotStartsClean) {
    const HOBJECT hMeshes[] = {Add(OT_MESH), Add(OT_MESH, "old"), Add(OT_MESH), Add(OT_MESH)};
    hMeshes[1]->m_bWorldObject = true;
    g_Engine.DeleteObject(hMeshes[1]);
    g_Engine.DeleteObject(hMeshes[2]);
    // The second deletion of the same handle must change nothing: three objects are deleted out of
    // four, and the count ends at 1, not 0.
    g_Engine.DeleteObject(hMeshes[2]);
    EXPECT_EQ(g_iMeshMark, 4);
    // While slot 3 was in use the mark had to stay at 4. With it gone the mark drops past the free
    // slots 3, 2 and 1 at once and stops just above slot 0.
    g_Engine.DeleteObject(hMeshes[3]);
    EXPECT_EQ(g_iMeshMark, 1);
    EXPECT_EQ(g_Engine.GetObjectCount(), 1u);

    // Made without a name, so the name "old" or the world flag of the slot's last owner would
    // show.
    const HOBJECT hNew = g_Engine.CreateObject(OT_MESH, "prefabs\\box.x", 0, 0, nullptr, nullptr);
    ASSERT_EQ(hNew, hMeshes[1]);
    EXPECT_STREQ(hNew->m_pParams->m_szName, "");
    EXPECT_FALSE(hNew->m_bWorldObject);
}

TEST_F(EngineObjectsTest, TheLowestFreeSlotOfARangeIsTakenFirst) {
    std::vector<HOBJECT> lights;
    for (int i = 0; i < 6; i++) {
        lights.push_back(Add(OT_LIGHT));
    }
    // Freed in the order 4, 1 but filled in the order 1, 4, since position decides and not the
    // time of deletion. With both gaps filled, the next light goes behind the six, at offset 6.
    g_Engine.DeleteObject(lights[4]);
    g_Engine.DeleteObject(lights[1]);
    EXPECT_EQ(Add(OT_LIGHT), lights[1]);
    EXPECT_EQ(Add(OT_LIGHT), lights[4]);
    EXPECT_EQ(Add(OT_LIGHT)->m_iSlot, FIRST_LIGHT_SLOT + 6);

    // A gap at the very start must be found even after later slots have been handed out.
    g_Engine.DeleteObject(lights[0]);
    EXPECT_EQ(Add(OT_LIGHT), lights[0]);
}

TEST_F(EngineObjectsTest, EveryFreeSlotPointsAtItsOwnParams) {
    // The params form one array that runs parallel to the slots. Clearing a slot has to keep its
    // pointer into that array, or the next object there would have no params or those of another
    // slot.
    const auto ExpectOwnParams = [](const char *szAfter) {
        SCOPED_TRACE(szAfter);
        const strObjectParams *pFirst = g_Engine.m_hObjects[0].m_pParams;
        ASSERT_NE(pFirst, nullptr);
        for (int iSlot = 0; iSlot < MAX_OBJECTS; iSlot++) {
            ASSERT_EQ(g_Engine.m_hObjects[iSlot].m_pParams, pFirst + iSlot) << iSlot;
        }
    };
    ExpectOwnParams("start");
    for (const ObjectType type : ALL_TYPES) {
        g_Engine.DeleteObject(Add(type));
    }
    ExpectOwnParams("deletion");
    // The empty file name makes the mesh fail to load, so the slot is given back halfway through
    // creation.
    g_Engine.CreateObject(OT_MESH, "", 0, 0, nullptr, nullptr);
    ExpectOwnParams("failed creation");
}

TEST_F(EngineObjectsTest, AFailedCreationLeavesNoTrace) {
    // Taken before the first attempt, so an equal total at the end shows that each failed creation
    // returned its memory.
    const int iAllocations = g_Debug.GetTotalAllocationCount();
    // Makes the sprite fail. As that failure is silent, the log still ends with the skinned mesh's
    // line, so the sprite case has to come right after that one.
    g_Config.DrawSprites = false;
    const struct {
        ObjectType type;
        const char *szLog;
    } CASES[] = {{OT_MESH, "Mesh Nie Created!\n"},
                 {OT_SKINMESH, "SkinMesh Nie Created!\n"},
                 {OT_SPRITE, "SkinMesh Nie Created!\n"}, // adds no line
                 {static_cast<ObjectType>(1), "*** Over Objects Limit!\n"}};

    for (const auto &test : CASES) {
        EXPECT_EQ(g_Engine.CreateObject(test.type, "", 0, 0, nullptr, nullptr), nullptr);
        EXPECT_THAT(ConsoleLog(), EndsWith(test.szLog));
    }
    EXPECT_EQ(g_Engine.AddObject(nullptr), nullptr);
    EXPECT_TRUE(std::ranges::none_of(g_Engine.m_hObjects, &strObject::m_bUsed));
    EXPECT_EQ(g_iMeshMark, 0);
    EXPECT_EQ(g_Engine.GetObjectCount(), 0u);
    EXPECT_EQ(g_Debug.GetTotalAllocationCount(), iAllocations);
}

TEST_F(EngineObjectsTest, ALongFileNameIsReportedAndTheObjectStillMade) {
    // A light needs no mesh file, so any name will do and only its length matters.
    const auto Create = [](size_t uLength) {
        return g_Engine.CreateObject(OT_LIGHT, std::string(uLength, 'a').c_str(), 0, 0, nullptr,
                                     nullptr);
    };
    EXPECT_TRUE(Create(126));
    EXPECT_THAT(ConsoleLog(), Not(HasSubstr("AddObject FileName>126")));
    // Of 500 characters the first 127 are kept and the cut is reported, while 126 pass without a
    // word.
    EXPECT_EQ(Create(500)->m_pParams->m_szFileName, std::string(127, 'a'));
    EXPECT_THAT(ConsoleLog(), HasSubstr("AddObject FileName>126"));
}

TEST_F(EngineObjectsTest, ALightTakesItsRangeAndPowerFromTheDescription) {
    strObjectDesc desc;
    desc.m_Type = OT_LIGHT;
    desc.m_dwKind = 8;
    // The two ranges go to different places: this one becomes the object's range, while
    // m_fLightRange becomes the light intensity. The disappear range is kept as an integer, so
    // 99.9 loses its fraction and reads 99.
    desc.m_fRange = 500.0f;
    desc.m_fLightRange = 3.0f;
    desc.m_fDisappearRange = 99.9f;
    const HOBJECT hLight = g_Engine.AddObject(&desc);

    EXPECT_TRUE(hLight->m_bLightOn && hLight->m_bVisible);
    EXPECT_FALSE(hLight->Object);
    EXPECT_EQ(hLight->m_dwKind, 8u);
    EXPECT_EQ(hLight->m_fRange, 500.0f);
    EXPECT_EQ(hLight->m_pParams->m_fLightIntensity, 3.0f);
    EXPECT_EQ(hLight->m_pParams->m_iDisappearRange, 99);
}

TEST_F(EngineObjectsTest, LookupsFindTheFirstLiveMatchButNeverASprite) {
    // Created before the mesh but found after it, because the search goes by slot and mesh slots
    // come before light slots. The names differ in case, which the search ignores.
    const HOBJECT hLight = Add(OT_LIGHT, "Twin");
    const HOBJECT hMesh = Add(OT_MESH, "TWIN");
    const HOBJECT hSprite = Add(OT_SPRITE, "glow");
    // Left without a name, so a search for an empty string has something it could wrongly match.
    Add(OT_SKINMESH);

    EXPECT_EQ(g_Engine.FindObject("twin", true), hMesh);
    for (const char *szName : {"glow", "twi", "", static_cast<const char *>(nullptr)}) {
        EXPECT_EQ(g_Engine.FindObject(szName, false), nullptr);
    }

    // A copy, so the same id can still be looked up after the mesh and its params are gone.
    strObjectId id = hMesh->m_pParams->m_Id;
    EXPECT_EQ(g_Engine.FindObjectById(&id), hMesh);
    EXPECT_EQ(g_Engine.FindObjectById(&hLight->m_pParams->m_Id), hLight);
    EXPECT_EQ(g_Engine.FindObjectById(&hSprite->m_pParams->m_Id), nullptr);

    g_Engine.DeleteObject(hMesh);
    EXPECT_EQ(g_Engine.FindObject("twin", true), hLight);
    EXPECT_EQ(g_Engine.FindObjectById(&id), nullptr);
}

// Adds nine blocks: six from Ensure() and one each for the sound, the effect and the pending tie.
// The deletion test relies on that number, so a new kind of block has to be added here and to the
// count there.
void GiveEveryBlock(HOBJECT hObject) {
    hObject->m_pAction.Ensure();
    hObject->m_pDeath.Ensure();
    hObject->m_pLightControl.Ensure();
    hObject->m_pBlinking.Ensure();
    hObject->m_pFenceList.Ensure();
    hObject->m_pTexturePaint.Ensure();
    g_Engine.SetObjectSound(hObject, "hum.wav", 100.0f, nullptr);
    g_Engine.SetObjectEffect(hObject, "smoke");
    g_Engine.SetPendingTie(hObject, "cart", "top");
}

TEST_F(EngineObjectsTest, DeletionFreesEveryBlock) {
    const int iAllocations = CountObjectAllocations();
    for (const ObjectType type : ALL_TYPES) {
        const HOBJECT hObject = Add(type);
        // Taken after Add(), so whatever the object itself brings, such as its mesh, is not
        // counted among the nine.
        const int iBare = g_Debug.GetTotalAllocationCount();
        GiveEveryBlock(hObject);
        EXPECT_EQ(g_Debug.GetTotalAllocationCount(), iBare + 9);
        // The comparison yields 1 or 0, so a mesh object must own exactly one EMesh and the other
        // types none. The next line does the same for skinned meshes.
        EXPECT_EQ(g_Debug.GetAllocationCount("EMesh"), type == OT_MESH);
        EXPECT_EQ(g_Debug.GetAllocationCount("ESkinMesh"), type == OT_SKINMESH);

        g_Engine.DeleteObject(hObject);
        EXPECT_EQ(CountObjectAllocations(), iAllocations);

        // A stale handle must not hang a block on the free slot.
        g_Engine.SetObjectSound(hObject, "hum.wav", 100.0f, nullptr);
        g_Engine.SetObjectEffect(hObject, "smoke");
        EXPECT_EQ(CountObjectAllocations(), iAllocations);
    }
    EXPECT_THAT(ConsoleLog(), Not(HasSubstr("nie ma odpowiednika")));
}

TEST_F(EngineObjectsTest, DeletionClearsTheHandlesThatOtherObjectsHold) {
    const HOBJECT hCart = Add(OT_MESH), hRider = Add(OT_SKINMESH);
    const HOBJECT hLamp = Add(OT_LIGHT), hOtherLamp = Add(OT_LIGHT);
    // The second lamp has two parts to play: it is tied to the cart and it also lights the rider.
    // Deleting the cart must undo the tie without touching the light list.
    for (const HOBJECT hTied : {hRider, hOtherLamp}) {
        g_Engine.SetTieTarget(hTied, hCart);
        hTied->m_pParams->m_bTied = true;
    }
    // The first lamp is listed twice, so clearing must not stop at the first match. The emptied
    // entries stay in place, and the remaining lamp keeps index 1.
    const HOBJECT hLights[] = {hLamp, hOtherLamp, hLamp};
    g_Engine.SetObjectLights(hRider, hLights);
    // Set by hand, so the false found after the lamp's deletion must come from that deletion.
    hRider->m_pParams->m_bLightsValid = true;

    g_Engine.DeleteObject(hCart);
    for (const HOBJECT hTied : {hRider, hOtherLamp}) {
        EXPECT_FALSE(hTied->m_hTieTarget || hTied->m_pParams->m_bTied);
    }

    g_Engine.DeleteObject(hLamp);
    EXPECT_THAT(std::vector(hRider->m_hLights, hRider->m_hLights + hRider->m_iNumLights),
                testing::ElementsAre(nullptr, hOtherLamp, nullptr));
    EXPECT_FALSE(hRider->m_pParams->m_bLightsValid);

    // A list given up with its object is not searched for the objects that come after it.
    g_Engine.DeleteObject(hRider);
    const HOBJECT hNextRider = Add(OT_SKINMESH);
    ASSERT_EQ(hNextRider, hRider);
    const HOBJECT hNotLights[] = {hNextRider, hLamp}; // a skinned mesh and a deleted light
    // Neither handle is a live light, so both entries are stored as null although the count stays
    // 2. The other lamp was on the old rider's list and is not on this one, so its deletion must
    // leave the new rider's flag set.
    g_Engine.SetObjectLights(hNextRider, hNotLights);
    hNextRider->m_pParams->m_bLightsValid = true;
    g_Engine.DeleteObject(hOtherLamp);
    EXPECT_THAT(std::vector(hNextRider->m_hLights, hNextRider->m_hLights + MAX_OBJECT_LIGHTS),
                testing::Each(nullptr));
    EXPECT_EQ(hNextRider->m_iNumLights, 2u);
    EXPECT_TRUE(hNextRider->m_pParams->m_bLightsValid);
}

TEST_F(EngineObjectsTest, AnObjectDeletedInsideAFrameIsDeadAtOnceAndFreedByThePass) {
    for (const ObjectType type : ALL_TYPES) {
        SCOPED_TRACE(static_cast<int>(type));
        const HOBJECT hDoomed = Add(type, "doomed");
        // Copied by value, so the lookup below does not depend on the deleted object's params.
        const strObjectId id = hDoomed->m_pParams->m_Id;
        {
            // While this guard lives, DeleteObject() takes the object out of counts and lookups
            // but keeps its slot and blocks. The closing brace ends the deferral, and the
            // UpdateEngine() after it frees the slot.
            const EEngine::DeferredDeletion deferral;
            g_Engine.DeleteObject(hDoomed);
            EXPECT_FALSE(IsLive(hDoomed) || hDoomed->m_bVisible);
            EXPECT_EQ(g_Engine.GetObjectCount(), 0u);
            EXPECT_EQ(g_Engine.FindObject("doomed", false), nullptr);
            EXPECT_EQ(g_Engine.FindObjectById(&id), nullptr);
            // Setters called through the dead handle must do nothing. Each is given a value unlike
            // the one the object has, so a write that got through would show in the checks below.
            g_Engine.SetObjectFlags(hDoomed, 0, ALL_BITS);
            g_Engine.SetLightRange(hDoomed, 999.0f);
            g_Engine.SetBushSound(hDoomed, "bush.wav", 7.0f);
            g_Engine.SetAnimation(hDoomed, "run", true, 0.0f);
            EXPECT_EQ(hDoomed->m_dwFlags, DEFAULT_OBJECT_FLAGS);
            EXPECT_NE(hDoomed->m_fRange, 999.0f);
            EXPECT_STREQ(hDoomed->m_pParams->m_szBushSound, "");
            EXPECT_STREQ(hDoomed->m_pParams->m_szAnimation, "");

            // Code still running on it may read its blocks, and nothing new moves in.
            EXPECT_TRUE(hDoomed->m_pBezierMover);
            EXPECT_EQ(Add(type), hDoomed + 1);
        }
        UpdateEngine();
        // The slot is free again and the lowest of its range, so the next object lands in it.
        // Together with the one at hDoomed + 1 that makes two.
        EXPECT_EQ(Add(type), hDoomed);
        EXPECT_EQ(g_Engine.GetObjectCount(), 2u);
        g_Engine.DeleteWorldObjects(true);
    }
}

// Each holder is given an object; the object is deleted, at once or inside a frame, and a
// newcomer takes its slot. No holder may reach the newcomer.
TEST_F(EngineObjectsTest, NoHolderReachesTheNextObjectInADeletedObjectsSlot) {
    // Being constexpr, this can be read in the lambdas without a capture. Other flags on the
    // newcomer mean that a holder has written to it.
    constexpr uint32_t NEWCOMER_FLAGS = 0x41;
    // Far from the origin, so the finder's box of five units each way and the segment at x = 1 can
    // meet only what the old object left behind.
    const DV vNewcomerPos(500.0f, 0.0f, 0.0f);
    // Makes a Hold function for one type of tied object. The target is the object to be deleted,
    // and the probe asks whether the tie now points at the newcomer. The type is captured by value
    // because the inner lambda runs after this one has returned.
    const auto TiedTo = [](ObjectType tiedType) {
        return [tiedType] {
            const HOBJECT hTarget = Add(OT_MESH), hTied = Add(tiedType);
            g_Engine.SetTieTarget(hTied, hTarget);
            hTied->m_pParams->m_bTied = true;
            return std::pair(hTarget, std::function([hTied](HOBJECT hNewcomer) {
                                 return hTied->m_hTieTarget == hNewcomer;
                             }));
        };
    };
    // Hold sets up one holder and gives the object to delete together with a probe, which returns
    // true if the holder still reaches the slot. Where the holder is a global manager the probe
    // may also take it down, so that the next case starts afresh.
    const struct {
        const char *szHolder;
        std::function<std::pair<HOBJECT, Probe>()> Hold; // gives the held object
    } HOLDERS[] = {
        {"forced look from",
         [] {
             const HOBJECT hFrom = Add(OT_MESH);
             g_Engine.ForceCameraToLook(hFrom, Add(OT_MESH));
             return std::pair(hFrom, Probe([](HOBJECT hNewcomer) {
                                  g_Engine.UpdateCamera();
                                  // The look is checked before it is released and the flags after,
                                  // so a write to the newcomer during the update or the release is
                                  // caught.
                                  const bool bHeld = g_Engine.IsForcedLookActive();
                                  g_Engine.ForceCameraToLook(nullptr, nullptr);
                                  return bHeld || hNewcomer->m_dwFlags != NEWCOMER_FLAGS;
                              }));
         }},
        {"forced look at",
         [] {
             const HOBJECT hAt = Add(OT_MESH);
             g_Engine.ForceCameraToLook(Add(OT_MESH), hAt);
             return std::pair(hAt, Probe([](HOBJECT) {
                                  g_Engine.UpdateCamera();
                                  return g_Engine.IsForcedLookActive();
                              }));
         }},
        {"camera's move",
         [] {
             const HOBJECT hTarget = Add(OT_MESH, "target");
             // The move is started by name, and the newcomer has none, so only a kept handle could
             // keep the move going.
             g_Camera.MoveToObject("target", 1.0f);
             return std::pair(hTarget, Probe([](HOBJECT) {
                                  g_Camera.UpdateMoveToObject();
                                  return g_Camera.IsMovingToObject();
                              }));
         }},
        {"sky",
         [] {
             g_Environment.SetSkyMesh("prefabs\\box.x");
             return std::pair(g_Environment.GetSkyMesh(), Probe([](HOBJECT hNewcomer) {
                                  // Compared before DeleteSkyMesh(), which would delete the
                                  // newcomer through a kept handle; the second half of the result
                                  // detects that.
                                  const bool bHeld = g_Environment.GetSkyMesh() == hNewcomer;
                                  g_Environment.DeleteSkyMesh();
                                  return bHeld || !hNewcomer->m_bUsed;
                              }));
         }},
        {"tied mesh", TiedTo(OT_MESH)},
        {"tied sprite", TiedTo(OT_SPRITE)},
        {"light list",
         [] {
             const HOBJECT hLit = Add(OT_SKINMESH), hLight = Add(OT_LIGHT);
             g_Engine.SetObjectLights(hLit, std::span(&hLight, 1));
             return std::pair(hLight, Probe([hLit](HOBJECT hNewcomer) {
                                  return hLit->m_hLights[0] == hNewcomer;
                              }));
         }},
        {"finder's touch list",
         [] {
             const HOBJECT hNear = Add(OT_MESH);
             const DV vMin(-5, -5, -5), vMax(5, 5, 5);
             strFinder *pFinder = g_CollisionMgr.AddBoxFinder(&vMin, &vMax);
             return std::pair(hNear, Probe([pFinder](HOBJECT hNewcomer) {
                                  // The newcomer stands outside the box, so any touch counted here
                                  // was left by the deleted object. The result is stored first
                                  // because the finder is removed before returning.
                                  const bool bHeld =
                                      g_CollisionMgr.CountTouches(pFinder) != 0 ||
                                      g_CollisionMgr.IsObjectInFinder(pFinder, hNewcomer, false);
                                  g_CollisionMgr.RemoveFinder(pFinder);
                                  return bHeld;
                              }));
         }},
        {"tractor's vehicle", [] { return HoldTractorPart(-1); }},
        {"tractor's wheel", [] { return HoldTractorPart(TC_REAR_RIGHT); }},
        {"segment-query lists",
         [] {
             return std::pair(Add(OT_MESH), Probe([](HOBJECT) {
                                  // Through one of the box's cubes where the old object stood.
                                  const DV vA(1.0f, 10.0f, 0.0f), vB(1.0f, -10.0f, 0.0f);
                                  const strSegmentQuery query{&vA, &vB, HitFilterNone, nullptr,
                                                              0,   0,   0.0f,          0};
                                  strSegmentHit hit;
                                  // Nothing stands on this line any more, so a hit could come only
                                  // from cubes of the deleted object still in the query's lists.
                                  return g_IntersectSegment.Intersect(&query, &hit);
                              }));
         }},
        {"rigid body",
         [] {
             WriteTestMesh(RIGID_BODY_BOX_PREFAB);
             const HOBJECT hProp = Add(OT_MESH, "prop");
             g_Engine.CreatePhysics(hProp, true);
             return std::pair(hProp, Probe([](HOBJECT hNewcomer) {
                                  ERigidBodyPhysics *pBody = nullptr;
                                  // The newcomer has the same handle value as the prop, so a body
                                  // that outlived the prop would be found under it.
                                  return g_RigidBodyMgr.FindBody(hNewcomer, &pBody);
                              }));
         }},
        {"rigid-body joint",
         [] {
             WriteTestMesh(RIGID_BODY_BOX_PREFAB);
             const HOBJECT hProp = Add(OT_MESH, "prop"), hPost = Add(OT_MESH, "post");
             g_Engine.CreatePhysics(hProp, true);
             // The object deleted is the post at the joint's other end, while the prop with the
             // physics lives on. The joint has to go all the same, so the probe counts the joints
             // in use and compares no handles.
             g_RigidBodyJointsMgr.AddJoint(hProp, "", hPost, "", 0, 10.0, "", "");
             return std::pair(hPost,
                              Probe([](HOBJECT) { return g_RigidBodyJointsMgr.CountUsed() != 0; }));
         }},
        {"black-and-white list",
         [] {
             const HOBJECT hListed = Add(OT_MESH);
             g_PostProcess.AddBWObject(hListed);
             return std::pair(hListed, Probe([](HOBJECT hNewcomer) {
                                  // Asked before the list is cleared for the next case.
                                  const bool bHeld = g_PostProcess.IsBWObject(hNewcomer);
                                  g_PostProcess.ClearBWObjects();
                                  return bHeld;
                              }));
         }},
        {"scripted vehicle's wheel",
         [] {
             WriteFile("scripts\\vehicles\\box.txt",
                       "vehicle prefabs\\box.x\nwheel prefabs\\box.x s\n");
             // The script has to be on disk before the world is entered, and the vehicle known
             // before Bind() gives the body its wheels. The file is removed once the wheels exist,
             // so the OnEnterWorld() in the probe does not meet it again.
             g_VehicleMgr.OnEnterWorld();
             const HOBJECT hBody = Add(OT_MESH, "body");
             g_VehicleMgr.Bind(hBody);
             plat::RemoveFile("scripts\\vehicles\\box.txt");
             const HOBJECT hWheel = g_VehicleMgr.FindInstance("body")->wheels.objects[0];
             return std::pair(hWheel, Probe([](HOBJECT hNewcomer) {
                                  // The body is still alive, so its vehicle can still be found by
                                  // name; it is the wheel's entry that must have let go.
                                  const strVehicle *pVehicle = g_VehicleMgr.FindInstance("body");
                                  const bool bHeld = pVehicle->wheels.objects[0] == hNewcomer;
                                  g_VehicleMgr.OnEnterWorld();
                                  return bHeld;
                              }));
         }},
    };

    for (const auto &holder : HOLDERS) {
        // Each holder is set up afresh for both ways of deleting, since the probe uses it up.
        for (const bool bInsideAFrame : {false, true}) {
            SCOPED_TRACE(std::string(holder.szHolder) + (bInsideAFrame ? " inside a frame" : ""));
            const auto [hHeld, Reaches] = holder.Hold();
            // Read before the deletion, because the newcomer needs the same type to land in the
            // same slot range.
            const ObjectType type = hHeld->m_Type;
            if (bInsideAFrame) {
                const EEngine::DeferredDeletion deferral;
                g_Engine.DeleteObject(hHeld);
            } else {
                g_Engine.DeleteObject(hHeld);
            }
            // In the deferred case this is what frees the slot; without it the newcomer would go
            // elsewhere.
            UpdateEngine();

            const HOBJECT hNewcomer = g_Engine.CreateObject(type, "prefabs\\box.x", NEWCOMER_FLAGS,
                                                            0, &vNewcomerPos, nullptr);
            // A probe proves something only if the newcomer really has the old slot, so a mismatch
            // ends the test.
            ASSERT_EQ(hNewcomer, hHeld);
            EXPECT_FALSE(Reaches(hNewcomer));
            g_Engine.DeleteWorldObjects(true);
        }
    }
}

TEST_F(EngineObjectsTest, NoObjectKeepsAnEffectOnceTheEffectsAreReleased) {
    // The test owns this effect and hangs it on the object directly, so Release() has to clear the
    // pointer by going through the objects.
    const auto pEffect = std::make_unique<strFX>();
    const HOBJECT hObject = Add(OT_MESH);
    hObject->m_pFX = pEffect.get();
    g_FXMgr.Release();
    EXPECT_EQ(hObject->m_pFX, nullptr);
}

TEST_F(EngineObjectsTest, PreloadingKeepsNoObjectEvenInsideAFrame) {
    // The guard is still alive when the count is read, so objects made for preloading must leave
    // the count at once and not wait for the next update.
    const EEngine::DeferredDeletion deferral;
    for (const PreloadKind kind : {PRELOAD_MESH, PRELOAD_SKINMESH, PRELOAD_SPRITE}) {
        g_Engine.Preload("prefabs\\box.x", kind);
    }
    EXPECT_EQ(g_Engine.GetObjectCount(), 0u);
}

TEST_F(EngineObjectsTest, NamePrefixesAreWrittenWhenMissingAndNeverOverwritten) {
    using namespace std::string_literals;
    constexpr const char *FILE_NAME = "save\\NamePrefixes.cfg";
    // Sixteen bytes: four prefixes of four bytes each, padded with zeros. The s suffix makes a
    // std::string that keeps the zeros, where a plain C string would end at the first.
    EXPECT_EQ(ReadFile(FILE_NAME), "m\0\0\0sm\0\0l\0\0\0spr\0"s);

    // The second prefix fills its four bytes with no closing zero and is cut to "bbb", since one
    // of the four is needed for the terminator.
    WriteFile(FILE_NAME, "a\0\0\0bbbbc\0\0\0dd\0\0"s);
    g_Engine.LoadNamePrefixes();
    EXPECT_EQ(g_Engine.m_NamePrefixes, (NamePrefixes{{{"a"}, {"bbb"}, {"c"}, {"dd"}}}));

    // Five bytes are fewer than the sixteen needed, so the defaults apply in memory while the file
    // is left as it was found.
    WriteFile(FILE_NAME, "short");
    g_Engine.LoadNamePrefixes();
    EXPECT_EQ(g_Engine.m_NamePrefixes, DEFAULT_NAME_PREFIXES);
    EXPECT_THAT(ConsoleLog(), HasSubstr("NamePrefixes.cfg is too short"));
    EXPECT_EQ(ReadFile(FILE_NAME), "short");
}

} // namespace
