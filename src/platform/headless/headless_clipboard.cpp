/*
 * Keeps the system clipboard as one string, which the game and a simulated other program both
 * overwrite.
 */
#include "platform/headless/headless_clipboard.h"

namespace platform {

void HeadlessClipboard::CopyFromOtherProgram(std::string_view utf8, bool noticed) {
    m_SystemText = utf8;
    if (noticed)
        OnSystemClipboardTaken();
}

bool HeadlessClipboard::WriteSystemText(const std::string& utf8) {
    m_SystemText = utf8;
    return true;
}

}  // namespace platform
