/*
 * Tests how font files become a shared family list and how a FontFace turns character codes into
 * glyph frames. The first two tests look at the list and its lookup, the next three at the pixels
 * and metrics of rendered glyphs, and the rest at the size conversion, the library shared by live
 * faces and the exit on an unusable file. All but the size conversion run on the font fixture,
 * whose game folder starts with two families.
 */
#include "shapes/fonts/font_face.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "frames/frame.h"
#include "support/game_folder.h"
#include "support/shapes/font_fixtures.h"

namespace {

using FontFaceTest = fixtures::FontTest;

constexpr const char* kDefaultFamily = "Resources/Fonts/!default.ttf";

TEST_F(FontFaceTest, FamiliesAreTheTrueTypeFilesBelowResourcesOutsideDashFolders) {
    FileNameList& families = FontFamilyList();
    EXPECT_EQ(families.GetCount(), 2u);
    EXPECT_GE(families.Find(kDefaultFamily), 0);
    EXPECT_GE(families.Find("Resources/Mono.ttf"), 0);
    // The list is made once, so a file added later is not seen.
    ASSERT_TRUE(fixtures::InstallFont("DejaVuSerif.ttf", "Resources/Sub/Serif.ttf"));
    ASSERT_TRUE(fixtures::InstallFont("DejaVuSerif.ttf", "Resources/-Sources/Hidden.ttf"));
    // Differs only in case from the Mono.ttf already there, so it adds no entry: the fresh listing
    // below holds the two first families and Serif.ttf, three in all.
    ASSERT_TRUE(fixtures::InstallFont("DejaVuSerif.ttf", "Resources/MONO.TTF"));
    // families refers to the shared list, so a second run that appended to it would show in the
    // count.
    EnumerateFontFamilies();
    EXPECT_EQ(families.GetCount(), 2u);

    // A fresh listing goes into sub-folders but not "-" ones, and takes a name once in any case.
    FileNameList listed;
    ListFontFamilies(listed);
    EXPECT_EQ(listed.GetCount(), 3u);
    EXPECT_GE(listed.Find("Resources/Sub/Serif.ttf"), 0);
    // A bare file name matches an entry in whatever folder, so this would find Hidden.ttf had it
    // been listed.
    EXPECT_LT(listed.Find("Hidden.ttf"), 0);
}

TEST_F(FontFaceTest, FamiliesAreFoundByWholeNameOrFileNameInAnyCase) {
    FileNameList& families = FontFamilyList();
    const int index = families.Find(kDefaultFamily);
    ASSERT_GE(index, 0);
    EXPECT_EQ(families.Find("resources/FONTS/!Default.TTF"), index);
    EXPECT_EQ(families.Find("!default.ttf"), index);
    EXPECT_EQ(families.Find("Other/!DEFAULT.ttf"), index);
}

TEST_F(FontFaceTest, GlyphFramesHoldTheLineAndTheColourWithCoverageAsAlpha) {
    FontFace face(kDefaultFamily, 20);
    CFrame glyph;
    const ColorValue colour(10, 200, 30, 255);
    ASSERT_TRUE(face.RenderGlyph(glyph, 'H', colour));
    const std::int32_t ascent = face.GetAscent();
    ASSERT_GT(ascent, 0);
    // The vertical origin is 1 minus the descent, so a descent of 5 gives an origin of -4.
    const std::int32_t descent = 1 - glyph.GetOriginY();
    EXPECT_GT(descent, 0);
    EXPECT_EQ(static_cast<std::int32_t>(glyph.GetHeight()), ascent + descent);
    EXPECT_EQ(glyph.GetBitsPerPixel(), 32u);

    bool opaque = false;
    for (std::uint32_t y = 0; y < glyph.GetHeight(); ++y) {
        for (std::uint32_t x = 0; x < glyph.GetWidth(); ++x) {
            const std::uint8_t* pixel = glyph.PixelAddress(x, y);
            if (pixel[3] == 0)
                continue;
            // Pixels are stored blue, green, red, alpha, so the colour (10, 200, 30) reads back as
            // 30, 200, 10.
            EXPECT_EQ(pixel[0], 30);
            EXPECT_EQ(pixel[1], 200);
            EXPECT_EQ(pixel[2], 10);
            opaque = opaque || pixel[3] == 255;
            // An 'H' stands on the baseline: no ink below it.
            EXPECT_LT(static_cast<std::int32_t>(y), ascent);
        }
    }
    EXPECT_TRUE(opaque);
}

TEST_F(FontFaceTest, ASpaceIsItsAdvanceWideAndWhollyTransparent) {
    FontFace face(kDefaultFamily, 20);
    CFrame space;
    ASSERT_TRUE(face.RenderGlyph(space, ' ', ColorValue(255, 255, 255)));
    EXPECT_GT(space.GetWidth(), 1u);
    EXPECT_EQ(static_cast<std::int32_t>(space.GetHeight()),
              face.GetAscent() + 1 - space.GetOriginY());
    EXPECT_FALSE(space.HasVisiblePixels());
}

TEST_F(FontFaceTest, OnlySixteenBitsOfACodeReachTheCharmap) {
    FontFace face(kDefaultFamily, 16);
    CFrame low;
    CFrame high;
    ASSERT_TRUE(face.RenderGlyph(low, 'A', ColorValue(255, 255, 255)));
    // 0x10041 keeps 0x41, the code of 'A', in its low sixteen bits, so both frames must match byte
    // for byte.
    ASSERT_TRUE(face.RenderGlyph(high, 0x10000u + 'A', ColorValue(255, 255, 255)));
    EXPECT_EQ(low.GetWidth(), high.GetWidth());
    EXPECT_EQ(std::memcmp(low.GetPixels(), high.GetPixels(), low.GetWidth() * low.GetHeight() * 4),
              0);
}

TEST(FontCharSize, IsThePointSizeInSixtyFourthsTruncated) {
    EXPECT_EQ(CharSizeOfPointSize(12), 768);
    // 12.9 * 64 is 825.6, which rounding to nearest would turn into 826.
    EXPECT_EQ(CharSizeOfPointSize(12.9f), 825);
}

TEST_F(FontFaceTest, FacesShareOneLibraryThatStopsWithTheLast) {
    EXPECT_FALSE(FontFace::IsLibraryRunning());
    auto first = std::make_unique<FontFace>(kDefaultFamily, 12);
    auto second = std::make_unique<FontFace>(kDefaultFamily, 12);
    EXPECT_EQ(FontFace::GetLiveFaceCount(), 2u);
    first.reset();
    EXPECT_TRUE(FontFace::IsLibraryRunning());
    second.reset();
    EXPECT_FALSE(FontFace::IsLibraryRunning());
    // A face made after the last one is gone has to start the library again.
    FontFace again(kDefaultFamily, 12);
    EXPECT_TRUE(FontFace::IsLibraryRunning());
}

TEST_F(FontFaceTest, AFileThatIsNoFontEndsTheProgramNamingIt) {
    ASSERT_TRUE(fixtures::WriteGameFile("Resources/Broken.ttf", "not a font"));
    // The exit happens in a child process, so the test program itself goes on.
    EXPECT_EXIT(FontFace("Resources/Broken.ttf", 12), testing::ExitedWithCode(1),
                "Resources/Broken.ttf is not a font file or could not be opened\n  error = 0x0000");
    EXPECT_EXIT(FontFace("Resources/Missing.ttf", 12), testing::ExitedWithCode(1),
                "Resources/Missing.ttf is not a font file");
}

}  // namespace
