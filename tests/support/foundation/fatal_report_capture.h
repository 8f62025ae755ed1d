#pragma once

// Collects the fatal reports made while it lives instead of showing them, so that a test can read
// what the player would have been told. The handler it replaced comes back when it ends.

#include <string>
#include <vector>

#include "foundation/system/fatal_error.h"

namespace fixtures {

struct FatalReport {
    std::string title;
    std::string text;
};

class FatalReportCapture {
public:
    FatalReportCapture();
    ~FatalReportCapture();
    FatalReportCapture(const FatalReportCapture&) = delete;
    FatalReportCapture& operator=(const FatalReportCapture&) = delete;

    const std::vector<FatalReport>& Reports() const { return m_Reports; }

private:
    std::vector<FatalReport> m_Reports;
    FatalErrorHandler m_Previous;
};

}  // namespace fixtures
