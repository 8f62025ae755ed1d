/*
 * Forwards the clipboard calls to the first child, where the null test makes the answer false in
 * an empty window, and meets tool tip requests with an empty tip.
 */
#include "app/gui/handler_window.h"

bool CJHandlerWindow::Cut(bool flag) {
    return GetFirstChild() && GetFirstChild()->Cut(flag);
}

bool CJHandlerWindow::Copy(bool flag) {
    return GetFirstChild() && GetFirstChild()->Copy(flag);
}

bool CJHandlerWindow::Paste(bool flag) {
    return GetFirstChild() && GetFirstChild()->Paste(flag);
}

bool CJHandlerWindow::Delete(bool flag) {
    return GetFirstChild() && GetFirstChild()->Delete(flag);
}

bool CJHandlerWindow::ShowToolTip(IntPoint /*point*/) {
    ShowToolTipAt(false, DString(), -1, -1);
    return true;
}
