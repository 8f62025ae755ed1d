/*
 * Keeps file contents in a memory buffer and serves the stream calls from it by position. The
 * buffer is either owned, and then Reserve can replace it with a larger one, or borrowed and fixed
 * in size; Close, TakeBuffer, UseBuffer and DetachBuffer all depend on m_Owns to decide who frees
 * it. A stream can also be given a memory file name, whose digits carry a handle into a table
 * shared by the whole program. The destructor removes that entry, so a parsed name does not lead
 * to a destroyed stream.
 */
#include "foundation/files/memory_stream.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <unordered_map>

#include "foundation/files/file_buf.h"
#include "foundation/files/file_open.h"
#include "foundation/files/text_lines.h"
#include "foundation/profiling/profile_zone.h"
#include "foundation/strings/dstring.h"

namespace {

// The whole-file reads into memory, timed apart from the opening.
ProfileZone s_ContentsZone("FileContentsLoading");

constexpr char kMemoryNamePrefix[] = "~CFileBuf 0x";
constexpr std::size_t kMemoryNameDigits = 8;
constexpr char16_t kByteOrderMark = 0xFEFF;

// The streams that have been given memory file names, by the handle their names carry.
struct NamedStreams {
    // The pointers do not own their streams.
    std::unordered_map<std::uint32_t, MemoryStream*> byHandle;
    std::uint32_t lastHandle = 0;
};

NamedStreams& GetNamedStreams() {
    static NamedStreams streams;
    return streams;
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

}  // namespace

MemoryStream::MemoryStream() = default;

// With owns set, data must come from new[], because ReleaseBuffer frees it with delete[].
MemoryStream::MemoryStream(std::uint8_t* data, std::uint32_t size, bool owns)
    : m_Size(size), m_Capacity(size), m_Data(data), m_Owns(owns) {}

MemoryStream::MemoryStream(std::unique_ptr<std::uint8_t[]> data, std::uint32_t size)
    : MemoryStream(data.release(), size, true) {}

MemoryStream::~MemoryStream() {
    ReleaseBuffer();
    ForgetName();
}

// Handle 0 stands for no name. Close does not call this, so a name stays valid while the stream's
// buffer is closed or exchanged.
void MemoryStream::ForgetName() {
    if (m_NameHandle != 0)
        GetNamedStreams().byHandle.erase(m_NameHandle);
    m_NameHandle = 0;
}

// Size and capacity are left alone; callers must set them, as Close does before and Reserve after.
void MemoryStream::ReleaseBuffer() {
    if (m_Owns)
        delete[] m_Data;
    m_Data = nullptr;
    m_Owns = false;
}

bool MemoryStream::Reserve(std::uint32_t n) {
    if (m_Capacity >= n)
        return true;
    // A borrowed buffer is not replaced, since its owner would no longer see what is written.
    if (!m_Owns && m_Data != nullptr)
        return false;
    // Growing by half keeps repeated small writes from copying each time: capacity 100 with n 101
    // gives 150. The + 4 serves tiny buffers: capacity 4 with n 5 gives 8.
    const std::uint32_t capacity = std::max({n, m_Capacity + m_Capacity / 2, m_Capacity + 4});
    auto* grown = new (std::nothrow) std::uint8_t[capacity];
    if (grown == nullptr)
        return false;
    // The copy must come before ReleaseBuffer, which may free the source. If the allocation
    // failed, the old buffer is still intact.
    if (m_Size > 0)
        std::memcpy(grown, m_Data, m_Size);
    ReleaseBuffer();
    m_Data = grown;
    m_Owns = true;
    m_Capacity = capacity;
    return true;
}

std::uint32_t MemoryStream::Write(const void* data, std::uint32_t n) {
    if (n == 0)
        return 0;
    // A borrowed buffer never grows: the write is cut at its end.
    if (!Reserve(m_Position + n)) {
        // Only a borrowed buffer with room left goes on to a partial write: capacity 10, position
        // 8 and n 5 store 2 bytes, and the mark makes Close answer false.
        if (m_Owns || m_Data == nullptr || m_Position >= m_Capacity) {
            MarkFailed();
            return 0;
        }
        n = m_Capacity - m_Position;
        MarkFailed();
    }
    std::memcpy(m_Data + m_Position, data, n);
    m_Position += n;
    m_Size = std::max(m_Size, m_Position);
    return n;
}

std::uint32_t MemoryStream::Read(void* buffer, std::uint32_t n) {
    // An empty read may come with no buffer at all (an empty vector's data).
    if (n == 0 || m_Position >= m_Size)
        return 0;
    n = std::min(n, m_Size - m_Position);
    std::memcpy(buffer, m_Data + m_Position, n);
    m_Position += n;
    return n;
}

bool MemoryStream::SeekRelative(std::int32_t delta) {
    // A negative delta works through unsigned wraparound: 10 plus -4 gives 6. The result is not
    // checked against the size; Read answers 0 from a position beyond it.
    m_Position += static_cast<std::uint32_t>(delta);
    return true;
}

bool MemoryStream::Seek(std::uint32_t position) {
    m_Position = position;
    return true;
}

bool MemoryStream::Close() {
    // The base Close then turns the failure mark into the answer and clears it.
    m_Position = m_Size = m_Capacity = 0;
    ReleaseBuffer();
    return FileStream::Close();
}

// Null, with the position kept, when fewer than n bytes remain: the caller would read past the
// end of the data.
std::uint8_t* MemoryStream::MapBytes(std::uint32_t n) {
    // The position is tested first so that the subtraction cannot wrap. With size 10 and position
    // 8, n 2 succeeds and n 3 gives null. The pointer holds only until the buffer is replaced or
    // released.
    if (m_Data == nullptr || m_Position > m_Size || n > m_Size - m_Position)
        return nullptr;
    std::uint8_t* at = m_Data + m_Position;
    m_Position += n;
    return at;
}

std::unique_ptr<std::uint8_t[]> MemoryStream::DetachBuffer() {
    std::unique_ptr<std::uint8_t[]> buffer;
    if (m_Owns)
        buffer.reset(m_Data);
    else if (m_Data != nullptr) {
        // A borrowed buffer is not ours to hand over; the caller gets a copy it may free.
        buffer.reset(new (std::nothrow) std::uint8_t[std::max<std::uint32_t>(m_Size, 1)]);
        if (buffer)
            std::memcpy(buffer.get(), m_Data, m_Size);
    }
    // Cleared before Close, which would otherwise free the array just handed out. Close also sets
    // the size to 0, so a caller must note it beforehand.
    m_Data = nullptr;
    m_Owns = false;
    Close();
    return buffer;
}

bool MemoryStream::ReadLine(DString& out) {
    // At the end out is left untouched, unlike in FileStream::ReadLine, which empties it.
    if (m_Position >= m_Size)
        return false;
    const char* text = reinterpret_cast<const char*>(m_Data);
    std::uint32_t end = m_Position;
    while (end < m_Size && text[end] != kCarriageReturn && text[end] != kLineFeed)
        ++end;
    AssignText(out, std::string_view(text + m_Position, end - m_Position));
    // Takes a carriage return, a line feed or the pair in that order as one line end, so
    // "a\r\n\r\nb" reads as "a", an empty line and "b".
    if (end < m_Size && text[end] == kCarriageReturn)
        ++end;
    if (end < m_Size && text[end] == kLineFeed)
        ++end;
    m_Position = end;
    return true;
}

bool MemoryStream::ReadLineWide(DString& out) {
    constexpr std::uint32_t kUnit = sizeof(char16_t);
    auto unitAt = [this](std::uint32_t at) {
        // Built from single bytes, low byte first, so the position need not be even.
        return static_cast<char16_t>(m_Data[at] | m_Data[at + 1] << 8);
    };
    // The mark is looked for on each call, at the current position, and is not only skipped at the
    // start of the data.
    if (m_Position + kUnit <= m_Size && unitAt(m_Position) == kByteOrderMark)
        m_Position += kUnit;
    if (m_Position + kUnit > m_Size)
        return false;
    std::u16string line;
    std::uint32_t at = m_Position;
    // A single byte left over at the end is never read as a unit; the next call then answers
    // false.
    for (; at + kUnit <= m_Size; at += kUnit) {
        const char16_t unit = unitAt(at);
        if (unit == kCarriageReturn || unit == kLineFeed)
            break;
        line.push_back(unit);
    }
    if (at + kUnit <= m_Size && unitAt(at) == kCarriageReturn)
        at += kUnit;
    if (at + kUnit <= m_Size && unitAt(at) == kLineFeed)
        at += kUnit;
    m_Position = at;
    out = DString(std::u16string_view(line));
    return true;
}

void MemoryStream::TakeBuffer(std::unique_ptr<std::uint8_t[]> data, std::uint32_t size) {
    Close();
    m_Data = data.release();
    m_Size = m_Capacity = size;
    m_Owns = true;
}

// The memory must stay valid until the stream lets go of it, and writes go straight into it.
void MemoryStream::UseBuffer(std::uint8_t* data, std::uint32_t size) {
    Close();
    m_Data = data;
    m_Size = m_Capacity = size;
    m_Owns = false;
}

// Leaves an empty stream. If the reservation fails, the first Write tries to allocate again.
void MemoryStream::Reset(std::uint32_t capacity) {
    Close();
    (void)Reserve(capacity);
}

// Keeps the buffer and its capacity for reuse.
void MemoryStream::Empty() {
    m_Position = m_Size = 0;
}

void MemoryStream::CopyFrom(MemoryStream& other) {
    Empty();
    Write(other.m_Data, other.m_Size);
}

// Positions do not matter, but both streams need a buffer: two without one are not equal.
bool MemoryStream::Equals(const MemoryStream& other) const {
    return m_Size == other.m_Size && m_Data != nullptr && other.m_Data != nullptr &&
           std::memcmp(m_Data, other.m_Data, m_Size) == 0;
}

std::unique_ptr<MemoryStream> MemoryStream::FromOpenFile(CFileBuf& file) {
    ProfileZoneScope zone(s_ContentsZone);
    const std::uint32_t position = file.Tell();
    const std::uint32_t size = file.GetSize();
    // Only the rest of the file is taken: size 100 at position 40 gives 60 bytes, and a position
    // past the end gives 0.
    const std::uint32_t left = position <= size ? size - position : 0;
    // The spare byte keeps the array from having length 0; it is not set and not part of the size.
    std::unique_ptr<std::uint8_t[]> data(new (std::nothrow) std::uint8_t[left + 1u]);
    if (!data || file.Read(data.get(), left) != left)
        return nullptr;
    return std::make_unique<MemoryStream>(std::move(data), left);
}

std::unique_ptr<MemoryStream> LoadFileToMemoryStream(std::string_view path, OpenFlags flags) {
    CFileBuf file;
    if (!CFile_Open(file, path, flags))
        return nullptr;
    return MemoryStream::FromOpenFile(file);
}

std::uint32_t MemoryStream::GetNameHandle() {
    if (m_NameHandle == 0) {
        NamedStreams& streams = GetNamedStreams();
        // Skips 0 after the counter wraps, and handles still in use.
        do
            ++streams.lastHandle;
        while (streams.lastHandle == 0 || streams.byHandle.contains(streams.lastHandle));
        m_NameHandle = streams.lastHandle;
        streams.byHandle[m_NameHandle] = this;
    }
    return m_NameHandle;
}

// The digits give the handle's four bytes lowest first, two digits per byte.
void FormatMemoryStreamName(MemoryStream* stream, DString& out, std::string_view name) {
    // A null stream gets handle 0, which is never entered in the table, so its name parses to
    // null.
    const std::uint32_t handle = stream ? stream->GetNameHandle() : 0;
    char digits[kMemoryNameDigits + 1];
    // Handle 300 is 0x0000012C and is written as "2C010000".
    std::snprintf(digits, sizeof digits, "%02X%02X%02X%02X", handle & 0xFF, handle >> 8 & 0xFF,
                  handle >> 16 & 0xFF, handle >> 24);
    std::string text = kMemoryNamePrefix;
    text += digits;
    text += '/';
    text += name;
    out = DString(std::string_view(text));
}

DString MakeMemoryFileName(MemoryStream* stream, std::string_view name) {
    DString out;
    FormatMemoryStreamName(stream, out, name);
    return out;
}

MemoryStream* ParseMemoryFileName(std::string_view path) {
    const std::string_view prefix = kMemoryNamePrefix;
    if (!path.starts_with(prefix) || path.size() < prefix.size() + kMemoryNameDigits)
        return nullptr;
    std::uint32_t handle = 0;
    for (std::size_t i = 0; i < kMemoryNameDigits; i += 2) {
        const int high = HexDigitValue(path[prefix.size() + i]);
        const int low = HexDigitValue(path[prefix.size() + i + 1]);
        if (high < 0 || low < 0)
            return nullptr;
        // The shift undoes that order: for "2C010000", i = 0 gives 44 and i = 2 gives 1 << 8 =
        // 256, together 300. What follows the digits is not looked at.
        handle |= static_cast<std::uint32_t>(high << 4 | low) << (4 * i);
    }
    const auto& byHandle = GetNamedStreams().byHandle;
    const auto found = byHandle.find(handle);
    return found == byHandle.end() ? nullptr : found->second;
}

// The stream must have been made with new and have no other owner. An unknown name gives null, and
// deleting null does nothing.
void DeleteMemoryFile(std::string_view path) {
    delete ParseMemoryFileName(path);
}
