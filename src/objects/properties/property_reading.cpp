/*
 * Puts file and property together as the referrer, compares a line's name with a descriptor's
 * names, and skips a nested block by its braces. The skip takes a trial line, so it needs a stream
 * that can seek back.
 */
#include "objects/properties/property_reading.h"

#include "foundation/strings/narrow_text.h"
#include "objects/files/object_file_buf.h"
#include "objects/reflection/property.h"

namespace {

DString ReferrerWithProperty(const Property& descriptor) {
    DString name(CurrentReferrerName());
    name += ":";
    name += descriptor.GetNameString();
    return name;
}

// An empty descriptor name matches nothing, so a missing alternative name cannot claim a nameless
// line.
bool Matches(const DString& descriptorName, const char* name) {
    return descriptorName.IsNotEmpty() && descriptorName.CompareNoCase(name) == 0;
}

char FirstNonBlank(const DString& line) {
    return SkipWhitespace(line.CStr())[0];
}

}  // namespace

PropertyReferrerScope::PropertyReferrerScope(const Property& descriptor)
    : m_Scope(ReferrerWithProperty(descriptor)) {}

bool IsOwnName(const Property& descriptor, const char* name) {
    return Matches(descriptor.GetNameString(), name) ||
           Matches(descriptor.GetAlternativeName(), name);
}

void SkipBraceBlock(CObjectFileBuf& stream) {
    uint32_t start = stream.Tell();
    DString line;
    if (!stream.ReadLine(line) || FirstNonBlank(line) != '{') {
        stream.Seek(start);
        return;
    }
    // Only a line's first visible character counts: "a {" leaves the depth alone. The end of the
    // file also ends the loop.
    int depth = 1;
    while (depth > 0 && stream.ReadLine(line)) {
        char first = FirstNonBlank(line);
        if (first == '{')
            ++depth;
        else if (first == '}')
            --depth;
    }
}
