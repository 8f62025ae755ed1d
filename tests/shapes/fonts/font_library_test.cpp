/*
 * Drives the process-wide font library with real font files written below the game's Resources
 * folder. A test writes its files first and calls RegisterFontLibrary after them, then looks items
 * up by name or index or hands them to a FontLibraryPreview. Since the library and the folder
 * outlive a test, the fixture's teardown deletes the font files and empties the library, so counts
 * and indices hold whatever order the tests run in.
 */
#include "shapes/fonts/font_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "frames/frame.h"
#include "support/game_folder.h"
#include "support/shapes/font_fixtures.h"

namespace {

class FontLibraryTest : public fixtures::FontTest {
protected:
    // The library and the game folder are process-wide: the font files a test wrote or made go,
    // and the library forgets its items, so that the next test finds only its own.
    void TearDown() override {
        namespace fs = std::filesystem;
        // The paths are gathered first and removed after the walk, because a directory iterator
        // gives no promise about entries that are deleted while it runs.
        std::vector<fs::path> written;
        for (const auto& entry :
             fs::recursive_directory_iterator(fixtures::GetGamePath("Resources"))) {
            std::string name = entry.path().filename().string();
            // Lower-casing lets one suffix test match "Big.FONT.TXT" as well as ".font.txt". The
            // character goes through unsigned char because tolower is undefined for negative
            // values other than EOF.
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (entry.is_regular_file() && name.ends_with(".font.txt"))
                written.push_back(entry.path());
        }
        for (const fs::path& path : written)
            fs::remove(path);
        GetFontLibrary().Clear();
    }

    // The ASSERT here returns from this helper only: after a failed write the test is marked
    // failed but still runs on.
    static void WriteFont(const char* name, int pointSize) {
        DString text;
        text.Format("CFont\n{\nPoint Size=%d\n}\n", pointSize);
        ASSERT_TRUE(fixtures::WriteGameFile(name, text.View()));
    }
};

TEST_F(FontLibraryTest, FontsAreNamedBelowResourcesAndAnIndexPastTheEndReadsTheFirst) {
    WriteFont("Resources/Fonts/Big.FONT.TXT", 30);
    WriteFont("Resources/Fonts/Medium.FONT.TXT", 20);
    WriteFont("Resources/Small.FONT.TXT", 10);
    RegisterFontLibrary();
    CFontLibrary& library = GetFontLibrary();
    ASSERT_EQ(library.GetCount(), 3u);
    // The name under which an item is found is the path below Resources without ".FONT.TXT", so a
    // subfolder stays part of it and "Small" has none.
    const int big = library.Find("Fonts/Big");
    ASSERT_GE(big, 0);
    CFont* first = library.GetByIndex(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(library.GetByIndex(5), first);
    EXPECT_EQ(library.GetByIndex(static_cast<std::uint32_t>(big))->GetPointSize(), 30u);
    EXPECT_EQ(library.GetByName("Small")->GetPointSize(), 10u);
}

TEST_F(FontLibraryTest, TheEditorCreatesAndCopiesFonts) {
    WriteFont("Resources/Fonts/Base.FONT.TXT", 22);
    RegisterFontLibrary();
    CFontLibrary& library = GetFontLibrary();
    const int created = library.CreateNewItem("Fonts/New.FONT.TXT");
    ASSERT_GE(created, 0);
    // The new item was created with the suffix and is found without it, at the index that
    // CreateNewItem returned.
    EXPECT_EQ(library.Find("Fonts/New"), created);
    EXPECT_EQ(library.GetByIndex(static_cast<std::uint32_t>(created))->GetPointSize(), 12u);

    const int copy = library.DuplicateItem(*library.GetByName("Fonts/Base"), "Fonts/Copy");
    ASSERT_GE(copy, 0);
    CFont* copied = library.GetByIndex(static_cast<std::uint32_t>(copy));
    EXPECT_EQ(copied->GetPointSize(), 22u);
    // The copy must be an object of its own; if both names shared one font, editing the copy would
    // change the base.
    EXPECT_NE(copied, library.GetByName("Fonts/Base"));
}

TEST_F(FontLibraryTest, AnUnloadedFontIsReadAgainOnTheNextRequest) {
    WriteFont("Resources/Fonts/Only.FONT.TXT", 14);
    RegisterFontLibrary();
    CFontLibrary& library = GetFontLibrary();
    ASSERT_NE(library.GetByIndex(0), nullptr);
    library.UnloadItem(0);
    EXPECT_FALSE(library.IsItemLoaded(0));
    // The size changes on disk while the item is unloaded, so reading 16 shows that the file was
    // parsed again and the old font with 14 was not kept.
    WriteFont("Resources/Fonts/Only.FONT.TXT", 16);
    CFont* again = library.GetByIndex(0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetPointSize(), 16u);
}

TEST_F(FontLibraryTest, TheBrowserItemShowsTheFontsLetterUnlessTheFirstItemMeansNone) {
    WriteFont("Resources/Fonts/No Font (NONE).FONT.TXT", 12);
    WriteFont("Resources/Fonts/Plain.FONT.TXT", 12);
    RegisterFontLibrary();
    CFontLibrary& library = GetFontLibrary();
    ASSERT_EQ(library.GetCount(), 2u);

    FontLibraryPreview none(library, 0);
    EXPECT_EQ(none.GetFont(), nullptr);
    // Four distinct values act as a marker: an item without a font must leave the caller's
    // rectangle as it was, not empty it.
    IRect untouched{1, 2, 3, 4};
    none.GetBounds(untouched);
    EXPECT_EQ(untouched, (IRect{1, 2, 3, 4}));

    FontLibraryPreview plain(library, 1);
    ASSERT_NE(plain.GetFont(), nullptr);
    IRect bounds;
    plain.GetBounds(bounds);
    EXPECT_FALSE(bounds.IsEmpty());
    CFrame canvas;
    canvas.Create(40, 40, 32);
    plain.Draw(canvas, IntPoint{10, 10});
    EXPECT_TRUE(canvas.HasVisiblePixels());
    // The registry hands the browser the same item.
    EXPECT_NE(library.GetItemViewFactory(), nullptr);
}

TEST_F(FontLibraryTest, AFirstItemWithoutNoneShowsItsFont) {
    WriteFont("Resources/Fonts/Plain.FONT.TXT", 12);
    RegisterFontLibrary();
    // Index 0 alone does not suppress the preview; the name of the first item must carry the NONE
    // mark as well.
    FontLibraryPreview plain(GetFontLibrary(), 0);
    EXPECT_NE(plain.GetFont(), nullptr);
}

}  // namespace
