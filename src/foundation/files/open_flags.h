#pragma once
// The open flags of CFile_Open: one word, combined with OR, that chooses the back end of a file
// (disk, archive entry, memory, compressed container) and how its path is found.

#include <cstdint>

enum OpenFlag : std::uint32_t {
    kOpenCreate = 0x1,  // with kOpenWrite: create or truncate; an archive entry is rewritten
    kOpenWrite = 0x2,   // alone: update an existing disk file in place
    kOpenRead = 0x4,
    kOpenPrivateArchiveHandle = 0x10,  // an archive entry opens its own handle on the archive
    kOpenPathAsGiven = 0x20,           // no data root, no archive lookup
    kOpenArchivesOnly = 0x40,          // the disk is not tried
    kOpenAbsolute = 0x80,              // marks absolute paths; no effect on opening
    kOpenCreateFolders = 0x100,        // a create that fails for a missing folder makes the chain
    kOpenIntoMemory = 0x200,           // the whole file is read into a MemoryStream at open
    kOpenArchiveFile = 0x400,          // set by the archive layer on its own archive files
    kOpenCompressed = 0x800,           // compressed container, expanded at open or packed at close
    kOpenClearReadOnly = 0x1000,       // with kOpenWrite: a read-only target is made writable
    kOpenAppend = 0x2000,              // with kOpenWrite: append
    kOpenListedEntriesOnly = 0x8000,   // only archive entries that a file search has listed
};

using OpenFlags = std::uint32_t;

// Common combinations.
constexpr OpenFlags kOpenCreateWrite = kOpenCreate | kOpenWrite;
constexpr OpenFlags kOpenAbsolutePath = kOpenAbsolute | kOpenPathAsGiven;
