/*
 * Checks the compressed block format from both sides: written and read through CFileBuf, and
 * handled directly by ZlibCodec and ZlibBlockExpansion. A block is a 9-byte header, made of a
 * marker byte 1, the packed size and the unpacked size, followed by one zlib stream. The helpers
 * build blocks in memory or on disk, and the tests then change single header or data bytes to see
 * that each reader refuses them. Expanding in shares has to agree with reading whole, both in the
 * bytes produced and in what is rejected.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "foundation/files/file_buf.h"
#include "foundation/files/file_open.h"
#include "foundation/files/memory_stream.h"
#include "foundation/files/zlib_codec.h"
#include "platform/file_system.h"
#include "support/game_folder.h"

namespace {

// Saving and loading differ only in the last flag; both go through the compressed path and take
// the path as given.
constexpr OpenFlags kCompressedSave = kOpenCompressed | kOpenPathAsGiven | kOpenCreateWrite;
constexpr OpenFlags kCompressedLoad = kOpenCompressed | kOpenPathAsGiven | kOpenRead;

// Reads a little-endian word. Each char goes through uint8_t first, because a signed char of 0x80
// or more would otherwise spread its sign over the higher bytes. The top byte is widened to 32
// bits unsigned before the shift by 24, which could overflow an int.
std::uint32_t U32At(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint8_t>(bytes[at + 2]) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 3])) << 24;
}

// Returns false whether the open or the close fails, so callers cannot tell the two apart from the
// result. The content passes through c_str and therefore ends at its first zero byte.
bool SaveCompressed(const std::string& path, std::string_view content) {
    CFileBuf file;
    if (!CFile_Open(file, path, kCompressedSave))
        return false;
    file.WriteText(std::string(content).c_str());
    return file.Close();
}

// The bytes of one block of the data, as the codec writes it.
std::vector<std::uint8_t> BlockOf(const std::vector<std::uint8_t>& data) {
    CFileBuf file;
    auto owned = std::make_unique<MemoryStream>();
    // The file takes ownership of the stream, so this raw pointer is good only while file lives.
    // The returned vector is filled before the locals are destroyed.
    MemoryStream* stream = owned.get();
    EXPECT_TRUE(file.AttachStream(std::move(owned), kOpenCreateWrite));
    ZlibCodec codec;
    EXPECT_TRUE(codec.WriteCompressed(file, data.data(), static_cast<std::uint32_t>(data.size()),
                                      kCacheCompressionLevel));
    return {stream->GetData(), stream->GetData() + stream->GetSize()};
}

// The stream gets its own copy of the bytes, so the file does not depend on the caller's vector.
void OpenBytes(CFileBuf& file, const std::vector<std::uint8_t>& bytes) {
    auto copy = std::make_unique<std::uint8_t[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), copy.get());
    ASSERT_TRUE(file.AttachStream(
        std::make_unique<MemoryStream>(std::move(copy), static_cast<std::uint32_t>(bytes.size())),
        kOpenRead));
}

// Runs of bytes from a seeded generator: it packs, but not to nothing.
std::vector<std::uint8_t> SomeData(std::size_t size) {
    std::vector<std::uint8_t> data(size);
    std::uint32_t seed = 12345;
    for (std::size_t i = 0; i < size; i += 16) {
        // Unsigned wrap-around is intended. The top four bits of each step give a value from 0 to
        // 15, repeated 16 times; the min shortens the last run, so a size of 20 gives runs of 16
        // and 4.
        seed = seed * 1664525u + 1013904223u;
        std::fill_n(data.begin() + static_cast<std::ptrdiff_t>(i),
                    std::min<std::size_t>(16, size - i), static_cast<std::uint8_t>(seed >> 28));
    }
    return data;
}

// Expands the block at the file's start in shares of that size; empty when it fails.
std::optional<std::vector<std::uint8_t>> ExpandInShares(const std::vector<std::uint8_t>& bytes,
                                                        std::uint32_t share) {
    CFileBuf file;
    OpenBytes(file, bytes);
    ZlibBlockExpansion expansion;
    if (expansion.Begin(file) != CompressedBlockResult::kBlock)
        return std::nullopt;
    while (!expansion.IsDone())
        if (!expansion.Expand(share))
            return std::nullopt;
    // The input holds one block and nothing else, so a finished expansion must stand exactly at
    // its end.
    EXPECT_EQ(file.Tell(), bytes.size());
    // Taking the bytes moves their ownership here; the expansion still answers for the size.
    const std::unique_ptr<std::uint8_t[]> expanded = expansion.TakeBytes();
    return std::vector<std::uint8_t>(expanded.get(), expanded.get() + expansion.GetUnpackedSize());
}

}  // namespace

TEST(ZlibBlockExpansion, GivesInAnySharesWhatAWholeReadGives) {
    const std::vector<std::uint8_t> data = SomeData(300'000);
    const std::vector<std::uint8_t> block = BlockOf(data);
    // From one byte at a time, through a size that divides nothing evenly, to a share larger than
    // the whole data.
    for (const std::uint32_t share : {1u, 4093u, 65536u, 1u << 24}) {
        const auto expanded = ExpandInShares(block, share);
        ASSERT_TRUE(expanded.has_value()) << share;
        EXPECT_EQ(*expanded, data) << share;
    }
    // A block of no data succeeds with an empty vector, which is different from the nullopt of a
    // failure.
    EXPECT_EQ(ExpandInShares(BlockOf({}), 4096), std::vector<std::uint8_t>{});
}

TEST(ZlibBlockExpansion, RefusesWhatAWholeReadRefuses) {
    const std::vector<std::uint8_t> block = BlockOf(SomeData(100'000));
    // Adds change to the little-endian word at that offset: 1 is the packed size, 5 the unpacked
    // size. A change of -1 wraps as unsigned and so subtracts one.
    const auto withWord = [&](std::size_t at, std::int32_t change) {
        std::vector<std::uint8_t> bytes = block;
        const std::uint32_t value = U32At(std::string(bytes.begin(), bytes.end()), at) + change;
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
        return bytes;
    };
    std::vector<std::uint8_t> changedByte = block;
    changedByte[block.size() / 2] ^= 0x5A;
    std::vector<std::uint8_t> notBlock = block;
    // The first byte of a block is 1, so any other value there means the data is not one.
    notBlock[0] = 2;
    const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
        {"stated one byte longer", withWord(5, 1)},
        {"stated one byte shorter", withWord(5, -1)},
        {"packed size past the end", withWord(1, 1)},
        {"a packed byte changed", changedByte},
        {"not a block", notBlock},
        {"cut short", std::vector<std::uint8_t>(block.begin(), block.end() - 10)},
    };
    for (const auto& [what, bytes] : cases) {
        CFileBuf file;
        OpenBytes(file, bytes);
        std::unique_ptr<std::uint8_t[]> whole;
        std::uint32_t size = 0;
        ZlibCodec codec;
        // Only kBlock counts as success, so the test accepts whichever other result the codec
        // gives for each kind of damage.
        EXPECT_NE(codec.ReadCompressed(file, whole, size), CompressedBlockResult::kBlock) << what;
        EXPECT_FALSE(ExpandInShares(bytes, 4096).has_value()) << what;
    }
}

TEST(ZlibCodec, WritesAHeaderThenOneZlibStream) {
    CFileBuf file;
    ASSERT_TRUE(file.AttachStream(std::make_unique<MemoryStream>(), kOpenCreateWrite));
    const std::vector<std::uint8_t> zeros(1000, 0);
    ZlibCodec codec;
    ASSERT_TRUE(codec.WriteCompressed(file, zeros.data(), 1000, kCacheCompressionLevel));
    std::string bytes(file.GetSize(), '\0');
    file.Seek(0);
    file.Read(bytes.data(), file.GetSize());
    EXPECT_EQ(bytes[0], 1);
    // The packed size counts only the bytes after the header.
    EXPECT_EQ(U32At(bytes, 1), bytes.size() - kCompressedBlockHeaderSize);
    EXPECT_EQ(U32At(bytes, 5), 1000u);
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[9]), 0x78);
    EXPECT_EQ(ZlibCodec::CompressBound(100), 113u);
}

TEST(CompressedFile, SavesAsOneBlockAndLoadsAgain) {
    const std::string path = fixtures::GetGamePath("Player.dat");
    const std::string content = "{ player file }\r\n" + std::string(5000, 'p');
    ASSERT_TRUE(SaveCompressed(path, content));

    const std::string stored = *fixtures::ReadGameFile("Player.dat");
    ASSERT_GT(stored.size(), kCompressedBlockHeaderSize);
    EXPECT_EQ(stored[0], 1);
    EXPECT_EQ(U32At(stored, 1), stored.size() - kCompressedBlockHeaderSize);
    EXPECT_EQ(U32At(stored, 5), content.size());
    std::string expanded(content.size(), '\0');
    uLongf length = expanded.size();
    // Calls zlib directly, so the stored stream is checked without relying on the codec that wrote
    // it. The length goes in as the room available and comes back as the bytes produced.
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(expanded.data()), &length,
                         reinterpret_cast<const Bytef*>(stored.data() + 9), stored.size() - 9),
              Z_OK);
    EXPECT_EQ(expanded, content);

    CFileBuf file;
    ASSERT_TRUE(CFile_Open(file, path, kCompressedLoad));
    EXPECT_TRUE(file.HasMemoryImage());
    DString line;
    ASSERT_TRUE(file.ReadLine(line));
    EXPECT_EQ(line, "{ player file }");
}

// Saving nothing still writes a block, and loading it must give an open file of size 0 instead of
// a failure.
TEST(CompressedFile, AnEmptyImageIsAValidBlock) {
    const std::string path = fixtures::GetGamePath("empty.dat");
    ASSERT_TRUE(SaveCompressed(path, ""));
    CFileBuf file;
    ASSERT_TRUE(CFile_Open(file, path, kCompressedLoad));
    EXPECT_EQ(file.GetSize(), 0u);
}

// The file is four bytes long, shorter than a block header, and does not start with 1. Whatever
// was read to find that out has to be given back, hence the position 0.
TEST(CompressedFile, APlainFileReadsUnchangedFromItsStart) {
    ASSERT_TRUE(fixtures::WriteGameFile("plain.txt", "{\r\n}"));
    CFileBuf file;
    ASSERT_TRUE(CFile_Open(file, fixtures::GetGamePath("plain.txt"), kCompressedLoad));
    EXPECT_EQ(file.Tell(), 0u);
    DString line;
    ASSERT_TRUE(file.ReadLine(line));
    EXPECT_EQ(line, "{");
}

TEST(CompressedFile, ADamagedBlockFailsTheOpen) {
    const std::string path = fixtures::GetGamePath("Player.dat");
    ASSERT_TRUE(SaveCompressed(path, std::string(3000, 'q') + "tail"));
    const std::string stored = *fixtures::ReadGameFile("Player.dat");

    std::string wrongSize = stored;
    // Byte 5 is the low byte of the unpacked size. The content is 3004 bytes, 0x0BBC, so this
    // states 3005.
    wrongSize[5] = static_cast<char>(wrongSize[5] + 1);
    std::string corrupt = stored;
    corrupt[stored.size() / 2] = static_cast<char>(corrupt[stored.size() / 2] ^ 0x55);
    std::string huge = stored;
    // Byte 8 is the top byte of the unpacked size, so the header now claims 0x7F000BBC bytes, over
    // two billion, from a tiny stream.
    huge[8] = '\x7F';
    const std::pair<const char*, std::string> cases[] = {
        {"truncated", stored.substr(0, stored.size() - 5)},
        {"header only", stored.substr(0, 4)},
        {"stated size differs", wrongSize},
        {"damaged data", corrupt},
        {"size beyond any expansion", huge},
    };
    for (const auto& [what, bytes] : cases) {
        ASSERT_TRUE(fixtures::WriteGameFile("damaged.dat", bytes));
        CFileBuf file;
        EXPECT_FALSE(CFile_Open(file, fixtures::GetGamePath("damaged.dat"), kCompressedLoad))
            << what;
        // A refused block must not leave the file half open.
        EXPECT_FALSE(file.IsOpen()) << what;
    }
}

TEST(CompressedFile, ASaveThatCannotFinishKeepsTheOldFileAndAnswersFalse) {
    const std::string path = fixtures::GetGamePath("Player.dat");
    ASSERT_TRUE(SaveCompressed(path, "first"));
    const std::string before = *fixtures::ReadGameFile("Player.dat");
    // With the target read-only the second save has to fail, and the comparison below shows that
    // "first" was neither emptied nor partly replaced.
    ASSERT_TRUE(platform::SetReadOnly(path, true));
    EXPECT_FALSE(SaveCompressed(path, "second"));
    EXPECT_EQ(fixtures::ReadGameFile("Player.dat"), before);

    EXPECT_FALSE(SaveCompressed(fixtures::GetGamePath("No Folder/Player.dat"), "lost"))
        << "the target never opened";
}
