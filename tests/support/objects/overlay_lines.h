#pragma once
// Collects the lines printed on the loading overlay while it lives, so a test can read the
// progress messages of content passes. The overlay is restored to off when it ends.

#include <string>
#include <vector>

namespace fixtures {

class OverlayLines {
public:
    OverlayLines();
    ~OverlayLines();
    OverlayLines(const OverlayLines&) = delete;
    OverlayLines& operator=(const OverlayLines&) = delete;

    const std::vector<std::string>& Lines() const { return m_Lines; }
    void Clear() { m_Lines.clear(); }

private:
    std::vector<std::string> m_Lines;
};

}  // namespace fixtures
