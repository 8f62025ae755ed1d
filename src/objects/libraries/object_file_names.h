#pragma once
// Which file an object belongs to. Whoever knows that for some objects (the list registry for
// every library item) adds a handler; saving an edited object asks the handlers in turn.

#include "foundation/strings/dstring.h"

class CObject;

// Answers true and fills the path when it knows the object's file.
using ObjectFileNameHandler = bool (*)(const CObject& object, DString* outPath);

void AddObjectFileNameHandler(ObjectFileNameHandler handler);
// The first handler, in the order they were added, that knows the object's file.
[[nodiscard]] bool GetObjectFileName(const CObject& object, DString* outPath);
