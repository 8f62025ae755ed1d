#pragma once
// Which file an object belongs to, and how an edited object is saved. Whoever knows the file of
// some objects (the list registry for every library item) adds a file-name handler; whoever
// saves some objects in a way of its own adds a save handler. SaveObject asks the save handlers
// first and otherwise writes the object's text form to the file its file-name handler names.

#include "foundation/strings/dstring.h"

class CObject;

// Answers true and fills the path when it knows the object's file.
using ObjectFileNameHandler = bool (*)(const CObject& object, DString* outPath);

void AddObjectFileNameHandler(ObjectFileNameHandler handler);
// The first handler, in the order they were added, that knows the object's file.
[[nodiscard]] bool GetObjectFileName(const CObject& object, DString* outPath);

// Answers true when it took over the saving of the object, with the outcome in saved.
using ObjectSaveHandler = bool (*)(CObject& object, bool& saved);

void AddObjectSaveHandler(ObjectSaveHandler handler);
// The first save handler that takes the object decides; otherwise the object's text form replaces
// its file atomically. False when nothing was written: no file is known for the object, or the
// write failed (the old file then stays whole).
[[nodiscard]] bool SaveObject(CObject& object);

// Answers true when it knows the object, with whether it may be saved in writable.
using ObjectWritableCheck = bool (*)(const CObject& object, bool& writable);

void AddObjectWritableCheck(ObjectWritableCheck check);
// The first check that knows the object decides; otherwise an object without a file may be
// saved (nothing is written), and one with a file when that path may be written.
[[nodiscard]] bool CanSaveObject(const CObject& object);
