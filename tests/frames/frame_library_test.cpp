/*
 * Checks which files a frame library lists as its entries, how it names them and how an entry is
 * tied to its description file. Each test fills the Resources or Cache folder, points a fresh
 * library at Resources and reads the entries back. Most of the files hold just "x", since listing
 * goes by file name and not by content.
 */
#include "frames/frame_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/containers/frame_build_settings.h"
#include "support/frames/frame_fixtures.h"
#include "support/game_folder.h"

namespace {

std::vector<std::string> EntryNames(FrameLibrary& library) {
    std::vector<std::string> names;
    for (std::uint32_t i = 0; i < library.GetCount(); ++i)
        names.emplace_back(library.GetName(i));
    return names;
}

class FrameLibraryTest : public fixtures::FrameTest {
protected:
    void SetUp() override { GetFrameBuildSettings().compression = true; }
    // The tests share one game folder, and a library lists whatever it finds there. A leftover
    // image would add entries to the next test and would also keep the cache listing from being
    // used.
    void TearDown() override {
        std::filesystem::remove_all(fixtures::GetGamePath("Resources"));
        std::filesystem::remove_all(fixtures::GetGamePath("Cache"));
    }
};

TEST_F(FrameLibraryTest, EntriesAreTheImagesOutsideSequenceFolders) {
    for (const char* file :
         {"Resources/a.TGA", "Resources/b.RLA", "Resources/Sub/c.TGA", "Resources/Sub/C.tga",
          "Resources/-Walk/0001.TGA", "Resources/notes.txt"})
        ASSERT_TRUE(fixtures::WriteGameFile(file, "x"));
    FrameLibrary library;
    library.SetPendingFolder(nullptr, "Resources", 0);
    // Sub/c.TGA and Sub/C.tga differ in case alone and give one entry. The folder starting with a
    // dash and the text file give none. "Sub/c" sorts after "b", so case does not affect the
    // order.
    EXPECT_EQ(EntryNames(library), (std::vector<std::string>{"a", "b", "Sub/c"}));
}

TEST_F(FrameLibraryTest, WithoutImagesTheFrameCachesAreTheEntries) {
    ASSERT_TRUE(fixtures::WriteGameFile("Cache/Resources/x.Frame", "x"));
    ASSERT_TRUE(fixtures::WriteGameFile("Cache/Resources/Sub/y.Frame", "x"));
    ASSERT_TRUE(fixtures::WriteGameFile("Cache/Resources/z.property", "x"));
    FrameLibrary library;
    library.SetPendingFolder(nullptr, "Resources", 0);
    // Names are relative to the folder's place under Cache and lose their extension; the .property
    // file is not an entry.
    EXPECT_EQ(EntryNames(library), (std::vector<std::string>{"Sub/y", "x"}));
}

TEST_F(FrameLibraryTest, AFrameIsDescribedByTheTextBesideItsImage) {
    ASSERT_TRUE(fixtures::WriteGameFile("Resources/a.TGA", "x"));
    ASSERT_TRUE(fixtures::WriteGameFile("Resources/b.TGA", "x"));
    ASSERT_TRUE(fixtures::WriteGameFile("Resources/a.txt", "CFrame\r\n{\r\n}\r\n"));
    // A description naming a class that is not a frame gives no frame.
    ASSERT_TRUE(fixtures::WriteGameFile("Resources/b.txt", "CSequenceFrameInfoList\r\n{\r\n}\r\n"));
    FrameLibrary library;
    library.SetPendingFolder(nullptr, "Resources", 0);
    DString path;
    library.GetItemFilePath(0, path);
    EXPECT_EQ(path, DString("Resources/a.txt"));

    CFrame* frame = library.GetByIndex(0);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(library.GetObjectFilePath(*frame, &path));
    EXPECT_EQ(path, DString("Resources/a.txt"));
    EXPECT_EQ(library.GetByIndex(1), nullptr);
    // Loading the frame must leave the image file beside the description untouched.
    EXPECT_EQ(fixtures::ReadGameFile("Resources/a.TGA"), std::optional<std::string>("x"));
}

}  // namespace
