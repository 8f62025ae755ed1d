// The editor's "Save As AVI": every frame of a sequence as a bitmap of the sequence's bounds on
// black, under "AVIs/<source folder>/", with the batch file "MakeAVI.bat" that turns them into a
// video with the converter of the program folder. The batch file is only written: the names in
// it come from content, and a name holding a quote or a command separator would run whatever it
// spells, so the export never hands it to a command interpreter.

#include <array>

#include "foundation/files/file_buf.h"
#include "foundation/files/file_open.h"
#include "foundation/system/module_paths.h"
#include "frames/frame.h"
#include "frames/images/bmp_writer.h"
#include "frames/sequences/sequence.h"
#include "objects/libraries/object_file_names.h"
#include "pixels/blit_type_list.h"

namespace {

constexpr const char* kExportFolder = "AVIs/";
constexpr const char* kBatchFileName = "MakeAVI.bat";
constexpr const char* kConverterName = "BMP2AVI.exe";
constexpr std::uint32_t kExportDepth = 24;
constexpr std::size_t kPathCapacity = 1024;

DString ModuleFolder() {
    std::array<char, kPathCapacity> buffer{};
    if (!GetModuleFolder(buffer.data(), buffer.size()))
        return DString();
    DString folder(buffer.data());
    for (int i = 0; i < folder.GetLength(); ++i) {
        if (folder.GetAt(i) == '\\')
            folder.SetAt(i, '/');
    }
    return folder;
}

DString JoinFolder(const DString& folder, const DString& name) {
    DString path = folder;
    if (path.IsNotEmpty() && path.GetAt(path.GetLength() - 1) != '/')
        path += "/";
    path += name;
    return path;
}

DString BatchText(const DString& moduleFolder, const DString& lastFolder, float framesPerSecond) {
    const int rate = framesPerSecond >= 1 ? static_cast<int>(framesPerSecond) : 1;
    const DString converter = JoinFolder(moduleFolder, DString(kConverterName));
    DString text;
    text.Format("\"%s\" -f %d -o \"../%s\"\ndel /Q \"../%s\"\n", converter.CStr(), rate,
                lastFolder.CStr(), lastFolder.CStr());
    return text;
}

}  // namespace

void CSequence::SaveAsAVI() {
    if (m_FrameCount == 0)
        return;
    RecomputeBounds();
    DString objectFile;
    if (!GetObjectFileName(*this, &objectFile))
        return;
    DString sourceFolder;
    objectFile.SplitPath(&sourceFolder, nullptr);
    DString lastFolder;
    sourceFolder.SplitPath(nullptr, &lastFolder);
    DString exportFolder(kExportFolder);
    exportFolder += sourceFolder;

    const CBlitType* normal = FindBlitType("Normal");
    const IRect& bounds = m_Bounds;
    if (bounds.IsEmpty())
        return;
    for (std::uint32_t i = 0; i < m_FrameCount; ++i) {
        CFrame picture;
        picture.Create(static_cast<std::uint32_t>(bounds.Width()),
                       static_cast<std::uint32_t>(bounds.Height()), kExportDepth);
        picture.Fill(ColorValue(0, 0, 0, 255));
        picture.SetOrigin(bounds.left, bounds.top);
        if (const CFrame* frame = GetFrame(i); frame != nullptr && normal != nullptr)
            picture.BlitAt(*frame, 0, 0, *normal);
        DString path;
        path.Format("%s/%04u.BMP", exportFolder.CStr(), i);
        (void)WriteFrameAsBMP(picture, path.View(), kOpenCreateFolders);
    }

    CFileBuf batch;
    const DString batchPath = JoinFolder(exportFolder, DString(kBatchFileName));
    if (!CFile_Open(batch, batchPath.View(), kOpenCreateWrite | kOpenCreateFolders))
        return;
    batch.WriteText(BatchText(ModuleFolder(), lastFolder, m_FramesPerSecond));
    (void)batch.Close();
}
