#pragma once

// CJHandlerWindow: the base of top-level windows that handle input for their controls (dialogs,
// popup menus, the editors' tool windows). It passes the clipboard keys to the control that holds
// the focus and keeps tool tips of windows behind it from showing through.

#include "app/gui/window.h"

class CJHandlerWindow : public CJWindow {
public:
    explicit CJHandlerWindow(CJWindow* parent) : CJWindow(parent) {}
    CJHandlerWindow(CJWindow* parent, const DString& title) : CJWindow(parent, title) {}
    CJHandlerWindow(CJWindow* parent, const char* title) : CJWindow(parent, title) {}

    // To the front child; false without children.
    bool Cut(bool flag) override;
    bool Copy(bool flag) override;
    bool Paste(bool flag) override;
    bool Delete(bool flag) override;
    // Clears the tool tip and answers handled.
    bool ShowToolTip(IntPoint point) override;
};
