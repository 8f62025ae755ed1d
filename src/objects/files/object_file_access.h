#pragma once
// Objects and their files: loading a file into an object, saving an object with
// compare-before-write (an unchanged file keeps its time, which drives cache rebuilds), and
// creating the object a file, a stream or a block of memory names. While a file is read its
// path is the current referrer (objects/lists/referrer_name.h), named by every fatal report.
//
// Saves replace their file atomically: a save that cannot finish leaves the old file whole and
// answers false.

#include <cstdint>
#include <memory>
#include <string_view>

#include "foundation/files/open_flags.h"
#include "foundation/strings/dstring.h"

class CObject;
class CFileBuf;
class CObjectFileBuf;
class ClassInfo;
class MemoryStream;

// Reads the text file into the object (no object IDs). A file that cannot be opened resets the
// object to its defaults and answers false.
[[nodiscard]] bool LoadFromFile(CObject& object, std::string_view path, OpenFlags openFlags);

// Writes the object's text form (with IDs when it UsesObjectIds, without tabs when it does not
// UsesIndentation). The object's GetSaveFlags join the open flags. Without kOpenCreateFolders
// the target must be a writable data path. A file whose bytes would not change is left as it
// is. With kOpenCompressed the object goes into a compressed container instead (not for
// objects with IDs). Answers whether the file holds the object.
[[nodiscard]] bool SaveToFile(const CObject& object, std::string_view path, OpenFlags openFlags);

// Creates an object of the class the file names and reads it; null (and the object deleted)
// when the file cannot be opened or the read fails. *out, when given, holds the object during
// the read, so that code running in it can reach the object. With rewrite the file is saved
// again after a successful read, bringing an old file up to date.
[[nodiscard]] std::unique_ptr<CObject> CreateObjectFromFile(const DString& path,
                                                            OpenFlags openFlags, bool rewrite,
                                                            CObject** out, bool useIds);

// Reads the next class-name line of the stream, creates the object (a fatal report for a class
// that is unknown or abstract) and reads it; null when any of that fails.
[[nodiscard]] std::unique_ptr<CObject> CreateObjectFromStream(CObjectFileBuf& stream);

// The same over a copy of the bytes, read with object IDs.
[[nodiscard]] std::unique_ptr<CObject> CreateObjectFromMemory(const void* data, uint32_t size);
// The class of the object the bytes hold; null when none can be created from them.
ClassInfo* GetClassOfMemoryObject(const void* data, uint32_t size);

// Like CreateObjectFromFile over the caller's memory stream, read from its position. With
// closeStream false the stream is the caller's again afterwards; with true it is deleted.
// Without fatalIfMissing an unknown class answers null instead of the fatal report.
[[nodiscard]] std::unique_ptr<CObject> CreateObjectFromMemoryStream(
    std::unique_ptr<MemoryStream>& stream, OpenFlags openFlags, CObject** out, bool useIds,
    bool closeStream, bool fatalIfMissing);

// The object's text form, with header and object IDs, as a new block of bytes.
[[nodiscard]] std::unique_ptr<uint8_t[]> WriteAsciiToMemory(const CObject& object,
                                                            uint32_t* outSize);

// Puts the content (read from its start) into the file: unless compareFirst finds the file
// holding those bytes already, the file is replaced atomically. Answers whether the file holds
// the content. Object libraries use it for their write-backs.
[[nodiscard]] bool WriteFileIfChanged(CFileBuf& content, std::string_view path, OpenFlags openFlags,
                                      bool compareFirst = true);
