#pragma once
// A library whose items are source folders rather than files: each folder whose name begins with
// "-" inside the library's folder is an item (the folder "-Spark" is the item Spark), and where
// no source folder is shipped the converted caches under "Cache" stand in for them. Sequences
// are kept this way; the subclass says which cache extension its items have and how one loads.

#include "objects/libraries/object_library.h"

class FolderItemLibrary : public CObjectLibrary {
public:
    // Items are folders, so there is no file extension.
    const char* GetTypeNameText() const override { return ""; }

protected:
    // The extension, without its dot, of the cache files of items; empty when there are none.
    virtual DString GetCacheExtension() const = 0;

    void ListSources(const char* searchFolder, const std::vector<DString>& typeNames,
                     uint32_t flags) override;
    void ListCachedItems(const char* searchFolder, std::vector<DString>& typeNames,
                         uint32_t flags) override;
};
