/*
 * Exports frames as bitmaps and reads them back with the netpbm tools, so a mistake shared by the
 * program's own writer and reader would still show. The first test writes a single frame; the
 * second goes through the process-wide sequence library to SaveAsAVI, which writes one bitmap per
 * frame and a batch file beside them. The fixture empties that library and removes the source,
 * cache and output folders after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/containers/frame_build_settings.h"
#include "foundation/files/file_open.h"
#include "frames/frame.h"
#include "frames/images/bmp_writer.h"
#include "frames/images/tga_file_io.h"
#include "frames/sequences/sequence_library.h"
#include "support/frames/frame_fixtures.h"
#include "support/frames/netpbm_tool.h"
#include "support/game_folder.h"

namespace {

class SequenceExportTest : public fixtures::FrameTest {
protected:
    void SetUp() override {
        SetDefaultBitDepth(32);
        GetFrameBuildSettings().compression = true;
    }
    // The sequence library is the process's one: the next test finds it empty.
    void TearDown() override {
        // The library outlives the test, so its entries would otherwise go on naming folders that
        // are deleted next.
        GetSequenceLibrary().ClearEntries();
        for (const char* folder : {"Resources", "Cache", "AVIs", "out"})
            std::filesystem::remove_all(fixtures::GetGamePath(folder));
    }
};

TEST_F(SequenceExportTest, BitmapsReadBackThroughAnIndependentReader) {
    // Three columns, so that each row needs padding to four bytes.
    CFrame frame;
    frame.Create(3, 2, 32);
    // With this origin the 3 x 2 frame covers x from -1 to 1 and y from 5 to 6, so the two pixels
    // set below are its top left and bottom right corners.
    frame.SetOrigin(-1, 5);
    frame.SetPixel(-1, 5, ColorValue(255, 0, 0, 255));
    frame.SetPixel(1, 6, ColorValue(0, 0, 255, 255));
    ASSERT_TRUE(WriteFrameAsBMP(frame, "out/pic.BMP", kOpenCreateFolders));
    ASSERT_TRUE(fixtures::RunNetpbm({"bmptopnm"}, "out/pic.BMP", "out/pic.ppm"));
    fixtures::NetpbmImage image;
    ASSERT_TRUE(fixtures::ReadNetpbm("out/pic.ppm", image));
    ASSERT_EQ(image.width, 3u);
    ASSERT_EQ(image.height, 2u);
    // The samples run from the top row down, three per pixel. Red first and blue last prove that
    // neither the rows nor the colour channels were swapped.
    EXPECT_EQ(std::vector<std::uint8_t>(image.samples.begin(), image.samples.begin() + 3),
              (std::vector<std::uint8_t>{255, 0, 0}));
    EXPECT_EQ(std::vector<std::uint8_t>(image.samples.end() - 3, image.samples.end()),
              (std::vector<std::uint8_t>{0, 0, 255}));
    CFrame empty;
    // A frame without pixels is refused.
    EXPECT_FALSE(WriteFrameAsBMP(empty, "out/empty.BMP", kOpenCreateFolders));
}

TEST_F(SequenceExportTest, EveryFrameBecomesABitmapOfTheBoundsAndTheBatchIsOnlyWritten) {
    for (const char* name : {"a", "b"}) {
        CFrame image;
        // The frames differ in width, 4 and 2, so a bitmap of the frame's own size can be told
        // from one of the common bounds.
        image.Create(name[0] == 'a' ? 4 : 2, 2, 32);
        image.Fill(ColorValue(0, 200, 0, 255));
        ASSERT_TRUE(WriteTGA(image, std::string("Resources/-Go\" & x/") + name + ".TGA",
                             kOpenCreateFolders));
    }
    CSequenceLibrary& library = GetSequenceLibrary();
    RegisterSequenceLibrary();
    // The folder has to be set before the lookup by name, since the entries come from it.
    library.SetPendingFolder(nullptr, "Resources", 0);
    CSequence* sequence = library.GetByName("Go\" & x");
    ASSERT_NE(sequence, nullptr);
    ASSERT_EQ(sequence->GetFrameCount(), 2u);
    sequence->SaveAsAVI();

    const std::string folder = "AVIs/Resources/-Go\" & x/";
    for (const char* name : {"0000", "0001"}) {
        // The converted picture goes outside the export folder, so it does not disturb the count
        // of files at the end.
        ASSERT_TRUE(fixtures::RunNetpbm({"bmptopnm"}, folder + name + ".BMP", "frame.ppm"));
        fixtures::NetpbmImage image;
        ASSERT_TRUE(fixtures::ReadNetpbm("frame.ppm", image));
        EXPECT_EQ(image.width, 4u) << name;  // the bounds of the whole sequence
        EXPECT_EQ(image.height, 2u) << name;
    }
    const auto batch = fixtures::ReadGameFile(folder + "MakeAVI.bat");
    ASSERT_TRUE(batch.has_value());
    // Only the end of the command is looked for, which leaves the path in front of the program
    // name open.
    EXPECT_NE(batch->find("BMP2AVI.exe\" -f 15 -o \"../-Go\" & x\"\n"), std::string::npos)
        << *batch;
    EXPECT_NE(batch->find("del /Q \"../-Go\" & x\"\n"), std::string::npos) << *batch;
    // Nothing ran it: the folder holds only what the export wrote.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(fixtures::GetGamePath(folder)))
        ++files;
    // Two bitmaps and the batch file. Had the batch run, its del command or a finished film would
    // have changed the count.
    EXPECT_EQ(files, 3u);
}

}  // namespace
