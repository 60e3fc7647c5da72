/*
 * Builds small trees of textures and script files in the sandbox, lets ERenderer::ScanTextures
 * read them, and checks what the catalogue answers afterwards. The scan takes in the pictures,
 * their descriptions and the substitute lists together, so a test writes its files before calling
 * it. Lookups then go by name without regard to case or to which picture extension was asked for.
 * Problems show up in the console log, the error log or the engine's quit flag.
 */
#include <filesystem>

#include <gmock/gmock.h>

#include "platform/os/Path.h"
#include "render/Renderer.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "tests/support/Sandbox.h"
#include "tools/demo_assets/TextureWriter.h"
#include "world/Engine.h"

namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

class TextureCatalogueTest : public SandboxTest {
protected:
    // This body runs before the base class is destroyed, so the renderer is shut down while the
    // sandbox part of the fixture is still there.
    ~TextureCatalogueTest() override {
        m_Renderer.Shutdown();
        // g_Engine outlives the fixture, and a forbidden name sets this flag, which would
        // otherwise carry over into the next test.
        g_Engine.m_bQuit = false;
    }

    static void WriteTexture(const char *szPath) {
        WriteFile(szPath, EncodeTga(SolidPicture(2, 2, 0xff808080)));
    }

    ERenderer m_Renderer;
};

TEST_F(TextureCatalogueTest, ADdsListedBeforeItsTgaIsWhatBothNamesFind) {
    WriteTexture("maps\\x.dds");
    WriteTexture("maps\\x.tga");
    WriteTexture("maps\\other.tga");
    WriteFile("scripts\\textures.txt", "texture x.tga\nadditive\nno_light\nwood\nnormal n.tga\n");
    m_Renderer.ScanTextures();

    // No x.bmp was written and the case of X.DDS differs, yet the three names lead to the same
    // entry, the one with the .dds path.
    for (const char *szName : {"x.tga", "X.DDS", "x.bmp"}) {
        const strtexturepaths *pEntry = m_Renderer.FindTexturePath(szName);
        ASSERT_NE(pEntry, nullptr) << szName;
        EXPECT_STREQ(pEntry->path, ".\\maps\\x.dds");
        EXPECT_TRUE(pEntry->description.additive);
        EXPECT_TRUE(pEntry->description.no_light);
        // Only the blend and light settings follow; the rest stays with the ".tga" entry.
        EXPECT_EQ(pEntry->description.surface, SURFACE_CEMENT);
        EXPECT_EQ(pEntry->normal, "");
    }
    // A name has to match as a whole: "oth" is only the start of other.tga.
    EXPECT_EQ(m_Renderer.FindTexturePath("oth"), nullptr);
    EXPECT_EQ(m_Renderer.FindTexturePath(nullptr), nullptr);
    // x.dds and x.tga count separately, although lookups by either name give the first of them.
    EXPECT_EQ(m_Renderer.GetCatalogueSize(), 3);
}

TEST_F(TextureCatalogueTest, KeysSetTheirValuesAndFlags) {
    WriteTexture("w.tga");
    WriteTexture("s.tga");
    WriteTexture("plain.tga");
    WriteFile("scripts\\textures.txt",
              "water_height 3\n" // before any texture: ignored
              "texture w.tga\n"
              "water\n"
              "metal\n"
              "water_color 40 80 120\n"
              "add_water_param 7.5\n"
              "2_sided\n"
              "animation_frame f1.tga\n"
              "animation_frame f2.tga\n"
              "texture s.tga\n"
              "specular\n"
              "texture plain.tga\n"
              "specular 2\n"
              "Multitexture_Density_G 0.25\n"
              "multitexture_g mg.tga\n"
              "detail_density 4"); // the last line has no line end, and still counts
    m_Renderer.ScanTextures();

    const strtexturepaths &w = *m_Renderer.FindTexturePath("w.tga");
    EXPECT_TRUE(w.described);
    EXPECT_TRUE(w.description.water);
    EXPECT_EQ(w.description.surface, SURFACE_METAL);
    // Colours are written as 0 to 255 in the script and kept as fractions, so 40 becomes about
    // 0.157.
    EXPECT_FLOAT_EQ(w.description.water_color[0], 40 / 255.0f);
    EXPECT_FLOAT_EQ(w.description.water_color[2], 120 / 255.0f);
    EXPECT_EQ(w.description.add_water_height, 7.5f);
    // The early "water_height 3" had no texture to belong to; 16 is the height this entry has when
    // no such line applies to it.
    EXPECT_EQ(w.description.water_height, 16.0f);
    EXPECT_TRUE(w.description.two_sided);
    EXPECT_THAT(w.animation_frames, ElementsAre("f1.tga", "f2.tga"));

    const strtexturepaths &s = *m_Renderer.FindTexturePath("s.tga");
    EXPECT_TRUE(s.description.specular);
    // A bare "specular" brings both numbers with it. The "specular 2" of plain.tga replaces only
    // the first and leaves the second at 24.
    EXPECT_EQ(s.description.specular_values[0], 1.05f);
    EXPECT_EQ(s.description.specular_values[1], 24.0f);

    const strtexturepaths &plain = *m_Renderer.FindTexturePath("plain.tga");
    EXPECT_EQ(plain.description.specular_values[0], 2.0f);
    EXPECT_EQ(plain.description.specular_values[1], 24.0f);
    EXPECT_EQ(plain.description.Multitexture_Density_G, 0.25f);
    EXPECT_EQ(plain.Multitexture_G, "mg.tga");
    EXPECT_EQ(plain.description.detail_density, 4.0f);
    // Settings do not run on from one texture line to the next, so the water of w.tga must not
    // show up here.
    EXPECT_FALSE(plain.description.water);
}

TEST_F(TextureCatalogueTest, ASecondDescriptionOverwritesOnlyWhatItRepeats) {
    WriteTexture("t.tga");
    WriteFile("scripts\\textures.txt", "texture t.tga\nbump_height 3\nsand\n");
    // T.tga meets the entry of t.tga because case is ignored. This file is read after
    // textures.txt, so its bump_height of 5 replaces the 3, while sand stays because nothing here
    // names another surface.
    WriteFile("scripts\\textures\\b.txt", "texture T.tga\nbump_height 5\n");
    WriteFile("scripts\\textures\\c.txt\\inner.txt", "texture t.tga\nsnow\n"); // a folder
    m_Renderer.ScanTextures();

    const strtexturepaths &entry = *m_Renderer.FindTexturePath("t.tga");
    EXPECT_EQ(entry.description.bump_height, 5.0f);
    EXPECT_EQ(entry.description.surface, SURFACE_SAND);
    EXPECT_THAT(ConsoleLog(), HasSubstr("t.tga - Kolejny wpis (scripts\\textures\\b.txt)"));
}

TEST_F(TextureCatalogueTest, ADescriptionOfAMissingTextureEndsItsFile) {
    WriteTexture("t.tga");
    // The unknown nope.tga stops the reading of this file, so the lines for t.tga below it have no
    // effect even though that texture exists.
    WriteFile("scripts\\textures.txt", "texture nope.tga\ntexture t.tga\nmetal\n");
    m_Renderer.ScanTextures();

    EXPECT_FALSE(m_Renderer.FindTexturePath("t.tga")->described);
    EXPECT_EQ(m_Renderer.FindTexturePath("t.tga")->description.surface, SURFACE_CEMENT);
    EXPECT_STREQ(g_Console.GetLine(0), "nope.tga - tekstury nie ma, a jest opis!");
}

TEST_F(TextureCatalogueTest, AForbiddenNameInTheTreeEndsTheProgram) {
    WriteTexture("bad name.tga");
    m_Renderer.ScanTextures();

    EXPECT_TRUE(g_Engine.m_bQuit);
    EXPECT_THAT(ErrorLog(), HasSubstr(".\\bad name.tga"));
    // The refused file gets no entry, and it was the only one in the tree.
    EXPECT_EQ(m_Renderer.GetCatalogueSize(), 0);
}

// Two links back up make a tree that would double with every level a walk that followed them
// went down.
TEST_F(TextureCatalogueTest, FoldersLinkedIntoThemselvesAreNotEntered) {
    WriteTexture("maps\\t.tga");
    WriteTexture("maps\\inner\\u.tga");
    const std::string sMaps = plat::ResolvePath("maps").value();
    // "loop" leads back to the folder that holds it and "top" to the start directory, while
    // alias.tga below links to a plain file. Only links to folders are passed over.
    std::filesystem::create_directory_symlink(sMaps, sMaps + "/loop");
    std::filesystem::create_directory_symlink(plat::StartDirectory(), sMaps + "/inner/top");
    std::filesystem::create_symlink(sMaps + "/t.tga", sMaps + "/inner/alias.tga");
    m_Renderer.ScanTextures();

    // The three are t.tga, u.tga and alias.tga; a linked file is an entry of its own under the
    // path of the link.
    EXPECT_EQ(m_Renderer.GetCatalogueSize(), 3);
    EXPECT_STREQ(m_Renderer.FindTexturePath("alias.tga")->path, ".\\maps\\inner\\alias.tga");
    EXPECT_THAT(ConsoleLog(),
                AllOf(HasSubstr(".\\maps\\loop is a link to a folder; its textures are left out"),
                      HasSubstr(".\\maps\\inner\\top is a link to a folder")));
}

TEST_F(TextureCatalogueTest, SubstitutesAreFoundByNameWithoutExtension) {
    // The first substitute stands before any texture line and is dropped, which is why the list of
    // Farmer.tga starts with s0.tga.
    std::string sFile = "substitute early.tga\ntexture Farmer.tga\n";
    // More substitutes than an entry can hold; those beyond MAX_SUBSTITUTES are left out and the
    // earlier ones keep their places.
    for (int i = 0; i < 40; ++i) {
        sFile += "substitute s" + std::to_string(i) + ".tga\n";
    }
    sFile += "texture b.tga\nsubstitute " + std::string(100, 'q') + "\n";
    WriteFile("scripts\\texture_substitutes.txt", sFile);
    m_Renderer.ScanTextures();

    const strtexturesubstitutes *pFarmer = m_Renderer.FindTextureSubstitutes("farmer.dds");
    ASSERT_NE(pFarmer, nullptr);
    EXPECT_EQ(pFarmer->count, static_cast<uint32_t>(MAX_SUBSTITUTES));
    EXPECT_STREQ(pFarmer->substitutes[0], "s0.tga");
    EXPECT_STREQ(pFarmer->substitutes[30], "s30.tga");
    // The 100 characters of the name are cut to 63.
    EXPECT_EQ(std::string(m_Renderer.FindTextureSubstitutes("b.tga")->substitutes[0]).size(), 63u);
    // Another picture extension is accepted, as with farmer.dds above, but a shortened one is not.
    EXPECT_EQ(m_Renderer.FindTextureSubstitutes("b.t"), nullptr);
    EXPECT_EQ(m_Renderer.FindTextureSubstitutes(nullptr), nullptr);
    EXPECT_EQ(m_Renderer.FindTextureSubstitutes("nobody.tga"), nullptr);
}

TEST_F(TextureCatalogueTest, TheReportsListUndescribedAndDuplicatedFiles) {
    WriteTexture("a\\dup.tga");
    WriteTexture("b\\dup.tga");
    WriteTexture("c\\dup.tga");
    WriteTexture("lone.tga");
    WriteFile("scripts\\textures.txt", "texture lone.tga\n");
    m_Renderer.ScanTextures();
    g_Config.RaportUndefinedTextures = true;
    g_Config.RaportDoubleTextures = true;
    m_Renderer.WriteUndefinedTextures();
    m_Renderer.WriteDoubleTextures();

    // lone.tga is missing here because the script describes it, even though its description sets
    // nothing.
    EXPECT_THAT(ReadLines("UndefinedTextures.txt"),
                ElementsAre("Textures not defined in scripts:", " ", ".\\c\\dup.tga",
                            ".\\b\\dup.tga", ".\\a\\dup.tga"));
    // Each entry is compared with those after it in the list, so three copies give two groups: c
    // with b and a, then b with a. The last copy has nothing behind it and opens no group.
    EXPECT_THAT(ReadLines("DoubleTextures.txt"),
                ElementsAre("Duplicated textures:", " ", " ", "0: Found duplicated texture:",
                            ".\\c\\dup.tga", ".\\b\\dup.tga", ".\\a\\dup.tga", " ",
                            "1: Found duplicated texture:", ".\\b\\dup.tga", ".\\a\\dup.tga"));
    // Writing the reports uses the requests up, so both switches are off again afterwards.
    EXPECT_FALSE(g_Config.RaportUndefinedTextures);
    EXPECT_FALSE(g_Config.RaportDoubleTextures);
}

} // namespace
