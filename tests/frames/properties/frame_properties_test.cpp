#include "frames/properties/frame_properties.h"

#include <gtest/gtest.h>

#include "objects/reflection/class_registration.h"

namespace {

class FrameProperties : public ::testing::Test {
protected:
    void SetUp() override {
        BuildClassRecords();
        RegisterFrameProperties();
    }
};

// A 32-bit frame of one row holding the pixels given as (red, green, blue, alpha).
void MakeRow(CFrame& frame, std::initializer_list<std::array<std::uint8_t, 4>> pixels) {
    frame.Create(static_cast<std::uint32_t>(pixels.size()), 1, 32);
    std::int32_t x = 0;
    for (const auto& p : pixels) {
        std::uint8_t* out = frame.PixelAddress(x++, 0);
        out[0] = p[2];
        out[1] = p[1];
        out[2] = p[0];
        out[3] = p[3];
    }
}

std::array<std::uint8_t, 4> PixelOf(const CFrame& frame, std::int32_t x) {
    const std::uint8_t* p = frame.PixelAddress(x, 0);
    return {p[2], p[1], p[0], p[3]};
}

}  // namespace

TEST_F(FrameProperties, MaxAlphaIsTheLargestAlphaOfAThirtyTwoBitFrame) {
    const struct {
        std::uint32_t bits;
        std::uint8_t first;    // the first pixel's alpha, when 32 bits
        std::uint8_t largest;  // the last pixel's, when 32 bits
        std::uint32_t expected;
    } cases[] = {{32, 0, 0, 0},     {32, 0, 5, 5},   {32, 6, 5, 6},  {32, 200, 255, 255},
                 {32, 255, 7, 255}, {24, 0, 0, 255}, {16, 0, 0, 255}};
    for (const auto& c : cases) {
        CFrame frame;
        frame.Create(5, 3, c.bits);
        if (c.bits == 32) {
            frame.PixelAddress(0, 0)[3] = c.first;
            frame.PixelAddress(4, 2)[3] = c.largest;
        }
        const CMaxAlphaFrameProperty* property = GetMaxAlphaFrameProperty(frame);
        ASSERT_NE(property, nullptr);
        EXPECT_EQ(property->m_MaxAlpha, c.expected)
            << c.bits << " " << int{c.first} << " " << int{c.largest};
    }
    CFrame empty;
    empty.Create(0, 0, 32);
    EXPECT_EQ(GetMaxAlphaFrameProperty(empty)->m_MaxAlpha, 0u);
}

TEST_F(FrameProperties, GreyscaleCopyTakesTheLightnessAndKeepsAlphaAndOrigin) {
    CFrame frame;
    MakeRow(frame, {{255, 128, 0, 77}, {10, 20, 30, 255}, {255, 0, 0, 1}, {99, 99, 99, 0}});
    frame.SetOrigin(-2, 3);
    const CGrayscaleFrameProperty* grey = GetGrayscaleFrameProperty(frame);
    ASSERT_NE(grey, nullptr);
    const CFrame& copy = *grey->GetGrayscaleFrame();
    EXPECT_EQ(PixelOf(copy, 0), (std::array<std::uint8_t, 4>{127, 127, 127, 77}));
    EXPECT_EQ(PixelOf(copy, 1), (std::array<std::uint8_t, 4>{20, 20, 20, 255}));
    EXPECT_EQ(PixelOf(copy, 2), (std::array<std::uint8_t, 4>{127, 127, 127, 1}));
    EXPECT_EQ(PixelOf(copy, 3), (std::array<std::uint8_t, 4>{99, 99, 99, 0}));
    EXPECT_EQ(copy.GetOriginX(), -2);
    EXPECT_EQ(grey->GetSourceFrame(), &frame);

    CFrame indexed;
    indexed.Create(4, 4, 8);
    indexed.SetOrigin(7, 8);
    const CFrame& empty = *GetGrayscaleFrameProperty(indexed)->GetGrayscaleFrame();
    EXPECT_EQ(empty.GetPixels(), nullptr);
    EXPECT_EQ(empty.GetRect(), (IRect{7, 8, 7, 8}));
}

TEST_F(FrameProperties, ShadowCopyDarkensByAlphaAndHalvesIt) {
    CFrame frame;
    MakeRow(frame, {{200, 100, 50, 255}, {200, 100, 50, 0}, {255, 255, 255, 128}});
    const CFrame& shadow = *GetWithShadowFrameProperty(frame)->GetShadowFrame();
    EXPECT_EQ(PixelOf(shadow, 0), (std::array<std::uint8_t, 4>{0, 0, 0, 128}));
    EXPECT_EQ(PixelOf(shadow, 1), (std::array<std::uint8_t, 4>{200, 100, 50, 0}));
    // 127 x 255 / 255 and 128 x 128 / 255 = 64.25
    EXPECT_EQ(PixelOf(shadow, 2), (std::array<std::uint8_t, 4>{127, 127, 127, 64}));

    CFrame trueColour;
    trueColour.Create(2, 2, 24);
    trueColour.Fill(ColorValue(1, 2, 3));
    const CFrame& copy = *GetWithShadowFrameProperty(trueColour)->GetShadowFrame();
    EXPECT_EQ(copy.GetPixel(1, 1), trueColour.GetPixel(1, 1));
}

TEST_F(FrameProperties, AreBuiltOnceNeverRefreshedAndNeverSaved) {
    CFrame frame;
    frame.Create(2, 2, 32);
    CMaxAlphaFrameProperty* first = GetMaxAlphaFrameProperty(frame);
    frame.Fill(ColorValue(1, 1, 1, 200));
    EXPECT_EQ(GetMaxAlphaFrameProperty(frame), first);
    EXPECT_EQ(first->m_MaxAlpha, 0u);

    for (const ObjectProperty* d :
         {&CGrayscaleFrameProperty::Descriptor(), &CWithShadowFrameProperty::Descriptor(),
          &CMaxAlphaFrameProperty::Descriptor()}) {
        EXPECT_FALSE(d->IsSaved()) << d->GetName();
        EXPECT_FALSE(d->IsSavedBinary()) << d->GetName();
        EXPECT_TRUE(d->IsOnObject(frame) || d != &CMaxAlphaFrameProperty::Descriptor());
    }
    CMaxAlphaFrameProperty::Descriptor().RemoveFromObject(frame);
    EXPECT_EQ(GetMaxAlphaFrameProperty(frame)->m_MaxAlpha, 200u);
}

TEST_F(FrameProperties, AnObjectOfAnotherClassUnderThePropertyAnswersNull) {
    CFrame frame;
    frame.Create(2, 2, 32);
    CGrayscaleFrameProperty::Descriptor().SetDynamicObject(
        frame, std::make_unique<CMaxAlphaFrameProperty>());
    EXPECT_EQ(GetGrayscaleFrameProperty(frame), nullptr);
    EXPECT_NE(CGrayscaleFrameProperty::Descriptor().GetDynamicObject(frame), nullptr);
}
