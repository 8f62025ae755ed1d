/*
 * Checks a blit type that repeats a source picture over a rectangle, across pixel depths, with
 * blending, and into a run-coded frame. Each test fills a texture, has the shared blit type choose
 * a function for the source and destination pair, runs it and reads back single pixels or bytes.
 * The alpha lives in that shared object, so the fixture sets it to 1 before and after each test.
 */
#include "frames/wrap_blit_type.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "pixels/blit_type_list.h"
#include "pixels/pixel_tables.h"
#include "support/pixels/pixel_frame.h"

namespace {

class WrapBlitType : public ::testing::Test {
protected:
    void SetUp() override {
        BuildPixelTables();
        GetWrapBlitType().SetAlpha(1.0f);
    }
    void TearDown() override { GetWrapBlitType().SetAlpha(1.0f); }

    // Chooses the function from the two formats and hands it the blit type. A missing function
    // fails the test but returns just from this helper, with the destination unchanged.
    static void Blit(const CFramePixels& source, IRect sourceRect, CFramePixels& destination,
                     IRect destinationRect) {
        CWrapBlitType& type = GetWrapBlitType();
        BlitFunction function = type.GetFunction(source, destination);
        ASSERT_NE(function, nullptr);
        function(source, sourceRect, destination, destinationRect, type);
    }
};

// Each texel names its own position, so a wrong wrap shows as a wrong number.
std::uint32_t Texel(std::uint32_t x, std::uint32_t y) {
    // The column fills the low byte and the row the next, so (5, 2) gives 0xff000205. Coordinates
    // must stay below 256 or the column would spill into the row.
    return (y << 8) | x | 0xff000000u;
}

PixelFrame Texture(std::uint32_t bits, std::uint32_t width, std::uint32_t height) {
    PixelFrame texture(bits, width, height);
    // Shifting a 32-bit value by 32 is undefined, so that depth gets its mask separately. At 8
    // bits just the column survives the mask, and a wrong row would not show.
    const std::uint32_t mask = bits == 32 ? 0xffffffffu : (1u << bits) - 1;
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            texture.Set(x, y, Texel(x, y) & mask);
    return texture;
}

}  // namespace

TEST_F(WrapBlitType, RepeatsTheSourceOverTheRectangle) {
    for (std::uint32_t bits : {8u, 16u, 24u, 32u}) {
        const PixelFrame texture = Texture(bits, 64, 64);
        PixelFrame screen(bits, 200, 100);
        Blit(texture, {0, 0, 200, 100}, screen, {0, 0, 200, 100});
        const std::uint32_t mask = bits == 32 ? 0xffffffffu : (1u << bits) - 1;
        // The points lie on both sides of the seams: column 64 wraps to 0 and 199 to 7, row 64 to
        // 0 and 99 to 35.
        for (auto [x, y] : {std::pair{0u, 0u}, {64u, 0u}, {128u, 3u}, {199u, 64u}, {70u, 99u}})
            EXPECT_EQ(screen.Get(x, y), Texel(x % 64, y % 64) & mask)
                << bits << ": " << x << "," << y;
    }
}

TEST_F(WrapBlitType, WrapsNegativeAndOversizeSourcePointsAndOddSides) {
    const PixelFrame square = Texture(32, 64, 64);
    PixelFrame screen(32, 4, 4);
    // Screen pixel (0, 0) reads source point (-1, -1), which has to wrap to the last texel, 63,
    // and not mirror or clamp to 0.
    Blit(square, {-1, -1, 3, 3}, screen, {0, 0, 4, 4});
    EXPECT_EQ(screen.Get(0, 0), Texel(63, 63));
    EXPECT_EQ(screen.Get(1, 1), Texel(0, 0));

    // A 100 x 50 frame repeats its top-left 64 x 32 pixels.
    const PixelFrame odd = Texture(32, 100, 50);
    PixelFrame wide(32, 130, 40);
    // Column 500 wraps to 52 because it counts in 64s; repeating the full width of 100 would give
    // 0. Row 33 wraps by 32 to 1.
    Blit(odd, {500, 0, 630, 40}, wide, {0, 0, 130, 40});
    EXPECT_EQ(wide.Get(0, 0), Texel(500 % 64, 0));
    EXPECT_EQ(wide.Get(129, 33), Texel((500 + 129) % 64, 1));
}

TEST_F(WrapBlitType, TwentyFourIntoThirtyTwoBitsIsOpaque) {
    const PixelFrame texture = Texture(24, 4, 4);
    PixelFrame screen(32, 6, 2);
    Blit(texture, {0, 0, 6, 2}, screen, {0, 0, 6, 2});
    // A 24-bit texel has no alpha, so the blit has to supply 0xff. Column 5 repeats column 1 and
    // gives 0xff000101.
    for (std::uint32_t x = 0; x < 6; ++x)
        EXPECT_EQ(screen.Get(x, 1), (Texel(x % 4, 1) & 0xffffff) | 0xff000000u) << x;
}

TEST_F(WrapBlitType, BlendsThirtyTwoBitsWhenTheAlphaIsNotOne) {
    struct Case {
        float alpha;
        std::uint32_t texel, under, expected;
    };
    const Case cases[] = {
        {1.0f, 0x40ffffff, 0x00000000, 0x40ffffff},  // copies alpha as it is
        {0.5f, 0xffffffff, 0x00000000, 0xff808080},  // half white over black
        {0.5f, 0x00ffffff, 0x10203040, 0xff203040},  // clear texel: colour kept, alpha opaque
    };
    for (const Case& c : cases) {
        PixelFrame texture(32, 2, 2);
        texture.FillWith(c.texel);
        PixelFrame screen(32, 3, 1);
        screen.FillWith(c.under);
        // Set for every case, because the shared blit type keeps the alpha of the case before.
        GetWrapBlitType().SetAlpha(c.alpha);
        Blit(texture, {0, 0, 3, 1}, screen, {0, 0, 3, 1});
        // Column 2 lies past the 2-pixel texture, so the blended value also comes from a wrapped
        // texel.
        EXPECT_EQ(screen.Get(2, 0), c.expected) << c.alpha << " " << std::hex << c.texel;
    }
}

TEST_F(WrapBlitType, HasNoFunctionForOtherPairsAndIsNotListed) {
    const PixelFrame texture = Texture(32, 4, 4);
    PixelFrame screen(16, 4, 4);
    EXPECT_EQ(GetWrapBlitType().GetFunction(texture, screen), nullptr);
    // Fills the list first; otherwise an index of -1 would prove nothing.
    RegisterBlitTypes();
    EXPECT_EQ(IndexOfBlitType(&GetWrapBlitType()), -1);
}

namespace {

// A run-coded 16-bit frame whose blocks open with their byte size, as frames store them.
class RunCoded16 final : public CFramePixels {
public:
    // Rows are joined behind a 4-byte size, and the row table holds offsets from the start of the
    // block. Rows of 9 and 4 bytes start at 4 and 13, and the size, which counts itself, is 17.
    RunCoded16(std::uint32_t width, std::vector<std::vector<std::uint8_t>> rows)
        : m_Width(width), m_Height(static_cast<std::uint32_t>(rows.size())) {
        m_Block.resize(4);
        for (const auto& row : rows) {
            m_Rows.push_back(static_cast<std::uint32_t>(m_Block.size()));
            m_Block.insert(m_Block.end(), row.begin(), row.end());
        }
        const auto size = static_cast<std::uint32_t>(m_Block.size());
        std::memcpy(m_Block.data(), &size, 4);
    }
    std::uint32_t GetFlags() const override { return kPixelDepth16 | kPixelStorageRunCodedRgb; }
    std::uint32_t GetWidth() const override { return m_Width; }
    std::uint32_t GetHeight() const override { return m_Height; }
    std::uint32_t GetPitch() const override { return m_Width; }
    // The blit writes through this pointer although the method is const, so a frame used as a
    // destination must not itself be a const object.
    std::uint8_t* GetPixels() const override { return const_cast<std::uint8_t*>(m_Block.data()); }
    const std::uint32_t* GetRowTable() const override { return m_Rows.data(); }
    const std::uint8_t* GetBlockData(FrameBlock) const override { return nullptr; }
    const std::uint32_t* GetBlockRowTable(FrameBlock) const override { return nullptr; }
    const std::vector<std::uint8_t>& Bytes() const { return m_Block; }

private:
    std::uint32_t m_Width;
    std::uint32_t m_Height;
    std::vector<std::uint8_t> m_Block;
    std::vector<std::uint32_t> m_Rows;
};

}  // namespace

TEST_F(WrapBlitType, TexturesARunCodedFrameKeepingItsRuns) {
    // Row 0: skip 2, literal of 2, repeat of 3. Row 1: an empty repeat, skip 7.
    RunCoded16 shape(7, {{0x82, 0x42, 1, 1, 2, 2, 0x03, 3, 3}, {0x00, 9, 9, 0x87}});
    const std::vector<std::uint8_t> before = shape.Bytes();
    const PixelFrame texture = Texture(16, 4, 2);
    // The source rectangle sets the extent, 7 columns by 2 rows; the 1 x 1 destination rectangle
    // does not limit what is textured.
    Blit(texture, {1, 0, 8, 2}, shape, {0, 0, 1, 1});

    // Starts from the old bytes and replaces pixel values alone, so the comparison also proves
    // that the size and the run codes are untouched.
    std::vector<std::uint8_t> expected = before;
    auto put = [&](std::size_t at, std::uint32_t value) {
        expected[at] = static_cast<std::uint8_t>(value);
        expected[at + 1] = static_cast<std::uint8_t>(value >> 8);
    };
    put(6, Texel((1 + 2) % 4, 0) & 0xffff);  // columns count from the source point
    put(8, Texel((1 + 3) % 4, 0) & 0xffff);
    // A repeat holds one pixel for its whole run and takes the texel of its first column, here
    // column 4.
    put(11, Texel((1 + 4) % 4, 0) & 0xffff);
    // The pixel of the empty repeat is rewritten too, although it covers no column.
    put(14, Texel(1, 1) & 0xffff);
    EXPECT_EQ(shape.Bytes(), expected);
}
