#include "foundation/system/debug_overlay_text.h"

#include <algorithm>

namespace {
// The first line after the area has filled up, so that a player stuck in loading knows a way out.
constexpr std::string_view kExitHint = "*** Press Alt-F4 to exit ***";
}  // namespace

void DebugOverlayText::SetArea(int width, int height) {
    m_AreaWidth = width;
    m_AreaHeight = height;
    m_Enabled = true;
}

std::unique_ptr<DebugOverlaySurface> DebugOverlayText::SetSurface(
    std::unique_ptr<DebugOverlaySurface> surface) {
    m_Surface.swap(surface);
    return surface;
}

void DebugOverlayText::Indent() {
    if (m_Enabled)
        m_Indent = std::min(m_Indent + kIndentStep, m_AreaWidth);
}

void DebugOverlayText::Unindent() {
    if (m_Enabled)
        m_Indent -= kIndentStep;
}

void DebugOverlayText::StartAgainAtTop() {
    m_Surface->FillBlack(0, 0, m_AreaWidth, m_AreaHeight);
    m_CursorX = kMargin;
    m_CursorY = kMargin;
    const OverlayTextSize hint = m_Surface->Measure(kExitHint);
    m_Surface->FillBlack(m_CursorX, m_CursorY, hint.width, hint.height);
    m_Surface->DrawText(m_CursorX, m_CursorY, kExitHint);
    m_CursorY += hint.height;
}

int DebugOverlayText::Print(std::string_view text, bool endLine, int gap) {
    if (!m_Enabled || !m_OptionOn || !m_Surface)
        return 0;
    const OverlayTextSize size = m_Surface->Measure(text);
    if (m_CursorX + m_Indent + size.width > m_AreaWidth) {
        m_CursorY += size.height;
        m_CursorX = kMargin;
    }
    if (m_CursorY + size.height > m_AreaHeight)
        StartAgainAtTop();
    m_CursorX += gap;
    m_Surface->FillBlack(m_Indent + m_CursorX, m_CursorY, size.width, size.height);
    m_Surface->DrawText(m_CursorX + m_Indent, m_CursorY, text);
    m_CursorX += size.width;
    if (endLine) {
        m_CursorY += size.height;
        m_CursorX = kMargin;
    }
    m_Surface->Flush();
    return size.width;
}

DebugOverlayText& GetDebugOverlayText() {
    static DebugOverlayText overlay;
    return overlay;
}
