#pragma once

// CJListBox: the list control of the toolkit. It shows the items of an item source as rows of
// text, flat or as a tree whose folder rows open and close (with folder and file icons and
// connecting lines), keeps one selected row, filters and sorts its rows (by the column of an
// attached header) and lets the user move through them with the keyboard, the mouse, the wheel
// and type-ahead, scrolling smoothly with a scroll bar of its own while the rows do not fit.
// The row data lives in its ListRows; the item source, the filter and the header belong to the
// owner, the scroll bar is a child (unless the owner gave it). Owned by its parent. Rows follow a
// source that tells of its changes (a library's folder tree) before they are drawn or used.

#include <cstdint>

#include "app/gui/list_rows.h"
#include "app/gui/window.h"

class CFrame;
class CJHeader;
class CJScrollBar;
class VirtualArray;

class CJListBox : public CJWindow {
public:
    // Width units that let the width follow the content without bound.
    static constexpr std::uint32_t kUnboundedWidth = 999999;
    // Type-ahead forgets what was typed after this pause.
    static constexpr std::uint32_t kTypeAheadPauseMs = 2000;

    // Shows the list through the list box's own flat source; no rows for a null list.
    CJListBox(CJWindow* parent, VirtualArray* list, ItemFilter* filter, std::uint32_t widthUnits,
              int sortable);
    // Shows the source (not owned); no rows for a null source.
    CJListBox(CJWindow* parent, ItemSource* source, ItemFilter* filter, std::uint32_t widthUnits,
              int sortable);
    ~CJListBox() override;

    // --- Window behaviour -------------------------------------------------------------------
    void Draw(COffsetClippedProxyFrame& frame) override;
    bool IsGreyed() override { return m_Greyed; }
    // Collapses or expands the selected folder and notifies NotifyCode::Activated.
    bool OnMouseDoubleClick(int button, IntPoint point, bool& alsoPress) override;
    bool OnMouseDown(int button, IntPoint point) override;
    // Pressing and dragging with the left button selects the row under the pointer.
    bool OnMouseDrag(IntPoint point, IntPoint movement, std::uint32_t buttons,
                     CSequence*& cursor) override;
    bool OnMouseWheel(int steps, IntPoint point) override;
    // Tree keys, navigation keys, then type-ahead; what none takes reaches the parent.
    bool OnKeyDown(std::uint32_t key) override;
    void OnChildCommand(CJWindow* child, int code) override;
    // With rows following the height, the visible row count follows the new height.
    void SetRect(const IRect& rect) override;
    bool ShowToolTip(IntPoint point) override;

    // --- Operations subclasses may change ---------------------------------------------------
    // A list box draws its frame sunken, a drop-down list raised.
    virtual void DrawList(COffsetClippedProxyFrame& frame, bool raisedFrame);
    [[nodiscard]] virtual ListItemHandle GetSelectedItem() const;
    virtual void GetSelectedText(DString& out) const;
    [[nodiscard]] virtual ListItemHandle GetSelectedItemData() const { return GetSelectedItem(); }
    virtual void SelectItem(ListItemHandle item, bool silent) { SelectItemByData(item, silent); }
    // (x, y) is the row's text origin without indentation; dx the indentation and icon column,
    // dy half the row spacing.
    virtual void DrawRow(COffsetClippedProxyFrame& frame, int x, int y, int dx, int dy, int row);
    // Tab-separated fields go into the header's columns when there is a header.
    virtual void DrawRowText(COffsetClippedProxyFrame& frame, int x, int y, const DString& text);
    // Empty for row -1.
    virtual void GetRowText(DString& out, int row) const;
    [[nodiscard]] virtual int GetRowHeight() const;
    [[nodiscard]] virtual int GetRowSpacing() const { return m_RowSpacing; }
    [[nodiscard]] virtual int GetIndentWidth() const;
    virtual void ExpandRow(int row);
    virtual void DrawTreeCorner(CFrameInterface& frame, int x, int y, int depth, bool leaf);
    virtual void DrawTreeFirstCorner(CFrameInterface& frame, int x, int y, int depth, bool leaf);
    virtual void DrawTreeTee(CFrameInterface& frame, int x, int y, int depth, bool leaf);
    virtual void DrawTreeLine(CFrameInterface& frame, int x, int y, int depth, bool leaf);
    virtual void DrawSelectionBar(CFrameInterface& frame, int y);
    virtual void DrawFolderOpenIcon(CFrameInterface& frame, int centreX, int centreY);
    virtual void DrawFolderClosedIcon(CFrameInterface& frame, int centreX, int centreY);
    virtual void DrawFileIcon(CFrameInterface& frame, int centreX, int centreY);
    // The widest of the three icons; 0 when none exists.
    [[nodiscard]] virtual int GetIconWidth();
    virtual CJScrollBar* CreateScrollBar();

    // --- Rows -------------------------------------------------------------------------------
    // Points the list box's own source at the list and rebuilds flat.
    void SetDataSource(VirtualArray* list, ItemFilter* filter);
    // Every row afresh; the selected item stays selected (silently) when its handle is below the
    // new row count. The scroll position goes back to the top unless KeepListScroll is set.
    void RebuildRows(ItemSource* source, ItemFilter* filter, bool tree);
    // Rebuilds flat from the list's current source and filter.
    void RefreshRows() { RebuildRows(GetItemSource(), GetFilter(), false); }
    void SetVisibleRowCount(int rows);
    // Reveals the item first; an item that gets no row selects nothing.
    void SelectItemByData(ListItemHandle item, bool silent);
    // Unselectable rows are refused; the row is scrolled into view; unless silent a change
    // notifies NotifyCode::Changed.
    void SetSelectedRow(int row, bool silent);
    [[nodiscard]] int GetSelectedRow() const { return m_Rows.GetSelectedRow(); }
    // The header sorts this list when its titles are clicked; not owned.
    void AttachHeader(CJHeader* header);
    [[nodiscard]] CJHeader* GetHeader() const { return m_Header; }
    void SortRows(int first, int count);
    void SortAllRows() { SortRows(0, GetRowCount()); }
    void ExpandAll();
    void CollapseAll();
    void CollapseRow(int row);
    void RevealItem(ListItemHandle item);
    [[nodiscard]] int FindRowOfItem(ListItemHandle item) const {
        return m_Rows.FindRowOfItem(item);
    }
    [[nodiscard]] ListItemHandle GetRowItem(int row) const { return m_Rows.GetRowItem(row); }
    [[nodiscard]] int GetRowCount() const { return m_Rows.GetRowCount(); }
    [[nodiscard]] const ListRows& GetRows() const { return m_Rows; }
    // Pixels the widest row needs (the window's own content width is another thing).
    [[nodiscard]] int GetRowsWidth() const { return m_RowsWidth; }
    void MeasureContentWidth();
    [[nodiscard]] ItemSource* GetItemSource() const { return m_Rows.GetSource(); }
    [[nodiscard]] ItemFilter* GetFilter() const { return m_Rows.GetFilter(); }
    // Takes effect at the next rebuild.
    void SetFilter(ItemFilter* filter) { m_Rows.SetFilter(filter); }
    // Only ListRows::kSorted sorts.
    [[nodiscard]] int IsSortable() const { return m_Rows.GetSortable(); }
    void SetSortable(int sortable) { m_Rows.SetSortable(sortable); }
    void SetCompareFunction(ListCompareFunction compare) { m_Rows.SetCompareFunction(compare); }
    // On the source's named list, then a flat rebuild; nothing when the source has no list.
    void ClearList();
    void AddListItem(const DString& name);
    void RemoveListItem(std::uint32_t index);

    // --- Scrolling --------------------------------------------------------------------------
    // Clamped to the rows that can scroll; the position follows smoothly while drawing.
    void SetScrollTarget(int pixels);
    [[nodiscard]] int GetScrollTarget() const { return m_ScrollTarget; }
    // Target and position at once.
    void ScrollTo(int pixels);
    // The position alone; the target stays.
    void SetListScrollPosition(int pixels);
    [[nodiscard]] int GetListScrollPosition() const { return m_ScrollPosition; }
    // One step of the position towards the target: a jump to one row short, then 4 pixels.
    void StepSmoothScroll();
    void CenterSelection();
    // Adds or removes the scroll bar as the rows need it.
    void RefreshScrollBar();
    void RecreateScrollBar();
    // Deletes the current bar (when it is the list's own); an external bar is never deleted.
    void SetScrollBar(CJScrollBar* bar, bool external);
    [[nodiscard]] CJScrollBar* GetScrollBar() const { return m_ScrollBar; }
    // The list's height less its frame, or 0.
    [[nodiscard]] int GetInnerHeight() const;
    [[nodiscard]] int GetShownRows() const { return static_cast<int>(m_ShownRows); }
    [[nodiscard]] int GetRequestedRows() const { return static_cast<int>(m_RequestedRows); }
    void FitWidthToContent();

    // --- Points -----------------------------------------------------------------------------
    // Screen points; -1 when the list shows no rows or the point lies above the first row (the
    // answer may lie past the last row).
    [[nodiscard]] int RowAtPoint(IntPoint point) const;
    // With a header of several columns, the column under the point (-1 past the last) and its
    // start; otherwise column 0 at 0.
    [[nodiscard]] int ColumnAtPoint(IntPoint point, int& columnStart) const;
    // The row's text origin in the list's coordinates.
    void GetRowRect(int row, IntPoint& out) const;
    void SelectRowAtPoint(IntPoint point);

    // --- Selectable rows (-1 when none) -----------------------------------------------------
    [[nodiscard]] int FirstSelectableRow() const { return FirstSelectableRowFrom(0); }
    [[nodiscard]] int LastSelectableRow() const { return LastSelectableRowFrom(GetRowCount() - 1); }
    [[nodiscard]] int PreviousSelectableRow() const;
    [[nodiscard]] int NextSelectableRow() const;
    [[nodiscard]] int FirstSelectableRowFrom(int row) const;
    [[nodiscard]] int LastSelectableRowFrom(int row) const;
    [[nodiscard]] bool IsRowSelectable(int row) const;

    // --- Type-ahead -------------------------------------------------------------------------
    void ResetTypeAhead();
    [[nodiscard]] bool HandleTypeAhead(std::uint32_t character);
    void FindNextTypedMatch();
    [[nodiscard]] const DString& GetTypedPrefix() const { return m_TypedPrefix; }
    [[nodiscard]] int GetMatchOffset() const { return m_MatchOffset; }

    // --- Settings ---------------------------------------------------------------------------
    // A blinking caret after the typed text in a one-row list (combo boxes).
    void SetCaretMode(bool caret) { m_CaretMode = caret; }
    [[nodiscard]] bool IsCaretMode() const { return m_CaretMode; }
    // Only the selected row, without tree decoration (combo boxes).
    void SetSelectionOnlyDisplay(bool only) { m_SelectionOnly = only; }
    [[nodiscard]] bool IsSelectionOnlyDisplay() const { return m_SelectionOnly; }
    void SetRowsFollowHeight(bool follow) { m_RowsFollowHeight = follow; }
    void SetGreyed(bool greyed) { m_Greyed = greyed; }
    void SetErrorSound(bool sound) { m_ErrorSound = sound; }
    void SetToolTips(bool tips) { m_ToolTips = tips; }
    void SetDrawFrame(bool draw) { m_DrawFrame = draw; }
    void SetDepthOffset(int offset) { m_DepthOffset = offset; }
    void SetFirstChildCorners(bool corners) { m_FirstChildCorners = corners; }
    void SetLeafIconShowsOpenFolder(bool open) { m_LeafIconShowsOpenFolder = open; }
    void SetRowSpacing(int pixels) { m_RowSpacing = pixels; }
    void SetMaximumWidth(std::uint32_t pixels) { m_MaximumWidth = pixels; }
    [[nodiscard]] std::uint32_t GetMaximumWidth() const { return m_MaximumWidth; }
    [[nodiscard]] bool HasFolderRows() const { return m_HasFolders; }
    [[nodiscard]] bool HasExternalScrollBar() const { return m_ExternalScrollBar; }

protected:
    // Runs a rebuild-style change: shown rows, the scroll bar.
    void AfterRowsChanged();
    [[nodiscard]] bool IsDimmed();

private:
    void Construct(std::uint32_t widthUnits);
    void FitAfterConstruction();
    void UpdateShownRows();
    // Width, shown rows, selection in view and scroll bar after the rows were built again.
    void FitRebuiltRows();
    // Builds the rows again when their source changed since.
    void FollowSource();
    void EnsureScrollBar();
    void DeleteOwnScrollBar();
    void MoveBarToPosition();
    [[nodiscard]] bool HandleTreeKey(std::uint32_t key);
    [[nodiscard]] bool HandleNavigationKey(std::uint32_t key);
    void CompletePrefixToSeparator();
    [[nodiscard]] bool SearchRows(const DString& prefix, bool leavesOnly, bool atStart);
    [[nodiscard]] bool SearchListEntries(const DString& prefix, std::uint32_t first);
    [[nodiscard]] int ScrollLimit() const;
    [[nodiscard]] int ClipRightForScrollBar(int right) const;
    void DrawIcon(CFrameInterface& frame, int icon, int centreX, int centreY);
    void DrawRowDecoration(CFrameInterface& frame, int row, int x, int y, int iconWidth,
                           int indentStep, int previousDepth);
    void DrawTypeAhead(CFrameInterface& frame, int selectedX, int selectedY, bool dimmed);
    [[nodiscard]] IntPoint ToLocal(IntPoint point) const;

    ListRows m_Rows;
    int m_ScrollPosition = 0;
    int m_ScrollTarget = 0;
    std::uint32_t m_ShownRows = 0;
    std::uint32_t m_RequestedRows = 1;
    int m_RowsWidth = 0;
    DString m_TypedPrefix;
    int m_MatchOffset = 0;
    std::uint32_t m_LastTypedMs = 0;
    std::uint32_t m_MaximumWidth = 0;
    bool m_CaretMode = false;
    bool m_SelectionOnly = false;
    bool m_RowsFollowHeight = false;
    bool m_HasFolders = false;
    int m_DepthOffset = 0;
    int m_RowSpacing = 0;
    bool m_FirstChildCorners = false;
    bool m_LeafIconShowsOpenFolder = false;
    CJHeader* m_Header = nullptr;
    CJScrollBar* m_ScrollBar = nullptr;
    VirtualArrayItemSource m_OwnSource;
    bool m_ToolTips = true;
    bool m_DrawFrame = true;
    bool m_ExternalScrollBar = false;
    bool m_Greyed = false;
    bool m_ErrorSound = true;
};

// While set, rebuilding a list keeps its scroll position and target (owners set it around a
// rebuild of a list the user has scrolled).
void SetKeepListScroll(bool keep);
[[nodiscard]] bool GetKeepListScroll();
