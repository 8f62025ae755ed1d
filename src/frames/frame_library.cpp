#include "frames/frame_library.h"

#include "foundation/files/file_open.h"
#include "frames/frame_cache.h"
#include "objects/files/object_file_access.h"

FrameLibrary::FrameLibrary() : ObjectLibraryOf<CFrame>(kFrameSourceExtensions) {}

void FrameLibrary::ListCachedItems(const char* searchFolder, std::vector<DString>& typeNames,
                                   std::uint32_t flags) {
    CObjectLibrary::ListCachedItems(searchFolder, typeNames, flags);
    // The base looks for binary object caches; frames are cached as ".Frame" files instead.
    m_Entries.clear();
    DString cacheFolder;
    cacheFolder.SetPath3(GetCacheFolderName(), searchFolder, "");
    DString extension(".");
    extension += GetFrameFileExtension();
    typeNames.assign(1, extension);
    ListSources(cacheFolder.CStr(), typeNames, flags);
}

void FrameLibrary::GetItemFilePath(std::uint32_t index, DString& out) {
    DString name;
    GetNameString(name, index);
    if (name.IsEmpty()) {
        out.Empty();
        return;
    }
    const char16_t first = name.GetAtOrZero(0);
    const bool asGiven = first == '.' || first == '/' || first == '\\';
    if (asGiven) {
        out = name;
    } else {
        out = GetFolder();
        out += "/";
        out += name;
    }
    out += ".";
    out += kFrameDescriptionExtension;
}

std::unique_ptr<CObject> FrameLibrary::CreateItemObject(const char* folder, const char* fileName,
                                                        CObject** slot) {
    const DString path = GetFrameDescriptionPath(folder, fileName);
    std::unique_ptr<CObject> object;
    if (DataFileExists(path.View(), GetOpenFlags()))
        object = CreateObjectFromFile(path, GetOpenFlags(), false, slot, GetReadMode());
    if (slot != nullptr)
        *slot = nullptr;
    if (object && !object->IsKindOf(CFrame::SGetClassInfo()))
        object.reset();
    return object;
}
