// Reading WAVE and Ogg Vorbis files: the chunk walk, positions, and splitting and blending into a
// ring buffer's regions.

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>

#include "sound/ogg_vorbis_reader.h"
#include "sound/reader_block_pool.h"
#include "sound/wave_file_reader.h"
#include "support/game_folder.h"
#include "support/sound/sound_fixtures.h"

using namespace fixtures;

namespace {

// Builds small sound files in memory or in the game folder, opens them through
// CreateSoundFileReader and compares the samples that come out. Most WAVE cases are put together
// chunk by chunk, so that a single size or field can be spoiled; the compressed and Vorbis cases
// use generated tones. Readers made from memory work on a view, so the string behind it has to
// outlive them. Later tests write into two regions at once, as a ring buffer that wraps round
// needs, and follow the scratch blocks that readers borrow from a shared pool.
std::span<const std::uint8_t> AsBytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Reads up to the given number of bytes and cuts the result to what Read reports. The filler
// 0x5555 makes samples that were counted but not written show up in a comparison, and the 8 spare
// samples leave room behind the request.
std::vector<std::int16_t> ReadAll(SoundFileReader& reader, std::uint32_t bytes) {
    std::vector<std::int16_t> samples(bytes / 2 + 8, 0x5555);
    samples.resize(reader.Read(samples.data(), bytes) / 2);
    return samples;
}

// Six different values, 12 bytes in all, so that a wrong position shows in the samples themselves.
const std::vector<std::int16_t> kRamp = {100, 200, 300, 400, 500, 600};

std::string Mono16(const std::vector<std::int16_t>& samples = kRamp) {
    return SamplesAsBytes(samples);
}

// A reader whose samples are all one value, of the given count.
std::unique_ptr<SoundFileReader> ConstantReader(std::string& keep, std::int16_t value,
                                                std::size_t count) {
    // The caller's string holds the file, because the reader is made on a view of it. Declare the
    // string before the reader, so that it is destroyed after it.
    keep = MakeRiff({{"fmt ", MakeFormatBody(1, 22'050, 16)},
                     {"data", Mono16(std::vector<std::int16_t>(count, value))}});
    return CreateSoundFileReader(AsBytes(keep));
}

TEST(WaveFileReader, WalksTheChunksWithinTheFile) {
    const std::string format = MakeFormatBody(1, 22'050, 16);
    const std::string data = Mono16();
    std::string truncated = MakeRiff({{"fmt ", format}, {"data", data}});
    // Only the bytes go; the sizes in the headers still state the full length, so the reader has
    // to limit the data to what is there.
    truncated.resize(truncated.size() - 4);  // the last two samples are missing
    std::string hugeChunk = MakeRiff({{"fmt ", format}, {"LIST", "xx"}, {"data", data}});
    const std::size_t list = hugeChunk.find("LIST");
    // A chunk's size follows its four-letter name. With 0xF0F0F0F0 as the size of LIST, the walk
    // cannot get to the data chunk behind it, and the file is refused.
    std::memset(&hugeChunk[list + 4], 0xF0, 4);
    std::string riffTooLong = MakeRiff({{"fmt ", format}, {"data", data}});
    // The RIFF size at offset 4 is overstated in the same manner, but here the chunks themselves
    // are intact, so all six samples are still read.
    std::memset(&riffTooLong[4], 0x7F, 4);
    struct Case {
        const char* what;
        std::string file;
        std::size_t samples;  // 0: refused
    };
    // The chunk "abc" has three bytes and one of padding; without skipping that byte the walk
    // would look for the next name one byte too early. The cut header ends 10 bytes into the
    // format body: 12 bytes of RIFF header, 8 of chunk header and 10 of body make 30.
    const Case cases[] = {
        {"plain", MakeRiff({{"fmt ", format}, {"data", data}}), 6},
        {"a LIST chunk between", MakeRiff({{"fmt ", format}, {"LIST", "info"}, {"data", data}}), 6},
        {"data before format", MakeRiff({{"data", data}, {"fmt ", format}}), 6},
        {"an odd chunk, padded", MakeRiff({{"fmt ", format}, {"junk", "abc"}, {"data", data}}), 6},
        {"a chunk after the data", MakeRiff({{"fmt ", format}, {"data", data}, {"LIST", "zz"}}), 6},
        {"a file cut inside its data", truncated, 4},
        {"a RIFF size past the end", riffTooLong, 6},
        {"a chunk size past the end", hugeChunk, 0},
        {"no data chunk", MakeRiff({{"fmt ", format}, {"LIST", "info"}}), 0},
        {"no format chunk", MakeRiff({{"data", data}}), 0},
        {"a cut header", MakeRiff({{"fmt ", format}}).substr(0, 30), 0},
        {"no channels", MakeRiff({{"fmt ", MakeFormatBody(0, 22'050, 16)}, {"data", data}}), 0},
        {"seven channels", MakeRiff({{"fmt ", MakeFormatBody(7, 22'050, 16)}, {"data", data}}), 0},
        {"12-bit samples", MakeRiff({{"fmt ", MakeFormatBody(1, 22'050, 12)}, {"data", data}}), 0},
        {"no rate", MakeRiff({{"fmt ", MakeFormatBody(1, 0, 16)}, {"data", data}}), 0},
    };
    for (const Case& c : cases) {
        auto reader = CreateSoundFileReader(AsBytes(c.file));
        ASSERT_EQ(reader != nullptr, c.samples > 0) << c.what;
        // A refused file has no reader to examine, so the remaining checks are left out.
        if (!reader)
            continue;
        // The length is that of the data present: the truncated file gives 4 * 2 = 8 bytes, not
        // the 12 its header states.
        EXPECT_EQ(reader->GetDataLength(), c.samples * 2) << c.what;
        const std::vector<std::int16_t> expected(kRamp.begin(), kRamp.begin() + c.samples);
        // Asking for 100 bytes, more than any case holds, also checks that Read stops at the end
        // of the data and does not run into a following chunk.
        EXPECT_EQ(ReadAll(*reader, 100), expected) << c.what;
        // At the end nothing is left to copy, so the null destination is not written to.
        EXPECT_EQ(reader->Read(nullptr, 100), 0u) << c.what;
    }
}

TEST(WaveFileReader, PositionsCountFromTheFirstSample) {
    // The LIST chunk moves the data away from its usual offset, so a position counted from the
    // file's start would give wrong samples.
    const std::string file =
        MakeRiff({{"fmt ", MakeFormatBody(2, 22'050, 16)}, {"LIST", "info"}, {"data", Mono16()}});
    auto reader = CreateSoundFileReader(AsBytes(file));
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->GetFormat(), MakePcmFormat(2, 22'050, 16));
    EXPECT_EQ(ReadAll(*reader, 4), (std::vector<std::int16_t>{100, 200}));
    EXPECT_EQ(reader->Tell(), 4u);
    ASSERT_TRUE(reader->Seek(0));
    EXPECT_EQ(ReadAll(*reader, 4), (std::vector<std::int16_t>{100, 200}));
    // A stereo frame of 16-bit samples takes 4 bytes, so position 10 is rounded down to 8, where
    // the samples 500 and 600 lie.
    ASSERT_TRUE(reader->Seek(10));  // inside the third frame: back to its start
    EXPECT_EQ(reader->Tell(), 8u);
    EXPECT_EQ(ReadAll(*reader, 100), (std::vector<std::int16_t>{500, 600}));
    // The data is 12 bytes long, so 14 lies past the end and is refused, not clamped.
    EXPECT_FALSE(reader->Seek(14));
}

TEST(SoundFileReader, ChoosesByContentNotByName) {
    ASSERT_TRUE(MakeToneFile("ogg inside.wav", {.coding = ToneCoding::Vorbis, .seconds = 0.1}));
    ASSERT_TRUE(MakeToneFile("wave inside.ogg", {.seconds = 0.1}));
    auto ogg = CreateSoundFileReader("ogg inside.wav", 0);
    auto wave = CreateSoundFileReader("wave inside.ogg", 0);
    // The cast gives null for any other reader type, so this checks which reader was chosen as
    // well as that there is one.
    EXPECT_NE(dynamic_cast<OggVorbisReader*>(ogg.get()), nullptr);
    EXPECT_NE(dynamic_cast<WaveFileReader*>(wave.get()), nullptr);
    EXPECT_EQ(CreateSoundFileReader("missing.wav", 0), nullptr);
    ASSERT_TRUE(WriteGameFile("noise.ogg", "this is no sound file at all"));
    EXPECT_EQ(CreateSoundFileReader("noise.ogg", 0), nullptr);
}

TEST(WaveFileReader, CompressedFilesYieldTheFactFramesOrTheirWholeData) {
    for (ToneCoding coding : {ToneCoding::MsAdpcm, ToneCoding::ImaAdpcm}) {
        const std::string name = std::string(GetCodingName(coding)) + ".wav";
        ASSERT_TRUE(MakeToneFile(name, {.coding = coding, .rate = 22'050, .seconds = 0.3}));
        auto reader = CreateSoundFileReader(name.c_str(), 0);
        ASSERT_NE(reader, nullptr) << name;
        auto& wave = dynamic_cast<WaveFileReader&>(*reader);
        EXPECT_TRUE(wave.IsCompressed());
        // 22,050 frames a second for 0.3 seconds make 6,615 frames; as mono 16-bit samples they
        // decode to twice as many bytes.
        EXPECT_EQ(wave.GetFactFrames(), 6615u) << name;
        EXPECT_EQ(reader->GetDataLength(), 6615u * 2) << name;

        // Without its "fact" chunk the file plays all its coded blocks.
        std::string bytes = *ReadGameFile(name);
        const std::size_t fact = bytes.find("fact");
        ASSERT_NE(fact, std::string::npos);
        // The chunk is 12 bytes long: name, size and one 32-bit frame count. The RIFF size is then
        // set to the new file size less 8, so that the missing chunk is the only difference.
        bytes.erase(fact, 12);
        const std::uint32_t riffSize = static_cast<std::uint32_t>(bytes.size() - 8);
        std::memcpy(&bytes[4], &riffSize, 4);
        auto unfacted = CreateSoundFileReader(AsBytes(bytes));
        ASSERT_NE(unfacted, nullptr) << name;
        // Coded blocks are decoded whole, so without the frame count the filling of the last block
        // may add samples. Hence at least, not exactly, 6,615 frames.
        EXPECT_GE(unfacted->GetDataLength(), 6615u * 2) << name;

        // A data chunk that states gigabytes yields the blocks the file holds, without the
        // decoder reserving what it states.
        std::string overstated = *ReadGameFile(name);
        const std::size_t data = overstated.find("data");
        ASSERT_NE(data, std::string::npos);
        const std::uint32_t huge = 0xDADADADA;
        std::memcpy(&overstated[data + 4], &huge, 4);
        auto held = CreateSoundFileReader(AsBytes(overstated));
        ASSERT_NE(held, nullptr) << name;
        // The "fact" chunk is still there, so the length is again exactly its frame count.
        EXPECT_EQ(held->GetDataLength(), 6615u * 2) << name;
    }
}

TEST(OggVorbisReader, SeeksToTheSampleItWasToldOf) {
    ASSERT_TRUE(MakeToneFile("seek.ogg", {.coding = ToneCoding::Vorbis, .channels = 2}));
    auto reader = CreateSoundFileReader("seek.ogg", 0);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->GetFormat(), MakePcmFormat(2, 22'050, 16));
    // Length and positions are counted in decoded bytes, not in bytes of the file: 11,025 stereo
    // frames of 4 bytes each.
    EXPECT_EQ(reader->GetDataLength(), 11'025u * 4);
    const std::vector<std::int16_t> whole = ReadAll(*reader, reader->GetDataLength());
    ASSERT_EQ(whole.size(), 11'025u * 2);
    EXPECT_EQ(reader->Tell(), reader->GetDataLength());

    constexpr std::uint32_t kFrame = 3'001;
    // The 2 extra bytes point into the middle of a frame: 3,001 * 4 + 2 = 12,006 becomes 12,004.
    ASSERT_TRUE(reader->Seek(kFrame * 4 + 2));
    EXPECT_EQ(reader->Tell(), kFrame * 4);
    const std::vector<std::int16_t> part = ReadAll(*reader, 400);
    // Reading after the seek must give the same samples as decoding straight through. Frame 3,001
    // begins at sample 6,002, as each frame holds two.
    EXPECT_TRUE(std::equal(part.begin(), part.end(), whole.begin() + kFrame * 2));
    EXPECT_FALSE(reader->Seek(reader->GetDataLength() + 4));
}

TEST(SoundFileReader, ReadsASplitRegionAsOneStretch) {
    std::string keep;
    keep = MakeRiff({{"fmt ", MakeFormatBody(1, 22'050, 16)}, {"data", Mono16()}});
    auto reader = CreateSoundFileReader(AsBytes(keep));
    std::vector<std::int16_t> first(2);
    std::vector<std::int16_t> second(6, 0);
    // The regions hold 4 and 12 bytes but the file only 12, so the second one gets 8 bytes and its
    // last two samples are 0.
    const std::uint32_t got = reader->ReadSplit(std::as_writable_bytes(std::span(first)),
                                                std::as_writable_bytes(std::span(second)));
    EXPECT_EQ(got, 12u);
    EXPECT_EQ(first, (std::vector<std::int16_t>{100, 200}));
    EXPECT_EQ(second, (std::vector<std::int16_t>{300, 400, 500, 600, 0, 0}));
}

TEST(SoundFileReader, MixIntoBlendsByTheFactor) {
    struct Case {
        std::int16_t destination;
        std::int16_t read;
        float factor;
        std::int16_t result;
    };
    // The factor is the share of what the buffer already holds: 1000 * 0.25 - 2000 * 0.75 = -1250.
    // The last two cases show that the lower limit is -32767, even where one side counts fully and
    // is -32768.
    const Case cases[] = {
        {1000, -2000, 1.0f, 1000},      {1000, -2000, 0.0f, -2000},    {1000, -2000, 0.25f, -1250},
        {-32768, -32768, 1.0f, -32767}, {32767, -32768, 0.0f, -32767},
    };
    for (const Case& c : cases) {
        std::string keep;
        auto reader = ConstantReader(keep, c.read, 4);
        // One sample in the first region and three in the second, so the blend has to carry on
        // across the split.
        std::vector<std::int16_t> first(1, c.destination);
        std::vector<std::int16_t> second(3, c.destination);
        EXPECT_EQ(reader->MixInto(std::as_writable_bytes(std::span(first)),
                                  std::as_writable_bytes(std::span(second)), c.factor),
                  8u);
        EXPECT_EQ(first[0], c.result) << c.factor;
        EXPECT_EQ(second, std::vector<std::int16_t>(3, c.result)) << c.factor;
    }
}

TEST(SoundFileReader, MixIntoPastTheEndBlendsWithSilence) {
    std::string keep;
    auto reader = ConstantReader(keep, 3000, 6);
    // An earlier, longer mix leaves the scratch buffer full of other samples.
    std::string otherKeep;
    auto other = ConstantReader(otherKeep, 9000, 40);
    std::vector<std::int16_t> before(40, 0);
    other->MixInto(std::as_writable_bytes(std::span(before)), {}, 0.0f);
    // Destroying this reader returns its scratch block to the pool, where the next mix can pick it
    // up with the old samples still in it.
    other.reset();

    std::vector<std::int16_t> ring(10, 1000);
    const std::uint32_t got =
        reader->MixInto(std::as_writable_bytes(std::span(ring)).first(8),
                        std::as_writable_bytes(std::span(ring)).subspan(8), 0.5f);
    EXPECT_EQ(got, 12u);
    // The reader supplies six samples: 1000 * 0.5 + 3000 * 0.5 = 2000. The other four are blended
    // with 0 and give 500; a leftover 9000 would give 5000 instead.
    const std::vector<std::int16_t> expected = {2000, 2000, 2000, 2000, 2000,
                                                2000, 500,  500,  500,  500};
    EXPECT_EQ(ring, expected);
}

TEST(ReaderBlockPool, LendsBlocksAndTakesThemBack) {
    ReaderBlockPool pool(16, 3);
    std::byte* blocks[4];
    for (std::byte*& block : blocks)
        block = pool.Take();
    EXPECT_EQ(pool.GetBlockCount(), 4u);
    EXPECT_EQ(pool.GetFreeCount(), 0u);
    pool.Give(blocks[1]);
    // The block just given back is the only free one, so taking again must return it and not add a
    // fifth.
    EXPECT_EQ(pool.Take(), blocks[1]);
    for (std::byte* block : blocks)
        pool.Give(block);
    // Returned blocks stay with the pool for reuse, so all four are free now.
    EXPECT_EQ(pool.GetFreeCount(), 4u);

    // All readers share this pool and earlier tests have used it, so the counts are compared with
    // the present one and not with fixed numbers.
    const std::size_t free = GetScratchPool().GetFreeCount();
    {
        std::string keep;
        auto reader = ConstantReader(keep, 1, 4);
        std::vector<std::int16_t> a(2);
        std::vector<std::int16_t> b(2);
        reader->ReadSplit(std::as_writable_bytes(std::span(a)),
                          std::as_writable_bytes(std::span(b)));
        // The reader still holds its block after ReadSplit has returned; the block comes back only
        // when the end of the scope destroys the reader.
        EXPECT_EQ(GetScratchPool().GetFreeCount(), free - 1);
    }
    EXPECT_EQ(GetScratchPool().GetFreeCount(), free);
}

}  // namespace
