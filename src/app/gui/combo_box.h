#pragma once

// CJComboBox: the selected item of an item source in one row, with a button beside it that
// opens a drop-down list of all items under it (so do F4, Up and Down); the user picks an item
// there, and Enter or a click on a leaf keeps it while Escape or a click outside goes back to the
// item selected before. CJListComboBox opens the list from its text area too and shows no caret.
// CJDropDownList is the temporary, modal list window that a combo box opens on the root window.
//
// Ownership: the display list and the button are children of the combo box. An open drop-down
// list is a child of the root window, which alone owns it; the combo box points at it and
// destroys it when it closes, and the drop-down points back at its combo box until then. A
// drop-down that closes from its own key or mouse handler is freed after the dispatch.

#include <cstdint>

#include "app/gui/list_box.h"

class CJButton;
class CJDropDownList;
class VirtualArray;

class CJComboBox : public CJWindow {
public:
    // The source and the filter belong to the caller. The width is in font units.
    CJComboBox(CJWindow* parent, ItemSource* source, std::uint32_t widthUnits, ItemFilter* filter);
    // The display list shows the list through its own flat source.
    CJComboBox(CJWindow* parent, VirtualArray* list, std::uint32_t widthUnits, ItemFilter* filter);
    // With the caller's button instead of CreateDropDownButton's.
    CJComboBox(CJWindow* parent, CJButton* button, VirtualArray* list, std::uint32_t widthUnits,
               ItemFilter* filter);
    // Closes an open drop-down first.
    ~CJComboBox() override;

    // In the list-only form a left press on the text area opens the drop-down.
    bool OnMouseDown(int button, IntPoint point) override;
    // A click of the drop-down button opens the drop-down.
    bool OnMouseUp(int button, IntPoint point) override;
    bool OnKeyDown(std::uint32_t key) override;
    // The display list's notifications become the combo box's own; a selection in the open
    // drop-down is copied to the display list at once.
    void OnChildCommand(CJWindow* child, int code) override;
    // Always focuses the display list.
    void SetFocusWindow(CJWindow* child) override;
    // The combo box's text is the display list's title.
    void SetTitle(const DString& title) override;
    using CJWindow::SetTitle;
    const char* GetTitleText() const override;
    DString& GetTitle() override;
    // Keeps the button at the right edge and the display list one row high beside it.
    void SetRect(const IRect& rect) override;

    [[nodiscard]] virtual ListItemHandle GetSelectedItem() const;
    virtual void GetSelectedText(DString& out) const;
    // A button titled with a down-pointing triangle.
    virtual CJButton* CreateDropDownButton(CJWindow* parent);

    void SelectItemByData(ListItemHandle item, bool silent);
    // Nothing while one is open.
    void OpenDropDown();
    // Without keep the display list selects the item of the opening again, with notification.
    void CloseDropDown(bool keep);
    [[nodiscard]] ItemSource* GetItemSource() const;
    // On the display list and, when open, on the drop-down.
    void SetDataSource(VirtualArray* list, ItemFilter* filter);
    void RebuildRows(ItemSource* source, ItemFilter* filter);
    void RefreshRows();
    void SetSortable(int sortable);
    // The display list shows a caret exactly when the combo box is not list-only.
    void SetListOnly(bool listOnly);
    void FitToContent();
    // Enter on the closed combo box notifies NotifyCode::Activated (editing fields commit so).
    void SetEnterNotifies(bool notifies) { m_EnterNotifies = notifies; }

    [[nodiscard]] bool IsListOnly() const { return m_ListOnly; }
    [[nodiscard]] CJListBox* GetDisplayList() const { return m_DisplayList; }
    [[nodiscard]] CJButton* GetDropDownButton() const { return m_Button; }
    // Null while closed.
    [[nodiscard]] CJDropDownList* GetDropDown() const;
    [[nodiscard]] ListItemHandle GetSavedItem() const { return m_SavedItem; }

private:
    friend class CJDropDownList;
    void Construct(CJButton* button, ItemSource* source, VirtualArray* list,
                   std::uint32_t widthUnits, ItemFilter* filter);
    // Closes the drop-down from one of its handlers and gives the focus back to the combo box;
    // a choice notifies NotifyCode::Activated.
    void EndDropDown(bool keep, bool chosen);

    CJListBox* m_DisplayList = nullptr;
    WindowLink m_DropDown;
    CJButton* m_Button = nullptr;
    std::uint32_t m_Width = 0;
    bool m_ListOnly = false;
    bool m_EnterNotifies = false;
    ListItemHandle m_SavedItem = kNoListItem;
};

// The list-only form: the text area opens the drop-down as the button does.
class CJListComboBox : public CJComboBox {
public:
    CJListComboBox(CJWindow* parent, ItemSource* source, std::uint32_t widthUnits,
                   ItemFilter* filter);
    CJListComboBox(CJWindow* parent, VirtualArray* list, std::uint32_t widthUnits,
                   ItemFilter* filter);
};

class CJDropDownList : public CJListBox {
public:
    // At most this many rows are shown.
    static constexpr int kMaximumRows = 20;

    // Attaches itself to the owner's root window below the owner (above it when there is no
    // room) and takes the focus. The parent lends theme and font.
    CJDropDownList(CJWindow* parent, CJComboBox* owner, ItemSource* source, ItemFilter* filter);
    ~CJDropDownList() override;

    // The window texture and a raised frame.
    void Draw(COffsetClippedProxyFrame& frame) override;
    // A press outside cancels the choice.
    bool OnMouseDown(int button, IntPoint point) override;
    // Releasing on a folder opens or closes it; on a leaf it chooses.
    bool OnMouseUp(int button, IntPoint point) override;
    // F4 and Enter choose, Escape cancels.
    bool OnKeyDown(std::uint32_t key) override;
    // Losing the activation closes the list and keeps its selection.
    void SetActive(bool active) override;
    // To the owner's OnChildCommand instead of the parent's; nothing without an owner.
    void NotifyParent(int code) override;
    // Widens to the content and stays inside the root window.
    void ExpandRow(int row) override;

    [[nodiscard]] CJComboBox* GetOwner() const { return m_Owner; }

private:
    friend class CJComboBox;
    // As wide as the widest row beside the scroll bar, and inside the root window.
    void FitWidthToRows();

    CJComboBox* m_Owner;
    bool m_Busy = false;
};
