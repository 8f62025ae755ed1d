/*
 * Presents a RIFF wave file as PCM that is read in whole frames and addressed by byte offset from
 * the start of the samples. Open scans the chunks, then either leaves plain PCM in the file or has
 * an ADPCM file decoded whole into memory as 16-bit samples. Read, Seek and Tell share one
 * position for both cases. For plain PCM the file's cursor has to stay at m_DataPosition +
 * m_Position, since Read does not seek before it reads.
 */
#include "sound/wave_file_reader.h"

#include <algorithm>
#include <cstring>

#include "foundation/files/file_buf.h"
#include "foundation/profiling/profile_zone.h"
#include "platform/compressed_wave.h"

namespace {

ProfileZone g_SoundLoadZone("SoundLoad");

constexpr std::uint32_t kRiffHeaderBytes = 12;
constexpr std::uint32_t kChunkHeaderBytes = 8;
constexpr std::uint32_t kPlainFormatBytes = 16;  // the record without its extra size
constexpr std::uint32_t kMaxChannels = 2;        // what the mixer plays
constexpr std::uint32_t kMaxRate = 192'000;

// Wave fields are little-endian; assembling them by byte works at any alignment and on any host.
// Bytes 0x44 0xAC give 0xAC44, which is 44100.
std::uint16_t LoadU16(const std::uint8_t* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

std::uint32_t LoadU32(const std::uint8_t* bytes) {
    // The upper half is widened before the shift, as a promoted 16-bit value would be shifted into
    // the sign bit of an int.
    return LoadU16(bytes) | (std::uint32_t{LoadU16(bytes + 2)} << 16);
}

bool ReadFormatRecord(CFileBuf& file, WaveFormat& format) {
    std::uint8_t record[kPlainFormatBytes];
    if (file.Read(record, sizeof record) != sizeof record)
        return false;
    format.formatTag = LoadU16(record);
    format.channels = LoadU16(record + 2);
    format.samplesPerSecond = LoadU32(record + 4);
    format.averageBytesPerSecond = LoadU32(record + 8);
    format.blockAlign = LoadU16(record + 12);
    format.bitsPerSample = LoadU16(record + 14);
    // Extra bytes of a longer record are not read; FindChunks steps over them by the chunk's
    // stated size.
    format.extraSize = 0;
    return true;
}

bool IsPlayablePcm(const WaveFormat& format) {
    return format.bitsPerSample == 8 || format.bitsPerSample == 16;
}

bool IsDecodable(const WaveFormat& format) {
    const auto coding = static_cast<WaveCoding>(format.formatTag);
    return coding == WaveCoding::MsAdpcm || coding == WaveCoding::ImaAdpcm;
}

}  // namespace

// What FindChunks gathers for Open. The flags are separate from the values because a data chunk of
// size 0 still counts as found.
struct WaveFileReader::Chunks {
    WaveFormat format;
    bool haveFormat = false;
    std::uint32_t dataPosition = 0;
    std::uint32_t dataSize = 0;
    bool haveData = false;
};

WaveFileReader::~WaveFileReader() {
    WaveFileReader::Close();
}

void WaveFileReader::Close() {
    SoundFileReader::Close();
    m_Decoded.clear();
    // clear alone keeps the capacity, and a decoded song can be large.
    m_Decoded.shrink_to_fit();
    m_Compressed = false;
    m_DataPosition = 0;
    m_Position = 0;
    m_FactFrames = 0;
}

bool WaveFileReader::FindChunks(Chunks& chunks) {
    CFileBuf& file = *GetFile();
    std::uint32_t identifier = 0;
    std::uint32_t riffSize = 0;
    std::uint32_t form = 0;
    file.ReadU32(identifier).ReadU32(riffSize).ReadU32(form);
    const std::uint32_t fileSize = file.GetSize();
    if (fileSize < kRiffHeaderBytes)
        return false;
    // The RIFF size counts from after itself; a file cut short ends sooner.
    const std::uint64_t riffEnd = std::uint64_t{riffSize} + kChunkHeaderBytes;
    // The sum is made in 64 bits, since a stated size near 4 GiB would wrap. In a file of 1000
    // bytes, a RIFF size of 992 or of 5000 both give an end of 1000.
    const std::uint32_t end =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(riffEnd, fileSize));
    // Held in 64 bits so that a huge chunk size moves it past the end instead of wrapping back
    // into the file. The loop condition keeps position + 8 within the 32-bit end, so the casts
    // below lose nothing and room cannot go below zero.
    std::uint64_t position = kRiffHeaderBytes;
    while ((!chunks.haveFormat || !chunks.haveData) && position + kChunkHeaderBytes <= end) {
        if (!file.Seek(static_cast<std::uint32_t>(position)))
            return false;
        std::uint32_t id = 0;
        std::uint32_t size = 0;
        file.ReadU32(id).ReadU32(size);
        const std::uint32_t body = static_cast<std::uint32_t>(position) + kChunkHeaderBytes;
        const std::uint32_t room = end - body;
        // Tested before the size check below, so that only the data chunk may overrun the end: a
        // stated 5000 bytes with room for 3000 gives 3000. The step after it still uses the stated
        // size and so ends the scan.
        if (id == kDataChunkId) {
            // A file cut short still plays the samples it has.
            chunks.dataPosition = body;
            chunks.dataSize = std::min(size, room);
            chunks.haveData = true;
        } else if (size > room) {
            return false;
        } else if (id == kFormatChunkId && size >= kPlainFormatBytes) {
            // Reading moves the file's cursor, which is harmless because each pass seeks to an
            // absolute position first.
            chunks.haveFormat = ReadFormatRecord(file, chunks.format);
        } else if (id == kFactChunkId && size >= sizeof(std::uint32_t)) {
            file.ReadU32(m_FactFrames);
        }
        // Chunks are padded to an even size.
        position = std::uint64_t{body} + size + (size & 1u);
    }
    return chunks.haveFormat && chunks.haveData;
}

bool WaveFileReader::Open(std::unique_ptr<CFileBuf> file) {
    Close();
    if (!file)
        return false;
    TakeFile(std::move(file));
    Chunks chunks;
    const WaveFormat& f = chunks.format;
    // FindChunks has to run first: f refers to the record that it fills.
    if (!FindChunks(chunks) || f.channels == 0 || f.channels > kMaxChannels ||
        f.samplesPerSecond == 0 || f.samplesPerSecond > kMaxRate) {
        Close();
        return false;
    }
    if (static_cast<WaveCoding>(f.formatTag) != WaveCoding::Pcm)
        return OpenCompressed(chunks);
    // The seek leaves the cursor on the first sample, matching the m_Position of 0 set by Close.
    if (!IsPlayablePcm(f) || !GetFile()->Seek(chunks.dataPosition)) {
        Close();
        return false;
    }
    // Block align and byte rate follow from the rest; the stored ones are not trusted.
    const WaveFormat format = MakePcmFormat(f.channels, f.samplesPerSecond, f.bitsPerSample);
    SetFormat(format);
    m_DataPosition = chunks.dataPosition;
    SetSourceSize(chunks.dataSize);
    // A trailing partial frame is dropped: 1003 bytes of 16-bit stereo, with frames of 4 bytes,
    // give 1000.
    SetDataLength(chunks.dataSize / format.blockAlign * format.blockAlign);
    return true;
}

// The decoder reserves room for what the data chunk states before it reads, so a few bytes that
// state gigabytes would exhaust the memory: the chunk is made to state what the file holds.
bool WaveFileReader::StateHeldDataSize(std::span<std::uint8_t> bytes, const Chunks& chunks) {
    constexpr std::uint32_t kSizeFieldBytes = sizeof(std::uint32_t);
    if (chunks.dataPosition < kSizeFieldBytes || chunks.dataPosition > bytes.size())
        return false;
    // A chunk's size field lies directly before its body.
    std::uint8_t* field = bytes.data() + chunks.dataPosition - kSizeFieldBytes;
    // Written lowest byte first, as the format stores it: 0x1234 becomes 34 12 00 00.
    for (std::uint32_t i = 0; i < kSizeFieldBytes; ++i)
        field[i] = static_cast<std::uint8_t>(chunks.dataSize >> (8 * i));
    return true;
}

bool WaveFileReader::OpenCompressed(const Chunks& chunks) {
    CFileBuf& file = *GetFile();
    std::vector<std::uint8_t> bytes(file.GetSize());
    platform::DecodedWave decoded;
    // The order matters: the coding is checked before the file is read, and the size field is
    // rewritten before the decoder sees the bytes.
    if (!IsDecodable(chunks.format) || !file.Seek(0) ||
        file.Read(bytes.data(), static_cast<std::uint32_t>(bytes.size())) != bytes.size() ||
        !StateHeldDataSize(bytes, chunks) || !platform::DecodeCompressedWave(bytes, decoded) ||
        decoded.channels != chunks.format.channels) {
        Close();
        return false;
    }
    m_Compressed = true;
    m_Decoded = std::move(decoded.samples);
    SetFormat(MakePcmFormat(static_cast<std::uint16_t>(decoded.channels),
                            static_cast<std::uint32_t>(decoded.rate), 16));
    SetSourceSize(chunks.dataSize);
    // The length counts decoded bytes, while the source size stays that of the compressed data:
    // 10,000 samples give 20,000 bytes.
    SetDataLength(static_cast<std::uint32_t>(m_Decoded.size() * sizeof(std::int16_t)));
    m_DataPosition = chunks.dataPosition;
    return true;
}

std::uint32_t WaveFileReader::Read(void* destination, std::uint32_t bytes) {
    if (!HasFormat())
        return 0;
    ProfileZoneScope zone(g_SoundLoadZone);
    const std::uint32_t frame = GetFormat().blockAlign;
    // m_Position never exceeds the data length, so the subtraction cannot wrap. The request is
    // then cut to whole frames: 10 bytes with 4-byte frames become 8, and 3 become 0.
    std::uint32_t want = std::min(bytes, GetDataLength() - m_Position);
    want -= want % frame;
    if (want == 0)
        return 0;
    std::uint32_t got = 0;
    if (m_Compressed) {
        std::memcpy(destination, reinterpret_cast<const std::byte*>(m_Decoded.data()) + m_Position,
                    want);
        got = want;
    } else {
        got = GetFile()->Read(destination, want);
        // A file that ends inside a frame is read again from that frame's start.
        if (const std::uint32_t partial = got % frame; partial != 0) {
            // With 4-byte frames, 10 bytes read step the cursor back by 2 and count as 8, keeping
            // it in line with m_Position.
            GetFile()->SeekRelative(-static_cast<std::int32_t>(partial));
            got -= partial;
        }
    }
    m_Position += got;
    return got;
}

// The same unit that Seek takes, so ReadAndBlend can align the mix-in reader to the main one with
// it.
std::uint32_t WaveFileReader::Tell() {
    return m_Position;
}

bool WaveFileReader::Seek(std::uint32_t position) {
    // A position equal to the length is accepted, and the next Read then returns 0.
    if (!HasFormat() || position > GetDataLength())
        return false;
    position -= position % GetFormat().blockAlign;
    if (!m_Compressed && !GetFile()->Seek(m_DataPosition + position))
        return false;
    // Changed only once the file has moved, so a failed seek leaves Tell as it was.
    m_Position = position;
    return true;
}
