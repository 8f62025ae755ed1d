/*
 * Fills the library's list through two recursive searches, one for source folders and one for
 * converted cache files. Each sets up its own search and passes it with the caller's flags to
 * AppendFound.
 */
#include "objects/libraries/folder_item_library.h"

#include "foundation/files/file_open.h"
#include "foundation/files/file_search.h"

// The type names are ignored, since folders have no extension to filter by.
void FolderItemLibrary::ListSources(const char* searchFolder, const std::vector<DString>&,
                                    uint32_t flags) {
    FileSearchSpec search;
    DString folder(searchFolder);
    folder += "/";
    search.InitFolders(folder.View(), true);
    search.SetMode(SearchMode::kRecursive);
    AppendFound(search, flags);
}

void FolderItemLibrary::ListCachedItems(const char* searchFolder, std::vector<DString>& typeNames,
                                        uint32_t flags) {
    DString extension = GetCacheExtension();
    // Leaves before typeNames is touched, so the caller's list stays as it was.
    if (extension.IsEmpty())
        return;
    DString type(".");
    type += extension;
    // With the extension "abc" the caller's list is replaced by the single entry ".abc", which
    // also filters the search.
    typeNames.assign(1, type);
    DString cacheFolder;
    cacheFolder.SetPath3(GetCacheFolderName(), searchFolder, "/");
    FileSearchSpec search;
    search.InitFiles(cacheFolder.View(), type.View());
    search.SetMode(SearchMode::kRecursive);
    AppendFound(search, flags);
}
