#pragma once

// The reader of Ogg Vorbis files: the decoder reads the file through stream callbacks of our own
// over the reader's CFileBuf and yields signed 16-bit little-endian samples. A read that comes
// while another read of the same reader runs returns nothing.

#include <atomic>
#include <cstdint>

#include "sound/sound_file_reader.h"

class OggVorbisReader final : public SoundFileReader {
public:
    // Takes a decoder state from its pool.
    OggVorbisReader();
    ~OggVorbisReader() override;

    [[nodiscard]] bool Open(std::unique_ptr<CFileBuf> file) override;
    std::uint32_t Read(void* destination, std::uint32_t bytes) override;
    [[nodiscard]] std::uint32_t Tell() override;
    bool Seek(std::uint32_t position) override;
    void Close() override;

    // The decoder's callbacks reach the file through these.
    [[nodiscard]] CFileBuf* GetStreamFile() const { return GetFile(); }

private:
    void* m_DecoderState;  // the decoder's record, from the pool
    bool m_Opened = false;
    std::atomic<bool> m_Busy = false;
};
