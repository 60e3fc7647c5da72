/*
 * Exercises the table of loaded textures in ERenderer: how a name becomes a TextureID, which file
 * a record is read from, and how meshes pull in the maps linked to a texture. Loading relies on
 * the catalogue, so tests that need real pictures write them and call ScanTextures before asking
 * for an id. MeshTextureTest adds a described texture with several linked maps and two meshes that
 * use it. Asking again for a known name gives the existing record, and many of the expectations
 * rest on that sharing.
 */
#include <gmock/gmock.h>

#include "render/D3DMain.h"
#include "render/Mesh.h"
#include "render/Renderer.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/Debug.h"
#include "tests/support/Graphics.h"
#include "tools/demo_assets/TextureWriter.h"
#include "world/Engine.h"
#include "world/Object.h"

namespace {

using testing::HasSubstr;

class TextureRegistryTest : public NullGraphicsTest {
protected:
    // The renderer shuts down before the base class tears down, so that it gives up its textures
    // while the graphics set-up they were made with still exists.
    void TearDown() override {
        m_Renderer.Shutdown();
        // A missing texture sets this global flag, and later tests must not inherit it.
        g_Engine.m_bQuit = false;
        NullGraphicsTest::TearDown();
    }

    static void WriteTexture(const char *szPath, int iSide = 4) {
        WriteFile(szPath, EncodeTga(SolidPicture(iSide, iSide, 0xff808080)));
    }

    strtexture *Load(const char *szName) {
        return m_Renderer.LoadTexture(szName, false, false, false, false, false);
    }

    ERenderer m_Renderer;
};

TEST_F(TextureRegistryTest, NamesThatDifferInCaseOrFolderShareOneRecord) {
    g_Config.SystemDebug = true;
    WriteTexture("grass.tga");
    WriteFile("x.dds", EncodeDds(SolidPicture(4, 4, 0xff0000ff), EDdsKind::Argb, true));
    m_Renderer.ScanTextures();

    const TextureID grass = m_Renderer.GetTextureID("Grass.TGA");
    EXPECT_NE(grass, NO_TEXTURE);
    EXPECT_EQ(m_Renderer.GetTextureID("grass.tga"), grass);
    // The folder in the request is ignored: grass.tga lies at the root of the tree, not under
    // textures.
    EXPECT_EQ(m_Renderer.GetTextureID("textures\\GRASS.tga"), grass);
    m_Renderer.GroupVisibleTextures();
    EXPECT_EQ(m_Renderer.GetTextureID("grass.tga"), grass); // from the list of 2D textures

    const strtexture *pGrass = m_Renderer.GetTexture(grass);
    EXPECT_EQ(pGrass->textureID, 1u);
    // This test writes no script, so the mark on a loaded record does not need one, unlike the
    // mark of the same name in strtexturepaths.
    EXPECT_TRUE(pGrass->described);
    EXPECT_EQ(pGrass->width, 4u);
    EXPECT_NE(pGrass->pTexture, nullptr);
    EXPECT_STREQ(pGrass->path, ".\\grass.tga");

    const strtexture *pBmp = m_Renderer.GetTexture(m_Renderer.GetTextureID("x.bmp"));
    ASSERT_NE(pBmp, nullptr);
    // The record takes its name from the file that the catalogue found, not from the request for
    // x.bmp.
    EXPECT_STREQ(pBmp->name, "x.dds");
    EXPECT_NE(pBmp->pTexture, nullptr);

    EXPECT_EQ(m_Renderer.GetTextureID(nullptr), NO_TEXTURE);
    EXPECT_EQ(m_Renderer.GetTextureID(""), NO_TEXTURE);
    // Ids run below MAX_TEXTURES, so this is the first one past the table; it gives null like
    // NO_TEXTURE does.
    EXPECT_EQ(m_Renderer.GetTexture(MAX_TEXTURES), nullptr);
    EXPECT_EQ(m_Renderer.GetTexture(NO_TEXTURE), nullptr);
    // The lookups of grass share one texture and x.dds is the other. Had a spelling made a record
    // of its own, the count would be higher.
    EXPECT_EQ(g_Debug.GetAllocationCount("Texture"), 2);
    m_Renderer.FreeAllTextures();
    EXPECT_EQ(g_Debug.GetAllocationCount("Texture"), 0);
    EXPECT_EQ(g_Debug.GetAllocationCount("strtexture"), 0);
}

TEST_F(TextureRegistryTest, AMissingTextureEndsTheProgramWithItsName) {
    m_Renderer.ScanTextures();
    // A failed load still hands back a record, so callers cannot take a non-null result as proof
    // that there is a picture.
    const strtexture *pMissing = Load("nowhere.tga");

    ASSERT_NE(pMissing, nullptr); // the record stays, without a texture
    EXPECT_EQ(pMissing->pTexture, nullptr);
    EXPECT_FALSE(pMissing->described);
    EXPECT_EQ(pMissing->description.detail_density, 0.0f); // no defaults without a description
    EXPECT_TRUE(g_Engine.m_bQuit);
    EXPECT_THAT(ErrorLog(), HasSubstr("nowhere.tga\nTexture does not exist!\n"));
}

TEST_F(TextureRegistryTest, TheTableHoldsOneTextureFewerThanItsSlots) {
    // Numbering starts at 1, as the first test shows with textureID, so MAX_TEXTURES - 1 records
    // fill the table. None of the files exist, but a record without a picture takes a slot all the
    // same.
    for (int i = 1; i < MAX_TEXTURES; ++i) {
        ASSERT_NE(Load(("t" + std::to_string(i) + ".tga").c_str()), nullptr);
    }
    EXPECT_EQ(m_Renderer.GetTextureID("one_more.tga"), NO_TEXTURE);
    EXPECT_STREQ(g_Console.GetLine(0), "MAX_TEXTURES hit!");
    // A full table refuses only new names; those it already holds are still found.
    EXPECT_NE(m_Renderer.GetTextureID("t1.tga"), NO_TEXTURE);
}

TEST_F(TextureRegistryTest, TheSourceFollowsShapeExtensionAndOptions) {
    // Only a.tga gets a high variant on disk. That makes b.tga the case where the option is on but
    // the file is absent, and the plain path is kept.
    WriteTexture("a_high.tga");
    // The expected rules: "high" picks the _high file if there is one, and "reduce" skips two mip
    // levels unless the description has priority. The tga mark changes neither result for a.tga.
    struct strCase {
        const char *szPath;
        bool bCube, bTga, bReduce, bHigh, bPriority;
        const char *szSource;
        int iSkip;
    } const cases[] = {
        {"c.dds", true, false, false, false, false, "c.dds", 0},
        {"c.dds", true, false, true, false, false, "c.dds", 2},
        {"c.dds", true, false, true, false, true, "c.dds", 0},
        {"a.tga", true, true, false, false, false, "a.tga", 0},
        {"a.tga", false, true, false, true, false, "a_high.tga", 0},
        {"b.tga", false, true, false, true, false, "b.tga", 0},
        {"a.tga", false, true, true, false, false, "a.tga", 2},
        {"a.tga", false, false, false, true, false, "a_high.tga", 0},
        {"a.tga", false, false, false, false, false, "a.tga", 0},
        {"a.tga", false, false, true, false, false, "a.tga", 2},
        {"a.tga", false, false, true, false, true, "a.tga", 0},
    };
    for (const strCase &c : cases) {
        strtexture texture;
        // The record is filled by hand and never loaded, since GetTextureSource is static and
        // decides from these fields and the files on disk.
        std::snprintf(texture.path, sizeof texture.path, "%s", c.szPath);
        texture.cube = c.bCube;
        texture.tga = c.bTga;
        texture.reduce = c.bReduce;
        texture.high = c.bHigh;
        texture.description.priority = c.bPriority;
        const strTextureSource source = ERenderer::GetTextureSource(texture);
        EXPECT_EQ(source.sPath, c.szSource) << c.szPath << c.bCube << c.bTga << c.bReduce;
        EXPECT_EQ(source.iSkipMipLevels, c.iSkip) << c.szPath << c.bCube << c.bTga << c.bReduce;
        EXPECT_EQ(source.bCube, c.bCube);
    }
}

// Prepares base.tga with a script that links a detail map, an environment map, a multitexture and
// two animation frames. The scan comes last in SetUp because files written after it would not be
// in the catalogue.
class MeshTextureTest : public TextureRegistryTest {
protected:
    void SetUp() override {
        TextureRegistryTest::SetUp();
        for (const char *szName : {"base.tga", "base_normal.tga", "det.tga", "f1.tga", "f2.tga",
                                   "mr.tga", "plain.tga"}) {
            WriteTexture(szName);
        }
        WriteFile("env.dds",
                  EncodeDds(SolidPicture(4, 4, 0xff00ff00), EDdsKind::Argb, false, true));
        WriteFile("scripts\\textures.txt", "texture base.tga\n"
                                           "detail det.tga\n"
                                           "environmental env.dds\n"
                                           "Multitexture_R mr.tga\n"
                                           "Multitexture_Density_R 3\n"
                                           "animation_frame f1.tga\n"
                                           "animation_frame f2.tga\n"
                                           "no_intersect\n");
        m_Renderer.ScanTextures();
        // AddMeshTexture records the owner of each mesh and logs a line when there is none, so
        // both meshes get one. They share the object, which leaves the mesh pointer to tell the
        // two users apart.
        m_Mesh.m_hObject = &m_Object;
        m_Other.m_hObject = &m_Object;
    }

    strObject m_Object;
    EMesh m_Mesh;
    EMesh m_Other;
};

TEST_F(MeshTextureTest, TheFirstMeshLoadsTheLinkedMapsOnce) {
    const TextureID id = m_Renderer.AddMeshTexture("maps\\BASE.tga", &m_Mesh, 2);
    strtexture &base = *m_Renderer.GetTexture(id);
    ASSERT_NE(base.normal, nullptr);
    // The script has no line for a normal map; base_normal.tga is found from the name of the
    // texture itself.
    EXPECT_STRCASEEQ(base.normal->name, "base_normal.tga");
    EXPECT_STREQ(base.detail->name, "det.tga");
    EXPECT_TRUE(base.environmental->cube);
    EXPECT_NE(base.environmental->pCubeTexture, nullptr);
    EXPECT_EQ(base.environmental->pTexture, nullptr);
    EXPECT_TRUE(base.multitexture);
    EXPECT_EQ(base.description.Multitexture_Density_R, 3.0f);
    EXPECT_TRUE(base.animated);
    EXPECT_EQ(base.frame_count, 2u);
    EXPECT_STREQ(base.animation_frame[1]->name, "f2.tga");
    EXPECT_TRUE(base.description.no_intersect);
    for (const strtexture *pMap : {base.normal, base.detail, base.environmental,
                                   base.Multitexture_R, base.animation_frame[0]}) {
        // The linked maps are marked so that they are not drawn as textures in their own right.
        EXPECT_TRUE(pMap->description.do_not_render) << pMap->name;
    }
    ASSERT_EQ(base.meshUsers.size(), 1u);
    EXPECT_EQ(base.meshUsers[0].hObject, &m_Object);
    EXPECT_EQ(base.meshUsers[0].iSubset, 2);

    // A map dropped by hand is not loaded again for a second user.
    base.detail = nullptr;
    EXPECT_EQ(m_Renderer.AddMeshTexture("base.tga", &m_Other, 0), id);
    EXPECT_EQ(base.detail, nullptr);
    EXPECT_EQ(base.meshUsers.size(), 2u);

    m_Renderer.RemoveMesh(&m_Mesh);
    ASSERT_EQ(base.meshUsers.size(), 1u);
    // Removing one mesh takes away its own entry and leaves the other user of the same texture in
    // place.
    EXPECT_EQ(base.meshUsers[0].pMesh, &m_Other);
    m_Renderer.RemoveMesh(nullptr);
}

TEST_F(MeshTextureTest, AMapAskedForFirstAsAPlainTextureKeepsItsKind) {
    // The first request decides the kind of the record. When base.tga later links env.dds as its
    // environment map, it gets this existing 2D record, not a new cube.
    const TextureID envID = m_Renderer.GetTextureID("env.dds");
    m_Renderer.AddMeshTexture("base.tga", &m_Mesh, 0);
    const strtexture &env = *m_Renderer.GetTexture(envID);
    EXPECT_FALSE(env.cube);
    EXPECT_NE(env.pTexture, nullptr);
}

TEST_F(MeshTextureTest, TheEditorSwitchGivesEveryMeshOneTexture) {
    WriteTexture(EDITOR_TEXTURE);
    // A second scan is needed because the one in SetUp ran before the editor texture was written.
    m_Renderer.ScanTextures();
    g_Config.LoadOneLevelTextureOnly = true;
    const TextureID id = m_Renderer.AddMeshTexture("base.tga", &m_Mesh, 0);
    EXPECT_STREQ(m_Renderer.GetTexture(id)->name, EDITOR_TEXTURE);
}

TEST_F(MeshTextureTest, AMeshWithoutOwnerIsStillCounted) {
    // Unlike the meshes of the fixture this one has no m_hObject, which is what brings up the
    // console line.
    EMesh orphan;
    m_Renderer.AddMeshTexture("plain.tga", &orphan, 0);
    EXPECT_STREQ(g_Console.GetLine(0), "No mesh m_hObject! ");
}

} // namespace
