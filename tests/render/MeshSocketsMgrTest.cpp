/*
 * Writes socket files under scripts\mesh_sockets, loads them with LoadAll and checks which
 * positions the lookups return for objects made from prefabs\box.x. A lookup goes from the object
 * to its mesh's file name, then to the loaded file that names this mesh, then to the socket name.
 * The cases cover name matching, offsets to world space, failed lookups and the limits on files,
 * sockets and name length.
 */
#include "render/MeshSocketsMgr.h"

#include <gmock/gmock.h>

#include "render/Mesh.h"
#include "shell/Console.h"
#include "tests/support/RunningEngine.h"

namespace {

using testing::HasSubstr;

class MeshSocketsMgrTest : public RunningEngineTest {
protected:
    static HOBJECT AddBox(ObjectType type = OT_MESH, const DV &vPos = DV()) {
        // The address of the parameter goes to CreateObject, so the default argument places the
        // box at the origin.
        return g_Engine.CreateObject(type, "prefabs\\box.x", DEFAULT_OBJECT_FLAGS, 0, &vPos,
                                     nullptr);
    }

    EMeshSocketsMgr m_Sockets;
};

TEST_F(MeshSocketsMgrTest, SocketsAreFoundByNameInTheFirstFileOfTheirMesh) {
    // Letter case differs on purpose in the mesh path and in the socket names: PREFABS\Box.x must
    // match prefabs\box.x, and "TOP" must find "Top". The line beginning with "comment" must not
    // yield a socket.
    WriteFile("scripts\\mesh_sockets\\a.txt", "mesh_filename PREFABS\\Box.x\n"
                                              "socket Top 0 16 0\n"
                                              "socket wheel -4.5 10 2.25\n"
                                              "socket bare\n"
                                              "comment socket x 1 2 3\n");
    // Here the mesh name follows the sockets, so a file's sockets may be read before its mesh is
    // known. "top" occurs in both files and a.txt's 0 16 0 must win, while "back" shows that the
    // search goes on to the second file.
    WriteFile("scripts\\mesh_sockets\\b.txt", "socket top 9 9 9\nsocket back 0 0 -8\n"
                                              "mesh_filename prefabs\\box.x\n");
    WriteFile("scripts\\mesh_sockets\\c\\inner.txt", "mesh_filename prefabs\\box.x\n");
    // Three files exist but two are counted: the one in the subfolder c is not read.
    ASSERT_EQ(m_Sockets.LoadAll(), 2);

    const HOBJECT hBox = AddBox(OT_MESH, {100, 0, 0});
    DV vPos;
    ASSERT_TRUE(m_Sockets.GetSocketDV(hBox, "TOP", &vPos));
    EXPECT_EQ(vPos, DV(0, 16, 0));
    ASSERT_TRUE(m_Sockets.GetSocketDV(hBox, "back", &vPos));
    EXPECT_EQ(vPos, DV(0, 0, -8));
    ASSERT_TRUE(m_Sockets.GetSocketDV(hBox, "bare", &vPos)); // words that are missing read 0
    EXPECT_EQ(vPos, DV());
    ASSERT_TRUE(m_Sockets.GetSocketWorldDV(hBox, "wheel", &vPos));
    // The box stands at x = 100, so 100 - 4.5 = 95.5.
    EXPECT_EQ(vPos, DV(95.5f, 10, 2.25f));

    // The rag doll moves a socket for every object of the mesh.
    const DV vMoved(1, 2, 3);
    EXPECT_TRUE(m_Sockets.SetRagDollSocketDV(hBox, "top", &vMoved));
    ASSERT_TRUE(m_Sockets.GetSocketDV(AddBox(), "top", &vPos));
    EXPECT_EQ(vPos, vMoved);
}

TEST_F(MeshSocketsMgrTest, WhatIsNotFoundLeavesTheOutputAlone) {
    WriteFile("scripts\\mesh_sockets\\a.txt", "mesh_filename prefabs\\box.x\nsocket top 0 1 0\n");
    m_Sockets.LoadAll();
    const DV vUntouched(7, 7, 7);
    DV vPos = vUntouched;
    EXPECT_FALSE(m_Sockets.GetSocketDV(AddBox(), "gone", &vPos));
    EXPECT_STREQ(g_Console.GetLine(0),
                 "ERROR in EMeshSocketsMgr::GetSocketDV(): socketu <gone> nie znalazlem!");
    // An empty name also fails, but without the message.
    EXPECT_FALSE(m_Sockets.GetSocketDV(AddBox(), "", &vPos));
    EXPECT_STRNE(g_Console.GetLine(0),
                 "ERROR in EMeshSocketsMgr::GetSocketDV(): socketu <> nie znalazlem!");
    EXPECT_FALSE(m_Sockets.GetSocketWorldDV(AddBox(OT_SKINMESH), "top", &vPos));
    EXPECT_FALSE(m_Sockets.GetSocketWorldDV(AddBox(OT_LIGHT), "top", &vPos));
    EXPECT_FALSE(m_Sockets.GetSocketWorldDV(nullptr, "top", &vPos));
    EXPECT_FALSE(m_Sockets.SetRagDollSocketDV(AddBox(), "gone", &vUntouched));
    EXPECT_STREQ(g_Console.GetLine(0),
                 "ERROR in EMeshSocketsMgr::SetRagDollSocketDV(): socketu <gone> nie znalazlem!");
    EXPECT_EQ(vPos, vUntouched);
}

TEST_F(MeshSocketsMgrTest, AFullFileKeepsItsSocketsAndItsMeshName) {
    std::string sFile;
    // The loop writes one socket more than fits, s0 to s60, with the mesh name after the surplus
    // one. Reading must go on past the refused socket, or the file would belong to no mesh.
    for (int i = 0; i <= MAX_SOCKETS_IN_ONE_FILE; ++i) {
        sFile += "socket s" + std::to_string(i) + " " + std::to_string(i) + " 0 0\n";
    }
    sFile += "mesh_filename prefabs\\box.x\n";
    WriteFile("scripts\\mesh_sockets\\full.txt", sFile);
    WriteFile("scripts\\mesh_sockets\\long.txt",
              "mesh_filename prefabs\\box.x\nsocket " + std::string(80, 'n') + " 1 1 1\n");
    m_Sockets.LoadAll();

    EXPECT_THAT(ConsoleLog(),
                HasSubstr("ERROR in  MeshSocketsMgr.cpp: MAX_SOCKETS_IN_ONE_FILE exceeded!"));
    DV vPos;
    ASSERT_TRUE(m_Sockets.GetSocketDV(AddBox(), "s59", &vPos));
    EXPECT_EQ(vPos.x, 59.0f);
    EXPECT_FALSE(m_Sockets.GetSocketDV(AddBox(), "s60", &vPos));
    // The 80-letter name is cut to MAX_MESH_SOCKET_NAME - 1 letters and is found under that
    // shortened form.
    EXPECT_TRUE(
        m_Sockets.GetSocketDV(AddBox(), std::string(MAX_MESH_SOCKET_NAME - 1, 'n').c_str(), &vPos));
}

TEST_F(MeshSocketsMgrTest, TwoHundredFilesAreRead) {
    // One file more than the limit. Counting from 1000 gives each name four digits.
    for (int i = 0; i <= MAX_FILES_WITH_SOCKETS; ++i) {
        WriteFile(("scripts\\mesh_sockets\\" + std::to_string(1000 + i) + ".txt").c_str(),
                  "socket a 0 0 0\n");
    }
    EXPECT_EQ(m_Sockets.LoadAll(), MAX_FILES_WITH_SOCKETS);
    EXPECT_THAT(ConsoleLog(),
                HasSubstr("ERROR in  MeshSocketsMgr.cpp: MAX_FILES_WITH_SOCKETS exceeded!"));
    EXPECT_STREQ(m_Sockets.GetFile(0)->meshFileName, "");
}

} // namespace
