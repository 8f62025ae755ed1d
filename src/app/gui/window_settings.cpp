// A window's remembered place, size, visibility and transparency in the window-settings file,
// one section per window. Loading keeps the window reachable and cascades windows that would
// lie exactly on top of one another; destruction saves them again.

#include <memory>

#include "app/gui/screen_window.h"
#include "app/gui/toolkit_state.h"
#include "foundation/settings/ini_file.h"

namespace {

constexpr const char* kWidthKey = "Width";
constexpr const char* kHeightKey = "Height";
constexpr const char* kPositionXKey = "Position X";
constexpr const char* kPositionYKey = "Position Y";
constexpr const char* kShowKey = "Show Window";
constexpr const char* kTransparentKey = "Transparent Window";

// How far a window moves right and down while another one holds its rectangle.
constexpr int kCascadeStep = 10;

// The section of a window: the name given, else its title, as 8-bit text.
DString SectionName(const char* section, const DString& title) {
    DString name = section ? DString(section) : title;
    if (name.IsWide())
        name.Narrow();
    return name;
}

}  // namespace

void SetWindowSettingsFile(const DString& path) {
    GetToolkitState().settingsFile = path;
}

const DString& GetWindowSettingsFile() {
    return GetToolkitState().settingsFile;
}

void CJWindow::LoadSettings(const char* section, bool withSize) {
    const DString name = SectionName(section, m_Title);
    m_SettingsSection = std::make_unique<DString>(name);
    m_SettingsIncludeSize = withSize;
    // Without a settings file every value reads as its current state.
    const DString& file = GetWindowSettingsFile();
    auto read = [&](const char* key, int current) {
        return file.IsEmpty() ? current : GetIniInt(file.View(), name.View(), key, current);
    };

    if (withSize) {
        const int w = read(kWidthKey, GetWidth());
        const int h = read(kHeightKey, GetHeight());
        if (w > 0 && h > 0)
            SetSize(w, h);
    }
    int x = read(kPositionXKey, m_Rect.left);
    int y = read(kPositionYKey, m_Rect.top);
    const bool shown = read(kShowKey, m_Shown ? 1 : 0) != 0;
    SetTransparent(read(kTransparentKey, m_Transparent ? 1 : 0) != 0);

    KeepReachable(x, y);
    if (x != m_Rect.left || y != m_Rect.top)
        SetRect(IRect{x, y, x + GetWidth(), y + GetHeight()});
    if (shown != m_Shown)
        Show(shown, true);
    if (!m_Parent)
        return;
    // Two windows saved at one place cascade instead of hiding each other exactly.
    while (m_Parent->IsRectTaken(m_ScreenRect, this)) {
        SetRect(IRect{m_Rect.left + kCascadeStep, m_Rect.top + kCascadeStep,
                      m_Rect.right + kCascadeStep, m_Rect.bottom + kCascadeStep});
    }
}

void CJWindow::KeepReachable(int& x, int& y) const {
    const int width = GetWidth();
    const int height = GetHeight();
    if (m_Parent) {
        const IRect& ps = m_Parent->m_ScreenRect;
        const IRect& pv = m_Parent->m_VisibleRect;
        if (ps.left + x > pv.right)
            x = pv.right - width - ps.left;
        if (ps.top + y > pv.bottom)
            y = pv.bottom - height - ps.top;
        if (ps.left + x + width < pv.left)
            x = pv.left - ps.left;
        if (ps.top + y + height < pv.top)
            y = pv.top - ps.top;
        return;
    }
    if (x + width < 0)
        x = 0;
    if (y + height < 0)
        y = 0;
    if (const CScreenWindow* screen = CScreenWindow::Get()) {
        if (x > screen->GetWidth() - 1)
            x = screen->GetWidth() - width;
        if (y > screen->GetHeight() - 1)
            y = screen->GetHeight() - height;
    }
}

void CJWindow::SaveSettings(const char* section, bool withSize) {
    if (GetWindowSettingsFile().IsEmpty())
        return;
    const DString name = SectionName(section, m_Title);
    const std::string_view file = GetWindowSettingsFile().View();
    const std::string_view sectionName = name.View();
    if (withSize) {
        WriteIniInt(file, sectionName, kWidthKey, GetWidth());
        WriteIniInt(file, sectionName, kHeightKey, GetHeight());
    }
    WriteIniInt(file, sectionName, kPositionXKey, m_Rect.left);
    WriteIniInt(file, sectionName, kPositionYKey, m_Rect.top);
    WriteIniInt(file, sectionName, kShowKey, m_Shown ? 1 : 0);
    WriteIniInt(file, sectionName, kTransparentKey, m_Transparent ? 1 : 0);
}
