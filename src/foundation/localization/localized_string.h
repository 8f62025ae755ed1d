#pragma once
// A global text that the localisation table translates in place when it loads: menu words,
// dialog captions, message titles, separators. Declared as a static object with its English text,
// a hint for the translator and flags; it registers itself, and is used as a DString.

#include <cstdint>

#include "foundation/strings/dstring.h"

class CLocalizedString {
public:
    CLocalizedString(const char* english, const char* comment, uint32_t flags);
    ~CLocalizedString();
    CLocalizedString(const CLocalizedString&) = delete;
    CLocalizedString& operator=(const CLocalizedString&) = delete;

    const DString& Get() const { return m_Text; }
    operator const DString&() const { return m_Text; }
    const char* CStr() const { return m_Text.CStr(); }
    const char* GetEnglish() const { return m_English; }

private:
    DString m_Text;
    const char* m_English;
};
