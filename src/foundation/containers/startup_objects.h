#pragma once
// Static objects through which modules register themselves and declare global texts while the
// program starts. What they use (the pool, strings) builds itself on first use, so no order
// between them is relied on.

#include <cstdint>

#include "foundation/strings/dstring.h"

// Runs one function during static initialisation.
class CStartupFunction {
public:
    explicit CStartupFunction(void (*function)()) { function(); }
};

// A global text declared like a localisable one, with a translator comment and flags, that is
// never translated: it keeps only its text.
class CUnlocalizedString {
public:
    CUnlocalizedString(const char* text, const char* translatorComment, uint32_t flags);

    const DString& Get() const { return m_Text; }
    operator const DString&() const { return m_Text; }
    const char* CStr() const { return m_Text.CStr(); }

private:
    DString m_Text;
};
