#include "frames/properties/mip_map_frame_property.h"

#include <gtest/gtest.h>

#include "objects/reflection/class_registration.h"
#include "pixels/blit_type_list.h"
#include "pixels/pixel_tables.h"

namespace {

class MipMaps : public ::testing::Test {
protected:
    void SetUp() override {
        BuildPixelTables();
        RegisterBlitTypes();
        BuildClassRecords();
        RegisterFrameProperties();
    }
};

// An opaque frame, so that cropping keeps it whole.
void MakeOpaque(CFrame& frame, std::uint32_t width, std::uint32_t height) {
    frame.Create(width, height, 32);
    frame.Fill(ColorValue(10, 20, 30, 255));
}

}  // namespace

TEST_F(MipMaps, HalveUntilASideIsOddOrTheFrameIsOnePixel) {
    const struct {
        std::uint32_t width, height;
        std::vector<std::uint32_t> widths;  // of slots 1 to 12
    } cases[] = {
        {256, 256, {128, 64, 32, 16, 8, 4, 2, 1, 1, 1, 1, 1}},
        {640, 480, {320, 160, 80, 40, 20, 20, 20, 20, 20, 20, 20, 20}},
        {101, 64, {101, 101, 101, 101, 101, 101, 101, 101, 101, 101, 101, 101}},
    };
    for (const auto& c : cases) {
        CFrame frame;
        MakeOpaque(frame, c.width, c.height);
        const CMipMapFrameProperty* chain = GetMipMapFrameProperty(frame);
        ASSERT_NE(chain, nullptr);
        EXPECT_EQ(chain->GetSourceFrame(), &frame);
        std::vector<std::uint32_t> widths;
        for (std::uint32_t slot = 1; slot <= 12; ++slot)
            widths.push_back(chain->GetLevel(slot)->GetWidth());
        EXPECT_EQ(widths, c.widths) << c.width;
        if (c.width == 101) {
            EXPECT_EQ(chain->GetLevel(1), &frame);
        }
    }
}

TEST_F(MipMaps, ChooseLevelDoublesTheScalesPerLevelDescended) {
    CFrame square;
    MakeOpaque(square, 256, 256);
    CFrame wide;
    MakeOpaque(wide, 640, 480);
    CFrame odd;
    MakeOpaque(odd, 101, 64);
    const struct {
        CFrame* frame;
        float scaleX, scaleY;
        std::uint32_t width;  // of the frame chosen
        float outX, outY;
    } cases[] = {
        {&square, 0.5f, 0.5f, 128, 1.0f, 1.0f},
        {&square, 0.1f, 0.3f, 128, 0.2f, 0.6f},
        {&square, 0.3f, 0.6f, 256, 0.3f, 0.6f},
        {&square, 0.2f, 0.2f, 64, 0.8f, 0.8f},
        {&square, 0.001f, 0.001f, 1, 0.001f * 256, 0.001f * 256},
        {&odd, 0.25f, 0.25f, 101, 0.25f, 0.25f},
        {&wide, 0.01f, 0.01f, 20, 0.01f * 32, 0.01f * 32},
    };
    for (const auto& c : cases) {
        float x = c.scaleX, y = c.scaleY;
        const CFrameInterface* chosen = GetMipMapFrameProperty(*c.frame)->ChooseLevel(x, y);
        EXPECT_EQ(chosen->GetWidth(), c.width) << c.scaleX << "," << c.scaleY;
        EXPECT_EQ(x, c.outX) << c.scaleX;
        EXPECT_EQ(y, c.outY) << c.scaleY;
    }
}

TEST_F(MipMaps, DownsamplingAveragesEachByteAndHalvesTheOrigin) {
    CFrame source;
    source.Create(2, 2, 32);
    const std::uint8_t blues[4] = {0, 0, 1, 2};
    for (std::int32_t i = 0; i < 4; ++i) {
        std::uint8_t* p = source.PixelAddress(i % 2, i / 2);
        p[0] = blues[i];
        p[1] = static_cast<std::uint8_t>(100 + i);  // 100..103: 101.5, halves round up
        p[3] = 255;
    }
    source.SetOrigin(-3, 5);
    CFrame level;
    ASSERT_TRUE(DownsampleFrame(level, source));
    EXPECT_EQ(level.GetWidth(), 1u);
    EXPECT_EQ(level.PixelAddress(0, 0)[0], 1);
    EXPECT_EQ(level.PixelAddress(0, 0)[1], 102);
    EXPECT_EQ(level.GetOriginX(), -1);
    EXPECT_EQ(level.GetOriginY(), 2);

    const std::pair<std::uint32_t, std::uint32_t> refused[] = {{1, 1}, {3, 2}, {2, 3}, {0, 4}};
    for (auto [w, h] : refused) {
        CFrame small;
        small.Create(w, h, 32);
        EXPECT_FALSE(DownsampleFrame(level, small)) << w << "x" << h;
    }
    CFrame indexed;
    indexed.Create(4, 4, 8);
    EXPECT_FALSE(DownsampleFrame(level, indexed));
}

TEST_F(MipMaps, BuildingCropsTheSourceAndLevelsKeepingImagesInPlace) {
    CFrame frame;
    frame.Create(16, 16, 32);
    frame.SetOrigin(-8, -8);
    frame.FillRect({-4, -2, 4, 6}, ColorValue(200, 0, 0, 255));  // pixels 4..11, 6..13
    const CMipMapFrameProperty* chain = GetMipMapFrameProperty(frame);
    EXPECT_EQ(frame.GetRect(), (IRect{-4, -2, 4, 6}));
    EXPECT_EQ(chain->GetLevel(1)->GetRect(), (IRect{-2, -1, 2, 3}));
    EXPECT_TRUE(frame.IsPixelSet(-4, -2));
}
