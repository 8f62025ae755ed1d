/*
 * Checks how a picture is coded into a frame cache and when that cache stands in for its source
 * image. The byte coders are tried on bare vectors first, then whole cache bodies pass through
 * in-memory files, and last source and cache files are written to the game folder and loaded by
 * name. A JPEG body carries its alpha as a separate delta-coded, compressed plane, while a
 * lossless body ends with its width and height. The rebuild tests give each source its own red
 * value, so the red of the loaded frame tells which file its pixels came from.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "foundation/containers/frame_build_settings.h"
#include "foundation/files/file_open.h"
#include "foundation/files/zlib_codec.h"
#include "frames/filters/frame_filter.h"
#include "frames/frame.h"
#include "frames/frame_cache.h"
#include "frames/images/jpeg_codec.h"
#include "frames/images/tga_file_io.h"
#include "frames/palette_holder.h"
#include "objects/files/object_file_access.h"
#include "pixels/pixel_access.h"
#include "support/frames/frame_fixtures.h"
#include "support/game_folder.h"

namespace {

using fixtures::MemoryFileBuf;
using fixtures::PixelAt;

class FrameCache : public fixtures::FrameTest {};

TEST(FrameCacheCoding, AlphaIsQuantisedInStepsOfFourAfterTheFirstByte) {
    std::vector<std::uint8_t> alpha = {254, 254, 253, 252, 2, 0, 1, 3, 5, 250, 7};
    QuantiseAlphaPlane(alpha, kCacheAlphaStep);
    // Values drop to a multiple of four, so 250 becomes 248 and 7 becomes 4, with two exceptions
    // at the ends. Non-zero values below four rise to 4, so a faint pixel does not vanish, and
    // values above 252 become 255, so a nearly opaque one turns fully opaque. Zero stays zero, and
    // the leading 254 is left as it was.
    EXPECT_EQ(alpha, (std::vector<std::uint8_t>{254, 255, 255, 252, 4, 0, 4, 4, 4, 248, 4}));
}

TEST(FrameCacheCoding, DeltasAreTakenAgainstTheValuesBeforeCoding) {
    std::vector<std::uint8_t> plane = {10, 12, 5, 5, 255};
    DeltaCodeBytes(plane);
    // Differences wrap modulo 256: 5 - 12 is -7, stored as 249. Had the coder subtracted the
    // already coded neighbour, the third byte would be 5 - 2 = 3, and the running sum that undoes
    // the coding would go wrong.
    EXPECT_EQ(plane, (std::vector<std::uint8_t>{10, 2, 249, 0, 250}));
    UndoByteDeltas(plane);
    EXPECT_EQ(plane, (std::vector<std::uint8_t>{10, 12, 5, 5, 255}));
}

TEST(FrameCacheCoding, PlanesAreUndoneAndInterleavedAsEachPlaneUndoneAlone) {
    // Lengths around the sixteen pixels that are taken at once, and a picture's worth.
    for (std::uint32_t n : {1u, 15u, 16u, 17u, 31u, 32u, 33u, 100u, 800u * 3u + 5u}) {
        // The four planes lie end to end, n bytes each, filled with repeatable pseudo-random bytes
        // so that a failing length fails again on the next run.
        std::vector<std::uint8_t> planes(4 * std::size_t{n});
        std::uint32_t seed = n * 2654435761u;
        for (std::uint8_t& byte : planes) {
            seed = seed * 1664525u + 1013904223u;
            byte = static_cast<std::uint8_t>(seed >> 24);
        }
        std::vector<std::uint8_t> expected(4 * std::size_t{n});
        std::vector<std::uint8_t> undone = planes;
        // Planes come in the order red, green, blue, alpha, while a pixel's bytes follow the
        // k...Byte positions. The table maps one order to the other for the slow reference result.
        const int byteOfPlane[4] = {kRedByte, kGreenByte, kBlueByte, kAlphaByte};
        for (std::uint32_t p = 0; p < 4; ++p) {
            UndoByteDeltas({undone.data() + p * n, n});
            for (std::uint32_t i = 0; i < n; ++i)
                expected[4 * i + byteOfPlane[p]] = undone[p * n + i];
        }
        // The filler value makes a byte that was never written show up as a mismatch.
        std::vector<std::uint8_t> pixels(4 * std::size_t{n}, 0xAB);
        InterleaveDeltaPlanes(planes.data(), n, pixels.data());
        EXPECT_EQ(pixels, expected) << n;
        // Laid a slice at a time, each going on from the pixel before it.
        for (const std::uint32_t slice : {7u, 37u}) {
            std::vector<std::uint8_t> sliced(4 * std::size_t{n}, 0xCD);
            for (std::uint32_t from = 0; from < n; from += slice)
                InterleaveDeltaPlanes(planes.data(), n, sliced.data(), from,
                                      std::min(n, from + slice));
            EXPECT_EQ(sliced, expected) << n << " in slices of " << slice;
        }
    }
}

TEST(FrameCacheCoding, JpegIsChosenOnlyWhenItClearlyPays) {
    // With a first size of 1000 the answer flips between 1263 and 1264, so a merely smaller JPEG
    // is not enough. A first size of 0 is turned down whatever the apparent gain.
    EXPECT_TRUE(PrefersJpegBody(1000, 1264));
    EXPECT_FALSE(PrefersJpegBody(1000, 1263));
    EXPECT_FALSE(PrefersJpegBody(0, 210));
}

// A 32-bit frame whose pixels differ in every channel.
void MakeColourful(CFrame& frame, std::uint32_t w, std::uint32_t h) {
    frame.Create(w, h, 32);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x)
            frame.SetPixel(static_cast<int>(x), static_cast<int>(y),
                           ColorValue(static_cast<int>(40 * x + y), static_cast<int>(7 * y),
                                      static_cast<int>(x ^ y), static_cast<int>(60 * x + y)));
}

// Uses EXPECT because a fatal ASSERT cannot be used in a function that returns a value. After a
// failed write the caller still receives whatever bytes were produced.
std::vector<std::uint8_t> BodyOf(const CFrame& frame) {
    MemoryFileBuf out;
    EXPECT_TRUE(frame.WriteFrameCacheBody(out.File(), kDefaultFrameWriteQuality, false));
    return out.Bytes();
}

TEST_F(FrameCache, LosslessBodiesKeepColoursAndQuantiseAlpha) {
    CFrame frame;
    MakeColourful(frame, 5, 3);
    frame.SetPixel(0, 0, ColorValue(1, 2, 3, 254));  // the first alpha is never quantised
    frame.SetPixel(1, 0, ColorValue(1, 2, 3, 254));
    // The expected form is lossless in both passes, so a picture this small does not become a JPEG
    // even while JPEG is allowed.
    for (bool noJpeg : {false, true}) {
        // Without a converter for the JPEG form, caches are always lossless.
        GetFrameBuildSettings().jpegAllowed = !noJpeg;
        const std::vector<std::uint8_t> body = BodyOf(frame);
        ASSERT_FALSE(body.empty());
        EXPECT_EQ(body[0], static_cast<std::uint8_t>(FrameCacheForm::kLossless));
        MemoryFileBuf in(body);
        CFrame copy;
        ASSERT_TRUE(copy.ReadFrameCacheBody(in.File()));
        ASSERT_EQ(copy.GetRect(), (IRect{0, 0, 5, 3}));
        EXPECT_EQ(copy.GetBitsPerPixel(), 32u);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) {
                // Colour must survive exactly, so alpha is masked off here and checked on its own
                // below.
                const std::uint32_t original = PixelAt(frame, x, y);
                EXPECT_EQ(PixelAt(copy, x, y) & 0xffffff, original & 0xffffff) << x << "," << y;
            }
        // Both pixels were given alpha 254: the first keeps it, the second is rounded up to 255.
        // Pixel (2, 1) has alpha 60 * 2 + 1 = 121, which drops to 120.
        EXPECT_EQ(PixelAt(copy, 0, 0) >> 24, 254u);
        EXPECT_EQ(PixelAt(copy, 1, 0) >> 24, 255u);
        EXPECT_EQ(PixelAt(copy, 2, 1) >> 24, (120u + 1) / 4 * 4);
    }
    // The settings are shared with other tests, so JPEG is allowed again once the loop is done.
    GetFrameBuildSettings().jpegAllowed = true;
}

// The JPEG form made by hand: form byte, length, the JPEG image, then the alpha block.
std::vector<std::uint8_t> JpegBody(std::uint32_t w, std::uint32_t h, std::uint32_t alphaCount) {
    MemoryFileBuf out;
    CFileBuf& file = out.File();
    file.WriteByte(static_cast<std::uint8_t>(FrameCacheForm::kJpeg));
    // The length is unknown until the image has been encoded, so zeros hold its place and are
    // overwritten afterwards.
    file.WriteU32(0);
    std::vector<std::uint8_t> rgb(std::size_t{w} * h * 3, 0);
    for (std::size_t i = 0; i < rgb.size(); i += 3)
        rgb[i] = 200;  // red
    EXPECT_TRUE(EncodeJPEG(file, rgb.data(), w, h, 90));
    // The length counts its own four bytes as well as the image. For an image of J bytes the file
    // stands at 5 + J and the length is 4 + J, so seeking to 1 + length lands just past the image,
    // where the alpha block begins.
    const std::uint32_t length = file.Tell() - 1;
    EXPECT_TRUE(file.Seek(1));
    file.WriteU32(length);
    EXPECT_TRUE(file.Seek(1 + length));
    std::vector<std::uint8_t> alpha(alphaCount, 128);
    // One differing alpha gives the delta coding something to carry: the plane becomes 255, then
    // 129 (128 - 255 modulo 256), then zeros. The count must be at least one for this write.
    alpha[0] = 255;
    DeltaCodeBytes(alpha);
    ZlibCodec codec;
    EXPECT_TRUE(codec.WriteCompressed(file, alpha.data(), alphaCount, kCacheCompressionLevel));
    return out.Bytes();
}

TEST_F(FrameCache, JpegBodiesTakeColourFromTheImageAndAlphaFromThePlane) {
    MemoryFileBuf in(JpegBody(8, 8, 64));
    CFrame frame;
    ASSERT_TRUE(frame.ReadFrameCacheBody(in.File()));
    ASSERT_EQ(frame.GetRect(), (IRect{0, 0, 8, 8}));
    ColorValue colour;
    ASSERT_TRUE(frame.GetPixelColor(5, 5, colour));
    // JPEG is lossy, so colours are compared within a tolerance, while alpha travels outside the
    // image and must match exactly.
    EXPECT_NEAR(colour.GetRed(), 200, 4);
    EXPECT_NEAR(colour.GetGreen(), 0, 4);
    EXPECT_EQ(colour.GetAlpha(), 128);
    ASSERT_TRUE(frame.GetPixelColor(0, 0, colour));
    EXPECT_EQ(colour.GetAlpha(), 255);
}

TEST_F(FrameCache, BodiesWhoseSizesDisagreeAreRefused) {
    CFrame source;
    MakeColourful(source, 4, 4);
    const std::vector<std::uint8_t> lossless = BodyOf(source);
    // A lossless body ends with two 32-bit numbers, width then height, low byte first. The cases
    // below change them at this offset and four bytes further on, and cutting five bytes removes
    // the height and part of the width.
    const std::size_t widthAt = lossless.size() - 8;
    struct Case {
        const char* what;
        std::vector<std::uint8_t> body;
        std::function<void(std::vector<std::uint8_t>&)> damage;
    };
    // Each case carries an intact body and one change to it. The 63-byte alpha plane needs no
    // change, being one byte short of 8 x 8 already. In the JPEG body byte 4 is the top byte of
    // the length, so 0x7f there claims about two gigabytes.
    const Case cases[] = {
        {"wider than its planes", lossless, [widthAt](auto& b) { b[widthAt] = 5; }},
        {"taller than its planes", lossless, [widthAt](auto& b) { b[widthAt + 4] = 200; }},
        {"width and height missing", lossless, [](auto& b) { b.resize(b.size() - 5); }},
        {"damaged planes", lossless, [](auto& b) { b[12] ^= 0x55, b[13] ^= 0x55; }},
        {"no form byte", lossless, [](auto& b) { b.clear(); }},
        {"alpha plane of another size", JpegBody(8, 8, 63), [](auto&) {}},
        {"JPEG length beyond the file", JpegBody(8, 8, 64), [](auto& b) { b[4] = 0x7f; }},
        {"JPEG damaged", JpegBody(8, 8, 64), [](auto& b) { b.resize(40); }},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> body = c.body;
        c.damage(body);
        MemoryFileBuf in(body);
        CFrame frame;
        // The frame starts with pixels of its own, so the null check below proves that a refused
        // body empties the frame and does not leave the old picture behind.
        frame.Create(2, 2, 8);
        EXPECT_FALSE(frame.ReadFrameCacheBody(in.File())) << c.what;
        EXPECT_EQ(frame.GetPixels(), nullptr) << c.what;
    }
}

TEST_F(FrameCache, CacheFilesHoldTheOriginAndThe32BitImageOfAnyDepth) {
    CFrame frame;
    frame.Create(3, 2, 16);
    frame.SetOrigin(-4, 9);
    // With the origin at (-4, 9) this is buffer pixel (2, 1), the one read back from the copy
    // below.
    frame.SetPixel(-2, 10, ColorValue(255, 255, 255));
    ASSERT_TRUE(frame.WriteFrameCache("Sprites", "Dot", kDefaultFrameWriteQuality, false));
    EXPECT_TRUE(DataFileExists("Cache/Sprites/Dot.Frame", 0));

    CFrame copy;
    ASSERT_TRUE(copy.ReadFrameCache("Sprites", "Dot"));
    EXPECT_EQ(copy.GetRect(), frame.GetRect());
    EXPECT_EQ(copy.GetBitsPerPixel(), 32u);
    EXPECT_EQ(PixelAt(copy, 2, 1), 0xffffffffu);
    EXPECT_EQ(PixelAt(copy, 1, 1), 0xff000000u) << "16-bit pixels are opaque";
    EXPECT_FALSE(copy.ReadFrameCache("Sprites", "Missing"));
}

// Writes a 4 x 4 source image of one opaque colour.
void WriteSource(std::string_view path, ColorValue colour) {
    CFrame image;
    image.Create(4, 4, 32);
    image.Fill(colour);
    ASSERT_TRUE(WriteTGA(image, path, kOpenCreateFolders));
}

// A chain that only converts to the default depth, so that the result stays plain.
struct PlainChain {
    PlainChain() { chain.AddStage(kStageDepthConversion); }
    CFrameFilter chain;
};

// An unreadable pixel gives 0, which differs from every red value the tests use.
std::uint32_t RedOf(const CFrame& frame) {
    ColorValue colour;
    return frame.GetPixelColor(1, 1, colour) ? colour.GetRed() : 0u;
}

constexpr std::uint64_t kOneDay = 864'000'000'000;  // file time units of 100 ns

class FrameRebuild : public FrameCache {
protected:
    // The depth conversion stage brings frames to this depth. At 24 bits the red values come back
    // exactly, so they can be compared for equality.
    void SetUp() override { SetDefaultBitDepth(24); }
    PlainChain plain;
};

TEST_F(FrameRebuild, BuildsTheCacheThenLoadsFromItAlone) {
    WriteSource("Art/Ball.TGA", ColorValue(200, 0, 0));
    CFrame frame;
    ASSERT_TRUE(frame.RebuildFromSource("Art", "Ball", &plain.chain, 1, 0));
    EXPECT_EQ(frame.GetBitsPerPixel(), 24u);
    EXPECT_EQ(RedOf(frame), 200u);
    ASSERT_TRUE(DataFileExists("Cache/Art/Ball.Frame", 0));

    // With the source gone, the next load can succeed only through the cache.
    ASSERT_TRUE(DeleteDataFile("Art/Ball.TGA", 0));
    CFrame cached;
    ASSERT_TRUE(cached.RebuildFromSource("Art", "Ball", &plain.chain, 1, 0));
    EXPECT_EQ(RedOf(cached), 200u);
    EXPECT_FALSE(cached.RebuildFromSource("Art", "Nothing", &plain.chain, 1, 0));
}

TEST_F(FrameRebuild, PrefersTheSourceWhoseNameStartsWithADash) {
    WriteSource("Art/Lamp.TGA", ColorValue(10, 0, 0));
    WriteSource("Art/-Lamp.TGA", ColorValue(90, 0, 0));
    CFrame frame;
    ASSERT_TRUE(frame.RebuildFromSource("Art", "Lamp", &plain.chain, 1, 0));
    EXPECT_EQ(RedOf(frame), 90u);
}

TEST_F(FrameRebuild, ANewerSourceOrDescriptionRebuildsAnOlderOneDoesNot) {
    WriteSource("Art/Cup.TGA", ColorValue(50, 0, 0));
    CFrame frame;
    ASSERT_TRUE(frame.RebuildFromSource("Art", "Cup", &plain.chain, 1, 0));
    const std::uint64_t cacheTime = GetDataFileTime("Cache/Art/Cup.Frame", 0, 3);

    // A changed source that is older than the cache is not looked at.
    WriteSource("Art/Cup.TGA", ColorValue(150, 0, 0));
    // The new picture is dated a day before the cache, so the load must still answer 50, the red
    // of the first picture. The source keeps that old date afterwards, which leaves the
    // description as the one file that can trigger the rebuild to 150.
    ASSERT_TRUE(SetDataFileTime("Art/Cup.TGA", cacheTime - kOneDay, 4, 0));
    ASSERT_TRUE(frame.RebuildFromSource("Art", "Cup", &plain.chain, 1, 0));
    EXPECT_EQ(RedOf(frame), 50u);

    // Touching the description makes the next load rebuild from the source.
    ASSERT_TRUE(fixtures::WriteGameFile("Art/Cup.txt", ""));
    ASSERT_TRUE(SetDataFileTime("Art/Cup.txt", cacheTime + kOneDay, 4, 0));
    ASSERT_TRUE(frame.RebuildFromSource("Art", "Cup", &plain.chain, 1, 0));
    EXPECT_EQ(RedOf(frame), 150u);
}

TEST_F(FrameRebuild, ADamagedCurrentCacheIsBuiltAgainFromItsSource) {
    WriteSource("Art/Box.TGA", ColorValue(70, 0, 0));
    CFrame frame;
    ASSERT_TRUE(frame.RebuildFromSource("Art", "Box", &plain.chain, 1, 0));
    // This overwrites the cache after the source was written, so by its date it is still current
    // and only its content gives it away.
    ASSERT_TRUE(fixtures::WriteGameFile("Cache/Art/Box.Frame", "damaged"));
    ASSERT_TRUE(frame.RebuildFromSource("Art", "Box", &plain.chain, 1, 0));
    EXPECT_EQ(RedOf(frame), 70u);
    CFrame again;
    EXPECT_TRUE(again.ReadFrameCache("Art", "Box")) << "the cache was written anew";
}

TEST_F(FrameRebuild, AFailedCacheWriteKeepsTheFrameJustBuilt) {
    WriteSource("Locked/Key.TGA", ColorValue(30, 0, 0));
    // A file where the cache folder should be: the cache cannot be written.
    ASSERT_TRUE(fixtures::WriteGameFile("Cache/Locked", "not a folder"));
    CFrame frame;
    // The load still reports success, because the cache is a by-product and the built frame does
    // not depend on it.
    ASSERT_TRUE(frame.RebuildFromSource("Locked", "Key", &plain.chain, 1, 0));
    EXPECT_EQ(frame.GetBitsPerPixel(), 24u);
    EXPECT_EQ(RedOf(frame), 30u);
}

TEST_F(FrameRebuild, RunLengthCodingIsNotCachedButRunsAtEveryLoad) {
    // Run-coded frames are drawn at 8 or 16 bits.
    SetDefaultBitDepth(16);
    WriteSource("Art/Tile.TGA", ColorValue(60, 0, 0));
    CFrameFilter chain;
    chain.AddStage(kStageDepthConversion);
    chain.AddStage(kStageRunLength);
    CFrame frame;
    ASSERT_TRUE(frame.RebuildFromSource("Art", "Tile", &chain, 1, 0));
    EXPECT_TRUE(frame.IsCompressed());
    EXPECT_TRUE(frame.IsPixelSet(2, 2));

    CFrame cached;
    // Reading the cache directly shows what was stored: the plain 32-bit picture, before either
    // stage. The rebuild below then yields a 16-bit, run-coded frame, so both stages ran again on
    // loading.
    ASSERT_TRUE(cached.ReadFrameCache("Art", "Tile"));
    EXPECT_FALSE(cached.IsCompressed());
    EXPECT_EQ(cached.GetBitsPerPixel(), 32u);
    ASSERT_TRUE(cached.RebuildFromSource("Art", "Tile", &chain, 1, 0));
    EXPECT_TRUE(cached.IsCompressed());
    EXPECT_EQ(cached.GetBitsPerPixel(), 16u);
}

TEST_F(FrameRebuild, FramesComeFromTheirFolderOnlyAsFrames) {
    WriteSource("Art/Mug.TGA", ColorValue(40, 0, 0));
    std::unique_ptr<CFrame> frame = LoadFrameFromFolder("Art", "Mug", &plain.chain, 1, 0, nullptr);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(RedOf(*frame), 40u);
    EXPECT_EQ(LoadFrameFromFolder("Art", "Absent", &plain.chain, 1, 0, nullptr), nullptr);

    // A description that names another kind of object does not make a frame.
    CPaletteHolder holder;
    // The image and its cache are still in place, so a null result can come only from the
    // description. Asking for the palette holder's own class does not help either, since the
    // result has to be a frame.
    ASSERT_TRUE(SaveToFile(holder, "Art/Mug.txt", 0));
    EXPECT_EQ(LoadFrameFromFolder("Art", "Mug", &plain.chain, 1, 0, nullptr), nullptr);
    EXPECT_EQ(
        LoadFrameFromFolder("Art", "Mug", &plain.chain, 1, 0, CPaletteHolder::SGetClassInfo()),
        nullptr);
}

}  // namespace
