/*
 * Builds sequences from folders of TGA images and checks both the frames that come out and the
 * cache file left behind. ReadCacheContent decodes that file on its own, apart from
 * CSequence::Load, so a test can look at the stored text and sheet directly. Whether a cache is
 * used or built again depends on file times, which the tests set by hand through Touch instead of
 * waiting for the clock. The fixture writes the sequence description before a test and removes the
 * source and cache folders after it, so no test meets the cache of another.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/containers/frame_build_settings.h"
#include "foundation/files/file_buf.h"
#include "foundation/files/file_open.h"
#include "foundation/files/memory_stream.h"
#include "foundation/files/zlib_codec.h"
#include "frames/frame.h"
#include "frames/images/tga_file_io.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_frame_info.h"
#include "objects/files/object_file_buf.h"
#include "objects/files/object_text_file.h"
#include "support/frames/frame_fixtures.h"
#include "support/game_folder.h"

namespace {

constexpr const char* kFolder = "Resources";
// The dash that marks a sequence folder is dropped in the cache: Resources/-Walk is stored as
// Cache/Resources/Walk.Sequence.
constexpr const char* kCachePath = "Cache/Resources/Walk.Sequence";
// Kept exact, so that pixels can be compared after a round trip through the cache.
constexpr const char* kExactProperties =
    "CSequence\r\n{\r\nRun Length Encode=0\r\nLoss Less 2=1\r\n}\r\n";

constexpr std::uint64_t kSecond = 10'000'000;  // file-time units

// Gives each small number its own opaque colour, so a pixel tells which image it came from: 1
// gives (10, 190, 7) and 3 gives (30, 170, 21).
ColorValue Shade(int i) {
    return ColorValue(10 * i, 200 - 10 * i, 7 * i, 255);
}

// Returns void because the ASSERT macros need it. A failure here leaves this helper but not the
// calling test, which goes on without the image.
void WriteImage(const std::string& path, std::uint32_t width, std::uint32_t height,
                ColorValue colour) {
    CFrame image;
    image.Create(width, height, 32);
    image.Fill(colour);
    ASSERT_TRUE(WriteTGA(image, path, kOpenCreateFolders)) << path;
}

// The text block and the sheet of a cache file, as stored.
struct CacheContent {
    CSequence sequence;
    CSequenceFrameInfoList infos;
    CFrame sheet;
    // Kept apart from the result of ReadCacheContent: a cache with good text and a broken sheet
    // still reads, with this left false.
    bool hasSheet = false;
};

// Reads in the order of the file: the compressed text block first, then the sheet from where the
// block ended. The result is false when the file, the block or the text cannot be read.
bool ReadCacheContent(const char* path, CacheContent& out) {
    CFileBuf file;
    if (!CFile_Open(file, path, kOpenRead | kOpenIntoMemory))
        return false;
    ZlibCodec codec;
    std::unique_ptr<std::uint8_t[]> text;
    std::uint32_t size = 0;
    if (codec.ReadCompressed(file, text, size) != CompressedBlockResult::kBlock)
        return false;
    CObjectFileBuf stream(false);
    // The stream takes over the unpacked buffer, so text is empty from here on and the length has
    // to travel separately in size.
    if (!stream.OpenMemory(std::make_unique<MemoryStream>(std::move(text), size), kOpenRead,
                           ObjectIdMode::kNoIds))
        return false;
    SequenceLoadingScope loading;
    // Both objects stand in one text, the sequence before its frame entries, so they must be read
    // in this order from the same stream.
    if (!ReadAscii(out.sequence, stream) || !ReadAscii(out.infos, stream))
        return false;
    out.hasSheet = out.sheet.ReadFrameCacheBody(file);
    return true;
}

IRect InfoRect(const CFrameInfo& info) {
    return {info.m_Left, info.m_Top, info.m_Right, info.m_Bottom};
}

// Sets a file's time outright, which lets a test place a source before or after the cache whatever
// the resolution of the clock.
void Touch(const std::string& path, std::uint64_t time) {
    ASSERT_TRUE(SetDataFileTime(path, time, 4, 0)) << path;
}

class SequenceCacheTest : public fixtures::FrameTest {
protected:
    void SetUp() override {
        SetDefaultBitDepth(32);
        GetFrameBuildSettings().compression = true;
        // Without this file a load would write a description with the default flags, and the pixel
        // comparisons need the exact settings.
        ASSERT_TRUE(fixtures::WriteGameFile("Resources/-Walk/Properties.txt", kExactProperties));
    }
    void TearDown() override {
        std::filesystem::remove_all(fixtures::GetGamePath("Resources"));
        std::filesystem::remove_all(fixtures::GetGamePath("Cache"));
    }

    // The cache's present time, the point from which the tests date the sources forwards or
    // backwards. It changes whenever the cache is written, so it has to be asked for again after a
    // rebuild.
    std::uint64_t CacheTime() const { return GetDataFileTime(kCachePath, 0, 4); }
};

TEST_F(SequenceCacheTest, FramesShareOneSheetAndComeBackFromTheCacheAlone) {
    WriteImage("Resources/-Walk/a.TGA", 30, 20, Shade(1));
    WriteImage("Resources/-Walk/b.TGA", 10, 40, Shade(2));
    CSequence built;
    ASSERT_TRUE(built.Load(kFolder, "Walk", nullptr));
    ASSERT_EQ(built.GetFrameCount(), 2u);

    CacheContent cache;
    ASSERT_TRUE(ReadCacheContent(kCachePath, cache));
    ASSERT_TRUE(cache.hasSheet);
    // The frames lie side by side: 30 + 10 = 40 columns, and the taller one gives the height,
    // max(20, 40) = 40.
    EXPECT_EQ(cache.sheet.GetWidth(), 40u);
    EXPECT_EQ(cache.sheet.GetHeight(), 40u);
    ASSERT_EQ(cache.infos.GetCount(), 2u);
    EXPECT_EQ(InfoRect(*cache.infos.GetInfo(0)), (IRect{0, 0, 30, 20}));
    EXPECT_EQ(InfoRect(*cache.infos.GetInfo(1)), (IRect{30, 0, 40, 40}));
    // The hot spot was centred, and the cache keeps the moved origins.
    EXPECT_EQ(cache.infos.GetInfo(0)->m_UpperLeftXOffset, -15);
    // Half the size, negated: a width of 30 gives -15 above, and a height of 40 gives -20 here.
    EXPECT_EQ(cache.infos.GetInfo(1)->m_UpperLeftYOffset, -20);

    // With the sources gone the cache is all there is.
    ASSERT_TRUE(DeleteDataFile("Resources/-Walk/a.TGA", 0));
    ASSERT_TRUE(DeleteDataFile("Resources/-Walk/b.TGA", 0));
    CSequence cached;
    // The images are gone but Properties.txt is still in the folder, so the missing images alone
    // must not make the load fail or rebuild an empty sequence.
    ASSERT_TRUE(cached.Load(kFolder, "Walk", nullptr));
    ASSERT_EQ(cached.GetFrameCount(), 2u);
    // Each rectangle is the frame's size around a centred hot spot: 30 x 20 runs from (-15, -10)
    // to (15, 10).
    const std::pair<std::uint32_t, IRect> expected[] = {{0, {-15, -10, 15, 10}},
                                                        {1, {-5, -20, 5, 20}}};
    for (auto [slot, rect] : expected) {
        const CFrame* frame = cached.GetFrame(slot);
        ASSERT_NE(frame, nullptr) << slot;
        EXPECT_EQ(frame->GetRect(), rect) << slot;
        ColorValue pixel;
        // Pixels are addressed in the frame's own coordinates, origin included. The bottom edge is
        // exclusive, so the last row is bottom - 1.
        ASSERT_TRUE(frame->GetPixelColor(rect.left + 1, rect.bottom - 1, pixel));
        EXPECT_EQ(pixel.GetPixel32(), Shade(static_cast<int>(slot) + 1).GetPixel32()) << slot;
    }
    IRect bounds;
    // The union of both frames: the first gives the left and right edges, the second the top and
    // bottom.
    EXPECT_EQ(*cached.GetBounds(&bounds), (IRect{-15, -20, 15, 20}));
}

TEST_F(SequenceCacheTest, ATouchedSourceOrADamagedCacheIsRebuilt) {
    WriteImage("Resources/-Walk/a.TGA", 4, 4, Shade(1));
    CSequence sequence;
    ASSERT_TRUE(sequence.Load(kFolder, "Walk", nullptr));
    EXPECT_FALSE(sequence.IsCacheStale(kFolder, "Walk"));

    WriteImage("Resources/-Walk/a.TGA", 4, 4, Shade(3));
    // Rewriting the image alone might leave it with a time too close to the cache's, so it is
    // dated one second later.
    Touch("Resources/-Walk/a.TGA", CacheTime() + kSecond);
    EXPECT_TRUE(sequence.IsCacheStale(kFolder, "Walk"));
    ASSERT_TRUE(sequence.Load(kFolder, "Walk", nullptr));
    // A centred 4 x 4 frame covers -2 to 1 in both directions, so (0, 0) lies inside it.
    EXPECT_EQ(sequence.GetFrame(0)->GetPixel(0, 0), Shade(3).GetPixel32());

    // Damage the cache while it stays newer than every source: its marker byte, then its sheet.
    for (const std::uint32_t damagedAt : {0u, 0xFFFFFFFFu}) {
        // Read anew in each round, because the load in the first round has replaced the damaged
        // file with a whole one.
        auto bytes = fixtures::ReadGameFile(kCachePath);
        ASSERT_TRUE(bytes.has_value());
        std::string content = *bytes;
        if (damagedAt == 0)
            content[0] = 2;
        else
            content.resize(content.size() - 20);
        ASSERT_TRUE(fixtures::WriteGameFile(kCachePath, content));
        // Writing the damaged bytes gave the cache a new time, so the sources are dated from that
        // one.
        Touch("Resources/-Walk/a.TGA", CacheTime() - kSecond);
        Touch("Resources/-Walk/Properties.txt", CacheTime() - kSecond);
        // By its times the cache still counts as current, so the rebuild below can come only from
        // the failed read.
        ASSERT_FALSE(sequence.IsCacheStale(kFolder, "Walk"));

        CSequence reloaded;
        ASSERT_TRUE(reloaded.Load(kFolder, "Walk", nullptr)) << damagedAt;
        ASSERT_NE(reloaded.GetFrame(0), nullptr) << damagedAt;
        EXPECT_EQ(reloaded.GetFrame(0)->GetPixel(0, 0), Shade(3).GetPixel32());
        CacheContent cache;
        // Good frames alone could have been built without being stored, so the file itself is read
        // again to show that the cache was repaired as well.
        ASSERT_TRUE(ReadCacheContent(kCachePath, cache)) << damagedAt;
        EXPECT_TRUE(cache.hasSheet) << damagedAt;
    }
}

TEST_F(SequenceCacheTest, ACacheWhoseTextCannotBeReadIsRebuilt) {
    WriteImage("Resources/-Walk/a.TGA", 4, 4, Shade(1));
    CSequence sequence;
    ASSERT_TRUE(sequence.Load(kFolder, "Walk", nullptr));
    // A stray brace, which the game's own data files may not hold either.
    const std::string text = "CSequence\n{\n{\n}\n}\n";
    {
        // The inner scope ends the file's life before its time is read and the cache is loaded.
        CFileBuf file;
        ASSERT_TRUE(CFile_Open(file, kCachePath, kOpenCreateWrite));
        // The block is compressed properly, so unpacking succeeds and the failure comes later,
        // when the text is parsed. No sheet follows it.
        ASSERT_TRUE(ZlibCodec().WriteCompressed(
            file, text.data(), static_cast<std::uint32_t>(text.size()), kCacheCompressionLevel));
        ASSERT_TRUE(file.Close());
    }
    Touch("Resources/-Walk/a.TGA", CacheTime() - kSecond);
    Touch("Resources/-Walk/Properties.txt", CacheTime() - kSecond);
    // Guards the point of the test: with a stale cache the load would rebuild without ever reading
    // the bad text.
    ASSERT_FALSE(sequence.IsCacheStale(kFolder, "Walk"));

    CSequence reloaded;
    ASSERT_TRUE(reloaded.Load(kFolder, "Walk", nullptr));
    ASSERT_NE(reloaded.GetFrame(0), nullptr);
    EXPECT_EQ(reloaded.GetFrame(0)->GetPixel(0, 0), Shade(1).GetPixel32());
}

TEST_F(SequenceCacheTest, FramesFollowTheSortedNamesOfTheFolderOnly) {
    // Widths tell the frames apart.
    WriteImage("Resources/-Walk/b.TGA", 2, 1, Shade(1));
    WriteImage("Resources/-Walk/A.TGA", 1, 1, Shade(2));
    WriteImage("Resources/-Walk/old/bb.TGA", 9, 1, Shade(3));
    WriteImage("Resources/-Walk/-x/aa.TGA", 9, 1, Shade(4));
    WriteImage("Resources/-Walk/c.TGA", 3, 1, Shade(5));
    CSequence sequence;
    ASSERT_TRUE(sequence.Load(kFolder, "Walk", nullptr));
    // Five images are written but four slots come out: old/bb.TGA takes a slot without an image,
    // while -x/aa.TGA, under a dash folder, takes none.
    ASSERT_EQ(sequence.GetFrameCount(), 4u);
    // bb stands between b and c, so the order goes by the file name; sorted by path, old/bb would
    // come after c.
    const std::uint32_t widths[] = {1, 2, 0, 3};  // A, b, bb (not directly in the folder), c
    for (std::uint32_t i = 0; i < 4; ++i) {
        const CFrame* frame = sequence.GetFrame(i);
        // The empty slot answers null, which is counted as width 0 here.
        EXPECT_EQ(frame ? frame->GetWidth() : 0u, widths[i]) << i;
    }
    // The empty slot takes no room in the sheet and leaves an empty entry.
    CacheContent cache;
    ASSERT_TRUE(ReadCacheContent(kCachePath, cache));
    EXPECT_EQ(cache.infos.GetInfo(2), nullptr);
    // c starts right after A and b, at 1 + 2 = 3, and ends at 3 + 3 = 6, the full width of the
    // sheet.
    EXPECT_EQ(InfoRect(*cache.infos.GetInfo(3)), (IRect{3, 0, 6, 1}));
    EXPECT_EQ(cache.sheet.GetWidth(), 6u);
}

TEST_F(SequenceCacheTest, AtMostTheFirstFiveHundredNamesBecomeFrames) {
    // Writes 501 images, highest number first, so the order of creation cannot pass for the sorted
    // order.
    for (int i = 500; i >= 0; --i) {
        char name[40];
        // Three digits with leading zeros make the order of the names the order of the numbers.
        std::snprintf(name, sizeof name, "Resources/-Walk/%03d.TGA", i);
        WriteImage(name, i == 0 ? 2 : 1, 1, Shade(1));
    }
    CSequence sequence;
    ASSERT_TRUE(sequence.Load(kFolder, "Walk", nullptr));
    EXPECT_EQ(sequence.GetFrameCount(), 500u);
    // Only 000.TGA is 2 wide, so this shows that the first name by sorting was kept although it
    // was written last.
    EXPECT_EQ(sequence.GetFrame(0)->GetWidth(), 2u);
}

TEST_F(SequenceCacheTest, AMissingPropertiesFileIsWrittenWithTheDefaults) {
    ASSERT_TRUE(DeleteDataFile("Resources/-Walk/Properties.txt", 0));
    WriteImage("Resources/-Walk/a.TGA", 3, 3, Shade(1));
    CSequence sequence;
    ASSERT_TRUE(sequence.Load(kFolder, "Walk", nullptr));
    EXPECT_EQ(sequence.GetFlags(), kDefaultSequenceFlags);
    const auto written = fixtures::ReadGameFile("Resources/-Walk/Properties.txt");
    ASSERT_TRUE(written.has_value());
    // rfind from position 0 can match only at the start, so this asks whether the text begins with
    // the class name.
    EXPECT_EQ(written->rfind("CSequence", 0), 0u) << *written;
    ASSERT_NE(sequence.GetFrame(0), nullptr);

    CSequence empty;
    // A folder that does not exist makes the load fail and leaves the sequence without frames.
    EXPECT_FALSE(empty.Load(kFolder, "Nothing", nullptr));
    EXPECT_EQ(empty.GetFrameCount(), 0u);
}

TEST_F(SequenceCacheTest, WideFramesWrapIntoFurtherRowsOfTheSheet) {
    constexpr std::uint32_t kWide = 30000;
    WriteImage("Resources/-Walk/a.TGA", kWide, 2, Shade(1));
    WriteImage("Resources/-Walk/b.TGA", kWide, 3, Shade(2));
    WriteImage("Resources/-Walk/c.TGA", kWide, 1, Shade(3));
    CSequence sequence;
    ASSERT_TRUE(sequence.Load(kFolder, "Walk", nullptr));
    CacheContent cache;
    ASSERT_TRUE(ReadCacheContent(kCachePath, cache));
    EXPECT_EQ(InfoRect(*cache.infos.GetInfo(1)), (IRect{30000, 0, 60000, 3}));
    // A third frame in the first row would reach 90000 columns, so it starts a new row. That row
    // begins at y = 3, below the taller of the first two, and the sheet ends at 3 + 1 = 4.
    EXPECT_EQ(InfoRect(*cache.infos.GetInfo(2)), (IRect{0, 3, 30000, 4}));
    EXPECT_EQ(cache.sheet.GetWidth(), 60000u);
    EXPECT_EQ(cache.sheet.GetHeight(), 4u);
    ASSERT_EQ(sequence.GetFrameCount(), 3u);
    for (std::uint32_t i = 0; i < 3; ++i) {
        const CFrame* frame = sequence.GetFrame(i);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->GetWidth(), kWide);
        // The origin is the coordinate of the top left pixel, so this reads the first pixel
        // wherever centring has moved the frame.
        EXPECT_EQ(frame->GetPixel(frame->GetOriginX(), frame->GetOriginY()),
                  Shade(static_cast<int>(i) + 1).GetPixel32());
    }
}

// A lone frame that fills its sheet comes back as the same frame does beside another one, at
// the cache's depth and converted to 24 bits.
TEST_F(SequenceCacheTest, ALoneFrameReadsBackAsItDoesAmongOthers) {
    CFrame noise;
    noise.Create(37, 23, 32);
    std::uint32_t seed = 12345;
    for (std::uint32_t y = 0; y < noise.GetHeight(); ++y)
        for (std::uint32_t x = 0; x < noise.GetWidth(); ++x) {
            // A fixed seed gives the same noise in each run. The unsigned product wraps round,
            // which is well defined and wanted here.
            seed = seed * 1103515245u + 12345u;
            noise.SetPixel(
                static_cast<std::int32_t>(x), static_cast<std::int32_t>(y),
                ColorValue(static_cast<int>(seed >> 24), static_cast<int>((seed >> 16) & 0xFF),
                           static_cast<int>((seed >> 8) & 0xFF)));
        }
    ASSERT_TRUE(WriteTGA(noise, "Resources/-Walk/a.TGA", kOpenCreateFolders));
    ASSERT_TRUE(WriteTGA(noise, "Resources/-Lone/a.TGA", kOpenCreateFolders));
    ASSERT_TRUE(fixtures::WriteGameFile("Resources/-Lone/Properties.txt", kExactProperties));
    // The second image makes the sheet 37 + 3 = 40 wide, so the noise no longer fills it and has
    // to be cut out of it.
    WriteImage("Resources/-Walk/b.TGA", 3, 4, Shade(2));
    for (std::uint32_t depth : {32u, 24u}) {
        SetDefaultBitDepth(depth);
        CSequence lone;
        CSequence among;
        ASSERT_TRUE(lone.Load(kFolder, "Lone", nullptr));
        ASSERT_TRUE(among.Load(kFolder, "Walk", nullptr));
        ASSERT_EQ(lone.GetFrameCount(), 1u);
        const CFrame* alone = lone.GetFrame(0);
        const CFrame* other = among.GetFrame(0);
        ASSERT_TRUE(alone != nullptr && other != nullptr) << depth;
        EXPECT_EQ(alone->GetRect(), other->GetRect()) << depth;
        EXPECT_EQ(alone->GetFlags(), other->GetFlags()) << depth;
        ASSERT_EQ(alone->GetBitsPerPixel(), depth) << depth;
        ASSERT_EQ(alone->GetPitch(), other->GetPitch()) << depth;
        // Rows are compared one at a time through the row tables, over the bytes that hold pixels:
        // at 24 bits that is 37 * 3 = 111, and padding after them does not count.
        for (std::uint32_t y = 0; y < alone->GetHeight(); ++y)
            ASSERT_EQ(std::memcmp(alone->GetPixels() + alone->GetRowTable()[y],
                                  other->GetPixels() + other->GetRowTable()[y],
                                  alone->GetWidth() * depth / 8),
                      0)
                << depth << " row " << y;
    }
}

TEST_F(SequenceCacheTest, ACacheThatCannotBeWrittenKeepsTheBuiltFrames) {
    WriteImage("Resources/-Walk/a.TGA", 5, 5, Shade(1));
    // A folder where the cache file should go.
    ASSERT_TRUE(fixtures::WriteGameFile("Cache/Resources/Walk.Sequence/blocker", "x"));
    CSequence sequence;
    // Storing the cache is not a condition for success: the load still answers true and the frames
    // built in memory remain usable.
    EXPECT_TRUE(sequence.Load(kFolder, "Walk", nullptr));
    ASSERT_EQ(sequence.GetFrameCount(), 1u);
    ASSERT_NE(sequence.GetFrame(0), nullptr);
    EXPECT_EQ(sequence.GetFrame(0)->GetWidth(), 5u);
}

}  // namespace
