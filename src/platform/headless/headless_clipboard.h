#pragma once

// The clipboard of the headless back end, whose "system clipboard" is a text in memory that the
// caller can also set, as another program would.

#include <string>
#include <string_view>

#include "platform/clipboard.h"

namespace platform {

class HeadlessClipboard final : public Clipboard {
public:
    // Another program copies text. Unnoticed, the game has not yet heard of it (as when it has
    // not looked at its events since).
    void CopyFromOtherProgram(std::string_view utf8, bool noticed = true);
    const std::string& GetSystemText() const { return m_SystemText; }

protected:
    bool WriteSystemText(const std::string& utf8) override;
    std::string ReadSystemText() override { return m_SystemText; }

private:
    std::string m_SystemText;
};

}  // namespace platform
