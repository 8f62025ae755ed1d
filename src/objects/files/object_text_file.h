#pragma once
// The text form of objects: a class-name line, "{", one "Name=value" line per property whose
// value differs from its default (in the class's descriptor order), the lines of nested objects
// and arrays as further indented blocks, and "}". These are the writer and the reader of one
// object; object_file_access.h builds the file operations on them.
//
// The reader is forgiving in what it accepts: blank lines, leading white space, separator lines
// of ten hyphens and lines without "=" are skipped; line ends may be CR LF or LF; names match
// without regard to case; a line the class does not describe goes to ReadCustomProperties.
// Faults that the read policy governs (objects/read_policy.h) end the program for the game's
// own data and fail the read for files that come from players.

#include "foundation/strings/dstring.h"

class CObject;
class CObjectFileBuf;

// Writes the object: with header its class-name line and braces around its lines, without only
// the lines inside the braces. The object's BeforeWrite runs first.
void WriteAscii(const CObject& object, CObjectFileBuf& stream, bool withHeader = true);

// Reads lines into the object without resetting it first. At the top level (embedded false) the
// block must begin with a class line naming the object's class or an ancestor (or with "{"
// alone) and end with "}". An embedded read ends, leaving the stream at the line, at a "}", at
// a line for a descriptor it has read already (the next element of an array begins) or at a
// name its class does not describe.
[[nodiscard]] bool Object_ReadAsciiNoReset(CObject& object, CObjectFileBuf& stream, bool embedded);

// BeforeRead, ResetToDefaults, the read, and on success AfterRead: with the fix-up visitor for a
// file without object IDs (where stored pointers cannot be valid), with none for one with them.
[[nodiscard]] bool ReadAscii(CObject& object, CObjectFileBuf& stream);

// Called without arguments at the start of every object read, text or binary; the game's
// start-up sets it while content loads (to keep the loading display alive). Null removes it.
using ObjectReadHook = void (*)();
void SetObjectReadHook(ObjectReadHook hook);
ObjectReadHook GetObjectReadHook();
// Calls the hook when one is set.
void CallObjectReadHook();
