#pragma once

// The reader of WAVE files. It walks the RIFF chunks within the file's bounds (odd-sized chunks
// are padded), checks the "fmt " chunk, and plays the "data" chunk: plain PCM straight from the
// file, compressed samples (ADPCM) decoded whole at open by the platform layer. Positions count
// from the start of the samples.

#include <cstdint>
#include <span>
#include <vector>

#include "sound/sound_file_reader.h"

// A chunk identifier as its four characters read from the file, little-endian.
constexpr std::uint32_t MakeChunkId(const char (&text)[5]) {
    return static_cast<std::uint8_t>(text[0]) | static_cast<std::uint8_t>(text[1]) << 8 |
           static_cast<std::uint8_t>(text[2]) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(text[3])) << 24;
}

constexpr std::uint32_t kRiffId = MakeChunkId("RIFF");
constexpr std::uint32_t kWaveId = MakeChunkId("WAVE");
constexpr std::uint32_t kFormatChunkId = MakeChunkId("fmt ");
constexpr std::uint32_t kDataChunkId = MakeChunkId("data");
constexpr std::uint32_t kFactChunkId = MakeChunkId("fact");

class WaveFileReader final : public SoundFileReader {
public:
    WaveFileReader() = default;
    ~WaveFileReader() override;

    [[nodiscard]] bool Open(std::unique_ptr<CFileBuf> file) override;
    std::uint32_t Read(void* destination, std::uint32_t bytes) override;
    [[nodiscard]] std::uint32_t Tell() override;
    bool Seek(std::uint32_t position) override;
    void Close() override;

    [[nodiscard]] bool IsCompressed() const { return m_Compressed; }
    // The frames a "fact" chunk gave, when there was one.
    [[nodiscard]] std::uint32_t GetFactFrames() const { return m_FactFrames; }

private:
    struct Chunks;
    [[nodiscard]] bool FindChunks(Chunks& chunks);
    [[nodiscard]] bool OpenCompressed(const Chunks& chunks);
    [[nodiscard]] static bool StateHeldDataSize(std::span<std::uint8_t> bytes,
                                                const Chunks& chunks);

    std::uint32_t m_DataPosition = 0;  // of the samples in the file
    std::uint32_t m_Position = 0;      // in the decoded data
    std::uint32_t m_FactFrames = 0;
    bool m_Compressed = false;
    std::vector<std::int16_t> m_Decoded;  // compressed files, decoded at open
};
