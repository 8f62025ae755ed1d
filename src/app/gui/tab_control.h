#pragma once

// CJTabControl: page windows stacked on each other, one shown at a time, with a row of tabs
// across the top holding each page's title. Clicking a tab, Ctrl+Tab and Ctrl+Shift+Tab switch
// pages with a click sound. The pages are the control's children and die with it.

#include <cstdint>
#include <vector>

#include "app/gui/window.h"

class CJTabControl : public CJWindow {
public:
    explicit CJTabControl(CJWindow* parent);
    ~CJTabControl() override;

    void Draw(COffsetClippedProxyFrame& frame) override;
    bool OnMouseDown(int button, IntPoint point) override;
    bool OnKeyDown(std::uint32_t key) override;
    void SetRect(const IRect& rect) override;

    // The page is built with this control as parent; its title is the tab's text. It becomes
    // the current page. Answers its index.
    int AddPage(CJWindow* page);
    // Indexes are those AddPage answered; silent plays no sound.
    void SelectPage(int index, bool silent);
    void SelectPageSilent(int index) { SelectPage(index, true); }
    void SelectPageByWindow(CJWindow* page);
    // Wrapping; they need at least one page.
    void NextPage(bool silent);
    void PreviousPage(bool silent);
    void NextPageSilent() { NextPage(true); }
    void PreviousPageSilent() { PreviousPage(true); }
    [[nodiscard]] bool HasNextPage() const { return m_Current + 1 < GetPageCount(); }
    [[nodiscard]] bool HasPreviousPage() const { return m_Current > 0; }
    // Takes effect at the next AddPage or SetRect.
    void ShowTabRow(bool shown);
    [[nodiscard]] CJWindow* FindPage(const char* title) const { return FindChildByTitle(title); }
    [[nodiscard]] CJWindow* FindPage(const DString& title) const { return FindChildByTitle(title); }
    void GrowToFitPages();

    [[nodiscard]] int GetPageCount() const { return static_cast<int>(m_Pages.size()); }
    [[nodiscard]] int GetCurrentPage() const { return m_Current; }
    [[nodiscard]] CJWindow* GetPage(int index) const { return m_Pages[index]; }
    [[nodiscard]] const IRect& GetTabRect(int index) const { return m_TabRects[index]; }
    [[nodiscard]] int GetTabRowHeight() const { return m_TabRowHeight; }
    [[nodiscard]] int GetTabOverlap() const { return m_TabOverlap; }

private:
    [[nodiscard]] int ComputeTabRowHeight() const;
    void LayoutTabs();
    void DrawTab(COffsetClippedProxyFrame& frame, int index);
    void DrawPageFrame(COffsetClippedProxyFrame& frame);

    bool m_ShowTabRow = true;
    std::vector<CJWindow*> m_Pages;  // children, owned as such
    std::vector<IRect> m_TabRects;   // in this control's coordinates; empty while hidden
    int m_TabRowHeight = 0;
    int m_Current = 0;
    int m_TabOverlap = 0;
};
