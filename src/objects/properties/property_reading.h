#pragma once
// What the descriptor types share while a file is read: naming the property in the reports of
// the read, recognising a line of the descriptor's own name, and stepping over a nested block
// that is not read.

#include "foundation/strings/dstring.h"
#include "objects/lists/referrer_name.h"

class CObjectFileBuf;
class Property;

// For its lifetime the referrer is the file being read, ":" and the property's name, so that a
// lookup that fails names both.
class PropertyReferrerScope {
public:
    explicit PropertyReferrerScope(const Property& descriptor);

private:
    ReferrerNameScope m_Scope;
};

// Whether a line's name is the descriptor's name or its alternative name (without case).
bool IsOwnName(const Property& descriptor, const char* name);

// When the next line opens a block ("{" after blanks), reads up to the brace that closes it,
// counting nested ones; otherwise leaves the stream where it was.
void SkipBraceBlock(CObjectFileBuf& stream);
