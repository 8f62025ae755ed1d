/*
 * Puts one file object over an exchangeable stream, which it owns from attaching until closing or
 * detaching. Bytes pass straight through to the stream, and the counted strings, text lines, block
 * moves, copies and comparisons are built from those same calls. Without a stream, reads and
 * writes move 0 bytes and seeks answer false. A file written compressed collects its plain bytes
 * in the stream, and only closing packs them into the real target. The functions at the end open
 * files by path and, when writing, count a failed close as a failed write.
 */
#include "foundation/files/file_buf.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <string>
#include <vector>

#include "foundation/files/file_open.h"
#include "foundation/files/memory_stream.h"
#include "foundation/files/zlib_codec.h"
#include "foundation/profiling/profile_zone.h"

namespace {

constexpr std::uint32_t kNoPosition = 0xFFFFFFFFu;
constexpr std::uint32_t kMoveChunk = 65536;
constexpr std::uint32_t kCompareChunk = 65536;
constexpr std::uint32_t kCopyChunk = 0x80000;
constexpr std::uint16_t kByteOrderMark = 0xFEFF;
constexpr char kLineBreak[] = "\r\n";

// Reads are timed apart from the opening, so the profile shows where loading waits.
ProfileZone s_ReadZone("File_Read");
ProfileZone s_ReadLineZone("ReadLine");

// Both flags are needed: a compressed file opened only for reading has nothing to pack on closing.
bool IsCompressedWrite(OpenFlags flags) {
    return (flags & kOpenCompressed) && (flags & kOpenWrite);
}

}  // namespace

CFileBuf::CFileBuf() = default;

// The result is lost here, so a caller who must know whether the data was written has to call
// Close first.
CFileBuf::~CFileBuf() {
    Close();
}

bool CFileBuf::Close() {
    if (!m_Stream)
        return true;
    bool ok = true;
    // The image must be packed while the stream is still open, as it is read back from there.
    if (IsCompressedWrite(m_OpenFlags))
        ok = WriteCompressedImage();
    // The stream's Close stands first so that it runs even when packing failed.
    ok = m_Stream->Close() && ok;
    m_Stream.reset();
    return ok;
}

// The memory image goes into the target as one block; the target is opened with the same flags
// less the container flag, so that creation and folder creation apply to the real file.
bool CFileBuf::WriteCompressedImage() {
    CFileBuf target;
    if (!CFile_Open(target, m_TargetPath.View(), m_OpenFlags & ~kOpenCompressed))
        return false;
    const std::uint32_t size = m_Stream->GetSize();
    std::vector<std::uint8_t> image(size);
    // The position is wherever the last write left it, so the image is read from the start.
    if (!m_Stream->Seek(0) || m_Stream->Read(image.data(), size) != size)
        return false;
    ZlibCodec codec;
    const bool written = codec.WriteCompressed(target, image.data(), size, kCompressedFileLevel);
    // Closing comes first in the test, so the target is closed even after a failed write, and
    // either failure is reported.
    return target.Close() && written;
}

// The old stream is closed before the new one is looked at, so a null stream still leaves the
// object without one. Text mode, line count and indent level are not touched.
bool CFileBuf::AttachStream(std::unique_ptr<FileStream> stream, OpenFlags flags) {
    Close();
    if (!stream)
        return false;
    m_Stream = std::move(stream);
    m_OpenFlags = flags;
    return true;
}

// Hands the stream over without closing it. A compressed write is then not packed, and a later
// Close finds no stream and answers true.
std::unique_ptr<FileStream> CFileBuf::DetachStream() {
    return std::move(m_Stream);
}

std::uint32_t CFileBuf::Write(const void* data, std::uint32_t n) {
    return m_Stream ? m_Stream->Write(data, n) : 0;
}

std::uint32_t CFileBuf::Read(void* buffer, std::uint32_t n) {
    ProfileZoneScope zone(s_ReadZone);
    return m_Stream ? m_Stream->Read(buffer, n) : 0;
}

bool CFileBuf::SeekRelative(std::int32_t delta) {
    return m_Stream && m_Stream->SeekRelative(delta);
}

bool CFileBuf::Seek(std::uint32_t position) {
    return m_Stream && m_Stream->Seek(position);
}

std::uint32_t CFileBuf::Tell() const {
    return m_Stream ? m_Stream->Tell() : kNoPosition;
}

std::uint32_t CFileBuf::GetSize() const {
    return m_Stream ? m_Stream->GetSize() : 0;
}

void CFileBuf::SetSize(std::uint32_t n) {
    if (m_Stream)
        m_Stream->SetSize(n);
}

bool CFileBuf::HasMemoryImage() const {
    return m_Stream && m_Stream->HasMemoryImage();
}

std::unique_ptr<std::uint8_t[]> CFileBuf::DetachBuffer() {
    return m_Stream ? m_Stream->DetachBuffer() : nullptr;
}

std::uint8_t* CFileBuf::MapBytes(std::uint32_t n) {
    return m_Stream ? m_Stream->MapBytes(n) : nullptr;
}

CFileBuf& CFileBuf::ReadBool(bool& v) {
    // Starts from the present value, so v keeps it if the read leaves the byte alone. Any nonzero
    // byte reads as true.
    std::uint8_t byte = v ? 1 : 0;
    ReadScalar(byte);
    v = byte != 0;
    return *this;
}

// Stores the length and then the characters, without a terminator; a null text is written as
// length 0.
CFileBuf& CFileBuf::WriteCountedString(const char* text) {
    const std::uint32_t length = text ? static_cast<std::uint32_t>(std::strlen(text)) : 0;
    WriteU32(length);
    Write(text, length);
    return *this;
}

// The buffer must also hold the terminator, so one of 8 takes at most 7 characters, and an empty
// one always fails. A length that does not fit sets ERANGE, which tells it apart from a missing
// stream, and leaves the position just after the length.
bool CFileBuf::ReadCountedString(std::span<char> buffer) {
    errno = 0;
    std::uint32_t length = 0;
    if (!m_Stream)
        return false;
    ReadU32(length);
    const std::uint32_t position = Tell();
    const std::uint32_t size = GetSize();
    // The subtraction is unsigned and would wrap if the position lay beyond the end, so that case
    // counts as nothing left.
    const std::uint32_t left = position <= size ? size - position : 0;
    if (length > left || length >= buffer.size()) {
        errno = ERANGE;
        return false;
    }
    const std::uint32_t got = Read(buffer.data(), length);
    buffer[got] = 0;
    return got == length;
}

// The length is checked against the bytes left before memory is taken, so a damaged count cannot
// ask for gigabytes from a small file. A bad length or failed allocation leaves out null; a short
// read answers false but leaves the terminated part in out.
bool CFileBuf::ReadCountedStringAlloc(std::unique_ptr<char[]>& out) {
    out.reset();
    if (!m_Stream)
        return false;
    std::uint32_t length = 0;
    ReadU32(length);
    const std::uint32_t position = Tell();
    const std::uint32_t size = GetSize();
    if (position > size || length > size - position)
        return false;
    out.reset(new (std::nothrow) char[length + 1u]);
    if (!out)
        return false;
    const std::uint32_t got = Read(out.get(), length);
    out[got] = 0;
    return got == length;
}

// Writes the low byte first whatever the host's byte order, so the unit 0x0416 is stored as 16 04.
void CFileBuf::WriteWide(const char16_t* text, std::size_t length) {
    std::vector<std::uint8_t> bytes(length * 2);
    for (std::size_t i = 0; i < length; ++i) {
        bytes[2 * i] = static_cast<std::uint8_t>(text[i]);
        bytes[2 * i + 1] = static_cast<std::uint8_t>(text[i] >> 8);
    }
    Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

void CFileBuf::WriteText(const char* text) {
    if (text == nullptr)
        return;
    const std::size_t length = std::strlen(text);
    if (!m_WideText) {
        Write(text, static_cast<std::uint32_t>(length));
        return;
    }
    std::u16string wide(length, u'\0');
    // The cast keeps bytes above 0x7F from being sign-extended: 0xE9 must become 0x00E9, not
    // 0xFFE9.
    for (std::size_t i = 0; i < length; ++i)
        wide[i] = static_cast<unsigned char>(text[i]);
    WriteWide(wide.data(), wide.size());
}

void CFileBuf::WriteText(const DString& text) {
    if (m_WideText) {
        if (text.IsWide()) {
            WriteWide(text.WStr(), static_cast<std::size_t>(text.GetLength()));
        } else {
            WriteText(text.CStr());
        }
        return;
    }
    if (text.IsWide()) {
        // An 8-bit file keeps the low byte of each unit; callers give it 8-bit strings.
        DString narrow = text;
        // Works on a copy, so the caller's string stays wide.
        narrow.NarrowLowBytes();
        Write(narrow.CStr(), static_cast<std::uint32_t>(narrow.GetLength()));
        return;
    }
    Write(text.CStr(), static_cast<std::uint32_t>(text.GetLength()));
}

// Differs from WriteText only for wide text going to an 8-bit file, which is encoded instead of
// being cut to its low bytes.
void CFileBuf::WriteEncodedText(const DString& text) {
    if (!m_WideText && text.IsWide())
        WriteText(text.ToEncoded8Bit());
    else
        WriteText(text);
}

// The tabs for the next line are written right after the break, ahead of its text. Indent and
// Unindent depend on this.
void CFileBuf::WriteLineBreak() {
    WriteText(kLineBreak);
    if (m_Indenting)
        for (std::uint32_t i = 0; i < m_IndentLevel; ++i)
            WriteText("\t");
    ++m_LineCount;
}

void CFileBuf::WriteLine(const char* text) {
    WriteText(text);
    WriteLineBreak();
}

void CFileBuf::WriteLine(const DString& text) {
    WriteText(text);
    WriteLineBreak();
}

void CFileBuf::WriteEncodedLine(const DString& text) {
    WriteEncodedText(text);
    WriteLineBreak();
}

// The current line already has its tabs, so the new level adds its own at once instead of waiting
// for the next break.
void CFileBuf::Indent() {
    if (!m_Indenting)
        return;
    ++m_IndentLevel;
    WriteText("\t");
}

// Steps back over the last tab, two bytes in a wide file, so that the next write replaces it. It
// must therefore come straight after a line break or Indent, before any text: after "text", it
// would step back over the last "t".
void CFileBuf::Unindent() {
    if (!m_Indenting || m_IndentLevel == 0)
        return;
    --m_IndentLevel;
    SeekRelative(m_WideText ? -2 : -1);
}

bool CFileBuf::ReadLine(DString& out) {
    if (!m_Stream)
        return false;
    ProfileZoneScope zone(s_ReadLineZone);
    bool got = false;
    if (m_WideText) {
        got = m_Stream->ReadLineWide(out);
        // A wide file still gives 8-bit strings wherever the characters allow, so callers meet a
        // wide string only for lines that need one.
        if (got && out.FitsIn8Bit())
            out.Narrow();
    } else {
        got = m_Stream->ReadLine(out);
    }
    if (got)
        ++m_LineCount;
    return got;
}

// Skipped blank lines are counted too, since ReadLine does the counting, so the line count keeps
// step with the file.
bool CFileBuf::ReadNonBlankLine(DString& out) {
    while (ReadLine(out))
        if (out.HasNonWhitespace())
            return true;
    return false;
}

bool CFileBuf::ReadLineToBuffer(std::span<char> buffer) {
    DString line;
    if (!ReadLine(line))
        return false;
    const std::size_t length = static_cast<std::size_t>(line.GetLength());
    // The terminator is copied too, so a line of 7 characters needs a buffer of 8. A wide or too
    // long line has already been read by now, and the next call goes on after it.
    if (line.IsWide() || length + 1 > buffer.size())
        return false;
    std::memcpy(buffer.data(), line.CStr(), length + 1);
    return true;
}

bool CFileBuf::HasUnicodeMark() {
    if (!m_Stream)
        return false;
    const std::uint32_t position = Tell();
    Seek(0);
    std::uint8_t bytes[2] = {0, 0};
    // The bytes FF FE combine to 0xFEFF, the mark of little-endian 16-bit text. The old position
    // is restored afterwards, so a caller at the start still has the mark ahead of it.
    const bool marked = Read(bytes, 2) == 2 && (bytes[0] | bytes[1] << 8) == kByteOrderMark;
    Seek(position);
    return marked;
}

// Moves data only toward the front. Working upward with the destination below the source, each
// write lands on bytes that have already been read, even when the ranges overlap; moving the other
// way would overwrite bytes still to be read. The file keeps its size, and a failure midway leaves
// the earlier chunks moved.
bool CFileBuf::MoveBytes(std::uint32_t destination, std::uint32_t source, std::uint32_t count) {
    if (destination == source || count == 0)
        return true;
    if (destination > source || !m_Stream)
        return false;
    std::vector<std::uint8_t> chunk(std::min(count, kMoveChunk));
    for (std::uint32_t done = 0; done < count;) {
        const std::uint32_t n = std::min(count - done, kMoveChunk);
        if (!Seek(source + done) || Read(chunk.data(), n) != n)
            return false;
        if (!Seek(destination + done) || Write(chunk.data(), n) != n)
            return false;
        done += n;
    }
    return true;
}

// Answers whether every byte arrived; the progress goes from 0 to 1 in steps of one chunk.
bool CFileBuf::CopyTo(CFileBuf& destination, const CopyProgress& progress) {
    const std::uint32_t size = GetSize();
    if (progress)
        progress(0.0f);
    Seek(0);
    destination.Seek(0);
    std::vector<std::uint8_t> chunk(std::min(size, kCopyChunk));
    bool complete = true;
    for (std::uint32_t left = size; left > 0;) {
        // A file of 1 MiB reports 0, 0, 0.5 and 1. An empty file skips the loop, so there is no
        // division by zero.
        if (progress)
            progress(static_cast<float>(size - left) / static_cast<float>(size));
        const std::uint32_t n = std::min(left, kCopyChunk);
        const std::uint32_t got = Read(chunk.data(), n);
        // What a short read did deliver is still written before the copy is counted as incomplete.
        // The final progress of 1 is reported in that case too.
        if (destination.Write(chunk.data(), got) != got || got != n) {
            complete = false;
            break;
        }
        left -= n;
    }
    if (progress)
        progress(1.0f);
    return complete;
}

// Unequal sizes settle the answer without reading. Otherwise both positions move and are not
// restored, and a failed read counts as a difference.
bool CFileBuf::CompareContents(CFileBuf& other) {
    const std::uint32_t size = GetSize();
    if (size != other.GetSize())
        return false;
    Seek(0);
    other.Seek(0);
    std::vector<std::uint8_t> mine(std::min(size, kCompareChunk));
    std::vector<std::uint8_t> theirs(mine.size());
    for (std::uint32_t left = size; left > 0;) {
        const std::uint32_t n = std::min(left, kCompareChunk);
        if (Read(mine.data(), n) != n || other.Read(theirs.data(), n) != n)
            return false;
        if (std::memcmp(mine.data(), theirs.data(), n) != 0)
            return false;
        left -= n;
    }
    return true;
}

bool CFileBuf::CopyToFile(std::string_view destination, OpenFlags destinationFlags,
                          const CopyProgress& progress) {
    CFileBuf target;
    if (!CFile_Open(target, destination, destinationFlags | kOpenCreateWrite))
        return false;
    const bool copied = CopyTo(target, progress);
    // The target is closed before the copy's result is looked at, so a failure that shows only on
    // closing also answers false.
    return target.Close() && copied;
}

bool ReadWholeFile(std::string_view path, void* buffer, std::uint32_t size) {
    CFileBuf file;
    if (!CFile_Open(file, path, kOpenRead))
        return false;
    // The size must match exactly: a longer file is refused without reading, not cut to the
    // buffer.
    return file.GetSize() == size && file.Read(buffer, size) == size;
}

bool WriteWholeFile(std::string_view path, const void* data, std::uint32_t size) {
    CFileBuf file;
    if (!CFile_Open(file, path, kOpenCreateWrite))
        return false;
    const bool written = file.Write(data, size) == size;
    // Close is called here and not left to the destructor, which would drop its result.
    return file.Close() && written;
}

bool CopyDataFile(std::string_view source, OpenFlags sourceFlags, std::string_view destination,
                  OpenFlags destinationFlags, const CopyProgress& progress) {
    CFileBuf file;
    if (!CFile_Open(file, source, sourceFlags | kOpenRead))
        return false;
    return file.CopyToFile(destination, destinationFlags, progress);
}
