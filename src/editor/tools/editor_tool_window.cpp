#include "editor/tools/editor_tool_window.h"

namespace {

constexpr std::uint32_t kEscapeKey = 27;

}  // namespace

CEditorToolWindow::CEditorToolWindow(CJWindow* mainWindow, const char* typeName)
    : CJWindow(mainWindow, typeName), m_MainWindow(mainWindow) {
    SetBounds(0, 0, kToolSize, kToolSize);
}

CJWindow* CEditorToolWindow::GetPopupRoot() {
    return m_MainWindow != nullptr ? m_MainWindow->GetRootWindow() : GetRootWindow();
}

void CEditorToolWindow::EndMainWindowDrag() {
    if (m_MainWindow != nullptr)
        m_MainWindow->ReleaseMouseCapture();
}

CEditorToolGroupWindow::CEditorToolGroupWindow(CJWindow* mainWindow)
    : CEditorToolWindow(mainWindow, "ActiveEditorToolGroup") {}

bool CEditorToolGroupWindow::OnKeyDown(std::uint32_t key) {
    for (CJWindow* tool = GetFirstChild(); tool != nullptr; tool = tool->GetNextSibling()) {
        if (tool->IsShown() && tool->IsInputEnabled() && tool->OnKeyDown(key))
            return true;
    }
    if (key == kEscapeKey && GetCapturedButtons() != 0) {
        ReleaseMouseCapture();
        return true;
    }
    return false;
}

void CEditorToolGroupWindow::SyncWithEditorSelection() {
    for (CJWindow* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
        if (auto* tool = dynamic_cast<CEditorToolWindow*>(child))
            tool->SyncWithEditorSelection();
    }
}

bool CEditorToolGroupWindow::IsLevelEditorTool() {
    for (CJWindow* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
        auto* tool = dynamic_cast<CEditorToolWindow*>(child);
        if (tool != nullptr && tool->IsLevelEditorTool())
            return true;
    }
    return false;
}
