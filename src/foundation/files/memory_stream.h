#pragma once
// MemoryStream: a growable stream of bytes in memory behind a CFileBuf. It either owns its buffer
// (and grows it on demand) or borrows one, which it never grows: a write past the end of a
// borrowed buffer is cut at its end.
//
// A stream can be given a memory file name ("~CFileBuf 0x" + 8 hexadecimal digits + "/" + name),
// so that code which only takes paths can open it; the digits are a handle into a table of named
// streams, not an address.

#include <cstdint>
#include <memory>
#include <string_view>

#include "foundation/files/file_stream.h"

class CFileBuf;
class DString;

class MemoryStream : public FileStream {
public:
    MemoryStream();
    // Wraps existing bytes at position 0; owned bytes must come from new[] and are freed here.
    MemoryStream(std::uint8_t* data, std::uint32_t size, bool owns);
    MemoryStream(std::unique_ptr<std::uint8_t[]> data, std::uint32_t size);
    ~MemoryStream() override;

    [[nodiscard]] bool IsMemory() const override { return true; }
    std::uint32_t Write(const void* data, std::uint32_t n) override;
    std::uint32_t Read(void* buffer, std::uint32_t n) override;
    bool SeekRelative(std::int32_t delta) override;
    bool Seek(std::uint32_t position) override;
    [[nodiscard]] std::uint32_t Tell() override { return m_Position; }
    [[nodiscard]] std::uint32_t GetSize() override { return m_Size; }
    void SetSize(std::uint32_t) override {}
    bool Close() override;
    [[nodiscard]] bool HasMemoryImage() const override { return true; }
    [[nodiscard]] std::uint8_t* MapBytes(std::uint32_t n) override;
    [[nodiscard]] std::unique_ptr<std::uint8_t[]> DetachBuffer() override;
    [[nodiscard]] bool ReadLine(DString& out) override;
    [[nodiscard]] bool ReadLineWide(DString& out) override;

    void TakeBuffer(std::unique_ptr<std::uint8_t[]> data, std::uint32_t size);
    void UseBuffer(std::uint8_t* data, std::uint32_t size);
    void Reset(std::uint32_t capacity);
    void Empty();
    void CopyFrom(MemoryStream& other);
    [[nodiscard]] bool Equals(const MemoryStream& other) const;
    // Grows an owned buffer to hold at least n bytes; false when it cannot (a borrowed buffer).
    bool Reserve(std::uint32_t n);

    [[nodiscard]] const std::uint8_t* GetData() const { return m_Data; }
    [[nodiscard]] std::uint32_t GetCapacity() const { return m_Capacity; }
    [[nodiscard]] bool OwnsData() const { return m_Owns; }

    // Reads the rest of an open file (from its position) into a new owning stream.
    [[nodiscard]] static std::unique_ptr<MemoryStream> FromOpenFile(CFileBuf& file);

    // The handle that memory file names carry; 0 until the stream is first named.
    [[nodiscard]] std::uint32_t GetNameHandle();
    // Forgets the stream's name, so that no later open can take the stream a second time.
    void ForgetName();

private:
    void ReleaseBuffer();

    std::uint32_t m_Position = 0;
    std::uint32_t m_Size = 0;
    std::uint32_t m_Capacity = 0;
    std::uint8_t* m_Data = nullptr;
    bool m_Owns = false;
    std::uint32_t m_NameHandle = 0;
};

[[nodiscard]] std::unique_ptr<MemoryStream> LoadFileToMemoryStream(std::string_view path,
                                                                   OpenFlags flags);

// Memory file names. A CFileBuf that opens such a name takes ownership of the stream it names (and
// the name stops naming it), so a named stream is made with new and lives until that file closes
// or DeleteMemoryFile runs.
[[nodiscard]] DString MakeMemoryFileName(MemoryStream* stream, std::string_view name);
void FormatMemoryStreamName(MemoryStream* stream, DString& out, std::string_view name);
[[nodiscard]] MemoryStream* ParseMemoryFileName(std::string_view path);
void DeleteMemoryFile(std::string_view path);
