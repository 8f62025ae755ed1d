#pragma once
// Lets test failures show a DString's text: 8-bit strings as they are, UTF-16 strings in their
// 8-bit transport form.

#include <ostream>

#include "foundation/strings/dstring.h"

inline void PrintTo(const DString& s, std::ostream* out) {
    *out << '"' << s.ToEncoded8Bit().CStr() << '"' << (s.IsWide() ? " (UTF-16)" : "");
}
