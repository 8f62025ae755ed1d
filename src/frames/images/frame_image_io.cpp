/*
 * Finds, reads and writes source images through a list of prototypes, one for each file type. A
 * lookup compares extensions in the order of registration, creates a new object of the matching
 * prototype's class and gives it the path. Load then reads the whole file, decodes it with the
 * type's own Read and runs the filter stages on the frame. The file's bytes sit in one shared
 * buffer, so a span of them holds only until the next file is read.
 */
#include "frames/images/frame_image_io.h"

#include <vector>

#include "foundation/files/file_buf.h"
#include "foundation/files/file_open.h"
#include "foundation/system/fatal_error.h"
#include "frames/filters/frame_filter.h"
#include "frames/frame.h"
#include "frames/images/tga_file_io.h"
#include "objects/reflection/class_registration.h"

namespace {

constexpr const char* kFrameLoadErrorTitle = "Fatal Error loading a frame";

// The TGA type goes in when the list is first touched, so it precedes the types added by
// RegisterFrameImageIO and wins if one of them has the same extension.
std::vector<std::unique_ptr<CFrameImageIO>>& Registry() {
    static std::vector<std::unique_ptr<CFrameImageIO>> registry = [] {
        std::vector<std::unique_ptr<CFrameImageIO>> types;
        types.push_back(std::make_unique<CTGAFileIO>());
        return types;
    }();
    return registry;
}

// Whole image files are read into one buffer that only ever grows.
std::vector<std::uint8_t>& ImageFileBuffer() {
    static std::vector<std::uint8_t> buffer;
    return buffer;
}

[[nodiscard]] bool ReadWholeImageFile(std::string_view path, OpenFlags openFlags,
                                      std::span<const std::uint8_t>& bytes) {
    CFileBuf file;
    if (!CFile_Open(file, path, openFlags | kOpenRead))
        return false;
    const std::uint32_t size = file.GetSize();
    std::vector<std::uint8_t>& buffer = ImageFileBuffer();
    if (buffer.size() < size)
        buffer.resize(size);
    const bool complete = file.Read(buffer.data(), size) == size;
    file.Close();
    // The buffer may still be longer from an earlier, bigger file, so the span is cut to this
    // file's size.
    bytes = std::span<const std::uint8_t>(buffer.data(), size);
    return complete;
}

[[noreturn]] void ReportWriteProtectedSource(std::string_view path) {
    const DString name(path);
    DString text;
    text.Format("'%s' is an uncompressed TGA and is write protected.", name.CStr());
    text += "  The game automatically creates compressed TGAs when it finds uncompressed ones.";
    text += "  This TGA was checked into source safe without being run in the game.";
    text += "  You need to check it out and re-run the game.";
    ShowFatalErrorAndExit(kFrameLoadErrorTitle, text.View());
}

// A null folder leaves out the slash too, so name alone starts the path. Nothing is put between
// name and extension.
DString SourceCandidate(const char* folder, std::string_view name, const char* extension) {
    DString path;
    if (folder != nullptr) {
        path = DString(folder);
        path += "/";
    }
    path += DString(name);
    path += extension;
    return path;
}

}  // namespace

PARVEL_REGISTER(CFrameImageIO, 1.0f) {}

bool CFrameImageIO::Load(CFrame& frame, const CFrameFilter* chain, OpenFlags openFlags) {
    // A copy, so that the caller's chain and the default chain stay as they are.
    CFrameFilter stages;
    (chain != nullptr ? *chain : GetDefaultFrameFilterChain()).CopyStagesTo(stages);
    std::span<const std::uint8_t> bytes;
    if (!ReadWholeImageFile(m_Path.View(), openFlags, bytes))
        return false;
    // Done only after the file has been read, so a file that cannot be opened leaves the frame's
    // palette in place.
    frame.RemovePalette();
    const std::uint32_t depth = GetFileBitDepth(bytes);
    if (depth != 0 && IsStoredUncompressed(m_Path.View())) {
        // Checked before the rewrite, because a protected file ends the program here.
        if (!IsDataPathWritable(m_Path.View(), openFlags & kOpenPathAsGiven))
            ReportWriteProtectedSource(m_Path.View());
        // Rewritten once, so that every later load reads the compressed file.
        CFrame uncompressed;
        if (Read(uncompressed, bytes, m_Path.View(), depth))
            (void)Write(uncompressed, m_Path.View(), openFlags);
    }
    // Decodes the bytes already in memory, so the load does not depend on whether the rewrite
    // above succeeded.
    if (!Read(frame, bytes, m_Path.View(), depth))
        return false;
    (void)stages.ApplyAll(frame);
    // The stages' own result is ignored; what counts is that the frame still has pixels after
    // them.
    return frame.GetPixels() != nullptr;
}

bool CFrameImageIO::WriteFrame(const CFrameInterface& frame, OpenFlags openFlags) {
    return Write(frame, m_Path.View(), openFlags);
}

std::unique_ptr<CFrameImageIO> CFrameImageIO::CreateForPath(const char* folder,
                                                            std::string_view name,
                                                            std::string_view extension) {
    std::unique_ptr<CFrameImageIO> io = CreateFrameImageIO(extension);
    // The path takes the extension as the type itself spells it, since the lookup ignores case and
    // the caller's spelling may differ.
    if (io)
        io->SetPath(SourceCandidate(folder, name, io->GetExtension()));
    return io;
}

// Dropping null here lets the lookups use each entry without a test.
void RegisterFrameImageIO(std::unique_ptr<CFrameImageIO> prototype) {
    if (prototype)
        Registry().push_back(std::move(prototype));
}

std::uint32_t GetFrameImageIOCount() {
    return static_cast<std::uint32_t>(Registry().size());
}

const char* GetFrameImageIOExtension(std::uint32_t index) {
    return index < Registry().size() ? Registry()[index]->GetExtension() : nullptr;
}

std::unique_ptr<CFrameImageIO> CreateFrameImageIO(std::string_view extension) {
    for (const auto& prototype : Registry()) {
        if (DString(prototype->GetExtension()).CompareNoCase(DString(extension)) != 0)
            continue;
        std::unique_ptr<CObject> made = prototype->GetClass()->CreateObject();
        // An object of another kind is still owned by made and is destroyed on return; ownership
        // passes on only after this check has made the cast below valid.
        if (!made || !made->IsKindOf(CFrameImageIO::SGetClassInfo()))
            return nullptr;
        return std::unique_ptr<CFrameImageIO>(static_cast<CFrameImageIO*>(made.release()));
    }
    return nullptr;
}

// Takes the first registered type whose file exists, then looks for the same name under each other
// type. A second match ends the program, as the order of registration would otherwise decide
// silently which image is used. Null means that no file was found or that no object could be made
// for its type.
std::unique_ptr<CFrameImageIO> FindSourceImageIO(const char* folder, std::string_view name,
                                                 OpenFlags openFlags) {
    const auto& registry = Registry();
    for (std::size_t i = 0; i < registry.size(); ++i) {
        DString path = SourceCandidate(folder, name, registry[i]->GetExtension());
        if (!DataFileExists(path.View(), openFlags))
            continue;
        for (std::size_t j = 0; j < registry.size(); ++j) {
            if (j == i)
                continue;
            if (DataFileExists(SourceCandidate(folder, name, registry[j]->GetExtension()).View(),
                               openFlags)) {
                DString text;
                text.Format(
                    "\"%s\" has more than one image file of the same name saved in the same "
                    "directior.  The game cannont tell which one you want.  Please delete or more "
                    "one of them.",
                    path.CStr());
                ShowFatalErrorAndExit(kFrameLoadErrorTitle, text.View());
            }
        }
        std::unique_ptr<CFrameImageIO> io = CreateFrameImageIO(registry[i]->GetExtension());
        if (io)
            io->SetPath(path);
        return io;
    }
    return nullptr;
}
