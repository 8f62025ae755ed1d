#pragma once
// The name of the file being read, for the reports of lookups that fail while it is read. The
// object-file readers set it for the length of a read; block streams, the class registry and
// sequences read it for their own reports. "Program.EXE" outside any read.

#include "foundation/strings/dstring.h"

DString& CurrentReferrerName();

// Names a file as the referrer until the scope ends, then restores the previous name.
class ReferrerNameScope {
public:
    explicit ReferrerNameScope(const DString& name);
    ~ReferrerNameScope();
    ReferrerNameScope(const ReferrerNameScope&) = delete;
    ReferrerNameScope& operator=(const ReferrerNameScope&) = delete;

private:
    DString m_Previous;
};
