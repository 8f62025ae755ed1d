#pragma once

// CJHeader: the row of column titles above a multi-column list box whose row texts are
// tab-separated fields. It owns the column layout that the list box reads when it draws and
// sorts its rows; the user drags a column's right edge to resize it and clicks a title to sort
// by that column, clicking again to reverse the order. Column widths can be kept in the window
// settings file. The header belongs to its parent window like every child.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/gui/list_rows.h"
#include "app/gui/window.h"

class CJCommand;

class CJHeader : public CJWindow {
public:
    // Nearer than this to a column's last pixel, the pointer grabs its edge.
    static constexpr int kEdgeGrabDistance = 4;
    // Dragging never makes a column narrower than this.
    static constexpr int kMinColumnWidth = 4;

    explicit CJHeader(CJWindow* parent);
    ~CJHeader() override;

    void Draw(COffsetClippedProxyFrame& frame) override;
    bool OnMouseUp(int button, IntPoint point) override;
    bool OnMouseDrag(IntPoint point, IntPoint movement, std::uint32_t buttons,
                     CSequence*& cursor) override;
    CSequence* GetCursor(IntPoint point) override;

    // Appends a column after the others; null font: the header's. Answers the stored label.
    const DString& AddColumn(const DString& label, int width, CFont* font, int alignment,
                             int sortKind, int sortDirection);
    // Starts are the running sums of the widths; with a total width the last column ends there.
    void LayoutColumns();
    // Clamping keeps the column at least kMinColumnWidth wide and, with a total width, leaves
    // the last column that much. Tells the parent and runs the resize command.
    void SetColumnWidth(int column, int width, bool clamp);
    void ResizeColumnBy(int column, int delta, bool clamp);

    [[nodiscard]] int GetColumnCount() const { return static_cast<int>(m_Columns.size()); }
    // 0 past the end.
    [[nodiscard]] int GetColumnWidth(int column) const;
    [[nodiscard]] int GetColumnStart(int column) const { return m_Columns[column]->start; }
    [[nodiscard]] const DString& GetColumnLabel(int column) const {
        return m_Columns[column]->label;
    }
    void SetColumnLabel(int column, const DString& label) { m_Columns[column]->label = label; }
    void SetColumnFlag(int column, bool resizable) { m_Columns[column]->resizable = resizable; }
    [[nodiscard]] bool IsFixedPitch(int column) const { return m_Columns[column]->fixedPitch; }
    void SetFixedPitch(int column, bool fixed) { m_Columns[column]->fixedPitch = fixed; }
    [[nodiscard]] CFont* GetColumnFont(int column) const { return m_Columns[column]->font; }
    [[nodiscard]] float GetColumnWidthRatio(int column) const {
        return m_Columns[column]->widthRatio;
    }
    // Sort kind 0 sorts the column as numbers; false past the end.
    [[nodiscard]] bool IsNumericColumn(int column) const;
    // 1 descending, 0 ascending; 0 past the end, where setting does nothing.
    [[nodiscard]] int GetSortDirection(int column) const;
    void SetSortDirection(int column, int direction);
    [[nodiscard]] int GetColumnAlignment(int column) const { return m_Columns[column]->alignment; }
    // Replaces the column's image with the frame described in the folder; false when none loads.
    [[nodiscard]] bool SetColumnImage(int column, const char* folder, const char* name);

    void SetLineColour(const ColorValue& colour) { m_LineColour = colour; }
    void SetTextInset(int pixels) { m_TextInset = pixels; }
    [[nodiscard]] int GetTextInset() const { return m_TextInset; }
    void SetTotalWidth(int width) { m_TotalWidth = width; }
    [[nodiscard]] int GetTotalWidth() const { return m_TotalWidth; }
    [[nodiscard]] int GetSortColumn() const { return m_SortColumn; }
    void SetSortColumn(int column) { m_SortColumn = column; }
    void SetResizingDisabled(bool disabled) { m_ResizingDisabled = disabled; }

    // The header owns the commands; a new one replaces (and deletes) the previous one.
    void SetSortCommand(CJCommand* command);
    void SetResizeCommand(CJCommand* command);
    void RunSortCommand();
    void RunResizeCommand();

    // Points in the header's own coordinates; -1 for none.
    [[nodiscard]] int FindResizeEdge(IntPoint point) const;
    [[nodiscard]] int ColumnAtX(IntPoint point) const;

    // Under "<label> Column Width" in the parent's settings section; nothing without one.
    void SaveColumnWidths();
    void LoadColumnWidths();

private:
    struct Column {
        int start = 0;
        int width = 0;
        float widthRatio = 0;  // kept for owners; the header does not read it
        DString label;
        CFont* font = nullptr;
        std::unique_ptr<CFrame> image;
        bool resizable = true;
        bool fixedPitch = false;
        int alignment = 0;
        int sortKind = 0;
        int sortDirection = 0;
    };

    [[nodiscard]] IntPoint ToLocal(IntPoint point) const;
    [[nodiscard]] const char* GetParentSettingsSection() const;
    void DrawColumn(COffsetClippedProxyFrame& frame, const Column& column, int textY);
    void OnTitleReleased();

    std::vector<std::unique_ptr<Column>> m_Columns;
    ColorValue m_LineColour;
    int m_ResizeColumn = -1;
    int m_TotalWidth = 0;
    int m_TextInset = 3;
    int m_SortColumn = 0;
    bool m_OverPressedColumn = false;
    bool m_TitlePressed = false;
    bool m_ResizingDisabled = false;
    int m_PressedColumn = -1;
    std::unique_ptr<CJCommand> m_SortCommand;
    std::unique_ptr<CJCommand> m_ResizeCommand;
};

// How a list box under the header orders its rows: by the sort column's field, as numbers for a
// numeric column, reversed for a descending one. Without a header, by the whole text.
ListSortKeys GetHeaderSortKeys(const CJHeader* header);
