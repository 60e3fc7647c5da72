/*
 * Builds the demo fonts on a real device and checks what comes out, by cell positions, measured
 * widths, pixels read back from the target and texts in the console log. Most cases start with
 * MakeFonts, which installs the font files, creates the faces and then builds the glyph sheets.
 * g_TTFontMgr works with the face selected last, while g_Font is told the sheet and size on each
 * call. Both are globals that outlive a test, so the fixture empties them afterwards. The halo
 * filter is checked by itself on a small pixel array, without a device.
 */
#include "render/Font.h"

#include <filesystem>

#include "platform/d3dx/FontFace.h"
#include "platform/gfx/Device.h"
#include "platform/os/Path.h"
#include "render/D3DMain.h"
#include "render/TTFontMgr.h"
#include "shell/Config.h"
#include "tests/support/Graphics.h"

using testing::HasSubstr;

namespace {

// The demo's fonts on a 1024 x 768 layout, so sizes are the sheets' own.
class FontTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        CopyDemoData();
        // ApplyInterfaceScale takes no arguments and works from what g_Config holds, so the screen
        // size has to be stored first.
        g_Config.screenwidth = 1024;
        g_Config.screenheight = 768;
        g_Config.ApplyInterfaceScale();
    }

    void TearDown() override {
        // The fonts are released ahead of the base class's tear-down, while m_pDevice is still
        // there.
        g_Font.Release();
        g_TTFontMgr.ReleaseFonts();
        g_TTFontMgr.RemoveFonts();
        GraphicsTest::TearDown();
    }

    void MakeFonts() {
        // A failed ASSERT leaves only this helper; the test that called it carries on.
        g_TTFontMgr.InstallFonts();
        ASSERT_TRUE(g_TTFontMgr.CreateFonts());
        // Direct3D takes drawing calls only between BeginScene and EndScene, hence the bracket
        // around the build.
        m_pDevice->BeginScene();
        g_Font.BuildGlyphSheets();
        m_pDevice->EndScene();
        ASSERT_EQ(g_Font.GetSheetCount(), 2);
    }
};

TEST_F(FontTest, TheGlyphSheetLaysOutTheDemoFontInRowsOfSixteen) {
    MakeFonts();
    const strGlyphSheet &sheet = g_Font.GetSheet(0);
    EXPECT_EQ(sheet.iFont, 1);
    // Sixteen rows of 40 make 640: a glyph is 32 high and 8 lie between it and the row below.
    EXPECT_EQ(sheet.iHeight, 640);
    EXPECT_FALSE(sheet.HasGlyph(0));
    EXPECT_EQ(sheet.fLeftU[0], NO_GLYPH_U);

    // Every row starts at x 2 and each code moves on by its width and 6.
    for (int iRow = 0; iRow < 16; ++iRow) {
        // Code 0 has no cell, so row 0 begins with code 1, while row 4, for example, begins with
        // code 64 at y 3 + 160 = 163.
        const int iFirst = iRow == 0 ? 1 : iRow * 16;
        EXPECT_EQ(sheet.iLeft[iFirst], 4) << iRow;
        EXPECT_EQ(sheet.iTop[iFirst], 3 + 40 * iRow);
        for (int c = iFirst + 1; c < iRow * 16 + 16; ++c) {
            EXPECT_EQ(sheet.iLeft[c], sheet.iRight[c - 1] + 6) << c;
            EXPECT_EQ(sheet.iBottom[c], sheet.iTop[c] + 32);
        }
    }
    EXPECT_EQ(sheet.iRight[' '] - sheet.iLeft[' '], BLANK_GLYPH_WIDTH);
    // The texture rectangle reaches 2 texels past the glyph on each side, which is as far as
    // AddHalo spreads. 'A' is code 65 in row 4, with its top at 163, so V runs from 161 / 640 to
    // 197 / 640. Of the 6 texels between two glyphs 4 are these margins, and 2 keep the rectangles
    // apart.
    EXPECT_FLOAT_EQ(sheet.fLeftU['A'], (sheet.iLeft['A'] - 2) / float(sheet.iWidth));
    EXPECT_FLOAT_EQ(sheet.fRightU['A'], (sheet.iRight['A'] + 2) / float(sheet.iWidth));
    EXPECT_FLOAT_EQ(sheet.fTopV['A'], (sheet.iTop['A'] - 2) / 640.0f);
    EXPECT_FLOAT_EQ(sheet.fBottomV['A'], (sheet.iTop['A'] + 34) / 640.0f);

    // What the demo font gives; a change of font or sizing shows here.
    EXPECT_EQ(sheet.iWidth, 446);
    EXPECT_EQ(sheet.iRight['A'] - sheet.iLeft['A'], 18);
    EXPECT_EQ(sheet.iRight['i'] - sheet.iLeft['i'], 8);
    EXPECT_EQ(sheet.iRight['W'] - sheet.iLeft['W'], 27);
}

TEST_F(FontTest, MeasuredWidthsStayAsTheyWere) {
    MakeFonts();
    struct strCase {
        const char *szText;
        int iTrueType; // font 0
        int iSheet18;  // glyph sheet 0 at size 18
    };
    // The second text is split after \x9c because a hex escape swallows as many hex digits as
    // follow, and the c of the next part is one.
    const strCase cases[] = {
        {"Quarlen", 84, 64},
        {"Zaczynamy wy\x9c"
         "cig!",
         206, 163},
        {"", 0, 0},
    };
    g_TTFontMgr.SelectFont(0);
    for (const strCase &c : cases) {
        EXPECT_EQ(g_TTFontMgr.GetTextWidth(c.szText), c.iTrueType) << c.szText;
        EXPECT_EQ(g_Font.GetTextWidth(c.szText, 18.0f, 0), c.iSheet18) << c.szText;
    }
}

TEST_F(FontTest, APolishTextDrawsTheGlyphsOfItsCodePage) {
    EXPECT_EQ(Cp1250ToCodePoints("\xb3\xb9\xea\x9c\x9f\xbf"),
              U"\u0142\u0105\u0119\u015b\u017a\u017c");
    MakeFonts();
    // Fetched before the selection changes below, so this stays the face that was current after
    // MakeFonts.
    plat::FontFace &face = *g_TTFontMgr.GetCurrentFace();
    // The sheet's cell of 0xB3 holds the width of "ł", not of "³".
    const strGlyphSheet &sheet = g_Font.GetSheet(0);
    // Sheet 0 is made from font 1, so only that face's advance can match the width of its cell.
    g_TTFontMgr.SelectFont(1);
    const int iL = g_TTFontMgr.GetCurrentFace()->GetAdvance(U'\u0142');
    EXPECT_EQ(sheet.iRight[0xb3] - sheet.iLeft[0xb3], iL);
    EXPECT_GT(face.GetAdvance(U'\u0142'), 0);
}

TEST_F(FontTest, ATrueTypeTextLightsPixelsRightAlignedTextEndsAtItsX) {
    MakeFonts();
    g_TTFontMgr.SelectFont(0);
    m_pDevice->Clear(gfx::CLEAR_TARGET, BLACK);
    m_pDevice->BeginScene();
    // The last argument makes 40 the right edge of the text, so lit pixels must lie from 40 -
    // iWidth up to 39.
    g_TTFontMgr.DrawText("\xa3", 40.0f, 2.0f, WHITE, false, true);
    m_pDevice->EndScene();
    const int iWidth = g_TTFontMgr.GetTextWidth("\xa3");
    int iLit = 0, iRightmost = -1;
    for (int iY = 0; iY < HEIGHT; ++iY) {
        for (int iX = 0; iX < WIDTH; ++iX) {
            // White text on black has the same value in all colour channels, so the lowest byte is
            // enough; the limit of 128 leaves out faint edge pixels.
            if ((ReadPixel(iX, iY) & 0xff) > 128) {
                ++iLit;
                iRightmost = std::max(iRightmost, iX);
            }
        }
    }
    EXPECT_GT(iLit, 20);
    EXPECT_LT(iRightmost, 40);
    EXPECT_GE(iRightmost, 40 - iWidth);
}

TEST_F(FontTest, TextsStillDrawAfterADeviceResetThatNothingOfTheFontsHeldUp) {
    MakeFonts();
    // Direct3D refuses a Reset while resources of the default pool are held, so the manager lets
    // go before it and takes up its resources again after it.
    g_TTFontMgr.OnLostDevice();
    ASSERT_EQ(m_pDevice->Reset(PARAMS), gfx::Result::Ok);
    g_TTFontMgr.OnResetDevice();

    m_pDevice->Clear(gfx::CLEAR_TARGET, BLACK);
    // Direct3D's default render states have lighting on and a reset returns to them, so it is
    // switched off before the text is drawn.
    m_pDevice->EditRenderStates().bLighting = false;
    m_pDevice->BeginScene();
    g_TTFontMgr.SelectFont(0);
    g_TTFontMgr.DrawText("W", 2.0f, 2.0f, WHITE, false, false);
    g_Font.BeginRender();
    g_Font.DrawText("W", 32.0f, 2.0f, WHITE, 32.0f, 0, false, false);
    g_Font.EndRender();
    m_pDevice->EndScene();
    // The two letters are counted apart, in columns 0 to 29 and 32 to 61, so one that draws can't
    // hide one that doesn't.
    for (const int iLeft : {0, 32}) {
        int iLit = 0;
        for (int iY = 0; iY < 32; ++iY) {
            for (int iX = iLeft; iX < iLeft + 30; ++iX) {
                iLit += (ReadPixel(iX, iY) & 0xff) > 128;
            }
        }
        EXPECT_GT(iLit, 20) << iLeft;
    }
}

TEST_F(FontTest, MissingAndDamagedFontFilesAreNamed) {
    // With the folder gone neither list can be read, and both have to be reported, not just the
    // first.
    std::filesystem::remove_all(std::filesystem::path(plat::StartDirectory()) / "misc");
    g_TTFontMgr.InstallFonts();
    EXPECT_THAT(ConsoleLog(), HasSubstr("font names can't be read!\n"));
    EXPECT_THAT(ConsoleLog(), HasSubstr("font faces can't be read!\n"));

    WriteFile("misc\\fonts\\names.txt", "misc\\fonts\\broken.ttf\n");
    WriteFile("misc\\fonts\\faces.txt", "Broken Face\nBroken Face\n");
    WriteFile("misc\\fonts\\broken.ttf", "this is no font");
    g_TTFontMgr.InstallFonts();
    EXPECT_THAT(ConsoleLog(), HasSubstr("misc\\fonts\\broken.ttf: not a font file"));
    EXPECT_TRUE(g_TTFontMgr.CreateFonts()); // fontconfig still has a face
    EXPECT_THAT(ConsoleLog(), HasSubstr("Font \"Broken Face\" is not among the game's fonts; "
                                        "fontconfig gives"));
}

TEST_F(FontTest, EmptyListsLeaveTheSlotsEmpty) {
    WriteFile("misc\\fonts\\names.txt", "");
    WriteFile("misc\\fonts\\faces.txt", "OnlyOne\n");
    g_TTFontMgr.ReadFontLists();
    EXPECT_THAT(ConsoleLog(), HasSubstr("misc\\fonts\\names.txt is empty"));
    EXPECT_STREQ(g_TTFontMgr.GetFaceName(0), "OnlyOne");
    // A slot without a line in the list gives an empty string, not null.
    EXPECT_STREQ(g_TTFontMgr.GetFaceName(1), "");
}

TEST_F(FontTest, ALongTextDrawsItsFirst255Characters) {
    MakeFonts();
    const std::string sLong(300, 'x');
    const std::unique_ptr<EText> pText =
        g_Font.BuildText(sLong.c_str(), 0.0f, 0.0f, WHITE, 18.0f, 0, false, false);
    ASSERT_TRUE(pText);
    EXPECT_EQ(pText->iQuads, 255);
    // Sheet 8 lies past the two that MakeFonts builds; like a null text it gives no EText at all.
    EXPECT_FALSE(g_Font.BuildText("x", 0.0f, 0.0f, WHITE, 18.0f, 8, false, false));
    EXPECT_FALSE(g_Font.BuildText(nullptr, 0.0f, 0.0f, WHITE, 18.0f, 0, false, false));
    EXPECT_EQ(g_Font.GetTextWidth("", 18.0f, 0), 0);
}

TEST_F(FontTest, EndRenderWithoutBeginChangesNothing) {
    const gfx::RenderStates before = m_pDevice->GetState().render;
    // With no BeginRender before it, there are no saved states to put back, and the current ones
    // must stay.
    g_Font.EndRender();
    EXPECT_EQ(m_pDevice->GetState().render, before);
    g_Font.BeginRender();
    g_Font.EndRender();
    EXPECT_EQ(m_pDevice->GetState().render, before);
}

TEST(GlyphHaloTest, AWhitePixelKeepsItsAlphaAndGivesItsNeighboursAFadingHalo) {
    // Opaque black goes in everywhere but the centre, yet the corner comes out with alpha 0, so
    // the new alpha comes from brightness and not from the old alpha.
    std::vector<uint32_t> pixels(7 * 7, 0xff000000);
    pixels[3 * 7 + 3] = 0xffffffff;
    EFont::AddHalo(&pixels, 7, 7);
    EXPECT_EQ(pixels[3 * 7 + 3], 0xffffffffu);
    // s / 9 = 28 around it: 256 x sqrt(28 / 256) = 84.
    EXPECT_EQ(pixels[3 * 7 + 2] >> 24, 84u);
    // Two columns and two rows from the centre the sum still takes in the white pixel, 255 / 9 =
    // 28 in whole numbers; the corner, three away, gets nothing.
    EXPECT_EQ(pixels[1 * 7 + 1] >> 24, 84u);
    EXPECT_EQ(pixels[0] >> 24, 0u);
    EXPECT_EQ(pixels[3 * 7 + 2] & 0xffffff, 0u);
}

} // namespace
