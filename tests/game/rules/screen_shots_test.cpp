// Screenshots: the first free number of the pattern, opaque 32-bit TGAs whatever the frame's
// fourth bytes hold, and JPEGs when the pattern names one.

#include "game/rules/screen_shots.h"

#include <gtest/gtest.h>

#include <vector>

#include "frames/frame.h"
#include "frames/images/tga_file_io.h"
#include "platform/file_system.h"
#include "support/frames/image_fixtures.h"
#include "support/game_folder.h"

namespace {

using fixtures::Bgra;

std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// Each test starts in a game folder without screenshots.
class ScreenShots : public testing::Test {
protected:
    void SetUp() override {
        fixtures::PrepareDrawing();
        for (const platform::FolderEntry& entry : platform::ListFolder(".")) {
            if (entry.name.rfind("Screen Shot", 0) == 0) {
                ASSERT_TRUE(platform::DeleteFile(entry.name));
            }
        }
    }
};

}  // namespace

TEST_F(ScreenShots, TakeTheFirstFreeNumber) {
    ASSERT_TRUE(fixtures::WriteGameFile("Screen Shot 00.TGA", "taken"));
    ASSERT_TRUE(fixtures::WriteGameFile("Screen Shot 02.TGA", "taken"));
    CFrame frame;
    fixtures::MakeFrame32(frame, 2, 1, {{1, 2, 3, 4}, {5, 6, 7, 8}});
    ASSERT_TRUE(SaveScreenShot(kTgaScreenShotPattern, &frame));
    EXPECT_TRUE(platform::Exists("Screen Shot 01.TGA"));
    EXPECT_EQ(fixtures::ReadGameFile("Screen Shot 02.TGA"), "taken");
    ASSERT_TRUE(SaveScreenShot(kTgaScreenShotPattern, &frame));
    EXPECT_TRUE(platform::Exists("Screen Shot 03.TGA"));
    // A pattern without its number is refused rather than searched for ever.
    EXPECT_FALSE(SaveScreenShot("Screen Shot.TGA", &frame));
}

TEST_F(ScreenShots, TgaPixelsAreOpaqueAndTheFrameIsLeftAlone) {
    // Tinted blits leave a transparent fourth byte; the picture must not show holes there.
    const std::vector<Bgra> pixels = {{10, 20, 30, 0}, {40, 50, 60, 128},  {70, 80, 90, 255},
                                      {0, 0, 0, 0},    {255, 255, 255, 7}, {1, 2, 3, 0}};
    CFrame frame;
    fixtures::MakeFrame32(frame, 3, 2, pixels);
    ASSERT_TRUE(SaveScreenShot(kTgaScreenShotPattern, &frame));
    EXPECT_EQ(fixtures::Pixels32(frame), pixels);

    const std::optional<std::string> file = fixtures::ReadGameFile("Screen Shot 00.TGA");
    ASSERT_TRUE(file.has_value());
    CFrame read;
    ASSERT_TRUE(ReadTGA(Bytes(*file), "Screen Shot 00.TGA", nullptr, 32, read));
    std::vector<Bgra> expected = pixels;
    for (Bgra& pixel : expected)
        pixel.a = 255;
    EXPECT_EQ(fixtures::Pixels32(read), expected);
}

TEST_F(ScreenShots, AJpegPatternWritesAJpeg) {
    CFrame frame;
    fixtures::MakeFrame32(frame, 8, 8, std::vector<Bgra>(64, Bgra{30, 60, 90, 0}));
    ASSERT_TRUE(SaveScreenShot(kJpegScreenShotPattern, &frame));
    const std::optional<std::string> file = fixtures::ReadGameFile("Screen Shot 00.jpg");
    ASSERT_TRUE(file.has_value());
    ASSERT_GE(file->size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>((*file)[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>((*file)[1]), 0xD8);
    EXPECT_FALSE(platform::Exists("Screen Shot 00.TGA"));
}
