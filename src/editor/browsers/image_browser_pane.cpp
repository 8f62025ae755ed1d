/*
 * Fills a scrolling pane with cells for folders and library entries, arranges them in wrapping
 * rows and tells the parent when one is selected or activated. SetList empties the pane, so it has
 * to run before the calls that append cells. An entry whose object is not yet loaded starts as a
 * text cell, and a timer checked in Update swaps such cells for real thumbnails one at a time.
 * Changes to the cells only mark the layout as dirty; drawing, selecting and mouse presses redo it
 * before they use the cell rectangles. The selection and the hovered cell are indices into the
 * cell array, so they mean nothing once the cells are deleted.
 */
#include "editor/browsers/image_browser_pane.h"

#include <algorithm>

#include "app/game_base.h"
#include "app/game_shell.h"
#include "app/gui/command.h"
#include "app/gui/menu.h"
#include "app/gui/screen_window.h"
#include "app/input_state.h"
#include "app/message_pump.h"
#include "editor/browsers/asset_dependency_browser.h"
#include "editor/browsers/image_browser_dialog.h"
#include "editor/dialogs/new_asset_dialog.h"
#include "foundation/files/path_text.h"
#include "frames/filtered_frame_library.h"
#include "frames/frame.h"
#include "frames/proxies/proxy_frame.h"
#include "objects/files/folder_tree.h"
#include "objects/libraries/list_registry.h"
#include "objects/libraries/new_asset_request.h"
#include "objects/lists/virtual_array.h"
#include "platform/clock.h"
#include "shapes/fonts/font.h"
#include "shapes/fonts/font_library.h"

namespace {

constexpr const char* kNotLoaded = "Not Loaded";
constexpr const char* kLabelFontName = "Small Gold";
constexpr const char* kNotLoadedFontName = "Character Dialog";
constexpr const char* kNotLoadedFallbackName = "Med Gold";
// Index of the last-resort font for the placeholder text; NotLoadedFont uses it only when the
// library holds at least two fonts.
constexpr std::uint32_t kLastFallbackFont = 1;
constexpr const char* kParentFolderFrame = "Parent Folder";
constexpr const char* kLargeFolderFrame = "Large Folder";
constexpr const char* kBrowseDependencies = "Brows Asset Dependencies";
constexpr const char* kCreateNewAsset = "Create New Asset";
constexpr std::uint32_t kEnterKey = 13;
constexpr int kSelectionColour = 5;
constexpr std::uint8_t kSelectionRed = 101;
constexpr std::uint8_t kSelectionGreen = 91;
constexpr std::uint8_t kSelectionBlue = 85;
// Pause after a load as a multiple of the time the load took; LoadCell applies it.
constexpr std::uint32_t kLoadSlowdown = 2;

// Gives null for an unknown name, so callers must bring their own fallback.
CFont* FontNamed(const char* name) {
    CFontLibrary& fonts = GetFontLibrary();
    const int index = fonts.Find(name);
    return index >= 0 ? fonts.GetByIndex(static_cast<std::uint32_t>(index)) : nullptr;
}

// With no application object every feature counts as enabled.
bool IsFeatureEnabled(const char* name) {
    CGameBase* application = GetApplication();
    return application == nullptr || application->IsFeatureEnabled(name);
}

// Narrows the view a factory returned. Ownership is released only after the cast succeeds, so a
// view of another type, or a null one, ends as null here and the other view is freed; the callers
// then put a blank item in its place.
std::unique_ptr<CBrowsableImage> AsBrowsable(std::unique_ptr<ItemView> view) {
    auto* image = dynamic_cast<CBrowsableImage*>(view.get());
    if (image == nullptr)
        return nullptr;
    (void)view.release();
    return std::unique_ptr<CBrowsableImage>(image);
}

// An engine frame that the browser cannot do without: a missing one is reported as fatal.
CFrame* RequiredFrame(const char* name) {
    FilteredFrameLibrary& frames = EngineFrameLibrary();
    const int index = frames.FindOrFail(name);
    if (index < 0)
        return nullptr;
    // This is also null when the library object is not a CFrame. CBrowsableFrame accepts null: it
    // draws nothing and reports empty bounds, and the cell falls back to its minimum width.
    return dynamic_cast<CFrame*>(frames.GetItemObject(static_cast<std::uint32_t>(index)));
}

}  // namespace

// --- Items ------------------------------------------------------------------------------------

CBrowsableText::CBrowsableText(VirtualArray* owner, std::uint32_t index, const DString& text,
                               CFont* font)
    : CBrowsableImage(owner, index), m_Text(text), m_Font(font) {}

void CBrowsableText::Draw(CFrameInterface& target, IntPoint point) {
    if (m_Font != nullptr)
        m_Font->DrawText(target, point.x, point.y, m_Text);
}

// Without a font the bounds stay empty, which the cell constructor widens to the minimum, so the
// cell can still be clicked.
void CBrowsableText::GetBounds(IRect& out) {
    out = IRect{0, 0, 0, 0};
    if (m_Font != nullptr)
        out = IRect{0, 0, static_cast<int>(m_Font->GetTextWidth(m_Text)),
                    static_cast<int>(m_Font->GetHeight())};
}

CBrowsableFrame::CBrowsableFrame(VirtualArray* owner, std::uint32_t index, CFrame* frame)
    : CBrowsableImage(owner, index), m_Frame(frame) {}

// Drawing and measuring both go through a temporary CFrameBrowsableImage, so the placement of the
// picture and its bounds come from the same code.
void CBrowsableFrame::Draw(CFrameInterface& target, IntPoint point) {
    if (m_Frame != nullptr)
        CFrameBrowsableImage(m_Frame).Draw(target, point);
}

void CBrowsableFrame::GetBounds(IRect& out) {
    out = IRect{0, 0, 0, 0};
    if (m_Frame != nullptr)
        CFrameBrowsableImage(m_Frame).GetBounds(out);
}

// Stands in when a list has no factory of its own. AddEntryCell also compares against its address:
// cells made by it never become placeholders, because a blank item gains nothing from loading the
// object.
std::unique_ptr<ItemView> MakeBlankItem(FolderTree* tree, std::uint32_t index) {
    return std::make_unique<CBrowsableBlank>(tree ? tree->GetList() : nullptr, index);
}

// --- Cells ------------------------------------------------------------------------------------

ImageBrowserCell::ImageBrowserCell(CFont* labelFont, std::unique_ptr<CBrowsableImage> made,
                                   FolderTree* ownerTree, ListItem item_, const DString& name,
                                   bool placeholder)
    : item(std::move(made)),
      tree(ownerTree),
      entry(item_),
      notLoaded(placeholder),
      label(GetFileNamePart(name.View())) {
    // The size is measured once, here. An item whose picture changes size needs a new cell, which
    // is why LoadCell builds a replacement and does not swap the item inside the old one.
    IRect bounds{0, 0, 0, 0};
    if (item)
        item->GetBounds(bounds);
    // Empty or inverted bounds lose their height as well as their width, so the arithmetic below
    // starts from a plain zero rectangle.
    if (bounds.left >= bounds.right)
        bounds = IRect{0, 0, 0, 0};
    const int itemWidth = bounds.right - bounds.left;
    // Narrow items are widened equally on both sides, which keeps the picture centred. The halving
    // rounds down: when 5 pixels are missing, 2 go on each side and the cell ends one pixel short
    // of the minimum.
    if (itemWidth < CImageBrowserWindow::kMinimumItemWidth) {
        const int half = (CImageBrowserWindow::kMinimumItemWidth - itemWidth) / 2;
        bounds.left -= half;
        bounds.right += half;
    }
    const int border = CImageBrowserWindow::kCellBorder;
    bounds = IRect{bounds.left - border, bounds.top - border, bounds.right + border,
                   bounds.bottom + border};
    width = bounds.right - bounds.left;
    // The item is drawn at the cell's corner plus this offset, which puts its padded bounds
    // exactly on the cell. If the padded left edge is -20, the offset is 20: a cell at x 100 draws
    // its item at 120, and the padded edge lands back at 100.
    imageOffsetX = -bounds.left;
    imageOffsetY = -bounds.top;
    int lineHeight = 0;
    if (labelFont != nullptr && !label.IsEmpty()) {
        lineHeight = labelFont->GetLineHeight();
        // The lines are counted at the full cell width, the same width Draw wraps to, so the
        // height reserved below matches the text drawn.
        labelLines = static_cast<int>(
            labelFont->CountWrappedLines(label.CStr(), static_cast<std::uint32_t>(width)));
    }
    height = (bounds.bottom - bounds.top) + labelLines * lineHeight;
}

// --- The pane ---------------------------------------------------------------------------------

CImageBrowserWindow::CImageBrowserWindow(CJWindow* parent)
    : CJWindow(parent, "Image Browser Window") {
    SetTabStop(true);
    m_LabelFont = FontNamed(kLabelFontName);
    if (m_LabelFont == nullptr)
        m_LabelFont = GetFont();
    // Draw reads this colour back through kSelectionColour to fill the selected cell.
    SetColour5RGB(kSelectionRed, kSelectionGreen, kSelectionBlue);
}

CImageBrowserWindow::~CImageBrowserWindow() {
    m_Request.reset();
    m_LoadAt = 0;
    m_Hovered = -1;
    DeleteCells();
}

// Drops the selection together with the cells, since its index would otherwise point past the end
// or at an unrelated cell. The parent is not notified.
void CImageBrowserWindow::DeleteCells() {
    m_Cells.clear();
    m_Selected = -1;
    m_LayoutDirty = true;
}

// Beyond deleting the cells, this cancels a planned load and returns to the top, so neither the
// timer nor the scroll position of the old folder carries over to the next one.
void CImageBrowserWindow::Clear() {
    m_Hovered = -1;
    m_LoadAt = 0;
    DeleteCells();
    SetScrollPosition(0, 0);
}

// The pane does not own the list, but it does own the request the list creates. A null list leaves
// no request, and the context menu then offers no creation command.
void CImageBrowserWindow::SetList(VirtualArray* list) {
    Clear();
    m_List = list;
    m_Request.reset(list ? list->CreateNewItemRequest() : nullptr);
}

// Appends the folder cells without clearing first, so calling it twice shows the folders twice.
// The stored path later becomes the subfolder of a newly created asset. The cells keep a pointer
// to the tree, which must therefore outlive them.
void CImageBrowserWindow::ShowFolder(FolderTree& tree, ListItem node) {
    tree.GetPath(m_FolderPath, node);
    // The root has no parent to go up to, so it gets no ".." cell. Elsewhere that cell comes first
    // and carries the parent node as its entry, so activating it can be handled like any other
    // folder.
    if (node != tree.GetRoot()) {
        auto item =
            std::make_unique<CBrowsableFrame>(tree.GetList(), 0, RequiredFrame(kParentFolderFrame));
        m_Cells.push_back(std::make_unique<ImageBrowserCell>(
            m_LabelFont, std::move(item), &tree, tree.GetParent(node), DString(".."), false));
    }
    for (std::uint32_t i = 0; i < tree.GetChildCount(node); ++i) {
        const ListItem child = tree.GetChild(node, i);
        // Entries are left to AddFolderEntries, and folders without children get no cell.
        if (tree.IsEntry(child) || tree.GetChildCount(child) == 0)
            continue;
        DString name;
        tree.GetName(name, child);
        auto item =
            std::make_unique<CBrowsableFrame>(tree.GetList(), 0, RequiredFrame(kLargeFolderFrame));
        m_Cells.push_back(std::make_unique<ImageBrowserCell>(m_LabelFont, std::move(item), &tree,
                                                             child, name, false));
    }
    m_LayoutDirty = true;
}

// Adds entries in tree order, depth first when recursive: a subfolder's entries appear at the
// place of that subfolder. Without recursion, subfolders are skipped.
void CImageBrowserWindow::AddFolderEntries(FolderTree& tree, BrowsableItemFactory factory,
                                           ListItem node, bool recursive) {
    for (std::uint32_t i = 0; i < tree.GetChildCount(node); ++i) {
        const ListItem child = tree.GetChild(node, i);
        if (tree.IsEntry(child))
            AddEntryCell(tree, static_cast<std::uint32_t>(child), factory);
        else if (recursive)
            AddFolderEntries(tree, factory, child, true);
    }
}

CFont* CImageBrowserWindow::NotLoadedFont() const {
    if (CFont* font = FontNamed(kNotLoadedFontName))
        return font;
    if (CFont* font = FontNamed(kNotLoadedFallbackName))
        return font;
    CFontLibrary& fonts = GetFontLibrary();
    return fonts.GetCount() > kLastFallbackFont ? fonts.GetByIndex(kLastFallbackFont) : GetFont();
}

void CImageBrowserWindow::AddEntryCell(FolderTree& tree, std::uint32_t index,
                                       BrowsableItemFactory factory) {
    // The factory is remembered for LoadCell, which runs later without one. There is a single slot
    // for the whole pane, so all placeholders are built with the factory of the most recent call.
    m_ItemFactory = factory ? factory : &MakeBlankItem;
    VirtualArray* list = tree.GetList();
    DString name;
    tree.GetName(name, index);
    // Only an object library can have unloaded items; entries of other lists go straight to the
    // factory.
    const bool placeholder = list != nullptr && list->IsObjectLibrary() &&
                             !list->IsItemLoaded(index) && m_ItemFactory != &MakeBlankItem;
    std::unique_ptr<CBrowsableImage> item;
    if (placeholder) {
        item = std::make_unique<CBrowsableText>(list, index, DString(kNotLoaded), NotLoadedFont());
        // Each new placeholder pushes the first load back, so the delay counts from the last one
        // added and filling a large folder is not interrupted by loading.
        m_LoadAt = platform::Clock::GetTicks() + kFirstLoadDelayMs;
    } else {
        item = AsBrowsable(m_ItemFactory(&tree, index));
        if (!item)
            item = std::make_unique<CBrowsableBlank>(list, index);
    }
    m_Cells.push_back(std::make_unique<ImageBrowserCell>(m_LabelFont, std::move(item), &tree, index,
                                                         name, placeholder));
    m_LayoutDirty = true;
}

// --- Layout -----------------------------------------------------------------------------------

void CImageBrowserWindow::AlignRow(int first, int end, int rowHeight) {
    // Lines up the bottom edges of a row, and with them the labels. In a row 120 high, a cell of
    // height 80 moves down by 40 and the tallest one stays. It can run only once the row is
    // complete, because the height is not known earlier.
    for (int i = first; i < end; ++i) {
        ImageBrowserCell& cell = *m_Cells[static_cast<std::size_t>(i)];
        // The shift moves the cell's rectangle once; drawing takes the rectangle as it is.
        cell.rowShift = rowHeight - cell.height;
        cell.rect.top += cell.rowShift;
        cell.rect.bottom += cell.rowShift;
    }
}

void CImageBrowserWindow::LayOutCells() {
    if (!m_LayoutDirty)
        return;
    const int width = GetClientWidth();
    const int margin = GetBorderMargin();
    int x = margin;
    int y = margin;
    int rowHeight = 0;
    int rowStart = 0;
    int maxRight = 0;
    const int count = static_cast<int>(m_Cells.size());
    for (int i = 0; i < count; ++i) {
        ImageBrowserCell& cell = *m_Cells[static_cast<std::size_t>(i)];
        // With width 300, margin 4 and cells 100 wide, the third cell would end at 304, past 296,
        // and starts a new row. The test on x lets a cell wider than the pane stay first in its
        // row; without it, such a cell would leave an empty row above itself.
        if (x > margin && x + cell.width > width - margin) {
            AlignRow(rowStart, i, rowHeight);
            x = margin;
            y += rowHeight;
            rowHeight = 0;
            rowStart = i;
        }
        // The rectangle is rebuilt from scratch on each pass, so shifts from an earlier layout do
        // not add up.
        cell.rowShift = 0;
        cell.rect = IRect{x, y, x + cell.width, y + cell.height};
        rowHeight = std::max(rowHeight, cell.height);
        maxRight = std::max(maxRight, cell.rect.right);
        x += cell.width;
    }
    // The loop aligns a row only when the next one begins, so the last row is still open here.
    // With no cells the range is empty and nothing happens.
    AlignRow(rowStart, count, rowHeight);
    const int contentHeight = count > 0 ? y + margin + rowHeight : margin;
    // The flag is raised just around the extent change, so code that runs inside it can tell that
    // layout caused it. The dirty mark is cleared afterwards, which also discards any mark set
    // during that change.
    m_LayingOut = true;
    if (GetScrollExtentHeight() != contentHeight || GetScrollExtentWidth() != maxRight)
        SetScrollExtent(maxRight, contentHeight);
    m_LayingOut = false;
    m_LayoutDirty = false;
}

// --- Drawing ----------------------------------------------------------------------------------

void CImageBrowserWindow::Draw(COffsetClippedProxyFrame& frame) {
    const IRect box{GetScrollX(), GetScrollY(), GetScrollX() + GetWidth(),
                    GetScrollY() + GetHeight()};
    DrawBevel(GetFont(), frame, box, GetColour(1), GetColour(4), false, BevelSide::All, false);
    LayOutCells();
    const int unit = GetFontUnit();
    // Hovering is worked out afresh at every draw, and LoadNext uses the result to load the cell
    // under the mouse early.
    m_Hovered = -1;
    const IntPoint mouse = CInputState::Get().GetMousePosition();
    // Cell rectangles are in content coordinates. With the pane's left edge at 200 and a scroll of
    // 30, a mouse at x 250 is at content x 80.
    const IntPoint contentMouse{mouse.x - GetScreenRect().left + GetScrollX(),
                                mouse.y - GetScreenRect().top + GetScrollY()};
    // Needed because a cell scrolled out of view can still contain the converted point when the
    // mouse is outside the pane.
    const bool mouseInView = IsInsideRect(GetVisibleRect(), mouse);
    for (int i = 0; i < static_cast<int>(m_Cells.size()); ++i) {
        ImageBrowserCell& cell = *m_Cells[static_cast<std::size_t>(i)];
        const IRect inner{cell.rect.left + unit, cell.rect.top + unit, cell.rect.right - unit,
                          cell.rect.bottom - unit};
        if (i == m_Selected)
            frame.FillRect(inner, GetColour(kSelectionColour));
        if (IsInputEnabled() && mouseInView && IsInsideRect(cell.rect, contentMouse)) {
            DrawBevel(GetFont(), frame, inner, GetColour(1), GetColour(4), true, BevelSide::All,
                      true);
            m_Hovered = i;
        }
        // The rectangle already holds the row's shift.
        if (cell.item)
            cell.item->Draw(frame, IntPoint{cell.rect.left + cell.imageOffsetX,
                                            cell.rect.top + cell.imageOffsetY});
        if (m_LabelFont == nullptr || cell.label.IsEmpty())
            continue;
        const int lineHeight = m_LabelFont->GetLineHeight();
        // Narrow cells get a wrapped, centred label that grows upwards from the bottom edge; wider
        // ones get a single line at the left.
        if (cell.width < CBrowsableBlank::kWidth) {
            const int top = cell.rect.bottom - 1 - cell.labelLines * lineHeight;
            (void)m_LabelFont->DrawWrappedText(&frame, cell.rect.left + cell.width / 2, top,
                                               cell.label, static_cast<std::uint32_t>(cell.width),
                                               0, kAlignCenter);
        } else {
            m_LabelFont->DrawText(frame, cell.rect.left, cell.rect.bottom - lineHeight - 2,
                                  cell.label);
        }
    }
    CJWindow::Draw(frame);
}

// --- Loading ----------------------------------------------------------------------------------

void CImageBrowserWindow::Update(float seconds) {
    // Zero means that no load is planned. The time is cleared before LoadNext because LoadCell
    // sets the next one; clearing it afterwards would stop the chain after one item. When no
    // placeholder is left it stays zero.
    if (m_LoadAt != 0 && platform::Clock::GetTicks() >= m_LoadAt) {
        m_LoadAt = 0;
        if (m_AutoLoad)
            LoadNext();
    }
    for (const auto& cell : m_Cells) {
        if (cell->item)
            cell->item->Update(seconds);
    }
    CJWindow::Update(seconds);
}

void CImageBrowserWindow::LoadCell(int index) {
    ImageBrowserCell& old = *m_Cells[static_cast<std::size_t>(index)];
    const std::uint32_t start = platform::Clock::GetTicks();
    const auto entry = static_cast<std::uint32_t>(old.entry);
    // The object is fetched only so that it is loaded before the factory asks for its picture; the
    // result itself is not needed.
    if (m_List != nullptr && m_List->IsObjectLibrary() && entry < m_List->GetCount())
        (void)m_List->GetItemObject(entry);
    BrowsableItemFactory factory = m_ItemFactory ? m_ItemFactory : &MakeBlankItem;
    std::unique_ptr<CBrowsableImage> item = AsBrowsable(factory(old.tree, entry));
    if (!item)
        item = std::make_unique<CBrowsableBlank>(m_List, entry);
    DString name;
    if (old.tree != nullptr)
        old.tree->GetName(name, old.entry);
    // The new cell is complete before the assignment destroys the old one, so reading through old
    // is valid here but not after this statement. The cell counts as loaded even if only a blank
    // item came out, so a failing entry is not tried again.
    m_Cells[static_cast<std::size_t>(index)] = std::make_unique<ImageBrowserCell>(
        m_LabelFont, std::move(item), old.tree, old.entry, name, false);
    m_LayoutDirty = true;
    const std::uint32_t now = platform::Clock::GetTicks();
    // The pause grows with the cost of the load, leaving time for input and drawing: a load of 50
    // ms puts the next one 100 ms later, unless the upper limit is smaller.
    m_LoadAt = now + std::min(kLoadSlowdown * (now - start), kLongestLoadDelayMs);
}

void CImageBrowserWindow::LoadNext() {
    // The range check covers the -1 of no selection or no hover, and a hovered index left over
    // from before the cells were deleted.
    const auto isPlaceholder = [this](int i) {
        return i >= 0 && i < static_cast<int>(m_Cells.size()) &&
               m_Cells[static_cast<std::size_t>(i)]->notLoaded;
    };
    // One placeholder is loaded per call: the selected one first, then the hovered one, then the
    // first in cell order.
    if (isPlaceholder(m_Selected)) {
        LoadCell(m_Selected);
        return;
    }
    if (isPlaceholder(m_Hovered)) {
        LoadCell(m_Hovered);
        return;
    }
    for (int i = 0; i < static_cast<int>(m_Cells.size()); ++i) {
        if (isPlaceholder(i)) {
            LoadCell(i);
            return;
        }
    }
}

void CImageBrowserWindow::LoadAll() {
    // This ends because every pass turns one placeholder into a loaded cell, whatever the load
    // produced.
    while (HasUnloadedCells())
        LoadNext();
}

bool CImageBrowserWindow::HasUnloadedCells() const {
    return std::any_of(m_Cells.begin(), m_Cells.end(),
                       [](const auto& cell) { return cell->notLoaded; });
}

void CImageBrowserWindow::SetAutoLoad(bool on) {
    m_AutoLoad = on;
    if (!on)
        m_LoadAt = 0;
    else if (m_LoadAt == 0 && HasUnloadedCells())
        m_LoadAt = 1;
}

// --- Selection --------------------------------------------------------------------------------

void CImageBrowserWindow::Select(int cell) {
    // An index out of range clears the selection. The parent is notified in every case, also when
    // the same cell is chosen again.
    if (cell < -1 || cell >= static_cast<int>(m_Cells.size()))
        cell = -1;
    m_Selected = cell;
    if (cell >= 0) {
        // The rectangle is needed for scrolling and may be stale after cells were added or loaded.
        LayOutCells();
        const IRect& rect = m_Cells[static_cast<std::size_t>(cell)]->rect;
        // Scrolls just far enough: with a view 300 high scrolled to 100, a cell from 350 to 450
        // moves the scroll to 150. Loading follows, since it replaces the cell that the rectangle
        // belongs to.
        if (rect.top < GetScrollY())
            SetScrollY(rect.top);
        else if (rect.bottom - GetScrollY() > GetHeight())
            SetScrollY(rect.bottom - GetHeight());
        if (m_Cells[static_cast<std::size_t>(cell)]->notLoaded)
            LoadCell(cell);
    }
    NotifyParent(NotifyCode::Changed);
}

void CImageBrowserWindow::SelectEntry(std::uint32_t index) {
    for (int i = 0; i < static_cast<int>(m_Cells.size()); ++i) {
        const ImageBrowserCell& cell = *m_Cells[static_cast<std::size_t>(i)];
        // Folder cells carry tree nodes in the same field, so the number alone is not enough to
        // identify an entry.
        if (cell.tree != nullptr && cell.tree->IsEntry(cell.entry) && cell.entry == index) {
            Select(i);
            return;
        }
    }
    Select(-1);
}

// For a folder cell this is the folder's node, not an index into the list, so callers have to tell
// the two apart.
std::intptr_t CImageBrowserWindow::GetSelectedEntry() const {
    if (m_Selected < 0)
        return -1;
    return static_cast<std::intptr_t>(m_Cells[static_cast<std::size_t>(m_Selected)]->entry);
}

void CImageBrowserWindow::GetSelectedName(DString& out) const {
    out = DString();
    if (m_Selected < 0)
        return;
    const ImageBrowserCell& cell = *m_Cells[static_cast<std::size_t>(m_Selected)];
    if (cell.tree != nullptr)
        cell.tree->GetName(out, cell.entry);
}

// --- Input ------------------------------------------------------------------------------------

int CImageBrowserWindow::CellAt(IntPoint screenPoint) const {
    const IntPoint content{screenPoint.x - GetScreenRect().left + GetScrollX(),
                           screenPoint.y - GetScreenRect().top + GetScrollY()};
    for (int i = 0; i < static_cast<int>(m_Cells.size()); ++i) {
        if (IsInsideRect(m_Cells[static_cast<std::size_t>(i)]->rect, content))
            return i;
    }
    return -1;
}

bool CImageBrowserWindow::OnMouseDown(int button, IntPoint point) {
    if (CJWindow::OnMouseDown(button, point))
        return true;
    if (button == MouseButton::Left || button == MouseButton::Right) {
        LayOutCells();
        // A press between the cells gives -1 and clears the selection. On a right click the
        // selection comes before the menu, so the commands act on the cell under the mouse.
        Select(CellAt(point));
        if (button == MouseButton::Right)
            OpenContextMenu();
    }
    return true;
}

bool CImageBrowserWindow::OnMouseDoubleClick(int button, IntPoint point, bool& alsoPress) {
    // The cell activated is the selected one, not one looked up from the point; without a
    // selection the base class handles the click.
    if (button == MouseButton::Left && m_Selected >= 0) {
        (void)point;
        alsoPress = false;
        NotifyParent(NotifyCode::Activated);
        return true;
    }
    return CJWindow::OnMouseDoubleClick(button, point, alsoPress);
}

bool CImageBrowserWindow::OnKeyDown(std::uint32_t key) {
    if (CJWindow::OnKeyDown(key))
        return true;
    if (key == kEngineKeyContextMenu) {
        OpenContextMenu();
        return true;
    }
    const int count = static_cast<int>(m_Cells.size());
    // Unhandled keys return false so that someone else can use them; at either end of the cells an
    // arrow key is consumed without moving.
    if (count == 0)
        return false;
    const bool back = key == kEngineKeyUp || key == kEngineKeyLeft;
    const bool forward = key == kEngineKeyDown || key == kEngineKeyRight;
    if (m_Selected < 0) {
        if (back)
            Select(0);
        else if (forward)
            Select(count - 1);
        return back || forward;
    }
    if (back) {
        if (m_Selected > 0)
            Select(m_Selected - 1);
        return true;
    }
    if (forward) {
        if (m_Selected + 1 < count)
            Select(m_Selected + 1);
        return true;
    }
    if (key == kEnterKey) {
        NotifyParent(NotifyCode::Activated);
        return true;
    }
    return false;
}

// --- Context menu -----------------------------------------------------------------------------

void CImageBrowserWindow::OpenContextMenu() {
    CJWindow* root =
        CScreenWindow::Get() ? static_cast<CJWindow*>(CScreenWindow::Get()) : GetRootWindow();
    auto* menu = new CJContextMenu(root);
    // An item made with its menu as parent is not yet in it: the menu takes it, and frees it.
    const auto add = [menu](const char* label, std::unique_ptr<CJCommand> command) {
        menu->AddItem(new CJMenuCommandItem(menu, label, std::move(command), 0));
    };
    // The menu commands use this as their condition, evaluated on the pane itself, so the pane
    // must outlive the menu.
    const auto selected = [this] { return m_Selected >= 0; };
    add("Open", std::make_unique<CJMethodCommand>(
                    [this] {
                        if (GetParent() != nullptr)
                            GetParent()->OnChildCommand(this, NotifyCode::Activated);
                    },
                    selected));
    if (IsFeatureEnabled(kBrowseDependencies))
        add(kBrowseDependencies,
            std::make_unique<CJMethodCommand>([this] { OpenDependencyBrowser(); }, selected));
    if (m_Request && IsFeatureEnabled(kCreateNewAsset)) {
        DString label("Create new ");
        label += m_Request->typeName;
        add(label.CStr(), std::make_unique<CJMethodCommand>([this] { CreateNewAsset(); }));
    }
    root->OpenModal(menu, Placement::AtMouse);
}

void CImageBrowserWindow::OpenDependencyBrowser() {
    const int listIndex = GetListRegistry().IndexOfList(m_List);
    const std::intptr_t entry = GetSelectedEntry();
    // The browser addresses its target by list number and entry number, so an unregistered list or
    // an entry outside the list opens nothing.
    if (listIndex < 0 || entry < 0 || m_List == nullptr ||
        static_cast<std::uint64_t>(entry) >= m_List->GetCount())
        return;
    auto* browser = new CAssetDependencyBrowser(this);
    CJWindow* dialog = GetParent();
    // The browser is placed beside the dialog, in the dialog's own parent, and not inside it;
    // without such a parent the root window takes it.
    CJWindow* host = dialog && dialog->GetParent() ? dialog->GetParent() : GetRootWindow();
    host->AddChildOnTop(browser);
    browser->SetTarget(static_cast<std::uint32_t>(listIndex), static_cast<std::uint32_t>(entry));
}

void CImageBrowserWindow::CreateNewAsset() {
    if (!m_Request)
        return;
    // The same request object serves every creation from this pane, so the folder, title and name
    // are set anew each time and an earlier name does not come back.
    m_Request->subFolder = m_FolderPath;
    m_Request->title = DString("Create new ");
    m_Request->title += m_Request->typeName;
    m_Request->itemName = DString();
    CFileNameDialog* dialog = CreateNewAssetDialog(
        this, *m_Request, std::make_unique<CJMethodCommand>([this] { OnAssetCreated(); }));
    CJWindow* host = GetParent() ? GetParent() : this;
    host->OpenModal(dialog, Placement::Centred);
}

void CImageBrowserWindow::OnAssetCreated() {
    if (!m_Request || m_List == nullptr)
        return;
    const int index = AddNewAssetAndSave(*m_List, *m_Request, *this);
    // The dialog's request is replaced here; the dialog only closes after its command.
    auto* dialog = dynamic_cast<CImageBrowserDialog*>(GetParent());
    // A negative index means that nothing was added, so there is nothing to show. Under a parent
    // of another type the asset is still created, but no refresh follows.
    if (dialog != nullptr && index >= 0)
        dialog->Refresh(static_cast<std::uint32_t>(index));
}
