#pragma once
// CImageBrowserWindow: the thumbnail pane of the image browser. It shows one folder of a
// library as cells in rows, each a small drawable item made by the library's item factory with
// the entry's file name under it. Entries not loaded yet show "Not Loaded" and are loaded one at
// a time over the frames, waiting twice as long as the previous load took (at most ten seconds),
// the selected and hovered cells first. It owns its cells, their items and the list's new-asset
// request; its parent is the image browser dialog.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/gui/window.h"
#include "frames/browsable_image.h"
#include "objects/files/folder_tree.h"
#include "objects/libraries/item_view.h"

class CFont;
class CFrame;
class CNewAssetRequest;
class FolderTree;
class VirtualArray;

// A browser item's maker for one entry of a tree's list.
using BrowsableItemFactory = ItemViewFactory;

// A line of text.
class CBrowsableText : public CBrowsableImage {
public:
    CBrowsableText(VirtualArray* owner, std::uint32_t index, const DString& text, CFont* font);
    void Draw(CFrameInterface& target, IntPoint point) override;
    void Update(float) override {}
    void GetBounds(IRect& out) override;
    const DString& GetText() const { return m_Text; }

private:
    DString m_Text;
    CFont* m_Font;
};

// A frame at its origin.
class CBrowsableFrame : public CBrowsableImage {
public:
    CBrowsableFrame(VirtualArray* owner, std::uint32_t index, CFrame* frame);
    void Draw(CFrameInterface& target, IntPoint point) override;
    void Update(float) override {}
    void GetBounds(IRect& out) override;

private:
    CFrame* m_Frame;
};

// Nothing but a full-width row for the entry's name.
class CBrowsableBlank : public CBrowsableImage {
public:
    static constexpr int kWidth = 1000;
    using CBrowsableImage::CBrowsableImage;
    void Draw(CFrameInterface&, IntPoint) override {}
    void Update(float) override {}
    void GetBounds(IRect& out) override { out = IRect{0, 0, kWidth, 0}; }
};

// The default factory: blank items.
std::unique_ptr<ItemView> MakeBlankItem(FolderTree* tree, std::uint32_t index);

// A cell of the pane: the item, where it lies and the label under it.
struct ImageBrowserCell {
    // The label is the file-name part of the name.
    ImageBrowserCell(CFont* labelFont, std::unique_ptr<CBrowsableImage> item, FolderTree* tree,
                     ListItem entry, const DString& name, bool notLoaded);

    std::unique_ptr<CBrowsableImage> item;
    FolderTree* tree = nullptr;
    ListItem entry = 0;  // the list index, or the folder node of a folder cell
    bool notLoaded = false;
    int width = 0;
    int height = 0;
    int imageOffsetX = 0;
    int imageOffsetY = 0;
    IRect rect{0, 0, 0, 0};  // in content coordinates, set by the layout
    int rowShift = 0;
    int labelLines = 0;
    DString label;
};

class CImageBrowserWindow : public CJWindow {
public:
    static constexpr int kMinimumItemWidth = 80;
    static constexpr int kCellBorder = 2;
    static constexpr std::uint32_t kFirstLoadDelayMs = 1500;
    static constexpr std::uint32_t kLongestLoadDelayMs = 10000;

    explicit CImageBrowserWindow(CJWindow* parent);
    ~CImageBrowserWindow() override;

    void Update(float seconds) override;
    void Draw(COffsetClippedProxyFrame& frame) override;
    bool OnMouseDown(int button, IntPoint point) override;
    bool OnMouseDoubleClick(int button, IntPoint point, bool& alsoPress) override;
    bool OnKeyDown(std::uint32_t key) override;

    void SetList(VirtualArray* list);
    void Clear();
    // The parent-folder cell (below the root) and one cell per non-empty subfolder.
    void ShowFolder(FolderTree& tree, ListItem node);
    void AddFolderEntries(FolderTree& tree, BrowsableItemFactory factory, ListItem node,
                          bool recursive);
    void AddEntryCell(FolderTree& tree, std::uint32_t index, BrowsableItemFactory factory);
    // Lays the cells out now when they changed.
    void LayOutCells();
    void MarkLayoutDirty() { m_LayoutDirty = true; }

    void SetAutoLoad(bool on);
    bool HasUnloadedCells() const;
    void LoadNext();
    void LoadAll();
    void Select(int cell);
    void SelectEntry(std::uint32_t index);
    // The entry (or folder node) of the selected cell; -1 for none.
    std::intptr_t GetSelectedEntry() const;
    void GetSelectedName(DString& out) const;
    void OpenContextMenu();

    int GetCellCount() const { return static_cast<int>(m_Cells.size()); }
    const ImageBrowserCell& GetCell(int index) const { return *m_Cells[index]; }
    int GetSelected() const { return m_Selected; }
    std::uint32_t GetLoadAt() const { return m_LoadAt; }
    bool IsAutoLoad() const { return m_AutoLoad; }
    CNewAssetRequest* GetRequest() const { return m_Request.get(); }
    VirtualArray* GetList() const { return m_List; }
    const DString& GetFolderPath() const { return m_FolderPath; }
    // Makes the new asset of the shown folder (the context menu's last entry).
    void CreateNewAsset();

private:
    void DeleteCells();
    void LoadCell(int index);
    void AlignRow(int first, int end, int rowHeight);
    void OnAssetCreated();
    void OpenDependencyBrowser();
    int CellAt(IntPoint screenPoint) const;
    CFont* NotLoadedFont() const;

    std::unique_ptr<CNewAssetRequest> m_Request;
    std::vector<std::unique_ptr<ImageBrowserCell>> m_Cells;
    bool m_LayoutDirty = true;
    bool m_LayingOut = false;
    int m_Selected = -1;
    VirtualArray* m_List = nullptr;
    std::uint32_t m_LoadAt = 0;
    BrowsableItemFactory m_ItemFactory = nullptr;
    int m_Hovered = -1;
    bool m_AutoLoad = true;
    CFont* m_LabelFont = nullptr;
    DString m_FolderPath;
};
