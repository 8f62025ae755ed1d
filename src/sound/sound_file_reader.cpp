/*
 * Chooses a decoder by a file's leading bytes and supplies what the decoders share: ownership of
 * the file, a pooled scratch block, and reading or blending into a ring-buffer stretch that may
 * wrap. The factories for a path and for memory both wrap their source in a CFileBuf and end in
 * the one that takes an opened file. ReadSplit and MixInto pull pieces through the virtual Read
 * into the scratch block, then spread them over the two stretches.
 */
#include "sound/sound_file_reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/files/file_buf.h"
#include "foundation/files/file_open.h"
#include "foundation/files/memory_stream.h"
#include "sound/ogg_vorbis_reader.h"
#include "sound/reader_block_pool.h"
#include "sound/wave_file_reader.h"

namespace {

constexpr float kMixLimit = 32767.0f;

// A factor of 1 keeps the destination and 0 takes the mixed sample: s = 1000, m = 3000 and factor
// 0.75 give 1500. The samples are copied with memcpy because the byte pointers need not be aligned
// for 16-bit access.
void BlendSamples(std::span<std::byte> destination, const std::byte* mixed, float factor) {
    const std::size_t count = destination.size() / sizeof(std::int16_t);
    for (std::size_t i = 0; i < count; ++i) {
        std::int16_t s;
        std::int16_t m;
        std::memcpy(&s, destination.data() + 2 * i, sizeof s);
        std::memcpy(&m, mixed + 2 * i, sizeof m);
        float blended = static_cast<float>(s) + static_cast<float>(m - s) * (1.0f - factor);
        blended = std::clamp(std::trunc(blended), -kMixLimit, kMixLimit);
        const auto result = static_cast<std::int16_t>(blended);
        std::memcpy(destination.data() + 2 * i, &result, sizeof result);
    }
}

}  // namespace

SoundFileReader::~SoundFileReader() {
    // Close is virtual, but by now only this part is left to run.
    SoundFileReader::Close();
}

void SoundFileReader::Close() {
    if (m_Scratch != nullptr)
        GetScratchPool().Give(m_Scratch);
    // Cleared so that a second Close, such as the destructor's after an explicit one, does not
    // give the same block back twice.
    m_Scratch = nullptr;
    m_Format.reset();
    m_File.reset();
}

void SoundFileReader::TakeFile(std::unique_ptr<CFileBuf> file) {
    m_File = std::move(file);
}

// The span may be shorter than asked for, so callers loop. Every call returns the same block, and
// the next read overwrites the previous piece.
std::span<std::byte> SoundFileReader::GetScratch(std::uint32_t bytes) {
    if (m_Scratch == nullptr)
        m_Scratch = GetScratchPool().Take();
    return {m_Scratch, std::min<std::size_t>(bytes, kScratchBlockBytes)};
}

namespace {

// Calls visit(part) for the pieces of the two stretches that the bytes
// [at, at + count) of their concatenation cover.
template <typename Visit>
void VisitSplit(std::span<std::byte> first, std::span<std::byte> second, std::size_t at,
                std::size_t count, Visit visit) {
    // With a first stretch of 100 bytes, at = 80 and count = 50 visit its last 20 bytes, then the
    // first 30 of the second.
    if (at < first.size()) {
        const std::size_t n = std::min(count, first.size() - at);
        visit(first.subspan(at, n));
        at += n;
        count -= n;
    }
    if (count > 0)
        visit(second.subspan(at - first.size(), count));
}

}  // namespace

std::uint32_t SoundFileReader::ReadSplit(std::span<std::byte> first, std::span<std::byte> second) {
    // Without a wrap the decoder writes straight to the destination. Otherwise the scratch block
    // is needed, since Read delivers whole frames only and the wrap may fall inside one.
    if (second.empty())
        return Read(first.data(), static_cast<std::uint32_t>(first.size()));
    const std::size_t total = first.size() + second.size();
    std::uint32_t done = 0;
    while (done < total) {
        std::span<std::byte> scratch = GetScratch(static_cast<std::uint32_t>(total - done));
        const std::uint32_t got = Read(scratch.data(), static_cast<std::uint32_t>(scratch.size()));
        std::size_t taken = 0;
        VisitSplit(first, second, done, got, [&](std::span<std::byte> part) {
            std::memcpy(part.data(), scratch.data() + taken, part.size());
            taken += part.size();
        });
        done += got;
        // A short read means the data has ended; this also ends the loop when nothing was read.
        if (got < scratch.size())
            break;
    }
    return done;
}

std::uint32_t SoundFileReader::MixInto(std::span<std::byte> first, std::span<std::byte> second,
                                       float factor) {
    const std::size_t total = first.size() + second.size();
    std::size_t at = 0;
    std::uint32_t read = 0;
    while (at < total) {
        std::span<std::byte> scratch = GetScratch(static_cast<std::uint32_t>(total - at));
        const std::uint32_t got = Read(scratch.data(), static_cast<std::uint32_t>(scratch.size()));
        // Past the end of this file the blend takes silence, never an earlier piece's samples.
        std::fill(scratch.begin() + got, scratch.end(), std::byte{0});
        std::size_t taken = 0;
        VisitSplit(first, second, at, scratch.size(), [&](std::span<std::byte> part) {
            BlendSamples(part, scratch.data() + taken, factor);
            taken += part.size();
        });
        // Advances by the whole piece, silence included, so the loop ends even when Read returns
        // 0. Beyond the data each sample thus fades to s x factor, while the count returned covers
        // real bytes only.
        at += scratch.size();
        read += got;
    }
    return read;
}

std::unique_ptr<SoundFileReader> CreateSoundFileReader(std::unique_ptr<CFileBuf> file) {
    std::uint32_t identifier = 0;
    std::uint32_t size = 0;
    std::uint32_t form = 0;
    // The size is read only to reach the form at byte 8; its value is not checked.
    file->ReadU32(identifier).ReadU32(size).ReadU32(form);
    // The chosen reader parses the header itself, so it must get the file at its start.
    if (!file->Seek(0))
        return nullptr;
    std::unique_ptr<SoundFileReader> reader;
    if (identifier == kRiffId && form == kWaveId)
        reader = std::make_unique<WaveFileReader>();
    else
        reader = std::make_unique<OggVorbisReader>();
    if (!reader->Open(std::move(file)))
        return nullptr;
    return reader;
}

std::unique_ptr<SoundFileReader> CreateSoundFileReader(const char* path, OpenFlags openFlags) {
    auto file = std::make_unique<CFileBuf>();
    // The null test comes first, so CFile_Open is never given a null path.
    if (path == nullptr || !CFile_Open(*file, path, openFlags | kOpenRead))
        return nullptr;
    return CreateSoundFileReader(std::move(file));
}

std::unique_ptr<SoundFileReader> CreateSoundFileReader(std::span<const std::uint8_t> bytes) {
    auto file = std::make_unique<CFileBuf>();
    // The stream borrows the bytes and never writes them.
    auto stream = std::make_unique<MemoryStream>(const_cast<std::uint8_t*>(bytes.data()),
                                                 static_cast<std::uint32_t>(bytes.size()), false);
    if (!file->AttachStream(std::move(stream), kOpenRead))
        return nullptr;
    return CreateSoundFileReader(std::move(file));
}
