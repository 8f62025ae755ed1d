#pragma once
// CFileBuf: the file object of every read and write. It owns one backing stream (disk file,
// memory, archive entry), chosen by CFile_Open, and adds what format readers and writers need:
// little-endian scalars, counted strings, text lines in 8-bit or UTF-16 form with automatic
// indentation, whole-file copy and compare, and moves of bytes inside one file.

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>

#include "foundation/files/file_stream.h"
#include "foundation/files/open_flags.h"
#include "foundation/memory/small_block_pool.h"
#include "foundation/strings/dstring.h"

// Called with the share done, from 0 to 1, while a whole file is copied.
using CopyProgress = std::function<void(float)>;

class CFileBuf : public SmallBlockObject {
public:
    CFileBuf();
    virtual ~CFileBuf();
    CFileBuf(const CFileBuf&) = delete;
    CFileBuf& operator=(const CFileBuf&) = delete;

    // Closes the stream; for a compressed container the packed image is written first. Answers
    // whether everything written reached its file (true when nothing was open).
    virtual bool Close();

    // Closes what is open and takes the stream; false for a null stream.
    bool AttachStream(std::unique_ptr<FileStream> stream, OpenFlags flags);
    [[nodiscard]] std::unique_ptr<FileStream> DetachStream();
    [[nodiscard]] FileStream* GetStream() const { return m_Stream.get(); }
    [[nodiscard]] bool IsOpen() const { return m_Stream != nullptr; }

    [[nodiscard]] DString GetFileName() const { return m_FileName; }
    [[nodiscard]] std::uint32_t GetLineCount() const { return m_LineCount; }
    [[nodiscard]] bool IsWideText() const { return m_WideText; }
    [[nodiscard]] OpenFlags GetOpenFlags() const { return m_OpenFlags; }

    std::uint32_t Write(const void* data, std::uint32_t n);
    std::uint32_t Read(void* buffer, std::uint32_t n);
    bool SeekRelative(std::int32_t delta);
    bool Seek(std::uint32_t position);
    [[nodiscard]] std::uint32_t Tell() const;  // 0xFFFFFFFF without a stream
    [[nodiscard]] std::uint32_t GetSize() const;
    void SetSize(std::uint32_t n);
    [[nodiscard]] bool HasMemoryImage() const;
    [[nodiscard]] std::unique_ptr<std::uint8_t[]> DetachBuffer();
    [[nodiscard]] std::uint8_t* MapBytes(std::uint32_t n);

    // Little-endian scalars of 1, 4 and 8 bytes. A short read leaves the rest of the value as it
    // was, so format readers compare positions or sizes themselves.
    template <typename T>
    CFileBuf& WriteScalar(T value) {
        static_assert(std::is_arithmetic_v<T> &&
                      (sizeof(T) == 1 || sizeof(T) == 4 || sizeof(T) == 8));
        std::uint8_t bytes[sizeof(T)];
        StoreLittleEndian(value, bytes);
        Write(bytes, sizeof(T));
        return *this;
    }
    template <typename T>
    CFileBuf& ReadScalar(T& value) {
        static_assert(std::is_arithmetic_v<T> &&
                      (sizeof(T) == 1 || sizeof(T) == 4 || sizeof(T) == 8));
        std::uint8_t bytes[sizeof(T)];
        StoreLittleEndian(value, bytes);
        Read(bytes, sizeof(T));
        value = LoadLittleEndian<T>(bytes);
        return *this;
    }
    CFileBuf& WriteByte(std::uint8_t v) { return WriteScalar(v); }
    CFileBuf& WriteChar(char v) { return WriteScalar(v); }
    CFileBuf& WriteBool(bool v) { return WriteScalar(static_cast<std::uint8_t>(v ? 1 : 0)); }
    CFileBuf& WriteI32(std::int32_t v) { return WriteScalar(v); }
    CFileBuf& WriteU32(std::uint32_t v) { return WriteScalar(v); }
    CFileBuf& WriteFloat(float v) { return WriteScalar(v); }
    CFileBuf& WriteI64(std::int64_t v) { return WriteScalar(v); }
    CFileBuf& WriteU64(std::uint64_t v) { return WriteScalar(v); }
    CFileBuf& WriteDouble(double v) { return WriteScalar(v); }
    CFileBuf& ReadByte(std::uint8_t& v) { return ReadScalar(v); }
    CFileBuf& ReadChar(char& v) { return ReadScalar(v); }
    CFileBuf& ReadBool(bool& v);
    CFileBuf& ReadI32(std::int32_t& v) { return ReadScalar(v); }
    CFileBuf& ReadU32(std::uint32_t& v) { return ReadScalar(v); }
    CFileBuf& ReadFloat(float& v) { return ReadScalar(v); }
    CFileBuf& ReadI64(std::int64_t& v) { return ReadScalar(v); }
    CFileBuf& ReadU64(std::uint64_t& v) { return ReadScalar(v); }
    CFileBuf& ReadDouble(double& v) { return ReadScalar(v); }

    // A u32 length, then the bytes without terminator.
    CFileBuf& WriteCountedString(const char* text);
    // Reads a counted string into the buffer and terminates it. A length beyond the bytes left in
    // the file, or one that the buffer cannot hold with its terminator, sets errno to ERANGE,
    // leaves the buffer as it was and answers false.
    [[nodiscard]] bool ReadCountedString(std::span<char> buffer);
    // The same into a new array; false without a stream or for a length beyond the file.
    [[nodiscard]] bool ReadCountedStringAlloc(std::unique_ptr<char[]>& out);

    // Text output: 8-bit files take 8-bit text, wide-text files UTF-16 units.
    void WriteText(const char* text);
    void WriteText(const DString& text);
    // Like WriteText, but UTF-16 text bound for an 8-bit file goes in its 8-bit transport form.
    void WriteEncodedText(const DString& text);
    // The text, "\r\n", then one tab per indent level while indenting is on.
    void WriteLine(const char* text);
    void WriteLine(const DString& text);
    void WriteEncodedLine(const DString& text);
    void Indent();
    // Steps back over the tab of the last line break; nothing may have been written since.
    void Unindent();
    void SetIndenting(bool on) { m_Indenting = on; }
    void DisableIndenting() { m_Indenting = false; }
    [[nodiscard]] bool IsIndenting() const { return m_Indenting; }
    [[nodiscard]] std::uint32_t GetIndentLevel() const { return m_IndentLevel; }

    // Text input. A UTF-16 file reads by lines only from a memory stream (kOpenIntoMemory).
    [[nodiscard]] bool ReadLine(DString& out);
    [[nodiscard]] bool ReadNonBlankLine(DString& out);
    // False, with the buffer untouched, at the end or when the line and its 0 do not fit.
    [[nodiscard]] bool ReadLineToBuffer(std::span<char> buffer);

    [[nodiscard]] bool HasUnicodeMark();
    // Moves bytes towards the start of the file; false for a move towards the end.
    [[nodiscard]] bool MoveBytes(std::uint32_t destination, std::uint32_t source,
                                 std::uint32_t count);
    bool CopyTo(CFileBuf& destination, const CopyProgress& progress = {});
    [[nodiscard]] bool CompareContents(CFileBuf& other);
    bool CopyToFile(std::string_view destination, OpenFlags destinationFlags,
                    const CopyProgress& progress = {});

private:
    friend bool CFile_Open(CFileBuf& file, std::string_view path, OpenFlags flags);

    template <typename T>
    static void StoreLittleEndian(T value, std::uint8_t* bytes) {
        using U =
            std::conditional_t<sizeof(T) == 1, std::uint8_t,
                               std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>;
        U bits;
        std::memcpy(&bits, &value, sizeof(T));
        for (std::size_t i = 0; i < sizeof(T); ++i)
            bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
    template <typename T>
    static T LoadLittleEndian(const std::uint8_t* bytes) {
        using U =
            std::conditional_t<sizeof(T) == 1, std::uint8_t,
                               std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>;
        U bits = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            bits = static_cast<U>(bits | (static_cast<U>(bytes[i]) << (8 * i)));
        T value;
        std::memcpy(&value, &bits, sizeof(T));
        return value;
    }

    void WriteLineBreak();
    void WriteWide(const char16_t* text, std::size_t length);
    [[nodiscard]] bool WriteCompressedImage();

    std::unique_ptr<FileStream> m_Stream;
    std::uint32_t m_IndentLevel = 0;
    bool m_Indenting = true;
    OpenFlags m_OpenFlags = 0;
    bool m_WideText = false;
    DString m_FileName;
    DString m_TargetPath;  // where a compressed write is packed at close
    std::uint32_t m_LineCount = 0;
};

// Whole-file conveniences over a local CFileBuf.
[[nodiscard]] bool ReadWholeFile(std::string_view path, void* buffer, std::uint32_t size);
[[nodiscard]] bool WriteWholeFile(std::string_view path, const void* data, std::uint32_t size);
bool CopyDataFile(std::string_view source, OpenFlags sourceFlags, std::string_view destination,
                  OpenFlags destinationFlags, const CopyProgress& progress = {});
