#pragma once
// FileStream: the interface of every stream behind a CFileBuf and, itself, the disk back end.
// A CFileBuf owns exactly one stream; memory and archive entry streams derive from this class.
//
// A disk file opened to be created ("wb") is written beside its target and only replaces it when
// the stream closes after every write went through, so that a save that cannot finish leaves the
// old file whole.

#include <cstdint>
#include <memory>
#include <string_view>

#include "foundation/files/open_flags.h"
#include "foundation/memory/small_block_pool.h"
#include "platform/file_handle.h"

class DString;

class FileStream : public SmallBlockObject {
public:
    FileStream();
    virtual ~FileStream();
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    [[nodiscard]] virtual bool IsMemory() const { return false; }
    virtual std::uint32_t Write(const void* data, std::uint32_t n);
    virtual std::uint32_t Read(void* buffer, std::uint32_t n);
    virtual bool SeekRelative(std::int32_t delta);
    virtual bool Seek(std::uint32_t position);
    [[nodiscard]] virtual std::uint32_t Tell();  // 0xFFFFFFFF without a handle
    [[nodiscard]] virtual std::uint32_t GetSize();
    virtual void SetSize(std::uint32_t n);
    // Answers whether everything written since the open reached the file.
    virtual bool Close();
    [[nodiscard]] virtual bool HasMemoryImage() const { return false; }
    // The bytes at the position, which advances by n; null for streams without a memory image
    // and when fewer than n bytes remain.
    [[nodiscard]] virtual std::uint8_t* MapBytes(std::uint32_t n);
    // Hands the memory image to the caller and closes the stream; null without one.
    [[nodiscard]] virtual std::unique_ptr<std::uint8_t[]> DetachBuffer();
    [[nodiscard]] virtual bool ReadLine(DString& out);
    [[nodiscard]] virtual bool ReadLineWide(DString& out);

    // Opens a disk file under the rules of the open flags (data root, modes, folder creation).
    [[nodiscard]] bool Open(std::string_view path, OpenFlags flags);
    [[nodiscard]] bool IsOpen() const { return m_Disk != nullptr; }

    // A stream over a handle that is open already and stays the caller's.
    [[nodiscard]] static std::unique_ptr<FileStream> WrapHandle(platform::FileHandle& handle);
    // The handle, when the stream opened it itself (ownership passes to the caller); else an
    // unopened handle. A pending whole-file save keeps its handle.
    [[nodiscard]] platform::FileHandle ReleaseHandle();
    // Whether a write on this stream has come up short since the open.
    [[nodiscard]] bool HasFailed() const { return m_Failed; }

protected:
    // Marks the stream so that its Close answers false and a pending replace is abandoned.
    void MarkFailed() { m_Failed = true; }

private:
    struct DiskFile;
    std::unique_ptr<DiskFile> m_Disk;
    bool m_Failed = false;
};
