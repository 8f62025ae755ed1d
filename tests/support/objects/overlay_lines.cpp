/*
 * Puts a recording surface into the process-wide debug overlay while an OverlayLines lives, so
 * that drawn text lands in a vector instead of on a screen.
 */
#include "support/objects/overlay_lines.h"

#include <memory>

#include "foundation/system/debug_overlay_text.h"

namespace fixtures {
namespace {

constexpr int kAreaSize = 1 << 20;  // pixels: large enough never to wrap

class RecordingSurface : public DebugOverlaySurface {
public:
    explicit RecordingSurface(std::vector<std::string>& lines) : m_Lines(lines) {}
    // One unit per character and one per line: "Loading" measures 7 by 1, far below kAreaSize.
    OverlayTextSize Measure(std::string_view text) override {
        return {static_cast<int>(text.size()), 1};
    }
    void FillBlack(int, int, int, int) override {}
    void DrawText(int, int, std::string_view text) override { m_Lines.emplace_back(text); }
    void Flush() override {}

private:
    std::vector<std::string>& m_Lines;
};

}  // namespace

OverlayLines::OverlayLines() {
    DebugOverlayText& overlay = GetDebugOverlayText();
    overlay.SetArea(kAreaSize, kAreaSize);
    overlay.SetLoadingMessagesOption(true);
    overlay.SetSurface(std::make_unique<RecordingSurface>(m_Lines));
}

OverlayLines::~OverlayLines() {
    DebugOverlayText& overlay = GetDebugOverlayText();
    // The surface refers to m_Lines, so it must leave the overlay before that vector is destroyed.
    overlay.SetSurface(nullptr);
    overlay.SetLoadingMessagesOption(false);
    overlay.Disable();
}

}  // namespace fixtures
