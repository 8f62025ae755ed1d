#pragma once

// A SoundFileReader turns one opened sound file into PCM in the file's own rate and channel
// count, and tells its format and decoded length. Sounds decode a whole file through one at once;
// the music stream keeps one open, pulls pieces from it, seeks it (positions are bytes of decoded
// data) and blends a second reader's samples into the first. CreateSoundFileReader picks the
// reader from the file's first bytes; whoever asked for the reader owns it.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "foundation/files/open_flags.h"
#include "sound/wave_format.h"

class CFileBuf;

class SoundFileReader {
public:
    SoundFileReader() = default;
    virtual ~SoundFileReader();
    SoundFileReader(const SoundFileReader&) = delete;
    SoundFileReader& operator=(const SoundFileReader&) = delete;

    // Takes the opened file and reads its header; false for a file this reader cannot play.
    [[nodiscard]] virtual bool Open(std::unique_ptr<CFileBuf> file) = 0;
    // Decoded bytes written, whole sample frames only; 0 at the end of the data.
    virtual std::uint32_t Read(void* destination, std::uint32_t bytes) = 0;
    // The read position in the decoded data.
    [[nodiscard]] virtual std::uint32_t Tell() = 0;
    // To a position in the decoded data (rounded down to whole frames); false past its end.
    virtual bool Seek(std::uint32_t position) = 0;
    // Gives back the scratch buffer, the format and the file.
    virtual void Close();

    // The format (always PCM); only valid after a successful Open.
    [[nodiscard]] const WaveFormat& GetFormat() const { return *m_Format; }
    [[nodiscard]] bool HasFormat() const { return m_Format.has_value(); }
    [[nodiscard]] std::uint32_t GetDataLength() const { return m_DataLength; }
    [[nodiscard]] std::uint32_t GetSourceSize() const { return m_SourceSize; }

    // Reads into a ring-buffer stretch that may wrap (second may be empty); answers the bytes
    // read.
    std::uint32_t ReadSplit(std::span<std::byte> first, std::span<std::byte> second);
    // Reads as much as the two stretches hold and blends it into their 16-bit samples: each
    // becomes s + (m - s) x (1 - factor) for the read sample m, limited to -32767..32767. Past
    // the end of this reader's data the read samples count as silence. Answers the bytes read.
    std::uint32_t MixInto(std::span<std::byte> first, std::span<std::byte> second, float factor);

protected:
    [[nodiscard]] CFileBuf* GetFile() const { return m_File.get(); }
    void TakeFile(std::unique_ptr<CFileBuf> file);
    void SetFormat(const WaveFormat& format) { m_Format = format; }
    void SetDataLength(std::uint32_t bytes) { m_DataLength = bytes; }
    void SetSourceSize(std::uint32_t bytes) { m_SourceSize = bytes; }

private:
    // The scratch block of the pool, taken on first need.
    [[nodiscard]] std::span<std::byte> GetScratch(std::uint32_t bytes);

    std::optional<WaveFormat> m_Format;
    std::unique_ptr<CFileBuf> m_File;
    std::uint32_t m_DataLength = 0;
    std::uint32_t m_SourceSize = 0;
    std::byte* m_Scratch = nullptr;
};

// The reader for the file on the path (opened with the flags plus read), or null when the file
// cannot be opened or read. "RIFF" ... "WAVE" at its start makes it a WAVE file, anything else is
// taken for Ogg Vorbis; the name's extension plays no part.
[[nodiscard]] std::unique_ptr<SoundFileReader> CreateSoundFileReader(const char* path,
                                                                     OpenFlags openFlags);
// The same over bytes in memory, which must outlive the reader.
[[nodiscard]] std::unique_ptr<SoundFileReader> CreateSoundFileReader(
    std::span<const std::uint8_t> bytes);
// The same over an opened file, which the reader takes.
[[nodiscard]] std::unique_ptr<SoundFileReader> CreateSoundFileReader(
    std::unique_ptr<CFileBuf> file);
