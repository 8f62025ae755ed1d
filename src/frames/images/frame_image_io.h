#pragma once
// CFrameImageIO: a reader and writer of one image file type, found by its extension. Frames are
// built from source images through it (the whole load: read, decode, rewrite of an uncompressed
// source in the compressed form of its type, then the frame filter chain), and frames are saved
// as images through it. A process-wide registry holds one prototype per registered type; source
// images are looked up by trying each registered extension. Objects made by CreateFrameImageIO,
// CreateForPath and FindSourceImageIO belong to the caller.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "foundation/files/open_flags.h"
#include "foundation/strings/dstring.h"
#include "objects/reflection/object.h"

class CFrame;
class CFrameFilter;
class CFrameInterface;

class CFrameImageIO : public CObject {
    PARVEL_CLASS(CFrameImageIO, CObject);

public:
    // Writes the frame as a file of this type (open flags as for CFile_Open, write added).
    [[nodiscard]] virtual bool Write(const CFrameInterface& frame, std::string_view path,
                                     OpenFlags openFlags) = 0;
    // Whether the frame's cache is to be rebuilt even when it is current.
    [[nodiscard]] virtual bool WantsRebuild() const = 0;
    // The extension with its dot.
    [[nodiscard]] virtual const char* GetExtension() const = 0;
    // Whether the file should be rewritten in the compressed form of the type.
    [[nodiscard]] virtual bool IsStoredUncompressed(std::string_view path) const = 0;
    // Decodes the bytes of a whole file into the frame at the depth given.
    [[nodiscard]] virtual bool Read(CFrame& frame, std::span<const std::uint8_t> bytes,
                                    std::string_view path, std::uint32_t bitDepth) = 0;
    // Bits per pixel stored in the file; 0 when the file is not accepted.
    [[nodiscard]] virtual std::uint32_t GetFileBitDepth(
        std::span<const std::uint8_t> bytes) const = 0;

    // Reads the file at the path into the frame and runs the chain over it (the default frame
    // chain when null). An uncompressed source is first rewritten compressed; a write-protected
    // one is a fatal data error. True when the frame ends with pixels.
    [[nodiscard]] bool Load(CFrame& frame, const CFrameFilter* chain, OpenFlags openFlags);
    [[nodiscard]] bool WriteFrame(const CFrameInterface& frame, OpenFlags openFlags);

    // A new object of the extension's type whose path is folder/name + the type's extension
    // (name + extension without a folder); null for an unregistered extension.
    [[nodiscard]] static std::unique_ptr<CFrameImageIO> CreateForPath(const char* folder,
                                                                      std::string_view name,
                                                                      std::string_view extension);

    [[nodiscard]] const DString& GetPath() const { return m_Path; }
    void SetPath(const DString& path) { m_Path = path; }

private:
    DString m_Path;
};

// The registry of image types. The TGA type is registered from the start.
void RegisterFrameImageIO(std::unique_ptr<CFrameImageIO> prototype);
[[nodiscard]] std::uint32_t GetFrameImageIOCount();
[[nodiscard]] const char* GetFrameImageIOExtension(std::uint32_t index);
// A new object of the first registered type whose extension equals the argument without regard
// to case; null when none does.
[[nodiscard]] std::unique_ptr<CFrameImageIO> CreateFrameImageIO(std::string_view extension);

// The reader of the source image folder/name.<extension of a registered type> that exists (name
// alone without a folder); null when none exists. Two existing images of one name are a fatal
// data error, since the game cannot tell which one is meant.
[[nodiscard]] std::unique_ptr<CFrameImageIO> FindSourceImageIO(const char* folder,
                                                               std::string_view name,
                                                               OpenFlags openFlags);
