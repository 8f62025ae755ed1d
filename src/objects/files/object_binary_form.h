#pragma once
// The binary record of an object, used for caches that are rebuilt from text when they go
// stale: the format version, in files with object IDs the object's number (and, before the
// first object, the position of the reference list), the derived version of the object's
// class, then the binary form of each saved descriptor in class order and what
// WriteCustomPropBin adds. A record written before the class (or any ancestor) gained or lost a
// property carries another class version and is refused, so that a stale cache is never
// misread. All numbers are little-endian.

#include "foundation/files/file_buf.h"

class CObject;

// The format of records written now; older caches are refused whatever their content.
constexpr float kBinaryObjectFormatVersion = 27.0f;

// The file may be any CFileBuf; a CObjectFileBuf with object IDs adds the numbers.
void WriteBin(const CObject& object, CFileBuf& file);
// Reads a record into the object (no reset, no AfterRead). False for a record of another format
// or class version, for one that the file ends inside of, or when a value cannot be read;
// values read before that stay. Every descriptor's binary form takes at least one byte.
[[nodiscard]] bool CObject_ReadBin(CObject& object, CFileBuf& file);
