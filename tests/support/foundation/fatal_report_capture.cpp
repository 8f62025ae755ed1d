/*
 * Swaps in a handler that copies each report's title and text, since the views may not outlast the
 * call.
 */
#include "support/foundation/fatal_report_capture.h"

namespace fixtures {

FatalReportCapture::FatalReportCapture()
    : m_Previous(SetFatalErrorHandler([this](std::string_view title, std::string_view text) {
          m_Reports.push_back({std::string(title), std::string(text)});
      })) {}

FatalReportCapture::~FatalReportCapture() {
    SetFatalErrorHandler(std::move(m_Previous));
}

}  // namespace fixtures
