/*
 * Builds and runs the property window of one object: rows of edit fields sorted onto tabs by
 * property group, plus a history that lets Back return to earlier objects. The open window and the
 * history are shared state that outlives a single window. To show another object or a changed set
 * of properties the window is replaced, not updated: a request sets a flag, the next Update opens
 * the successor, and the old window leaves its tab and scroll position in the history. The
 * destructor saves the owner's file. An object's death reaches the window either through
 * ForgetObject or when Update finds an empty handle.
 */
#include "editor/property_window/property_window.h"

#include <algorithm>

#include "app/game_base.h"
#include "app/gui/button.h"
#include "app/gui/menu.h"
#include "app/gui/message_box.h"
#include "app/gui/screen_window.h"
#include "app/gui/scroll_bar.h"
#include "app/gui/static_text.h"
#include "app/gui/tab_control.h"
#include "app/message_pump.h"
#include "app/window_manager.h"
#include "editor/browsers/asset_dependency_browser.h"
#include "editor/browsers/image_browser_dialog.h"
#include "editor/dialogs/new_asset_dialog.h"
#include "editor/previews/preview_row.h"
#include "foundation/files/path_text.h"
#include "frames/proxies/proxy_frame.h"
#include "objects/libraries/list_registry.h"
#include "objects/libraries/object_file_names.h"
#include "objects/properties/dynamic_properties.h"
#include "objects/reflection/class_info.h"
#include "objects/reflection/object.h"
#include "objects/reflection/property.h"

namespace {

// The tab for properties that name no group.
constexpr const char* kGeneralCategory = "General";
// Sample text whose width caps that of a row's label.
constexpr const char* kWidestLabel = "Max Name Length 1234567890:";
constexpr int kScreenReserve = 40;  // pixels of the root kept free below a page
constexpr std::uint32_t kLeftShiftScan = 0x2A;
constexpr std::uint32_t kRightShiftScan = 0x36;
constexpr std::uint32_t kEscapeKey = 27;
constexpr int kBackMouseButton = 3;
constexpr int kRightAligned = 2;
// Just these two flag values put a dynamic property in the Insert menu, 0 as a usable entry and 1
// as a disabled one; other values leave it out.
constexpr std::uint32_t kListedDynamicFlag = 0;
constexpr std::uint32_t kDisabledDynamicFlag = 1;
constexpr int kBandInset = 2;
constexpr int kHighlightColour = 4;  // the selection colour of the controls
// A file with this name says nothing about its object, so the title takes the folder's name
// instead.
constexpr const char* kTitleFileName = "Properties";

// Set by the constructor and cleared by whichever comes first: a successor opening, the death of
// an object, or the destructor.
CJPropertyWindow* g_OpenWindow = nullptr;
CJWindow* g_EditorParent = nullptr;

// A row of the window: a label and the field's controls side by side; the controls' notices go
// to the field first.
class CPropertyRowWindow : public CJWindow {
public:
    explicit CPropertyRowWindow(CJWindow* page) : CJWindow(page, "row") { SetBorderMargin(0); }
    void SetField(PropertyEditField* field) { m_Field = field; }
    void OnChildCommand(CJWindow* child, int code) override {
        if (m_Field == nullptr || !m_Field->HandleEvent(child, code))
            CJWindow::OnChildCommand(child, code);
    }

private:
    PropertyEditField* m_Field = nullptr;
};

bool IsShiftHeld() {
    const WindowManager& keys = WindowManager::Get();
    return keys.IsKeyDown(kLeftShiftScan) || keys.IsKeyDown(kRightShiftScan);
}

bool IsShownProperty(const Property& descriptor) {
    return descriptor.GetVisibility() != Property::Visibility::kHidden;
}

bool IsReadOnly(const Property& descriptor) {
    return descriptor.GetVisibility() == Property::Visibility::kReadOnly;
}

int MarginOf(const CJWindow& window) {
    CFont* font = window.GetFont();
    const int height = font ? static_cast<int>(font->GetHeight()) : 0;
    constexpr int kUnitsPerMargin = 2;
    // The division drops the remainder: a font height of 16 gives 2 * 3 = 6, and a height below 5,
    // or no font, gives 0.
    return kUnitsPerMargin * (height / 5);
}

CJWindow* RootOf(CJWindow* window) {
    // The screen window wins over the given window's own root, so a null window still finds a root
    // while a screen exists.
    if (CScreenWindow* screen = CScreenWindow::Get())
        return screen;
    return window ? window->GetRootWindow() : nullptr;
}

void ShowError(CJWindow* parent, const DString& text) {
    CJWindow* root = RootOf(parent);
    if (root == nullptr)
        return;
    auto* box = new CJMessageBox(root, "Error", text.CStr());
    (void)box;
}

}  // namespace

// --- The history ------------------------------------------------------------------------------

std::vector<PropertyHistoryEntry>& GetPropertyWindowHistory() {
    static std::vector<PropertyHistoryEntry> history;
    return history;
}

namespace {

// The entries of objects that died unannounced go, so that Back never lands on one.
std::vector<PropertyHistoryEntry>& LiveHistory() {
    auto& history = GetPropertyWindowHistory();
    std::erase_if(history, [](const PropertyHistoryEntry& entry) { return entry.IsCleared(); });
    return history;
}

}  // namespace

void SetEditorWindowParent(CJWindow* window) {
    g_EditorParent = window;
}

CJWindow* GetEditorWindowParent() {
    return g_EditorParent;
}

CJPropertyWindow* GetPropertyWindow() {
    return g_OpenWindow;
}

CJPropertyWindow* OpenPropertyWindow(CObject& object, CObject& owner) {
    CJWindow* root = RootOf(g_EditorParent);
    if (root == nullptr)
        return nullptr;
    // The old window may be running the handler that asked: it leaves the tree now and is freed
    // once the dispatch is over, after its place in the history is kept for the new one.
    if (CJPropertyWindow* old = g_OpenWindow) {
        // Cleared before the old window goes. Its destructor may run after the successor has
        // registered itself, and it resets the pointer only when that still names the old window.
        g_OpenWindow = nullptr;
        // Must come before the new window is built, because that constructor reads the position
        // back when it shows the same object again.
        old->StoreHistoryPosition();
        WindowDispatchScope scope;
        old->Destroy();
    }
    auto* window = new CJPropertyWindow(root, object, owner);
    if (g_EditorParent != nullptr)
        g_EditorParent->AddChildOnTop(window);
    else
        root->AddChildOnTop(window);
    window->SetFocusWindow(window->GetTabControl());
    return window;
}

PropertyEditField* FindPropertyRow(const void* object, const Property& descriptor, int n) {
    return g_OpenWindow ? g_OpenWindow->FindRow(object, descriptor, n) : nullptr;
}

void ForgetObjectInPropertyWindows(CObject& object) {
    if (g_OpenWindow != nullptr) {
        // ForgetObject prunes the history itself, so the code below serves the case without an
        // open window.
        g_OpenWindow->ForgetObject(object);
        return;
    }
    auto& history = GetPropertyWindowHistory();
    std::erase_if(history, [&object](const PropertyHistoryEntry& entry) {
        return entry.IsCleared() || entry.GetObject() == &object || entry.GetOwner() == &object;
    });
}

// --- Building ---------------------------------------------------------------------------------

CJPropertyWindow::CJPropertyWindow(CJWindow* parent, CObject& object, CObject& owner)
    : CJDialog(parent, object.GetClass()->GetClassName()), m_Object(&object), m_Owner(&owner) {
    auto& history = GetPropertyWindowHistory();
    std::uint32_t tabIndex = 0;
    std::uint32_t scrollY = 0;
    // Just the last entry is compared. Reopening the object shown last reuses its entry and
    // restores tab and scroll, while going from A to B and on to A again makes three entries.
    if (!history.empty() && history.back().GetObject() == &object) {
        tabIndex = history.back().tabIndex;
        scrollY = history.back().scrollY;
    } else {
        // At capacity the oldest entry makes room, so Back loses its farthest step and the list
        // stops growing.
        if (history.size() >= kHistoryCapacity)
            history.erase(history.begin());
        history.emplace_back(object, owner);
    }
    SetTransparent(false);
    LoadSettings(kSettingsSection, false);
    AddCloseBox();
    AddTransparencyToggle();
    AddResizeControl();
    // Registered before the rows and previews are built, so that a lookup of the open window made
    // during building finds this one.
    g_OpenWindow = this;
    // Shift held while the window opens allows edits even when the owner cannot be saved. The
    // choice is made once and holds for the window's life.
    m_Editable = IsShiftHeld() || CanSaveObject(owner);
    const int margin = MarginOf(*this);
    SetBorderMargin(margin);
    m_TabControl = new CJTabControl(this);
    BuildMenu();
    // The order from here matters. Labels can be aligned once the rows are on their pages, and the
    // preview must add its row before AddPagesToTabs, which measures the pages and makes tabs of
    // the categories that exist by then.
    BuildRows();
    AlignLabels();
    AssignShortcutLetters();
    object.AddEditorPreview(*this);
    AddPagesToTabs(tabIndex, scrollY);
    // The tab control's own height fits its tallest page; the dialog's layout must keep it.
    const int pagesHeight = m_TabControl->GetHeight();
    AddChild(m_TabControl, Placement::BelowPrev);
    // If the layout squeezed the tab control from 400 to 360 pixels, the dialog grows by the
    // missing 40.
    if (m_TabControl->GetHeight() < pagesHeight)
        SetHeight(GetHeight() + pagesHeight - m_TabControl->GetHeight());
    // The shown object has an entry of its own, so there is somewhere to go back to only from two
    // entries on.
    if (history.size() > 1) {
        m_BackButton = new CJButton(this, DString(u"&\u25C4 Back"));
        AddChildOnTop(m_BackButton, Placement::None, nullptr, kDefaultGap, kDefaultGap,
                      PlaceFlag::NoGrow);
        m_BackButton->FitToText();
        m_BackButton->SetShortcutKey(kEngineKeyLeft);
        PlaceBackButton();
    }
    SetInputEnabled(true);
    object.AddEditorButtons(*this);
    ClassInfo* cls = object.GetClass();
    for (std::uint32_t i = 0; i < cls->GetPropertyCount(); ++i) {
        const Property& descriptor = cls->GetProperty(i);
        if (IsShownProperty(descriptor))
            descriptor.AddEditorButtons(*this, &object);
    }
    SetTitleFromOwner();
    // Comes after the steps that can make the window taller. With a root 768 pixels high the
    // window is cut to 728.
    if (CJWindow* root = RootOf(parent)) {
        const int usable = root->GetHeight() - kScreenReserve;
        if (GetHeight() > usable)
            SetHeight(usable);
    }
    // While this flag is set, AddPropertyRow leaves a new row without a parent and BuildRows
    // places it.
    m_Building = false;
}

void CJPropertyWindow::BuildMenu() {
    m_MenuBar = new CJMenuBar(this);
    AddChild(m_MenuBar, Placement::TopLeft);
    auto* editMenu = new CJContextMenu(this);
    auto* edit = new CJMenuCommandItem(m_MenuBar, "Edit", nullptr, 0);
    m_MenuBar->AddItem(edit);
    edit->SetSubMenu(editMenu, false);
    std::uint32_t listIndex = 0;
    std::uint32_t itemIndex = 0;
    // Looked up once and copied into the enable test, so the menu entry keeps its state while the
    // window is open.
    const bool listed = GetListRegistry().FindObject(*m_Object.Get(), listIndex, itemIndex);
    auto* browse =
        new CJMenuCommandItem(editMenu, "Brows Asset Dependencies",
                              std::make_unique<CJMethodCommand>([this] { OpenDependencyBrowser(); },
                                                                [listed] { return listed; }),
                              0);
    editMenu->AddItem(browse);
    auto* insertMenu = new CJContextMenu(this);
    auto* insert = new CJMenuCommandItem(editMenu, "Insert Property   ", nullptr, 0);
    editMenu->AddItem(insert);
    insert->SetSubMenu(insertMenu, true);
    DynamicPropertyTable& table = m_Object.Get()->GetClass()->GetDynamicProperties();
    for (std::uint32_t i = 0; i < table.GetCount(); ++i) {
        const Property& descriptor = table.GetProperty(i);
        const std::uint32_t flags = table.GetFlags(i);
        // A property the object already has is left out, so it cannot be inserted twice.
        if (descriptor.IsOnObject(*m_Object.Get()) ||
            (flags != kListedDynamicFlag && flags != kDisabledDynamicFlag))
            continue;
        const bool enabled = flags == kListedDynamicFlag;
        // The command keeps a reference to the descriptor in the class's table, not a copy, but it
        // holds enabled by value.
        auto* item =
            new CJMenuCommandItem(insertMenu, descriptor.GetName(),
                                  std::make_unique<CJMethodCommand>(
                                      [this, &descriptor] { InsertDynamicProperty(descriptor); },
                                      [enabled] { return enabled; }),
                                  0);
        insertMenu->AddItem(item);
    }
}

void CJPropertyWindow::BuildRows() {
    ClassInfo* cls = m_Object.Get()->GetClass();
    for (std::uint32_t i = 0; i < cls->GetPropertyCount(); ++i) {
        const Property& descriptor = cls->GetProperty(i);
        if (!IsShownProperty(descriptor))
            continue;
        // Rows of a held or embedded value land in the tab of the property that holds them.
        FindOrAddCategory(descriptor.GetGroupPath());
        m_FocusDescriptor = nullptr;
        // One property can yield no row, one or several; the rows from this index on are the ones
        // it made.
        const std::size_t first = m_Rows.size();
        CreateEditField(*this, m_Object.Get(), descriptor, descriptor.GetName());
        for (std::size_t r = first; r < m_Rows.size(); ++r) {
            // A row that already has a parent was placed during its creation and must not be
            // moved.
            if (m_Rows[r].window->GetParent() != nullptr)
                continue;
            PropertyCategory& category = FindOrAddCategory(descriptor.GetGroupPath());
            category.page->AddChild(m_Rows[r].window,
                                    category.lastRow ? Placement::BelowPrev : Placement::TopLeft);
            category.lastRow = m_Rows[r].window;
        }
    }
}

PropertyEditField* CJPropertyWindow::AddPropertyRow(std::unique_ptr<PropertyEditField> field,
                                                    const char* label) {
    Row row;
    // Made without a parent, because its tab is chosen later; the font is therefore passed on by
    // hand.
    auto* window = new CPropertyRowWindow(nullptr);
    window->SetFont(GetFont());
    window->SetField(field.get());
    row.window = window;
    // A null label gives a row without one. An empty label becomes a single space with no colon,
    // which still yields a label for AlignLabels to widen, and "Width" becomes "Width:".
    if (label != nullptr) {
        DString text(*label ? label : " ");
        if (*label)
            text += ":";
        row.label = new CJStaticText(window, text);
        row.label->SetAlignment(kRightAligned);
        row.label->LimitWidthToText(kWidestLabel);
        window->AddChild(row.label, Placement::TopLeft);
    }
    const Property& descriptor = field->GetDescriptor();
    // A read-only property stays disabled even when the window takes edits.
    const bool enabled = m_Editable && !IsReadOnly(descriptor);
    if (row.label != nullptr)
        row.label->SetInputEnabled(enabled);
    // The field has to know its row before Create makes the controls that go into it.
    field->SetRow(window, row.label);
    field->Create(enabled);
    // The field stays at this address when its owning pointer moves into m_Rows and when m_Rows
    // grows, so the row window and the caller can keep the pointer.
    PropertyEditField* added = field.get();
    row.field = std::move(field);
    m_Rows.push_back(std::move(row));
    if (!m_Building) {
        // A row added later (by a preview or a button) goes on the General tab.
        PropertyCategory& category = FindOrAddCategory(DString());
        category.page->AddChild(window,
                                category.lastRow ? Placement::BelowPrev : Placement::TopLeft);
        category.lastRow = window;
    }
    return added;
}

// Gives the labels of a tab one common width so that the controls beside them line up. Tabs are
// handled separately, so a long label on one does not widen another.
void CJPropertyWindow::AlignLabels() {
    for (const auto& category : m_Categories) {
        int widest = 0;
        for (const Row& row : m_Rows) {
            if (row.label != nullptr && row.window->GetParent() == category->page)
                widest = std::max(widest, row.label->GetWidth());
        }
        for (const Row& row : m_Rows) {
            if (row.label == nullptr || row.window->GetParent() != category->page)
                continue;
            // With a widest label of 80 pixels, one of 50 gives a shift of 30: the label becomes
            // 80 wide, its neighbours move 30 to the right and the row grows by 30.
            const int shift = widest - row.label->GetWidth();
            if (shift <= 0)
                continue;
            row.label->SetWidth(widest);
            for (CJWindow* child = row.window->GetFirstChild(); child;
                 child = child->GetNextSibling()) {
                if (child != row.label)
                    child->SetX(child->GetRect()->left + shift);
            }
            row.window->SetWidth(row.window->GetWidth() + shift);
        }
        category->page->GrowToFitChild(category->page->GetLastChild(), kDefaultGap);
        // The shift can have made a row other than the last the widest, so the page is fitted to
        // its children one by one.
        for (CJWindow* child = category->page->GetFirstChild(); child;
             child = child->GetNextSibling())
            category->page->GrowToFitChild(child, kDefaultGap);
    }
}

void CJPropertyWindow::AddPagesToTabs(std::uint32_t tabIndex, std::uint32_t scrollY) {
    CJWindow* root = RootOf(GetParent());
    // Zero stands for no known root, in which case the pages keep their full height.
    const int usable = root ? root->GetHeight() - kScreenReserve : 0;
    for (const auto& category : m_Categories) {
        CJPropertyPage* page = category->page;
        if (usable > 0 && page->GetHeight() > usable) {
            // The scroll extent is taken before the height is cut: a page of 900 pixels with 728
            // usable scrolls over 900 and shows 728.
            page->SetScrollExtent(page->GetWidth(), page->GetHeight());
            page->SetHeight(usable);
            page->EnableScrollBars(true);
        }
        m_TabControl->AddPage(page);
    }
    m_TabControl->GrowToFitPages();
    // Without this return the index below would be clamped to -1.
    if (m_TabControl->GetPageCount() == 0)
        return;
    // The stored tab can lie beyond the tabs there are now: a stored 5 with three tabs selects 2,
    // the last.
    const int index = std::min(static_cast<int>(tabIndex), m_TabControl->GetPageCount() - 1);
    m_TabControl->SelectPage(index, true);
    m_TabControl->GetPage(index)->SetScrollY(static_cast<int>(scrollY));
}

// Makes the title from the owner's file name and the shown object's class. For
// "items/-Sword/Properties.xml" the name is "Properties", so the folder is used, its leading dash
// is dropped and the title starts with "Sword : ". An owner without a file leaves the class name
// that the constructor set.
void CJPropertyWindow::SetTitleFromOwner() {
    DString path;
    if (!GetObjectFileName(*m_Owner.Get(), &path) || path.IsEmpty())
        return;
    DString name(GetFileNamePart(path.View()));
    // The name without its extension, whatever its length.
    if (const auto dot = name.View().rfind('.'); dot != std::string_view::npos)
        name = DString(name.View().substr(0, dot));
    if (name.CompareNoCase(kTitleFileName) == 0) {
        std::string_view folder = path.View();
        folder.remove_suffix(GetFileNamePart(folder).size());
        // The separators must go first, or the file name part of the folder path would be empty.
        while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\'))
            folder.remove_suffix(1);
        std::string_view folderName = GetFileNamePart(folder);
        if (!folderName.empty() && folderName.front() == '-')
            folderName.remove_prefix(1);
        name = DString(folderName);
    }
    DString title;
    title.Format("%s : %s", name.CStr(), m_Object.Get()->GetClass()->GetClassName());
    SetTitle(title);
}

// Returns the category for a group path and makes it on first use; an empty path means General.
// Names match without regard to case, so "image" and "Image" share a tab. Tabs appear in the order
// in which the categories were made, and a returned reference survives later additions because the
// list holds pointers.
PropertyCategory& CJPropertyWindow::FindOrAddCategory(const DString& path) {
    const DString name = path.IsEmpty() ? DString(kGeneralCategory) : path;
    for (const auto& category : m_Categories) {
        if (category->name.CompareNoCase(name) == 0)
            return *category;
    }
    auto category = std::make_unique<PropertyCategory>();
    category->name = name;
    category->page = new CJPropertyPage(*this, name);
    m_Categories.push_back(std::move(category));
    return *m_Categories.back();
}

CJPropertyPage* CJPropertyWindow::GetPage(const DString& groupPath) {
    return FindOrAddCategory(groupPath).page;
}

void CJPropertyWindow::AddCustomRow(std::unique_ptr<PreviewRow> row) {
    PropertyCategory& category =
        FindOrAddCategory(row->GetCategory() ? DString(row->GetCategory()) : DString());
    // Kept because the row is moved into the list before LayOut runs on it.
    PreviewRow* added = row.get();
    m_CustomRows.push_back(std::move(row));
    added->LayOut(*category.page, category.lastRow, *m_Object.Get());
    // A preview can place several controls; taking the last one makes the next row start below it.
    category.lastRow = category.page->GetLastChild();
}

// --- Closing ----------------------------------------------------------------------------------

CJPropertyWindow::~CJPropertyWindow() {
    // Saving and storing the position come first, while the rows, the tabs and the handles are
    // still there to be read.
    SaveOwner();
    StoreHistoryPosition();
    m_LastFocusedRow = nullptr;
    // Popping from the back destroys the fields in reverse order of creation, an order that
    // clear() does not promise.
    while (!m_Rows.empty())
        m_Rows.pop_back();
    m_Categories.clear();
    m_CustomRows.clear();
    // A replaced window can be destroyed after its successor has registered, and must then leave
    // the pointer alone.
    if (g_OpenWindow == this)
        g_OpenWindow = nullptr;
    SaveSettings(kSettingsSection, false);
}

void CJPropertyWindow::SaveOwner() {
    // Nothing can have changed in a window that took no edits, and a dying owner is not saved.
    if (m_OwnerDying || !m_Editable || m_Owner.Get() == nullptr)
        return;
    DString path;
    // The path is fetched before the save for use in the message. A failed save of an owner
    // without a file is not reported.
    const bool hasFile = GetObjectFileName(*m_Owner.Get(), &path) && !path.IsEmpty();
    if (!SaveObject(*m_Owner.Get()) && hasFile) {
        DString text("Could not save ");
        text += path;
        // Shown through the parent, because this window is being destroyed.
        ShowError(GetParent(), text);
    }
}

void CJPropertyWindow::StoreHistoryPosition() {
    // Runs once per window. GoBack and the functions that close for a dead object set the flag
    // themselves, so that the destructor writes nothing into an entry that is not this window's.
    if (m_HistoryStored)
        return;
    m_HistoryStored = true;
    auto& history = GetPropertyWindowHistory();
    // Writes only when the last entry still belongs to the shown object, so the position cannot
    // land in another object's entry.
    if (history.empty() || history.back().GetObject() != m_Object.Get() ||
        m_TabControl == nullptr || m_TabControl->GetPageCount() == 0)
        return;
    const int current = m_TabControl->GetCurrentPage();
    history.back().tabIndex = static_cast<std::uint32_t>(current);
    // A negative scroll position becomes 0 before the cast, which would otherwise turn it into a
    // huge number.
    history.back().scrollY =
        static_cast<std::uint32_t>(std::max(0, m_TabControl->GetPage(current)->GetScrollY()));
}

void CJPropertyWindow::ForgetObject(CObject& object) {
    auto& history = GetPropertyWindowHistory();
    std::erase_if(history, [&object](const PropertyHistoryEntry& entry) {
        return entry.IsCleared() || entry.GetObject() == &object || entry.GetOwner() == &object;
    });
    // The history was pruned above in either case, as the object may be an earlier one; the window
    // closes only if it shows the object or saves to it.
    if (m_Object.Get() != &object && m_Owner.Get() != &object)
        return;
    // The rows point into the dying object: the window goes now, without saving a dying owner.
    m_OwnerDying = m_Owner.Get() == &object;
    // Cleared so that an Update before the window is freed does not start a rebuild with the dying
    // object.
    m_RebuildPending = false;
    m_HistoryStored = true;
    if (g_OpenWindow == this)
        g_OpenWindow = nullptr;
    // The owner's handle is kept: when only the shown object dies, the destructor still saves the
    // owner.
    m_Object.Set(nullptr);
    WindowDispatchScope scope;
    Destroy();
}

void CJPropertyWindow::CloseForDeadObject() {
    // Called when a handle was found empty. If the owner is still alive, just the shown object is
    // gone and the destructor saves the owner as usual.
    m_OwnerDying = m_Owner.Get() == nullptr;
    m_RebuildPending = false;
    m_HistoryStored = true;
    if (g_OpenWindow == this)
        g_OpenWindow = nullptr;
    WindowDispatchScope scope;
    Destroy();
}

// --- Rebuilding and going back -----------------------------------------------------------------

void CJPropertyWindow::RequestRebuild() {
    // Just sets a flag, so a field can ask for a rebuild from within its own handler without being
    // destroyed under it; Update does the work.
    m_RebuildPending = true;
}

void CJPropertyWindow::Rebuild() {
    m_RebuildPending = false;
    CObject* object = m_Object.Get();
    CObject* owner = m_Owner.Get();
    // GoBack has already removed this window's entry, so the last live entry is the one to return
    // to.
    if (m_GoingBack) {
        auto& history = LiveHistory();
        object = history.empty() ? nullptr : history.back().GetObject();
        owner = history.empty() ? nullptr : history.back().GetOwner();
    }
    if (object == nullptr || owner == nullptr) {
        CloseForDeadObject();
        return;
    }
    // Copied to locals because the call below destroys this window, after which its members must
    // not be read.
    const void* focusObject = m_FocusObject;
    const Property* focusDescriptor = m_FocusDescriptor;
    // The global function is meant, not the member of the same name, which would work out the
    // owner again.
    CJPropertyWindow* window = ::OpenPropertyWindow(*object, *owner);
    // This window is gone.
    if (window != nullptr && focusDescriptor != nullptr)
        (void)window->FocusRowOf(focusObject, *focusDescriptor);
}

bool CJPropertyWindow::CanGoBack() const {
    const auto& history = GetPropertyWindowHistory();
    const auto live =
        std::count_if(history.begin(), history.end(),
                      [](const PropertyHistoryEntry& entry) { return !entry.IsCleared(); });
    // Cleared entries are counted out, not erased, as this method is const. With A, a cleared B
    // and the shown C the count is 2, and Back leads to A.
    return live > 1 && IsInputEnabled();
}

void CJPropertyWindow::GoBack() {
    if (!CanGoBack()) {
        // The button was made when the history was longer; earlier objects may have died since, so
        // it is disabled at the first vain attempt.
        if (m_BackButton)
            m_BackButton->SetInputEnabled(false);
        return;
    }
    // With A, B and C in the history this drops C. The rebuild then opens B, whose constructor
    // finds B last and restores its tab and scroll position.
    LiveHistory().pop_back();
    // This window's own place went with its entry; the window before it comes back.
    m_HistoryStored = true;
    m_GoingBack = true;
    RequestRebuild();
}

void CJPropertyWindow::Update(float seconds) {
    // Comes first, so that neither the dialog nor the fields are updated in a window about to be
    // replaced.
    if (m_RebuildPending) {
        Rebuild();
        return;  // the window is gone
    }
    // Catches objects that died without a call to ForgetObject, before a row can reach into them.
    if (m_Object.Get() == nullptr || m_Owner.Get() == nullptr) {
        CloseForDeadObject();
        return;
    }
    CJDialog::Update(seconds);
    PropertyEditField* focused = GetCurrentField();
    // Focus changes are found by comparing once per update. The fields hear which field is current
    // now, or null when none is.
    if (focused != m_LastFocusedRow) {
        m_LastFocusedRow = focused;
        for (const Row& row : m_Rows)
            row.field->OnCurrentFieldChanged(focused);
        // The window itself is passed as the control, which tells this notice from those of a
        // row's own controls.
        for (const auto& row : m_CustomRows)
            (void)row->OnControl(this, NotifyCode::Changed);
    }
}

// --- Input ------------------------------------------------------------------------------------

void CJPropertyWindow::OnChildCommand(CJWindow* child, int code) {
    // The null test is needed because a null child would otherwise equal a missing Back button.
    if (child == m_BackButton && m_BackButton != nullptr && code == NotifyCode::Activated) {
        GoBack();
        return;
    }
    // Preview rows are asked before the edit fields, and the first to handle the notice ends the
    // search; the dialog gets what is left.
    for (const auto& row : m_CustomRows) {
        if (row->OnControl(child, code))
            return;
    }
    for (const Row& row : m_Rows) {
        if (row.field->HandleEvent(child, code))
            return;
    }
    CJDialog::OnChildCommand(child, code);
}

bool CJPropertyWindow::OnKeyDown(std::uint32_t key) {
    if (CJDialog::OnKeyDown(key))
        return true;
    // Reached only when the dialog made no use of the key, so an Escape consumed there does not
    // close the window.
    if (key == kEscapeKey) {
        RequestClose();
        return true;
    }
    return false;
}

bool CJPropertyWindow::OnMouseDown(int button, IntPoint point) {
    if (button == kBackMouseButton) {
        GoBack();
        return true;
    }
    return CJDialog::OnMouseDown(button, point);
}

void CJPropertyWindow::PlaceBackButton() {
    // SetRect also calls this while the window is being built, when neither control need exist
    // yet.
    if (m_BackButton == nullptr || m_MenuBar == nullptr)
        return;
    // At the right end of the menu bar's row, so that it covers none of the menus.
    const IRect* bar = m_MenuBar->GetRect();
    m_BackButton->SetHeight(std::max(m_BackButton->GetHeight(), bar->bottom - bar->top));
    // With a client width of 300, a margin of 6 and a button 60 wide, x is 234. In a very narrow
    // window the bar's left edge is the limit.
    m_BackButton->SetPosition(
        std::max(bar->left, GetClientWidth() - GetBorderMargin() - m_BackButton->GetWidth()),
        bar->top);
}

void CJPropertyWindow::SetRect(const IRect& rect) {
    CJDialog::SetRect(rect);
    PlaceBackButton();
    // Resizing can happen before the constructor has made and placed these controls; there is
    // nothing to lay out then.
    if (m_MenuBar == nullptr || m_TabControl == nullptr || m_TabControl->GetParent() != this)
        return;
    const int margin = GetBorderMargin();
    const int width = GetWidth() - 2 * margin;
    m_MenuBar->SetWidth(width);
    const int height = GetClientHeight() - m_TabControl->GetRect()->top - margin;
    // A window smaller than its margins and menu bar gives zero or negative sizes, which are not
    // passed on.
    if (width > 0 && height > 0)
        m_TabControl->SetSize(width, height);
}

bool CJPropertyWindow::Cut(bool perform) {
    if (CJDialog::Cut(perform))
        return true;
    PropertyEditField* field = GetCurrentField();
    // The field takes the flag the other way round: perform true reaches it as false. Copy, Paste
    // and Delete do the same, and in all four the dialog is asked first.
    return field != nullptr && field->Cut(!perform);
}

bool CJPropertyWindow::Copy(bool perform) {
    if (CJDialog::Copy(perform))
        return true;
    PropertyEditField* field = GetCurrentField();
    return field != nullptr && field->Copy(!perform);
}

bool CJPropertyWindow::Paste(bool perform) {
    if (CJDialog::Paste(perform))
        return true;
    PropertyEditField* field = GetCurrentField();
    return field != nullptr && field->Paste(!perform);
}

bool CJPropertyWindow::Delete(bool perform) {
    if (CJDialog::Delete(perform))
        return true;
    PropertyEditField* field = GetCurrentField();
    return field != nullptr && field->Delete(!perform);
}

// --- Rows and focus ---------------------------------------------------------------------------

int CJPropertyWindow::RowIndexOfWindow(const CJWindow* window) const {
    // Climbs from the given window through its parents, so a control nested deep inside a row
    // still finds it. A null window, or one outside the rows, gives -1.
    for (; window != nullptr; window = window->GetParent()) {
        for (std::size_t i = 0; i < m_Rows.size(); ++i) {
            if (m_Rows[i].window == window)
                return static_cast<int>(i);
        }
    }
    return -1;
}

PropertyEditField* CJPropertyWindow::GetCurrentField() const {
    if (m_TabControl == nullptr || m_TabControl->GetPageCount() == 0 || m_Rows.empty())
        return nullptr;
    CJWindow* page = m_TabControl->GetPage(m_TabControl->GetCurrentPage());
    // The focused child is the front child of each window on the focus path.
    CJWindow* focused = page->GetFirstChild();
    // An inactive front child means that nothing on this page has the focus.
    if (focused == nullptr || !focused->IsActive())
        return nullptr;
    // Goes down to the innermost active window; the lookup then climbs from there and stops at the
    // nearest row.
    while (focused->GetFirstChild() != nullptr && focused->GetFirstChild()->IsActive())
        focused = focused->GetFirstChild();
    const int index = RowIndexOfWindow(focused);
    return index >= 0 ? m_Rows[static_cast<std::size_t>(index)].field.get() : nullptr;
}

PropertyEditField* CJPropertyWindow::FindRow(const void* object, const Property& descriptor,
                                             int n) const {
    for (const Row& row : m_Rows) {
        // n drops only on a match, because the second test is skipped otherwise. With n = 1 the
        // first matching row is passed over and the second is returned; too few matches give null.
        if (row.field->Edits(object, descriptor) && n-- == 0)
            return row.field.get();
    }
    return nullptr;
}

void CJPropertyWindow::FocusRow(PropertyEditField& field) {
    for (const Row& row : m_Rows) {
        if (row.field.get() != &field)
            continue;
        CJWindow* page = row.window->GetParent();
        // A row not yet placed on a page cannot take the focus.
        if (page == nullptr)
            return;
        // Works from the outside in: the tab, then the row on its page, then the first child that
        // is not the label.
        m_TabControl->SelectPageByWindow(page);
        page->SetFocusWindow(row.window);
        for (CJWindow* child = row.window->GetFirstChild(); child;
             child = child->GetNextSibling()) {
            if (child != row.label) {
                row.window->SetFocusWindow(child);
                break;
            }
        }
        return;
    }
}

bool CJPropertyWindow::FocusRowOf(const void* object, const Property& descriptor) {
    // The rows are about to be replaced, so the wish is stored and Rebuild passes it to the new
    // window. True then means accepted; the row may still turn out to be missing there.
    if (m_RebuildPending) {
        m_FocusObject = object;
        m_FocusDescriptor = &descriptor;
        return true;
    }
    PropertyEditField* field = FindRow(object, descriptor, 0);
    if (field == nullptr)
        return false;
    FocusRow(*field);
    return true;
}

void CJPropertyWindow::NotifyValueChanged() {
    // Pending replacement makes a refresh pointless, and the fields may refer to values that the
    // change has removed.
    if (m_RebuildPending)
        return;
    // Every row is refreshed, since setting one property can alter what another shows.
    for (const Row& row : m_Rows)
        row.field->Refresh();
}

// --- What the rows open ------------------------------------------------------------------------

void CJPropertyWindow::OpenPropertyWindow(CObject& object, CObject* forObject) {
    (void)forObject;
    // A value held by the shown object is saved with the shown object's file.
    CObject* owner = &object;
    DString path;
    // An object without a file of its own is saved through this window's owner; one with a file
    // becomes its own owner.
    if (!GetObjectFileName(object, &path))
        owner = m_Owner.Get();
    if (owner == nullptr)
        return;
    ::OpenPropertyWindow(object, *owner);
}

CJWindow* CJPropertyWindow::OpenListBrowser(VirtualArray& list, const DString& title,
                                            uint32_t selected, std::unique_ptr<CJCommand> onSelect,
                                            CJWindow& root) {
    FolderTree* tree = list.GetFolderTree();
    // A list without a folder tree cannot be browsed; null tells the caller that nothing was
    // opened.
    if (tree == nullptr)
        return nullptr;
    auto* browser =
        new CImageBrowserDialog(&root, title, false, "Select", std::move(onSelect), &list);
    root.OpenModal(browser, Placement::Centred);
    browser->SelectItem(selected);
    return browser;
}

intptr_t CJPropertyWindow::GetBrowserSelection(CJWindow& browser) {
    auto* dialog = dynamic_cast<CImageBrowserDialog*>(&browser);
    // A window of another type gives -1.
    return dialog ? dialog->GetSelectedEntry() : -1;
}

bool CJPropertyWindow::OpenNewAssetDialog(CNewAssetRequest& request, CJWindow& parent,
                                          std::unique_ptr<CJCommand> onDone) {
    CJWindow* dialog = CreateNewAssetDialog(&parent, request, std::move(onDone));
    // False means no dialog was made; the command has been handed over by then and the caller no
    // longer has it.
    if (dialog == nullptr)
        return false;
    parent.OpenModal(dialog, Placement::Centred);
    return true;
}

void CJPropertyWindow::OpenDependencyBrowser() {
    std::uint32_t listIndex = 0;
    std::uint32_t itemIndex = 0;
    // Looked up again because the menu's stored answer dates from when the window was built.
    if (!GetListRegistry().FindObject(*m_Object.Get(), listIndex, itemIndex))
        return;
    auto* browser = new CAssetDependencyBrowser(this);
    // Placed beside this window under its parent where there is one, so it is not confined to this
    // window's area.
    CJWindow* host = GetParent() ? GetParent() : this;
    host->AddChildOnTop(browser);
    browser->SetTarget(listIndex, itemIndex);
}

void CJPropertyWindow::InsertDynamicProperty(const Property& descriptor) {
    // The menu was filled when the window was built, so the object may have gained the property
    // since; a second insertion does nothing.
    if (m_Object.Get() == nullptr || descriptor.IsOnObject(*m_Object.Get()))
        return;
    (void)descriptor.AddToObjectWithDefault(*m_Object.Get());
    // Rows and the Insert menu are made just once, in the constructor, so the new property shows
    // only in a new window.
    Reopen();
}

// --- Pages ------------------------------------------------------------------------------------

CJPropertyPage::CJPropertyPage(CJPropertyWindow& window, const DString& title)
    : CJHandlerWindow(nullptr, title), m_Window(window) {
    // The page starts without a parent and gets one when it becomes a tab, but the rows need the
    // font for measuring before that.
    SetFont(window.GetFont());
}

void CJPropertyPage::OnChildCommand(CJWindow* child, int code) {
    m_Window.OnChildCommand(child, code);
}

bool CJPropertyPage::OnMouseDown(int button, IntPoint point) {
    if (CJHandlerWindow::OnMouseDown(button, point))
        return true;
    if (button != MouseButton::Left)
        return false;
    const int halfMargin = GetBorderMargin() / 2;
    // A click beside the controls focuses the row at that height; x is not tested, so the full
    // width of the page counts. With a margin of 6, a row from 100 to 120 takes y from 97 to 122.
    for (int i = 0; i < m_Window.GetRowCount(); ++i) {
        CJWindow* row = m_Window.GetRowWindow(i);
        // Rows of other tabs can have the same screen coordinates, so they are passed over.
        if (row->GetParent() != this)
            continue;
        const IRect& rect = row->GetScreenRect();
        if (point.y >= rect.top - halfMargin && point.y < rect.bottom + halfMargin) {
            m_Window.FocusRow(*m_Window.GetRow(i));
            return true;
        }
    }
    return false;
}

void CJPropertyPage::Draw(COffsetClippedProxyFrame& frame) {
    if (IsActive()) {
        // Without a current field the lookup gets null and gives -1, so no band is drawn.
        const int index = m_Window.RowIndexOfWindow(
            m_Window.GetCurrentField() ? m_Window.GetCurrentField()->GetGroupWindow() : nullptr);
        // The band marks labelled rows only, and only on the page that holds the row.
        if (index >= 0 && m_Window.GetRowLabel(index) != nullptr &&
            m_Window.GetRowWindow(index)->GetParent() == this) {
            const IRect* row = m_Window.GetRowWindow(index)->GetRect();
            const int halfMargin = GetBorderMargin() / 2;
            frame.FillRect(IRect{kBandInset, row->top - halfMargin, GetWidth() - kBandInset,
                                 row->bottom + halfMargin},
                           GetColour(kHighlightColour));
        }
    }
    // Drawn after the band, so that the controls appear on top of it.
    CJHandlerWindow::Draw(frame);
}
