/*
 * Builds menus out of windows: a menu is a window whose children are its items, and an item runs a
 * command or opens a sub-menu. A closed sub-menu is held by its item; an open one sits in the
 * window tree, linked to the item through m_OpenSubMenu and m_OwnerItem until Close hands it back.
 * A click or Enter leads to Activate, which opens the held sub-menu, or else runs the command and
 * closes the chain of menus from the innermost outwards. The bar and the context menu differ in
 * keys and layout, and the bar places its sub-menus its own way.
 */
#include "app/gui/menu.h"

#include <algorithm>

#include "app/gui/toolkit_state.h"
#include "app/gui/window_type_names.h"
#include "app/message_pump.h"
#include "frames/frame.h"
#include "frames/proxies/proxy_frame.h"
#include "pixels/blit_type_list.h"
#include "shapes/fonts/font.h"

namespace {

constexpr const char* kMenuTitle = WindowTypeName::Menu;
constexpr std::uint32_t kKeyEnter = 13;
constexpr std::uint32_t kKeyEscape = 27;
// A separator before MatchWidths stretches it.
constexpr int kSeparatorWidth = 1;
constexpr int kSeparatorHeight = 4;
// The icon column of icon items, in pixels, also when the icon frame is smaller.
constexpr int kIconColumn = 32;
// Menus keep their items two pixels from the sides and stack them without gaps.
constexpr int kMenuBorderMargin = 2;
constexpr int kMenuItemSpacing = 0;
constexpr char16_t kSideMark = 0x25BA;
constexpr const char* kIconBlitTypeName = "Transparent Mask";
// The highlight of the focused item darkens it by half.
const ColorValue kHighlight(0, 0, 0, 128);

// Gives 0 without a font, as TitleWidth does, so an item without one is sized by its margins and
// icon alone.
int FontHeight(const CJWindow& window) {
    return window.GetFont() ? static_cast<int>(window.GetFont()->GetHeight()) : 0;
}

int TitleWidth(CJWindow& window) {
    return window.GetFont() ? static_cast<int>(window.GetFont()->GetTextWidth(window.GetTitle()))
                            : 0;
}

bool IsMenuButton(int button) {
    return button == MouseButton::Left || button == MouseButton::Right;
}

}  // namespace

// --- Items ----------------------------------------------------------------------------------

CJMenuItem::CJMenuItem(CJPopupMenu* menu, std::unique_ptr<CJCommand> command)
    : CJWindow(menu), m_Menu(menu), m_Command(std::move(command)) {
    Construct();
}

CJMenuItem::CJMenuItem(CJPopupMenu* menu, const char* label, std::unique_ptr<CJCommand> command)
    : CJWindow(menu, label), m_Menu(menu), m_Command(std::move(command)) {
    Construct();
}

void CJMenuItem::Construct() {
    SetTabStop(true);
    // Items whose command is disabled still follow the pointer and take the highlight.
    SetMovesWhileDisabled(true);
}

CJMenuItem::~CJMenuItem() {
    // A held sub-menu has no other owner and goes with the item. An open one belongs to the window
    // tree, so only its link back is cut; its Close then takes the ordinary path instead of
    // calling a dead item.
    if (m_HeldSubMenu)
        m_HeldSubMenu->Destroy();
    if (m_OpenSubMenu)
        m_OpenSubMenu->m_OwnerItem = nullptr;
}

// Answers only while the item is really a child of that menu. The stored pointer is compared, not
// followed, so an item that has been detached gets null and skips the menu calls.
CJPopupMenu* CJMenuItem::GetMenu() const {
    return m_Menu && GetParent() == m_Menu ? m_Menu : nullptr;
}

// The focused item is the one that stands first among its menu's children; Enter in
// CJPopupMenu::OnKeyDown relies on the same rule.
bool CJMenuItem::IsFocusedItem() const {
    return GetParent() && GetParent()->GetFirstChild() == this;
}

bool CJMenuItem::IsOverItem(IntPoint point) const {
    return IsInsideRect(GetVisibleRect(), point);
}

void CJMenuItem::SetSubMenu(CJPopupMenu* menu, bool opensToSide) {
    m_OpensToSide = opensToSide;
    // Setting the held menu again changes only the side mark. Without this return the menu would
    // be destroyed below and then stored.
    if (menu == m_HeldSubMenu)
        return;
    if (m_HeldSubMenu)
        m_HeldSubMenu->Destroy();
    // A menu that is open from this item is unlinked first, so that it is never both held and
    // marked as open.
    if (menu && menu == m_OpenSubMenu) {
        m_OpenSubMenu = nullptr;
        menu->m_OwnerItem = nullptr;
    }
    // A held menu belongs to the item alone, so it leaves any window it is attached to.
    if (menu && menu->GetParent())
        menu->GetParent()->RemoveChild(menu);
    m_HeldSubMenu = menu;
}

void CJMenuItem::SetSubMenu(CJPopupMenu* menu) {
    SetSubMenu(menu, m_OpensToSide);
}

// The last step of closing a sub-menu, called once it has left the window tree. The item holds one
// menu at a time, so a different one held by now is destroyed.
void CJMenuItem::TakeBack(CJPopupMenu* menu) {
    if (m_HeldSubMenu && m_HeldSubMenu != menu)
        m_HeldSubMenu->Destroy();
    m_HeldSubMenu = menu;
    if (m_OpenSubMenu == menu)
        m_OpenSubMenu = nullptr;
    menu->m_OwnerItem = nullptr;
}

bool CJMenuItem::OpenSubMenu() {
    CJPopupMenu* menu = GetMenu();
    // The sub-menu is shown on top of the menu's parent; without one it would belong to nobody.
    if (!m_HeldSubMenu || !menu || !menu->GetParent())
        return false;
    CJPopupMenu* subMenu = m_HeldSubMenu;
    // From here on the window tree owns the sub-menu. Both links are set before it is shown, so a
    // Close from then on finds the item to return to.
    m_HeldSubMenu = nullptr;
    m_OpenSubMenu = subMenu;
    subMenu->m_OwnerItem = this;
    subMenu->Show(true, false);
    // A virtual call: a popup puts the sub-menu beside the item, the bar puts it below or above.
    menu->PlaceSubMenu(this, subMenu);
    return true;
}

// An item that holds a sub-menu opens it and does not run its command. Otherwise the menu is
// hidden, the command runs if it is enabled, and the menus close even when it is disabled or
// absent.
bool CJMenuItem::Activate() {
    if (m_HeldSubMenu)
        return OpenSubMenu();
    // The command may close windows, this menu among them: they are freed after this call.
    const WindowDispatchScope dispatch;
    if (CJPopupMenu* menu = GetMenu())
        menu->Hide();
    if (m_Command && m_Command->IsEnabled())
        m_Command->Run();
    // The menu is asked for again in here, since the command may have detached the item from it.
    CloseMenus();
    return true;
}

// Calls CloseChain, which closes the menu and calls this method on the item that opened it, and so
// on up to a menu without an owner item.
void CJMenuItem::CloseMenus() {
    if (CJPopupMenu* menu = GetMenu())
        menu->CloseChain();
}

bool CJMenuItem::OnMouseMove(IntPoint point, IntPoint /*movement*/, CSequence*& /*cursor*/) {
    // Separators are no tab stops, so the pointer passes over them without moving the focus.
    if (IsOverItem(point) && IsTabStop()) {
        m_Hover = true;
        if (CJPopupMenu* menu = GetMenu())
            menu->SetFocusWindow(this);
        return true;
    }
    m_Hover = false;
    return false;
}

// Items with a sub-menu react to the press; the others leave it unhandled and act on the release
// in OnMouseUp. Once the sub-menu is open it is no longer held, so another press does not open it
// again.
bool CJMenuItem::OnMouseDown(int button, IntPoint point) {
    if (CJWindow::OnMouseDown(button, point))
        return true;
    if (!IsMenuButton(button) || !IsOverItem(point) || !IsFocusedItem() || !IsTabStop() ||
        !IsEnabled() || !m_HeldSubMenu)
        return false;
    OpenSubMenu();
    return true;
}

bool CJMenuItem::OnMouseUp(int button, IntPoint point) {
    if (CJWindow::OnMouseUp(button, point))
        return true;
    if (!IsMenuButton(button) || !IsOverItem(point) || !IsFocusedItem() || !IsTabStop() ||
        !IsEnabled())
        return false;
    Activate();
    return true;
}

bool CJMenuItem::HandleShortcutKey(std::uint32_t key) {
    if (CJWindow::HandleShortcutKey(key))
        return true;
    // Passing the key down lets shortcuts work inside a closed sub-menu. Its items are refreshed
    // first, as their enabled state may date from the last time the menu was active.
    if (!m_HeldSubMenu)
        return false;
    m_HeldSubMenu->RefreshItems();
    return m_HeldSubMenu->HandleShortcutKey(key);
}

void CJMenuItem::RefreshState() {
    CJWindow::RefreshState();
    // A command that has no enabled state of its own leaves the item's input flag as it was.
    if (m_Command && m_Command->HasEnabledState())
        SetInputEnabled(m_Command->IsEnabled());
}

void CJMenuItem::DrawHighlight(CFrameInterface& frame) {
    // Focus alone is not enough: the pointer must have been over the item at its last move.
    if (!IsFocusedItem() || !m_Hover)
        return;
    const IRect whole{0, 0, GetWidth(), GetHeight()};
    // Pixels of 8 bits are palette indexes and cannot be blended, so a remap table darkens them
    // instead.
    if (GetDefaultBitDepth() == 8)
        frame.ApplyRemapTable(whole, GetGreyRemap(GreyLevel::Darkest));
    else
        frame.FillRect(whole, kHighlight);
}

// The item classes call this after drawing their highlight and title, so the side mark lands on
// top of both.
void CJMenuItem::Draw(COffsetClippedProxyFrame& frame) {
    CJWindow::Draw(frame);
    if (!m_OpensToSide || !GetFont())
        return;
    DString mark;
    mark.AppendWideChar(kSideMark);
    GetFont()->DrawText(frame, GetWidth() - GetTextMargin(), GetTextMargin(), mark, kAlignRight);
}

// Created without a menu; AttachItem fills in m_Menu when the separator is added. The tab stop set
// by Construct is taken away again here.
CJMenuSeparator::CJMenuSeparator() : CJMenuItem(nullptr, nullptr) {
    SetSize(kSeparatorWidth, kSeparatorHeight);
    SetTabStop(false);
    SetInputEnabled(false);
}

void CJMenuSeparator::Draw(COffsetClippedProxyFrame& frame) {
    DrawBevel(GetFont(), frame, {0, 0, GetWidth(), GetHeight()}, GetColour(2), GetColour(3), false,
              BevelSide::All, false);
}

CJMenuCommandItem::CJMenuCommandItem(CJPopupMenu* menu, const char* label,
                                     std::unique_ptr<CJCommand> command, std::uint32_t shortcutKey)
    : CJMenuItem(menu, label, std::move(command)) {
    // A key of 0 means the item has no shortcut.
    if (shortcutKey != 0)
        SetShortcutKeyNamed(shortcutKey);
    Fit();
}

// With a title 50 wide, a font 12 high and a margin of 4, the item becomes 58 by 20.
void CJMenuCommandItem::Fit() {
    const int margin = GetTextMargin();
    SetSize(TitleWidth(*this) + 2 * margin, FontHeight(*this) + 2 * margin);
}

void CJMenuCommandItem::SetTitle(const DString& title) {
    CJMenuItem::SetTitle(title);
    Fit();
}

void CJMenuCommandItem::Draw(COffsetClippedProxyFrame& frame) {
    DrawHighlight(frame);
    DrawTitleText(frame, GetTextMargin(), GetTextMargin(), kAlignLeft);
    CJMenuItem::Draw(frame);
}

CJMenuIconItem::CJMenuIconItem(CJPopupMenu* menu, const char* label,
                               std::unique_ptr<CJCommand> command, CFrame* icon)
    : CJMenuItem(menu, label, std::move(command)), m_Icon(icon) {
    Fit();
}

int CJMenuIconItem::IconSize() const {
    return m_Icon ? kIconColumn : 0;
}

// The three margins stand left of the icon, between icon and title, and right of the title. With
// an icon, a title 50 wide and a margin of 4, the width is 50 + 12 + 32 = 94; Draw starts the
// title at 40, which leaves 4 at the right.
void CJMenuIconItem::Fit() {
    const int margin = GetTextMargin();
    const int width = TitleWidth(*this) + 3 * margin + IconSize();
    SetSize(width, std::max(IconSize(), FontHeight(*this)) + 2 * margin);
}

void CJMenuIconItem::SetTitle(const DString& title) {
    CJMenuItem::SetTitle(title);
    Fit();
}

void CJMenuIconItem::Draw(COffsetClippedProxyFrame& frame) {
    DrawHighlight(frame);
    const int margin = GetTextMargin();
    if (m_Icon) {
        // If the blit type is not found the icon is left out, but the title keeps its place.
        if (const CBlitType* mask = FindBlitType(kIconBlitTypeName))
            frame.BlitAt(*m_Icon, margin, margin, *mask);
    }
    DrawTitleText(frame, IconSize() + 2 * margin, (IconSize() - FontHeight(*this)) / 2 + margin,
                  kAlignLeft);
    CJMenuItem::Draw(frame);
}

// --- Menus ----------------------------------------------------------------------------------

CJPopupMenu::CJPopupMenu(CJWindow* parent) : CJHandlerWindow(parent, kMenuTitle) {
    SetOwnTextMargin(0);
    SetChildSpacing(kMenuItemSpacing);
    SetBorderMargin(kMenuBorderMargin);
}

CJPopupMenu::~CJPopupMenu() {
    // The counterpart of the item's destructor: without it the item would later write through a
    // pointer to a destroyed menu.
    if (m_OwnerItem && m_OwnerItem->m_OpenSubMenu == this)
        m_OwnerItem->m_OpenSubMenu = nullptr;
}

void CJPopupMenu::Draw(COffsetClippedProxyFrame& frame) {
    const IRect whole{0, 0, GetWidth(), GetHeight()};
    FillWithWindowTexture(frame, whole);
    DrawBevel(GetFont(), frame, whole, GetColour(2), GetColour(3), true, BevelSide::All, false);
    CJHandlerWindow::Draw(frame);
}

// A sub-menu is not destroyed by closing but goes back to its item, ready to be opened again. A
// menu without an owner item closes like any other window.
bool CJPopupMenu::Close() {
    CJMenuItem* owner = m_OwnerItem;
    if (!owner)
        return CJHandlerWindow::Close();
    // Out of the tree first, then held by its item again: one owner at a time.
    if (CJWindow* parent = GetParent())
        parent->RemoveChild(this);
    owner->TakeBack(this);
    return true;
}

void CJPopupMenu::CloseChain() {
    // Without a parent the menu is already out of the window tree, as when the command closed it,
    // and the chain stops here.
    if (!GetParent())
        return;
    // Closing gives a sub-menu back and clears the link, so the owner is read first.
    CJMenuItem* owner = m_OwnerItem;
    // If a menu does not close, the menus that led to it stay open as well.
    if (!Close())
        return;
    if (owner)
        owner->CloseMenus();
}

bool CJPopupMenu::OnKeyDown(std::uint32_t key) {
    if (key == kKeyEnter) {
        // The cast relies on a menu having only items as children, as does the one in
        // AddSeparator. Enter counts as handled even in an empty menu.
        if (auto* item = static_cast<CJMenuItem*>(GetFirstChild()))
            item->Activate();
        return true;
    }
    return CJHandlerWindow::OnKeyDown(key);
}

void CJPopupMenu::RefreshItems() {
    for (CJWindow* item = GetFirstChild(); item; item = item->GetNextSibling())
        item->RefreshState();
}

void CJPopupMenu::SetActive(bool active) {
    RefreshItems();
    CJHandlerWindow::SetActive(active);
}

// Does nothing in an empty menu or right after another separator, so a menu never starts with one
// and several calls in a row leave a single line.
void CJPopupMenu::AddSeparator() {
    CJWindow* last = GetLastChild();
    if (!last || static_cast<CJMenuItem*>(last)->IsSeparator())
        return;
    AddItem(new CJMenuSeparator());
}

void CJPopupMenu::AttachItem(CJMenuItem* item, Placement first, Placement later, bool matchWidths) {
    if (!item)
        return;
    // GetMenu needs both this pointer and the parent set by AddChild.
    item->m_Menu = this;
    AddChild(item, HasChildren() ? later : first);
    if (matchWidths)
        GetFirstChild()->MatchWidths(GetLastChild(), 0);
}

// The sub-menu becomes a sibling of this menu, not its child. The screen point is turned into the
// host's inner coordinates: x 300 with the host at 100 and a left inset of 2 gives 198.
void CJPopupMenu::ShowSubMenuAt(CJPopupMenu* subMenu, IntPoint screenPoint) {
    CJWindow* host = GetParent();
    if (!host)
        return;
    const IRect& origin = host->GetScreenRect();
    host->AddChildOnTop(subMenu, Placement::TopLeftClamped, nullptr,
                        screenPoint.x - origin.left - host->GetLeftInset(),
                        screenPoint.y - origin.top - host->GetTopInset(),
                        PlaceFlag::KeepInside | PlaceFlag::PixelGaps);
}

// With the root ending at 800, an item ending at 750, a menu 120 wide and a sub-menu 100 wide,
// only 50 remain, so left is 750 - 220 = 530 and the sub-menu ends at 630, where the menu begins.
// Likewise an item from 550 to 570 above a root bottom of 600 puts a sub-menu 100 high at 470,
// ending at 570. A negative result keeps the first corner.
void CJPopupMenu::PlaceSubMenu(CJMenuItem* item, CJPopupMenu* subMenu) {
    const IRect& at = item->GetScreenRect();
    const IRect& root = GetRootWindow()->GetScreenRect();
    const int width = subMenu->GetWidth();
    const int height = subMenu->GetHeight();
    IntPoint corner{at.right, at.top};
    // Where the sub-menu does not fit beside or below the item it opens to the left of the
    // menu, or ends level with the item's bottom.
    if (width > root.right - at.right) {
        const int left = at.right - (GetWidth() + width);
        if (left >= 0)
            corner.x = left;
    }
    if (height > root.bottom - at.top) {
        const int top = at.top - height + at.Height();
        if (top >= 0)
            corner.y = top;
    }
    ShowSubMenuAt(subMenu, corner);
}

CJContextMenu::CJContextMenu(CJWindow* parent) : CJPopupMenu(parent) {
    SetModal(true);
}

bool CJContextMenu::OnMouseDown(int button, IntPoint point) {
    // The result is ignored because the press counts as handled in any case.
    CJPopupMenu::OnMouseDown(button, point);
    // A press outside closes the menus; a modal menu swallows every press either way.
    if (!IsInsideRect(GetVisibleRect(), point)) {
        // Closing may remove this very menu while its handler runs; the scope puts off freeing it,
        // as in Activate.
        const WindowDispatchScope dispatch;
        CloseChain();
    }
    return true;
}

bool CJContextMenu::OnKeyDown(std::uint32_t key) {
    switch (key) {
    case kEngineKeyUp:
        FocusPrevChild();
        return true;
    case kEngineKeyDown:
        FocusNextChild();
        return true;
    case kKeyEscape:
        // Escape closes this menu alone, not the chain, so the menu it was opened from stays.
        Close();
        return true;
    case kKeyEnter:
        return CJPopupMenu::OnKeyDown(key);
    default:
        return CJHandlerWindow::OnKeyDown(key);
    }
}

void CJContextMenu::AddItem(CJMenuItem* item) {
    AttachItem(item, Placement::TopLeft, Placement::BelowPrev, true);
}

void CJContextMenu::Hide() {
    Show(false, true);
}

CJMenuBar::CJMenuBar(CJWindow* parent) : CJPopupMenu(parent) {}

bool CJMenuBar::OnMouseDown(int button, IntPoint point) {
    CJPopupMenu::OnMouseDown(button, point);
    return true;
}

bool CJMenuBar::OnKeyDown(std::uint32_t key) {
    switch (key) {
    case kEngineKeyLeft:
        FocusPrevChild();
        m_MovedToItem = true;
        return true;
    case kEngineKeyRight:
        FocusNextChild();
        m_MovedToItem = true;
        return true;
    case kKeyEnter:
        // Enter is taken only after an arrow key has moved along the bar; otherwise it is left for
        // others to handle. The flag is used up by one Enter, so the next needs a new arrow key.
        if (!m_MovedToItem)
            return false;
        m_MovedToItem = false;
        return CJPopupMenu::OnKeyDown(key);
    default:
        return CJHandlerWindow::OnKeyDown(key);
    }
}

void CJMenuBar::PlaceSubMenu(CJMenuItem* item, CJPopupMenu* subMenu) {
    CJWindow* root = GetRootWindow();
    const IRect& at = item->GetScreenRect();
    // An exact fit counts as fitting. With the root ending at 600 and a sub-menu 100 high, an item
    // from 0 to 20 puts it at 20, while an item from 580 to 600 puts it at 480, directly above.
    const bool fitsBelow = at.bottom + subMenu->GetHeight() <= root->GetScreenRect().bottom;
    const IntPoint corner{at.left, fitsBelow ? at.bottom : at.top - subMenu->GetHeight()};
    const IRect& origin = root->GetScreenRect();
    root->AddChildOnTop(subMenu, Placement::TopLeftClamped, nullptr, corner.x - origin.left,
                        corner.y - origin.top, PlaceFlag::KeepInside | PlaceFlag::PixelGaps);
}

void CJMenuBar::AddItem(CJMenuItem* item) {
    AttachItem(item, Placement::TopLeft, Placement::RightOfPrev, false);
}
