#pragma once

// Menus: popup menus made of items that run commands or open sub-menus. A context menu is a
// modal vertical menu that closes when the user clicks outside it; a menu bar places the same
// items side by side and never closes. The application opens a popup menu on top of the root
// window.
//
// Ownership: a menu owns its items like any window owns its children; an item owns its command
// and, while it is closed, its sub-menu. An open sub-menu is a child of the root window, so it has
// one owner at a time, and the item and the sub-menu only point at each other. Closing a chain of
// menus destroys the top menu (freed after the current dispatch) and gives every sub-menu back
// to the item that opened it.

#include <cstdint>
#include <memory>

#include "app/gui/command.h"
#include "app/gui/handler_window.h"

class CFrame;
class CJPopupMenu;

class CJMenuItem : public CJWindow {
public:
    // No title. The command is owned and may be null.
    CJMenuItem(CJPopupMenu* menu, std::unique_ptr<CJCommand> command);
    // Deletes a held sub-menu; an open one forgets this item.
    ~CJMenuItem() override;

    // The children, then the side mark.
    void Draw(COffsetClippedProxyFrame& frame) override;
    // Opens a closed sub-menu on a press over the focused item.
    bool OnMouseDown(int button, IntPoint point) override;
    // Chooses the focused item on a release over it.
    bool OnMouseUp(int button, IntPoint point) override;
    // Over the item: hover, and the menu focuses the item.
    bool OnMouseMove(IntPoint point, IntPoint movement, CSequence*& cursor) override;
    // Also searches a held sub-menu.
    bool HandleShortcutKey(std::uint32_t key) override;
    // Opens the sub-menu, or hides the menu, runs an enabled command and closes the menus.
    bool Activate() override;
    // The enabled state follows a command that has one.
    void RefreshState() override;

    // Closes the whole chain of menus this item lies in.
    virtual void CloseMenus();
    virtual bool IsSeparator() const { return false; }

    // Takes ownership (a previously held menu is deleted); the flag shows the side mark.
    void SetSubMenu(CJPopupMenu* menu, bool opensToSide);
    void SetSubMenu(CJPopupMenu* menu);

    bool IsHover() const { return m_Hover; }
    bool OpensToSide() const { return m_OpensToSide; }
    CJCommand* GetCommand() const { return m_Command.get(); }
    CJPopupMenu* GetHeldSubMenu() const { return m_HeldSubMenu; }
    CJPopupMenu* GetOpenSubMenu() const { return m_OpenSubMenu; }
    // The menu the item was built for while it is attached to it, else null.
    CJPopupMenu* GetMenu() const;

protected:
    CJMenuItem(CJPopupMenu* menu, const char* label, std::unique_ptr<CJCommand> command);
    // The front child of its menu.
    bool IsFocusedItem() const;
    // Focused and hovered items draw darkened.
    void DrawHighlight(CFrameInterface& frame);

private:
    friend class CJPopupMenu;
    void Construct();
    bool OpenSubMenu();
    bool IsOverItem(IntPoint point) const;
    // The menu comes back closed: held again, no longer open.
    void TakeBack(CJPopupMenu* menu);

    CJPopupMenu* m_Menu;
    bool m_Hover = false;
    CJPopupMenu* m_OpenSubMenu = nullptr;
    std::unique_ptr<CJCommand> m_Command;
    CJPopupMenu* m_HeldSubMenu = nullptr;
    bool m_OpensToSide = false;
};

// A thin sunken line between groups of items; takes neither focus nor input.
class CJMenuSeparator : public CJMenuItem {
public:
    CJMenuSeparator();
    void Draw(COffsetClippedProxyFrame& frame) override;
    bool IsSeparator() const override { return true; }
};

// An item with a label; a shortcut key underlines its letter in the label or appends its name.
class CJMenuCommandItem : public CJMenuItem {
public:
    CJMenuCommandItem(CJPopupMenu* menu, const char* label, std::unique_ptr<CJCommand> command,
                      std::uint32_t shortcutKey);
    void Draw(COffsetClippedProxyFrame& frame) override;
    // Resizes around the new label.
    void SetTitle(const DString& title) override;
    using CJWindow::SetTitle;

private:
    void Fit();
};

// An item with a 32-pixel icon column before its label; the icon frame is not owned.
class CJMenuIconItem : public CJMenuItem {
public:
    CJMenuIconItem(CJPopupMenu* menu, const char* label, std::unique_ptr<CJCommand> command,
                   CFrame* icon);
    void Draw(COffsetClippedProxyFrame& frame) override;
    void SetTitle(const DString& title) override;
    using CJWindow::SetTitle;

    CFrame* GetIcon() const { return m_Icon; }

private:
    void Fit();
    int IconSize() const;

    CFrame* m_Icon;
};

class CJPopupMenu : public CJHandlerWindow {
public:
    explicit CJPopupMenu(CJWindow* parent);
    // An open sub-menu that goes is forgotten by its item.
    ~CJPopupMenu() override;

    // The background texture, a raised bevel, then the items.
    void Draw(COffsetClippedProxyFrame& frame) override;
    // A sub-menu goes back to its item; a top-level menu is destroyed.
    bool Close() override;
    // Enter chooses the focused item.
    bool OnKeyDown(std::uint32_t key) override;
    // Items refresh their enabled state first.
    void SetActive(bool active) override;

    // Shows the item's sub-menu beside it, on top of this menu's parent.
    virtual void PlaceSubMenu(CJMenuItem* item, CJPopupMenu* subMenu);
    virtual void AddItem(CJMenuItem* item) = 0;
    // Closes this menu and, through the item that opened it, the menus before it.
    virtual void CloseChain();
    virtual void Hide() {}

    // Nothing when the menu is empty or already ends with a separator.
    void AddSeparator();
    void RefreshItems();
    CJMenuItem* GetOwnerItem() const { return m_OwnerItem; }

protected:
    // Adds at the given place and gives every item the width of the widest.
    void AttachItem(CJMenuItem* item, Placement first, Placement later, bool matchWidths);
    // Adds the sub-menu on top of this menu's parent at the point in screen coordinates.
    void ShowSubMenuAt(CJPopupMenu* subMenu, IntPoint screenPoint);

private:
    friend class CJMenuItem;
    CJMenuItem* m_OwnerItem = nullptr;
};

// The editors' right-click menu: modal, items stacked vertically; a press outside closes it.
class CJContextMenu : public CJPopupMenu {
public:
    explicit CJContextMenu(CJWindow* parent);

    bool OnMouseDown(int button, IntPoint point) override;
    // Up and Down move the focus, Escape closes this menu only, Enter chooses.
    bool OnKeyDown(std::uint32_t key) override;
    void AddItem(CJMenuItem* item) override;
    void Hide() override;
};

// Items side by side; sub-menus open below (or above) the items; the bar itself never closes.
class CJMenuBar : public CJPopupMenu {
public:
    explicit CJMenuBar(CJWindow* parent);

    bool OnMouseDown(int button, IntPoint point) override;
    bool Close() override { return false; }
    // Left and Right move the focus, and Enter then chooses the item moved to. Until an item was
    // moved to, Enter is left to the bar's parent: a bar keeps the focus of a window whose own
    // Enter means something else (the level editor's "edit the selected prop").
    bool OnKeyDown(std::uint32_t key) override;
    void PlaceSubMenu(CJMenuItem* item, CJPopupMenu* subMenu) override;
    void AddItem(CJMenuItem* item) override;

private:
    bool m_MovedToItem = false;
};
