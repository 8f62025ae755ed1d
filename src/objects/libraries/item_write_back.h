#pragma once
// After a library reads an item's file it writes the object back, so that old files come up to
// date in form (line ends, indentation, property order). The write-back must never cost data:
// when the object's text form no longer holds every line of the file (a line the class did not
// understand, an obsolete or renamed property, a name that a lookup resolved to another item,
// a value that was defaulted), the file is left alone. An unchanged file keeps its time.

#include "foundation/files/open_flags.h"
#include "foundation/strings/dstring.h"

class CObject;

// Answers whether the file was written (false also when it was left alone on purpose).
bool WriteBackItemFile(const CObject& object, const DString& path, OpenFlags openFlags);
