#pragma once
// CImageBrowserDialog shows a library the way a file manager shows a folder: its folders in a
// tree on the left and, on the right, the thumbnails of the chosen folder (CImageBrowserWindow).
// As the editor's browser it opens an activated asset in the property window; as a picker
// (opened by a reference row, with an action label and command) it runs the command for the
// chosen asset and closes. A list without a folder tree shows empty. Owned by its parent; it
// owns its command and its folder source.

#include <cstdint>
#include <memory>

#include "app/gui/dialog.h"
#include "editor/browsers/image_browser_pane.h"
#include "objects/files/folder_tree.h"

class CJButton;
class CJCheckBox;
class CJCommand;
class CJListComboBox;
class CJListBox;
class CJStaticText;
class VirtualArray;

// The folders of a tree, without its entries.
class FolderOnlyTreeSource : public ListItemSource {
public:
    explicit FolderOnlyTreeSource(FolderTree& tree) : m_Tree(tree) {}
    [[nodiscard]] ListItem GetRoot() override { return m_Tree.GetRoot(); }
    [[nodiscard]] ListItem GetParent(ListItem item) override { return m_Tree.GetParent(item); }
    void GetName(DString& out, ListItem item) override { m_Tree.GetName(out, item); }
    void GetText(DString& out, ListItem item) override { m_Tree.GetText(out, item); }
    void GetPath(DString& out, ListItem item) override { m_Tree.GetPath(out, item); }
    [[nodiscard]] std::uint32_t GetChildCount(ListItem item) override;
    [[nodiscard]] ListItem GetChild(ListItem item, std::uint32_t index) override;
    [[nodiscard]] VirtualArray* GetList() override { return m_Tree.GetList(); }
    [[nodiscard]] bool IsItemEnabled(ListItem item) override { return m_Tree.IsItemEnabled(item); }
    // Every item here is a folder, also one whose entries are all pictures.
    [[nodiscard]] bool IsFolder(ListItem) override { return true; }
    [[nodiscard]] std::uint32_t GetRevision() override { return m_Tree.GetRevision(); }

private:
    FolderTree& m_Tree;
};

// A thin bar that the user drags sideways between two panes; it tells its parent (code
// NotifyCode::Changed) when its left edge moved.
class CSplitBar : public CJWindow {
public:
    static constexpr int kSize = 8;
    explicit CSplitBar(CJWindow* parent);
    void SetLimits(int minX, int maxX);
    bool OnMouseDrag(IntPoint point, IntPoint movement, std::uint32_t buttons,
                     CSequence*& cursor) override;
    CSequence* GetCursor(IntPoint point) override;
    void Draw(COffsetClippedProxyFrame& frame) override;

private:
    int m_MinX = 0;
    int m_MaxX = 0;
};

class CImageBrowserDialog : public CJDialog {
public:
    // Without an action label there is no action row; a null list shows the first registered
    // list.
    CImageBrowserDialog(CJWindow* parent, const DString& title, bool showListChooser,
                        const char* actionLabel, std::unique_ptr<CJCommand> actionCommand,
                        VirtualArray* initialList);
    ~CImageBrowserDialog() override;

    void Update(float seconds) override;
    bool OnKeyDown(std::uint32_t key) override;
    void OnChildCommand(CJWindow* child, int code) override;
    void SetRect(const IRect& rect) override;
    bool OnMouseWheel(int steps, IntPoint point) override;

    // Shows the tree's folders and its root; null shows nothing.
    void SetTree(FolderTree* tree, BrowsableItemFactory factory);
    void SelectItem(std::uint32_t entryIndex);
    void Refresh(std::uint32_t entryIndex);
    void ShowChosenFolder();
    void Layout();
    // The entry of the selected cell; -1 for none.
    std::intptr_t GetSelectedEntry() const { return m_Pane->GetSelectedEntry(); }

    CImageBrowserWindow* GetPane() const { return m_Pane; }
    CJListBox* GetFolderList() const { return m_FolderList; }
    CJListComboBox* GetListChooser() const { return m_ListChooser; }
    CSplitBar* GetSplitBar() const { return m_SplitBar; }
    CJButton* GetTreeToggle() const { return m_TreeToggle; }
    CJButton* GetActionButton() const { return m_ActionButton; }
    CJStaticText* GetActionText() const { return m_ActionText; }
    CJCheckBox* GetAutoLoadCheck() const { return m_AutoLoadCheck; }
    CJButton* GetLoadNowButton() const { return m_LoadNowButton; }
    FolderTree* GetTree() const { return m_Tree; }
    bool IsPopupTree() const { return m_PopupTree; }

private:
    void ActivateSelection();
    void ChooseList();
    const char* Section() const { return GetTitleText(); }

    CJListComboBox* m_ListChooser = nullptr;
    CJListBox* m_FolderList = nullptr;
    CSplitBar* m_SplitBar = nullptr;
    CImageBrowserWindow* m_Pane = nullptr;
    CJStaticText* m_ActionText = nullptr;
    CJButton* m_ActionButton = nullptr;
    std::unique_ptr<CJCommand> m_ActionCommand;
    CJButton* m_TreeToggle = nullptr;
    CJCheckBox* m_AutoLoadCheck = nullptr;
    CJButton* m_LoadNowButton = nullptr;
    FolderTree* m_Tree = nullptr;
    BrowsableItemFactory m_ItemFactory = nullptr;
    std::unique_ptr<FolderOnlyTreeSource> m_FolderSource;
    bool m_Built = false;
    int m_FirstTop = 0;
    int m_FirstLeft = 0;
    bool m_ShowListChooser = false;
    bool m_PopupTree = false;
};
