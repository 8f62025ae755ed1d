#include <gtest/gtest.h>

#include <zlib.h>

#include <string>

#include "foundation/files/file_buf.h"
#include "foundation/files/file_open.h"
#include "foundation/files/memory_stream.h"
#include "foundation/files/zlib_codec.h"
#include "platform/file_system.h"
#include "support/game_folder.h"

namespace {

constexpr OpenFlags kCompressedSave = kOpenCompressed | kOpenPathAsGiven | kOpenCreateWrite;
constexpr OpenFlags kCompressedLoad = kOpenCompressed | kOpenPathAsGiven | kOpenRead;

std::uint32_t U32At(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint8_t>(bytes[at + 2]) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 3])) << 24;
}

bool SaveCompressed(const std::string& path, std::string_view content) {
    CFileBuf file;
    if (!CFile_Open(file, path, kCompressedSave))
        return false;
    file.WriteText(std::string(content).c_str());
    return file.Close();
}

}  // namespace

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

TEST(CompressedFile, AnEmptyImageIsAValidBlock) {
    const std::string path = fixtures::GetGamePath("empty.dat");
    ASSERT_TRUE(SaveCompressed(path, ""));
    CFileBuf file;
    ASSERT_TRUE(CFile_Open(file, path, kCompressedLoad));
    EXPECT_EQ(file.GetSize(), 0u);
}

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
    wrongSize[5] = static_cast<char>(wrongSize[5] + 1);
    std::string corrupt = stored;
    corrupt[stored.size() / 2] = static_cast<char>(corrupt[stored.size() / 2] ^ 0x55);
    std::string huge = stored;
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
        EXPECT_FALSE(file.IsOpen()) << what;
    }
}

TEST(CompressedFile, ASaveThatCannotFinishKeepsTheOldFileAndAnswersFalse) {
    const std::string path = fixtures::GetGamePath("Player.dat");
    ASSERT_TRUE(SaveCompressed(path, "first"));
    const std::string before = *fixtures::ReadGameFile("Player.dat");
    ASSERT_TRUE(platform::SetReadOnly(path, true));
    EXPECT_FALSE(SaveCompressed(path, "second"));
    EXPECT_EQ(fixtures::ReadGameFile("Player.dat"), before);

    EXPECT_FALSE(SaveCompressed(fixtures::GetGamePath("No Folder/Player.dat"), "lost"))
        << "the target never opened";
}
