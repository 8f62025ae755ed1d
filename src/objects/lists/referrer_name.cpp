/*
 * One function-local string holds the current name; nested scopes must end in reverse order to
 * restore it.
 */
#include "objects/lists/referrer_name.h"

DString& CurrentReferrerName() {
    static DString name("Program.EXE");
    return name;
}

ReferrerNameScope::ReferrerNameScope(const DString& name) : m_Previous(CurrentReferrerName()) {
    CurrentReferrerName() = name;
}

ReferrerNameScope::~ReferrerNameScope() {
    CurrentReferrerName() = m_Previous;
}
