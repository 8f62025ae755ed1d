/*
 * Checks how a blit type finds the copy function for a pair of frame formats, what it derives from
 * its alpha, how its state passes through a stream, and how the shared list of named types is
 * filled. Lookups run against functions with empty bodies that are told apart by address, and a
 * frame that counts depth queries shows whether an answer came from the cache. The tests that set
 * an alpha build the pixel tables first, and the list test registers the types before it reads the
 * list.
 */
#include "pixels/blit_type.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "pixels/blit_type_list.h"
#include "pixels/normal_blit_type.h"
#include "pixels/pixel_tables.h"
#include "pixels/transparent_mask_blit_type.h"
#include "support/pixels/pixel_frame.h"

namespace {

// Only the addresses of these two are compared; no test calls them.
void First(const CFramePixels&, const IRect&, CFramePixels&, const IRect&, const CBlitType&) {}
void Second(const CFramePixels&, const IRect&, CFramePixels&, const IRect&, const CBlitType&) {}

// Registers nothing itself, so a table holds exactly the pairs a test adds and their count can be
// checked.
class TestBlitType final : public CBlitType {
public:
    void AddFunctions() override {}
};

// Counts the frames' flag reads, to tell a cached answer from a search.
class CountingFrame final : public CFramePixels {
public:
    CountingFrame(std::uint32_t flags) : m_Flags(flags) {}
    std::uint32_t GetFlags() const override { return m_Flags; }
    std::uint32_t GetWidth() const override { return 0; }
    std::uint32_t GetHeight() const override { return 0; }
    std::uint32_t GetPitch() const override { return 0; }
    std::uint8_t* GetPixels() const override { return nullptr; }
    const std::uint32_t* GetRowTable() const override { return nullptr; }
    const std::uint8_t* GetBlockData(FrameBlock) const override { return nullptr; }
    const std::uint32_t* GetBlockRowTable(FrameBlock) const override { return nullptr; }
    std::uint32_t GetBitsPerPixel() const override {
        // Only depth queries are counted. GetFlags stays uncounted, so a lookup may read the flags
        // to recognise a pair without looking like a search.
        ++bitsReads;
        return BitsPerPixelOfFlags(m_Flags);
    }
    mutable int bitsReads = 0;

private:
    std::uint32_t m_Flags;
};

// Writing appends at the end while reading advances its own position, so a test can read back what
// it wrote without rewinding.
struct ByteStream {
    std::vector<std::uint8_t> bytes;
    std::size_t position = 0;
    std::uint32_t Write(const void* data, std::uint32_t n) {
        auto* p = static_cast<const std::uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + n);
        return n;
    }
    std::uint32_t Read(void* buffer, std::uint32_t n) {
        // A read past the end is cut to what is left and returns that smaller count, down to 0
        // once everything is consumed.
        const auto available = static_cast<std::uint32_t>(bytes.size() - position);
        n = std::min(n, available);
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(position), n,
                    static_cast<std::uint8_t*>(buffer));
        position += n;
        return n;
    }
};

}  // namespace

TEST(BlitType, RegisteringAPairAgainReplacesItsFunction) {
    TestBlitType type;
    type.AddFunction(32, 0, 32, 0, First);
    type.AddFunction(16, 0, 32, 0, First);
    // Same four numbers as the first call: the count stays at 2 and the later function wins.
    type.AddFunction(32, 0, 32, 0, Second);
    EXPECT_EQ(type.GetFunctions().GetCount(), 2u);
    EXPECT_EQ(type.FindFunction(32, 0, 32, 0), &Second);
    EXPECT_EQ(type.FindFunction(16, 0, 32, 0), &First);
    EXPECT_EQ(type.FindFunction(8, 0, 32, 0), nullptr);
}

TEST(BlitType, LooksUpByDepthAndStorageAndCachesTheLastPair) {
    TestBlitType type;
    type.AddFunction(16, 0, 16, 0, First);
    type.AddFunction(16, kPixelStorageRunCodedRgb, 16, 0, Second);
    CountingFrame plain(kPixelDepth16 | 0x1000);  // bits above the format do not count
    CountingFrame runCoded(kPixelDepth16 | kPixelStorageRunCodedRgb);
    CountingFrame target(kPixelDepth16);

    // Both sources are 16 bits deep, so depth alone would give equal keys; the storage bits have
    // to be part of the key.
    EXPECT_NE(CBlitType::FormatKey(plain.GetFlags(), target.GetFlags()),
              CBlitType::FormatKey(runCoded.GetFlags(), target.GetFlags()));
    EXPECT_EQ(type.GetFunction(plain, target), &First);
    EXPECT_EQ(type.GetFunction(runCoded, target), &Second);
    // Taken after the lookup that searched for this pair, so the repeated lookup must add nothing
    // to it.
    const int reads = runCoded.bitsReads;
    EXPECT_EQ(type.GetFunction(runCoded, target), &Second);
    EXPECT_EQ(runCoded.bitsReads, reads);
}

TEST(BlitType, CachesAMissingFunctionToo) {
    TestBlitType type;
    CountingFrame source(kPixelDepth32);
    CountingFrame target(kPixelDepth8);
    // Null has to count as a remembered answer, or an unsupported pair would be searched for again
    // on each lookup.
    EXPECT_EQ(type.GetFunction(source, target), nullptr);
    const int reads = source.bitsReads;
    EXPECT_EQ(type.GetFunction(source, target), nullptr);
    EXPECT_EQ(source.bitsReads, reads);
}

TEST(BlitType, DerivesTheAlphaByteAndBlendLevel) {
    BuildPixelTables();
    TestBlitType type;
    EXPECT_TRUE(type.IsOpaque());
    EXPECT_EQ(type.GetAlphaByte(), 255u);
    struct Case {
        float alpha;
        std::uint32_t alphaByte;
        std::uint32_t blendLevel;
    };
    // The byte is alpha times 255, rounded and clamped: 0.5 gives 127.5 and so 128, 0.999 gives
    // 254.7 and so 255. Values outside 0 to 1 go to the nearer end and NaN goes to 0. The blend
    // level runs the other way, from 0 at full alpha to 5 at none.
    const Case cases[] = {{0.5f, 128, 2}, {1.0f, 255, 0}, {0.0f, 0, 5},         {0.999f, 255, 0},
                          {-0.5f, 0, 5},  {2.0f, 255, 0}, {std::nanf(""), 0, 5}};
    for (const Case& c : cases) {
        type.SetAlpha(c.alpha);
        EXPECT_EQ(type.GetAlphaByte(), c.alphaByte) << c.alpha;
        EXPECT_EQ(type.GetBlendLevel(), c.blendLevel) << c.alpha;
        // Opacity depends on the float, not on the byte: 0.999 and 2.0 both give byte 255, yet
        // neither is opaque.
        EXPECT_EQ(type.IsOpaque(), c.alpha == 1.0f) << c.alpha;
    }
}

TEST(BlitType, StateRoundTripsThroughAStream) {
    BuildPixelTables();
    TestBlitType written;
    written.SetAlpha(0.25f);
    ByteStream stream;
    written.WriteState(stream);
    ASSERT_EQ(stream.bytes.size(), 4u);
    EXPECT_EQ(stream.bytes[3], 0x3e);  // 0.25f is 0x3e800000, little-endian

    TestBlitType read;
    read.ReadState(stream);
    EXPECT_EQ(read.GetAlpha(), 0.25f);
    // The stream holds only the float, so reading must derive the byte and the level again: 0.25 *
    // 255 = 63.75, rounded to 64.
    EXPECT_EQ(read.GetAlphaByte(), 64u);
    EXPECT_EQ(read.GetBlendLevel(), 4u);

    read.ReadState(stream);  // nothing left: the alpha stays
    EXPECT_EQ(read.GetAlpha(), 0.25f);
}

TEST(BlitTypeList, HoldsTheNamedTypesInTheirStoredOrder) {
    RegisterBlitTypes();
    const DynamicVirtualArray& list = GetBlitTypeList();
    const std::string_view order[] = {"Transparent Mask", "Normal", "Blend Amplify Light",
                                      "Blend Black Bias", "Blend Test Light"};
    ASSERT_EQ(list.GetCount(), 5u);
    for (std::uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(list.GetName(i), order[i]) << i;
    EXPECT_EQ(GetBlitTypeAt(0), &TransparentMaskBlitType);
    EXPECT_EQ(GetBlitTypeAt(1), &NormalBlitType);
    // An index just past either end gives null rather than a neighbouring entry.
    EXPECT_EQ(GetBlitTypeAt(5), nullptr);
    EXPECT_EQ(GetBlitTypeAt(-1), nullptr);
    EXPECT_EQ(&DefaultBlitType, &NormalBlitType);
    EXPECT_EQ(list.Find("normal"), 1);
    EXPECT_EQ(FindBlitType("Missing"), nullptr);
    EXPECT_EQ(IndexOfBlitType(&NormalBlitType), 1);
    // The default name and the default object are different types: the name leads to the
    // transparent mask, while DefaultBlitType is the normal one.
    EXPECT_EQ(FindBlitType(kDefaultBlitTypeName), &TransparentMaskBlitType);
    EXPECT_EQ(FindBlitType("BLEND TEST LIGHT"), GetBlitTypeAt(4));

    // Registering a second time must neither append the names again nor add to a type's functions.
    const std::uint32_t functions = NormalBlitType.GetFunctions().GetCount();
    RegisterBlitTypes();
    EXPECT_EQ(list.GetCount(), 5u);
    EXPECT_EQ(NormalBlitType.GetFunctions().GetCount(), functions);
}
