#pragma once

// The clipboard over the desktop's, through SDL. Until SDL's video runs (before the window opens)
// the text stays in this process.

#include <string>

#include "platform/clipboard.h"

namespace platform {

class SdlClipboard final : public Clipboard {
protected:
    bool WriteSystemText(const std::string& utf8) override;
    std::string ReadSystemText() override;

private:
    std::string m_TextWithoutDesktop;
};

}  // namespace platform
