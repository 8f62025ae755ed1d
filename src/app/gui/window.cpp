// The base window's construction and destruction, its child ring, the close protocol, the
// per-step update and the toolkit-wide state.

#include "app/gui/window.h"

#include <algorithm>

#include "app/gui/screen_window.h"
#include "app/gui/skin_theme.h"
#include "app/gui/toolkit_state.h"
#include "objects/libraries/object_library.h"
#include "shapes/fonts/font.h"

namespace {

// Border margin and child spacing start as 4 font units, the text margin as 2.
constexpr int kDefaultMarginUnits = 4;
constexpr int kDefaultTextMarginUnits = 2;
// The margins' value before the theme set any (the byte 255).
constexpr std::int8_t kUnsetMargin = -1;

// The constructor's colours (all opaque).
const ColorValue kDefaultAccent(63, 154, 255, 255);

}  // namespace

ToolkitState& GetToolkitState() {
    static ToolkitState s_State;
    return s_State;
}

// --- Construction and destruction -----------------------------------------------------------

CJWindow::CJWindow(CJWindow* parent) {
    Construct(parent);
}

CJWindow::CJWindow(CJWindow* parent, const DString& title) {
    Construct(parent);
    if (title.IsNotEmpty())
        SetTitle(title);
}

CJWindow::CJWindow(CJWindow* parent, const char* title) : CJWindow(parent, DString(title)) {}

// Runs inside the base constructor, so virtual calls on this window, such as SetTheme and the
// colour setters, reach CJWindow's versions even when a derived class overrides them. The parent
// is only read: m_Parent stays null until the window is attached.
void CJWindow::Construct(CJWindow* parent) {
    ToolkitState& state = GetToolkitState();
    ClearShortcut();
    m_CloseRequested = false;
    m_Font = state.defaultFont;
    m_Theme = nullptr;
    if (parent)
        SetTheme(parent->GetTheme());
    if (!m_Theme)
        SetTheme(GetDefaultSkinTheme());
    // Unset until the theme had its say.
    m_BorderMargin = kUnsetMargin;
    // The theme's InitWindow may replace these markers; whatever still holds the marker afterwards
    // gets the font-based default.
    m_ChildSpacing = kUnsetMargin;

    SetColour1RGB(186, 186, 186);
    SetColour0RGB(0, 0, 0);
    SetColour3RGB(96, 86, 79);
    SetColour4RGB(101, 91, 85);
    SetColour5RGB(0, 0, 0);
    SetColour2(kDefaultAccent);

    // The theme may change the font, which the margins are measured in.
    if (m_Theme)
        m_Theme->InitWindow(*this, parent);

    m_Transparent = parent ? parent->m_Transparent : false;
    // Read after the theme ran, since the theme may have changed the font. A font height of 15
    // gives unit 3, hence margins of 12 and a text margin of 6; without a font all of them are 0.
    // The margins are signed bytes, so a default fits up to unit 31 (4 * 31 = 124).
    const int unit = GetFontUnit();
    if (m_BorderMargin == kUnsetMargin)
        m_BorderMargin = static_cast<std::int8_t>(kDefaultMarginUnits * unit);
    if (m_ChildSpacing == kUnsetMargin)
        m_ChildSpacing = static_cast<std::int8_t>(kDefaultMarginUnits * unit);
    // Only the first window measures the text margin. Later windows take the remembered pixels,
    // even if their own font is larger or smaller.
    if (!state.textMarginRemembered) {
        state.rememberedTextMargin = static_cast<std::int8_t>(kDefaultTextMarginUnits * unit);
        state.textMarginRemembered = true;
    }
    m_TextMargin = static_cast<std::int8_t>(state.rememberedTextMargin);

    if (!state.drawingStateBuilt)
        BuildWindowDrawingState();
}

CJWindow::~CJWindow() {
    FlushAllCachedWindows();
    // Calls the base version explicitly, as the derived parts no longer exist. It comes before the
    // children and the parent link are taken apart.
    if (m_SettingsSection)
        CJWindow::SaveSettings(m_SettingsSection->CStr(), m_SettingsIncludeSize);
    // The loop advances only because Destroy unlinks the child, either through the child's
    // destructor or directly during a dispatch. An override of Destroy that leaves the child
    // linked would make this endless.
    while (m_FirstChild)
        m_FirstChild->Destroy();
    // Already null after a deferred Destroy, which unlinked the window earlier.
    if (m_Parent)
        m_Parent->RemoveChild(this);
    // The screen window must not be called for its own destruction: its derived part is gone by
    // the time this base destructor runs.
    if (CScreenWindow* screen = CScreenWindow::Get(); screen && screen != this)
        screen->ForgetWindow(this);
    WindowLink::ForgetWindow(this);
}

bool CJWindow::Close() {
    // The object may be freed by this call, so the answer is a constant and no member is read
    // afterwards.
    Destroy();
    return true;
}

void CJWindow::Destroy() {
    // A second Destroy during the same dispatch would otherwise queue the window twice and free it
    // twice.
    if (m_Destroyed)
        return;
    // Done while the window is still in the tree, before either way of destroying it.
    if (m_CapturedButtons)
        ReleaseMouseCapture();
    ToolkitState& state = GetToolkitState();
    // Outside a dispatch the destructor does the unlinking and forgetting, so the steps below are
    // needed only for the deferred case.
    if (state.dispatchDepth == 0) {
        delete this;
        return;
    }
    // A handler up the stack may still be running on this window: take it out of the tree now
    // and free it when the dispatch is over.
    m_Destroyed = true;
    if (m_Parent)
        m_Parent->RemoveChild(this);
    if (CScreenWindow* screen = CScreenWindow::Get(); screen && screen != this)
        screen->ForgetWindow(this);
    WindowLink::ForgetWindow(this);
    // The children stay attached to the queued window; its destructor destroys them when the
    // outermost dispatch scope ends.
    state.doomed.push_back(this);
}

WindowLink::WindowLink(CJWindow* window) : m_Window(window) {
    // The list keeps the link's address, which is why links can be neither copied nor moved.
    GetToolkitState().links.push_back(this);
}

WindowLink::~WindowLink() {
    std::vector<WindowLink*>& links = GetToolkitState().links;
    // The search always succeeds, since each link registers itself exactly once in its
    // constructor; erasing at end() would be undefined.
    links.erase(std::find(links.begin(), links.end(), this));
}

void WindowLink::ForgetWindow(const CJWindow* window) {
    // Goes through the whole list because several links may point to the same window. The window
    // is only compared by address, so this also works from its destructor.
    for (WindowLink* link : GetToolkitState().links) {
        if (link->m_Window == window)
            link->m_Window = nullptr;
    }
}

bool CJWindow::CloseChildren() {
    // Relies on a successful Close unlinking the child; one that answers true but stays linked
    // would be asked forever. With children A, B, C where B refuses, C is gone and A and B remain.
    while (m_LastChild) {
        if (!m_LastChild->Close())
            return false;
    }
    return true;
}

WindowDispatchScope::WindowDispatchScope() {
    ++GetToolkitState().dispatchDepth;
}

WindowDispatchScope::~WindowDispatchScope() {
    ToolkitState& state = GetToolkitState();
    // Scopes nest: only the one that brings the depth from 1 to 0 frees the queued windows.
    if (--state.dispatchDepth > 0)
        return;
    // Freeing may destroy further windows; with the depth at 0 those go at once.
    while (!state.doomed.empty()) {
        CJWindow* window = state.doomed.back();
        // Taken off the list before the delete, because a destructor that opens and ends a
        // dispatch scope of its own would run this loop again and must not find the same window.
        state.doomed.pop_back();
        delete window;
    }
}

// --- The child ring -------------------------------------------------------------------------

void CJWindow::LinkAtBack(CJWindow* child) {
    // Expects an unlinked child. Despite the name "ring", both ends of the list are
    // null-terminated.
    child->m_Parent = this;
    child->m_PrevSibling = m_LastChild;
    child->m_NextSibling = nullptr;
    if (m_LastChild)
        m_LastChild->m_NextSibling = child;
    else
        m_FirstChild = child;
    m_LastChild = child;
}

void CJWindow::LinkInFront(CJWindow* child) {
    child->m_Parent = this;
    child->m_PrevSibling = nullptr;
    child->m_NextSibling = m_FirstChild;
    if (m_FirstChild)
        m_FirstChild->m_PrevSibling = child;
    else
        m_LastChild = child;
    m_FirstChild = child;
}

void CJWindow::Unlink(CJWindow* child) {
    if (child->m_PrevSibling)
        child->m_PrevSibling->m_NextSibling = child->m_NextSibling;
    else
        m_FirstChild = child->m_NextSibling;
    if (child->m_NextSibling)
        child->m_NextSibling->m_PrevSibling = child->m_PrevSibling;
    else
        m_LastChild = child->m_PrevSibling;
    // Clearing the links leaves the child ready to be attached again, and a null parent keeps its
    // destructor from removing it a second time.
    child->m_NextSibling = nullptr;
    child->m_PrevSibling = nullptr;
    child->m_Parent = nullptr;
}

void CJWindow::PlaceNewChild(CJWindow* child, Placement mode, CJWindow* reference, int gapX,
                             int gapY, std::uint32_t flags) {
    // Even when the placement stays as it is, SetRect has to run, because the child's screen,
    // visible and content rectangles depend on its new parent. It also lets overrides such as
    // CJSeparator's refit.
    if (mode != Placement::None)
        child->PlaceRelative(mode, reference, gapX, gapY, flags);
    else
        child->SetRect(*child->GetRect());
}

void CJWindow::AddChild(CJWindow* child, Placement mode, CJWindow* reference, int gapX, int gapY,
                        std::uint32_t flags) {
    if (!child || child == this)
        return;
    // A window lives in one child list only; attaching it elsewhere first takes it out.
    if (child->m_Parent)
        child->m_Parent->RemoveChild(child);
    flags |= m_DefaultChildFlags;
    child->FocusFirstTabStop();
    // Taken before linking: only the first child of an active window becomes active, while later
    // ones join at the back and leave the active child alone.
    const bool wasEmpty = m_FirstChild == nullptr;
    LinkAtBack(child);
    PlaceNewChild(child, mode, reference, gapX, gapY, flags);
    // Growth depends on the flags alone, so it also happens with Placement::None unless NoGrow is
    // given or is among the default child flags.
    if (!(flags & PlaceFlag::NoGrow))
        GrowToFitChild(child, (flags & PlaceFlag::GrowTight) ? 0 : kDefaultGap);
    if (wasEmpty && m_Active)
        child->SetActive(true);
}

// Differs from AddChild in two ways: the parent is not grown, and in an active window the new
// child takes over the active state.
void CJWindow::AddChildOnTop(CJWindow* child, Placement mode, CJWindow* reference, int gapX,
                             int gapY, std::uint32_t flags) {
    if (!child || child == this)
        return;
    if (child->m_Parent)
        child->m_Parent->RemoveChild(child);
    flags |= m_DefaultChildFlags;
    child->FocusFirstTabStop();
    LinkInFront(child);
    PlaceNewChild(child, mode, reference, gapX, gapY, flags);
    if (m_Active) {
        // The next sibling is the former front child, the one that held the active state. It is
        // switched off before the new child is switched on.
        if (child->m_NextSibling)
            child->m_NextSibling->SetActive(false);
        child->SetActive(true);
    }
}

void CJWindow::RemoveChild(CJWindow* child) {
    if (!child || child->m_Parent != this)
        return;
    Unlink(child);
    // Unlink has already moved m_FirstChild on, so the active state passes to the child that is
    // now in front. With no child left, nobody takes it over.
    if (child->m_Active) {
        if (m_FirstChild)
            m_FirstChild->SetActive(true);
        child->SetActive(false);
    }
}

void CJWindow::SendToBack(CJWindow* child) {
    // With fewer than two children the order cannot change. With two or more, the list is not
    // empty after the removal, so AddChild does not make the returning child active again.
    if (!m_FirstChild || m_FirstChild == m_LastChild)
        return;
    RemoveChild(child);
    AddChild(child, Placement::None, nullptr, kDefaultGap, kDefaultGap, PlaceFlag::NoGrow);
}

bool CJWindow::RotateToFront(CJWindow* child) {
    if (child->m_Parent != this || child == m_FirstChild)
        return false;
    // The ring is cut just before the child: those in front of it follow the old last child.
    CJWindow* oldFirst = m_FirstChild;
    // Never null, as the front child was excluded above. With A B C D, bringing C forward gives C
    // D A B, whereas unlinking and inserting in front would give C A B D. The ends are joined
    // before the cut, which also makes it work when the child is the last one. The active flags
    // are left to the caller.
    CJWindow* newLast = child->m_PrevSibling;
    m_LastChild->m_NextSibling = oldFirst;
    oldFirst->m_PrevSibling = m_LastChild;
    newLast->m_NextSibling = nullptr;
    child->m_PrevSibling = nullptr;
    m_FirstChild = child;
    m_LastChild = newLast;
    return true;
}

// --- Update and close -----------------------------------------------------------------------

void CJWindow::Update(float seconds) {
    for (CJWindow* child = m_FirstChild; child;) {
        // Read before the update, since a child with a requested close may be freed inside its own
        // Update.
        CJWindow* next = child->m_NextSibling;
        child->Update(seconds);
        child = next;
    }
    if (AreScrollBarsEnabled())
        UpdateScrollBars();
    // Comes last because Close may free this window. A request that a child makes during the loop
    // above, as CJFadeOutAndClose does, is therefore honoured in the same step.
    if (m_CloseRequested)
        Close();
}

void CJWindow::RefreshState() {
    for (CJWindow* child = m_FirstChild; child; child = child->m_NextSibling)
        child->RefreshState();
}

void CJWindow::OnChildCommand(CJWindow* child, int code) {
    // The original child is passed on unchanged at each level, so an ancestor sees which window
    // sent the code and not the one it came through.
    if (code != NotifyCode::FirstDraw && m_Parent)
        m_Parent->OnChildCommand(child, code);
}

void CJWindow::NotifyParent(int code) {
    if (m_Parent)
        m_Parent->OnChildCommand(this, code);
}

// --- Queries --------------------------------------------------------------------------------

CJWindow* CJWindow::GetRootWindow() {
    CJWindow* window = this;
    while (window->m_Parent)
        window = window->m_Parent;
    return window;
}

CScreenWindow* CJWindow::GetScreenWindow() {
    CJWindow* root = GetRootWindow();
    // The cast holds only as long as every class that answers true to IsScreenWindow derives from
    // CScreenWindow.
    return root->IsScreenWindow() ? static_cast<CScreenWindow*>(root) : nullptr;
}

CJWindow* CJWindow::FindChildByTitle(const char* title) const {
    // Searches from the front, so the front-most of several children with equal titles is found;
    // grandchildren are not searched.
    for (CJWindow* child = m_FirstChild; child; child = child->m_NextSibling) {
        if (child->m_Title.Compare(title) == 0)
            return child;
    }
    return nullptr;
}

CJWindow* CJWindow::FindChildByTitle(const DString& title) const {
    for (CJWindow* child = m_FirstChild; child; child = child->m_NextSibling) {
        if (child->m_Title.Compare(title) == 0)
            return child;
    }
    return nullptr;
}

CJWindow* CJWindow::FindShownChildAt(IntPoint point) const {
    // Front to back, so where children overlap the one drawn on top is found. Hidden children let
    // the point through to those behind.
    for (CJWindow* child = m_FirstChild; child; child = child->m_NextSibling) {
        if (child->IsShown() && IsInsideRect(*child->GetRect(), point))
            return child;
    }
    return nullptr;
}

bool CJWindow::IsEnabled() const {
    // Reads the parent's own flag and not its IsEnabled, so a disabled grandparent has no effect
    // here.
    if (m_Parent && m_Enabled)
        return m_Parent->m_Enabled;
    return m_Enabled;
}

void CJWindow::SetTransparent(bool transparent) {
    m_Transparent = transparent;
    // Overwrites whatever the descendants had set themselves. A window attached later keeps its
    // own value, as AddChild does not touch it.
    for (CJWindow* child = m_FirstChild; child; child = child->m_NextSibling)
        child->SetTransparent(transparent);
}

int CJWindow::GetFontUnit() const {
    // The fraction is dropped: a height of 18 gives 3, and a height below 5 gives 0, which turns
    // the default margins into 0.
    return m_Font ? static_cast<int>(m_Font->GetHeight() / 5) : 0;
}

void CJWindow::SetUnderline(std::uint8_t start, std::uint8_t length) {
    m_UnderlineStart = start;
    m_UnderlineLength = length;
}

const char* CJWindow::GetSettingsSection() const {
    return m_SettingsSection ? m_SettingsSection->CStr() : nullptr;
}

// --- Title as a number ----------------------------------------------------------------------

int CJWindow::GetTitleInt() const {
    return m_Title.ToInt();
}

float CJWindow::GetTitleFloat() const {
    return static_cast<float>(m_Title.ToFloat());
}

void CJWindow::SetTitleInt(int value) {
    DString text;
    text.AppendIntFormatted(value, 0, 0);
    SetTitle(text);
}

void CJWindow::SetTitleFloat(float value) {
    DString text;
    text.AppendFloatFormatted(value, 0, 0, 0);
    SetTitle(text);
}

// --- Themed windows -------------------------------------------------------------------------

namespace {

CSkinTheme* ThemeOfLibraryIndex(int index) {
    // The constructor by name passes kNotFound on as an index, so that value has to stay outside
    // the library's valid range. Null from here means that the window keeps the default theme.
    if (index < 0)
        return nullptr;
    ObjectLibraryOf<CSkinTheme>* library = GetSkinThemeLibrary();
    if (!library || static_cast<std::uint32_t>(index) >= library->GetCount())
        return nullptr;
    return library->GetByIndex(static_cast<std::uint32_t>(index));
}

int ThemeIndexOfName(const char* name) {
    ObjectLibraryOf<CSkinTheme>* library = GetSkinThemeLibrary();
    return library ? library->Find(name, VirtualArray::kNoHint) : VirtualArray::kNotFound;
}

}  // namespace

CJThemedWindow::CJThemedWindow(const char* themeName)
    : CJThemedWindow(ThemeIndexOfName(themeName)) {}

// The base constructor has already run InitWindow of the default theme. SetTheme only replaces the
// theme pointer, so the font, colours and margins set up until then remain.
CJThemedWindow::CJThemedWindow(int themeIndex) : CJWindow(nullptr) {
    if (CSkinTheme* theme = ThemeOfLibraryIndex(themeIndex))
        SetTheme(theme);
}

// --- Toolkit-wide settings ------------------------------------------------------------------

void SetDefaultGuiFont(CFont* font) {
    // Affects only windows built afterwards, since each one copies this pointer during
    // construction.
    GetToolkitState().defaultFont = font;
}

CFont* GetDefaultGuiFont() {
    return GetToolkitState().defaultFont;
}

void SetGuiFrameLibraries(ObjectLibraryBase* icons, ObjectLibraryBase* textures) {
    ToolkitState& state = GetToolkitState();
    state.iconLibrary = icons;
    state.textureLibrary = textures;
    // The textures are frames of the library handed over: those of an earlier one may be gone,
    // so the next window takes them again.
    state.drawingStateBuilt = false;
    // Emptied at once, so that no pointer into the earlier library remains until the next window
    // rebuilds the set.
    state.textures = {};
}

ObjectLibraryBase* GetGuiIconLibrary() {
    return GetToolkitState().iconLibrary;
}

ObjectLibraryBase* GetGuiTextureLibrary() {
    return GetToolkitState().textureLibrary;
}

int GetRememberedTextMargin() {
    const ToolkitState& state = GetToolkitState();
    return state.textMarginRemembered ? state.rememberedTextMargin : -1;
}
