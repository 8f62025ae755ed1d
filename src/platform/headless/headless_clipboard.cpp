#include "platform/headless/headless_clipboard.h"

namespace platform {

void HeadlessClipboard::CopyFromOtherProgram(std::string_view utf8) {
    m_SystemText = utf8;
    OnSystemClipboardTaken();
}

bool HeadlessClipboard::WriteSystemText(const std::string& utf8) {
    m_SystemText = utf8;
    return true;
}

}  // namespace platform
