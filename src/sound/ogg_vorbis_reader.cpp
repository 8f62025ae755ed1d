/*
 * Decodes Ogg Vorbis through vorbisfile, which reads the reader's CFileBuf by way of the callbacks
 * below. The decoder record is held from construction to destruction, while Open and Close may run
 * several times on it; m_Opened tells whether it holds a live decoder. Callers count in bytes of
 * decoded samples and the decoder in frames, so Tell and Seek convert by the block alignment.
 */
#include "sound/ogg_vorbis_reader.h"

#include <vorbis/vorbisfile.h>

#include <cstdio>

#include "foundation/files/file_buf.h"
#include "sound/reader_block_pool.h"

namespace {

constexpr int kLittleEndian = 0;
constexpr int kWordBytes = 2;
constexpr int kSigned = 1;
constexpr int kWholeStream = -1;
// Holes and bad links are passed over; this many in a row means the stream is broken.
constexpr int kMaxSkippedErrors = 64;

// The source pointer is the reader that Open passes to ov_open_callbacks.
CFileBuf* FileOf(void* source) {
    return static_cast<OggVorbisReader*>(source)->GetStreamFile();
}

std::size_t ReadCallback(void* buffer, std::size_t size, std::size_t count, void* source) {
    if (size == 0)
        return 0;
    const auto got = FileOf(source)->Read(buffer, static_cast<std::uint32_t>(size * count));
    // The decoder expects whole items, as from fread: 10 bytes read at size 4 count as 2.
    return got / size;
}

int SeekCallback(void* source, ogg_int64_t offset, int whence) {
    CFileBuf* file = FileOf(source);
    bool done = false;
    switch (whence) {
    case SEEK_SET:
        done = offset >= 0 && file->Seek(static_cast<std::uint32_t>(offset));
        break;
    case SEEK_CUR:
        done = file->SeekRelative(static_cast<std::int32_t>(offset));
        break;
    case SEEK_END:
        done = file->Seek(static_cast<std::uint32_t>(file->GetSize() + offset));
        break;
    default:
        break;
    }
    // 0 or -1, as from fseek. If the decoder's test seek fails at open, it treats the stream as
    // unseekable, ov_pcm_total turns negative and Open refuses the file.
    return done ? 0 : -1;
}

// The file is closed with its reader, not by the decoder.
int CloseCallback(void*) {
    return 1;
}

long TellCallback(void* source) {
    return static_cast<long>(FileOf(source)->Tell());
}

const ov_callbacks kCallbacks = {ReadCallback, SeekCallback, CloseCallback, TellCallback};

OggVorbis_File* StateOf(void* block) {
    return static_cast<OggVorbis_File*>(block);
}

}  // namespace

ReaderBlockPool& GetDecoderStatePool() {
    static ReaderBlockPool pool(sizeof(OggVorbis_File), kInitialPoolBlocks);
    return pool;
}

OggVorbisReader::OggVorbisReader() : m_DecoderState(GetDecoderStatePool().Take()) {}

OggVorbisReader::~OggVorbisReader() {
    // Closed before the block goes back, or the pool could hand out a record that still owns
    // decoder memory.
    OggVorbisReader::Close();
    GetDecoderStatePool().Give(static_cast<std::byte*>(m_DecoderState));
}

void OggVorbisReader::Close() {
    // The decoder is cleared while its file is still there; a second Close skips this.
    if (m_Opened)
        ov_clear(StateOf(m_DecoderState));
    m_Opened = false;
    SoundFileReader::Close();
}

bool OggVorbisReader::Open(std::unique_ptr<CFileBuf> file) {
    Close();
    if (!file)
        return false;
    // The file must be in place first, because opening the decoder reads from it at once.
    TakeFile(std::move(file));
    OggVorbis_File* state = StateOf(m_DecoderState);
    if (ov_open_callbacks(this, state, nullptr, 0, kCallbacks) != 0) {
        // A failed open has cleaned the decoder up itself.
        SoundFileReader::Close();
        return false;
    }
    // Set before the checks below, so that their Close clears the decoder.
    m_Opened = true;
    const vorbis_info* info = ov_info(state, kWholeStream);
    const ogg_int64_t frames = ov_pcm_total(state, kWholeStream);
    if (info == nullptr || info->channels <= 0 || info->channels > 2 || info->rate <= 0 ||
        frames < 0) {
        Close();
        return false;
    }
    const WaveFormat format = MakePcmFormat(static_cast<std::uint16_t>(info->channels),
                                            static_cast<std::uint32_t>(info->rate), 16);
    SetFormat(format);
    // Length in decoded bytes: 44100 stereo frames of 4 bytes make 176400.
    SetDataLength(static_cast<std::uint32_t>(frames * format.blockAlign));
    SetSourceSize(GetFile()->GetSize());
    return true;
}

std::uint32_t OggVorbisReader::Read(void* destination, std::uint32_t bytes) {
    // The exchange tests and sets the flag in one step. A closed reader returns before it and so
    // never leaves the flag set.
    if (!m_Opened || m_Busy.exchange(true))
        return 0;
    // Whole frames only: 1001 bytes at 4 per frame become 1000. One ov_read may yield less than
    // asked, hence the loop.
    const std::uint32_t want = bytes - bytes % GetFormat().blockAlign;
    auto* out = static_cast<char*>(destination);
    std::uint32_t done = 0;
    int skipped = 0;
    int section = 0;
    while (done < want) {
        const long got = ov_read(StateOf(m_DecoderState), out + done, static_cast<int>(want - done),
                                 kLittleEndian, kWordBytes, kSigned, &section);
        // Counted over the whole call; the 64th error falls through and ends the read with what is
        // decoded so far.
        if ((got == OV_HOLE || got == OV_EBADLINK) && ++skipped < kMaxSkippedErrors)
            continue;
        if (got <= 0)
            break;
        done += static_cast<std::uint32_t>(got);
    }
    m_Busy = false;
    return done;
}

std::uint32_t OggVorbisReader::Tell() {
    if (!m_Opened)
        return 0;
    const ogg_int64_t frame = ov_pcm_tell(StateOf(m_DecoderState));
    return frame < 0 ? 0 : static_cast<std::uint32_t>(frame * GetFormat().blockAlign);
}

bool OggVorbisReader::Seek(std::uint32_t position) {
    if (!m_Opened || position > GetDataLength())
        return false;
    // A position inside a frame goes back to its start: byte 4003 at 4 per frame seeks to frame
    // 1000.
    return ov_pcm_seek(StateOf(m_DecoderState), position / GetFormat().blockAlign) == 0;
}
