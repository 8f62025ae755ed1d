/*
 * Runs the level editor: opens and closes its single window, keeps the selection and the active
 * tool, and turns mouse, keys, menu and clipboard into changes to the base layout of the playfield
 * stack. Drags go to the active tool if there is one; otherwise a press selects or starts a rubber
 * band, and the following drags move, rotate or scale the selection. File-level state holds the
 * open window, the live mode, the cached marker lookup and the layer under the mouse, which the
 * free functions expose to other code. Closing outside live mode saves the layout and puts a
 * freshly read copy into play, so selection and property window have to let go of its props first.
 */
#include "editor/level_editor/level_editor_window.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "app/gui/menu.h"
#include "app/gui/message_box.h"
#include "app/gui/screen_window.h"
#include "app/input_state.h"
#include "app/window_manager.h"
#include "editor/level_editor/editor_prop_operations.h"
#include "editor/level_editor/editor_tool_palette.h"
#include "editor/level_editor/insert_prop_dialog.h"
#include "editor/property_window/property_window.h"
#include "foundation/system/system_queries.h"
#include "frames/proxies/proxy_frame.h"
#include "objects/clipboard/object_clipboard.h"
#include "objects/editor_hooks.h"
#include "platform/file_system.h"
#include "props/groups/prop_group.h"
#include "props/interface/shape_prop.h"
#include "props/playfield_layer.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "props/plugins/local_variables.h"
#include "props/plugins/tool_tip_plugin.h"
#include "props/prop.h"
#include "script/expression_value.h"
#include "script/script.h"
#include "script/script_property.h"

namespace {

constexpr const char* kMarkerFile = "Enable Unsupported Level Editor.txt";
constexpr const char* kSaveFailedText = "The layout could not be saved; the editor stays open.";
constexpr const char* kNotInLibraryText =
    "The edited layout is saved but is none of the layout library's own, so play goes on with it "
    "as it was edited.";
constexpr const char* kNotReadBackText =
    "The layout was saved, but its file could not be read back; play goes on with the layout as "
    "it was edited.";

constexpr std::uint32_t kLeftMouse = 1;
constexpr std::uint32_t kRightMouse = 2;

// Codes as OnKeyDown receives them. They are numbered differently from the scan codes below, which
// are used to ask whether a key is held, so the two sets must not be mixed.
constexpr std::uint32_t kKeyUp = 6, kKeyDown = 10, kKeyLeft = 11, kKeyRight = 12;
constexpr std::uint32_t kKeyEnter = 13, kKeyF7 = 21, kKeyEscape = 27, kKeyF6 = 28;

constexpr std::uint32_t kLeftCtrlScan = 0x1D, kRightCtrlScan = 0x11D;
constexpr std::uint32_t kLeftShiftScan = 0x2A, kRightShiftScan = 0x36;
constexpr std::uint32_t kRotateScan = 0x1E;     // 'A'
constexpr std::uint32_t kScaleScan = 0x1F;      // 'S'
constexpr std::uint32_t kHideMarksScan = 0x23;  // 'H'

constexpr std::int32_t kFineStep = 1;
constexpr std::int32_t kCoarseStep = 10;
// 180 / pi as a float.
constexpr float kDegreesPerRadian = 57.2957763671875f;
// A scaling drag never moves by less than this, so that slow drags still scale.
constexpr float kSmallestScaleChange = 0.001f;
constexpr std::size_t kPropNameShown = 20;

struct SpreadKey {
    std::uint32_t key;
    float distance;
};
// Pressing '2', for example, calls SpreadSelectedProps with 130.
constexpr SpreadKey kSpreadKeys[] = {{'1', 100}, {'2', 130}, {'3', 160}};

using SelectMode = CSelectedProps::SelectMode;

// Set by the window's constructor, and null while no editor is open. CloseLevelEditor clears it
// before closing the window, and the destructor clears it if that has not happened.
CLevelEditorWindow* g_Editor = nullptr;
// True when the editor was opened without editing layout files; closing then neither saves nor
// reloads the layout.
bool g_Live = false;
// Remembers one file lookup. The flag looked tells "not asked yet" from "asked and absent", so a
// missing file is not searched for again on every query.
struct MarkerCache {
    bool looked = false;
    bool present = false;
} g_Marker;

bool IsHeld(std::uint32_t scan) {
    return WindowManager::Get().IsKeyDown(scan);
}
bool IsCtrlHeld() {
    return IsHeld(kLeftCtrlScan) || IsHeld(kRightCtrlScan);
}
bool IsShiftHeld() {
    return IsHeld(kLeftShiftScan) || IsHeld(kRightShiftScan);
}

// In [0, 2 pi).
float AngleOf(float x, float y) {
    // atan2 answers between -pi and pi, so negative angles get a full turn added: x 0, y -1 gives
    // -pi/2, which becomes 3 pi/2.
    float angle = std::atan2(y, x);
    if (angle < 0)
        angle += 2 * std::numbers::pi_v<float>;
    return angle;
}

IntPoint MousePosition() {
    return CInputState::Get().GetMousePosition();
}

CJWindow* RootWindow() {
    return CScreenWindow::Get();
}

// Written by OnMouseMove, and -1 when no prop is under the pointer. Between mouse moves it keeps
// the last answer.
std::int32_t g_LayerUnderMouse = -1;

void LogLine(std::string_view text) {
    DebugPrint(std::string(text) + "\n");
}

// The designer's file is replaced only once the new text is whole; answers whether it was.
bool SaveEditedLayout(CPlayfieldLayout& layout) {
    return GetEditorHooks().SaveObject(layout);
}

// Play goes on with a fresh copy of the layout as its file now holds it. A layout that the
// library does not hold, or whose file does not read back, stays on the stack as it was edited:
// emptying the stack first would leave no screen at all.
void ReplayLayout(std::int32_t libraryIndex) {
    if (libraryIndex < 0) {
        LogLine(kNotInLibraryText);
        return;
    }
    const auto index = static_cast<std::uint32_t>(libraryIndex);
    CPlayfieldLayoutLibrary& library = GetPlayfieldLayoutLibrary();
    // The file is read before the stack is touched, so a failure here can still return with play
    // unchanged.
    std::unique_ptr<CObject> saved = library.ReadItemAgain(index);
    if (saved == nullptr) {
        LogLine(kNotReadBackText);
        ShowEditorError(kNotReadBackText);
        return;
    }
    CPlayfieldStack& stack = GetPlayfieldStack();
    // The stack lets go of the old layout before the library replaces that object, because the
    // layout on the stack is the library's own. The index stays the same, so pushing it shows the
    // fresh copy.
    stack.PopAll();
    library.ReplaceItemObject(index, std::move(saved));
    (void)stack.Push(index);
}

}  // namespace

// --- Queries --------------------------------------------------------------------------------

bool IsLevelEditorEnabled() {
    if (!g_Marker.looked) {
        g_Marker.present = platform::Exists(kMarkerFile);
        g_Marker.looked = true;
    }
    return g_Marker.present;
}

void ForgetLevelEditorEnabled() {
    // Clears looked as well, so the next query checks the disk again.
    g_Marker = {};
}

void ShowEditorError(const char* text) {
    // Without a root window there is nowhere to show the box, and the message is dropped.
    if (CJWindow* root = RootWindow())
        (void)new CJMessageBox(root, "Error", text);
}

void ShowEditorSaveFailure() {
    ShowEditorError(kSaveFailedText);
}

std::int32_t GetLayerUnderMouse() {
    return g_LayerUnderMouse;
}

bool IsLevelEditorOpen() {
    return g_Editor != nullptr;
}

// Only the left Shift key counts here, while IsShiftHeld accepts either.
bool IsEditorOverlayKeyHeld() {
    return g_Editor != nullptr && IsHeld(kLeftShiftScan);
}

bool IsLevelEditorLive() {
    return g_Live;
}

CLevelEditorWindow* GetLevelEditorWindow() {
    return g_Editor;
}

CProp* GetEditorSelectedProp() {
    return g_Editor != nullptr ? g_Editor->GetSelection().GetFirstProp() : nullptr;
}

CPlayfieldLayout* GetEditedLayout() {
    return GetPlayfieldStack().GetBaseLayout();
}

void OpenLevelEditor(bool editLayoutFiles) {
    // The mode is set before the check for an open editor, so a second call switches the mode of
    // the editor already open.
    g_Live = !editLayoutFiles;
    if (editLayoutFiles) {
        // A negative index, meaning no base layout, is raised to 0, so the first layout is opened
        // in that case.
        const std::int32_t base = GetPlayfieldStack().GetBaseLayoutIndex();
        (void)GetPlayfieldStack().Goto(static_cast<std::uint32_t>(std::max(base, 0)));
    }
    if (g_Editor != nullptr)
        return;
    CJWindow* root = RootWindow();
    if (root == nullptr)
        return;
    root->AddChild(new CLevelEditorWindow(root));
}

bool CloseLevelEditor() {
    if (g_Editor == nullptr)
        return true;
    // The property window and the selection refer to props of the edited layout, which
    // ReplayLayout replaces, so both are emptied before saving. If the save then fails, the editor
    // stays open, but with nothing selected and the property window closed.
    if (CJPropertyWindow* properties = GetPropertyWindow())
        (void)properties->Close();
    g_Editor->GetSelection().Clear();
    if (!g_Live) {
        if (CPlayfieldLayout* layout = GetEditedLayout()) {
            // The index is looked up by the layout's address, so this has to happen before the
            // replay exchanges the object. It is negative for a layout the library does not hold.
            const std::int32_t index = GetPlayfieldLayoutLibrary().IndexOf(layout);
            if (!SaveEditedLayout(*layout)) {
                ShowEditorSaveFailure();
                return false;
            }
            ReplayLayout(index);
        }
    }
    // The global is cleared before Close, so anything that runs during closing already finds the
    // editor gone. The local copy keeps the window reachable for the call.
    CLevelEditorWindow* editor = g_Editor;
    g_Editor = nullptr;
    (void)editor->Close();
    return true;
}

void OpenLevelPropertiesWindow() {
    // The layout is its own owner here, whereas a prop's window gets the layout as owner.
    if (CPlayfieldLayout* layout = GetEditedLayout())
        OpenPropertyWindowFromEditor(*layout, *layout);
}

void OpenPropertyWindowFromEditor(CObject& object, CObject& owner) {
    (void)OpenPropertyWindow(object, owner);
}

void SelectEditorProp(CProp* prop, SelectMode mode) {
    if (g_Editor != nullptr)
        g_Editor->GetSelection().Select(prop, mode, GetEditedLayout());
}

// --- The window -----------------------------------------------------------------------------

CLevelEditorWindow::CLevelEditorWindow(CJWindow* root) : CJWindow(root, kTitle) {
    // Set before the tools and the palette are built, so that code run by their constructors can
    // already find the editor.
    g_Editor = this;
    SetRect(IRect{0, 0, kWindowSize, kWindowSize});
    SetEditorWindowParent(this);
    // Both outline tools live as long as the window. EditSelectedPolygon activates them on a prop
    // and does not create new ones.
    m_PolygonTool = std::make_unique<CPropPolygonEditor>(this, *this);
    m_ShapeTool = std::make_unique<CPropShapeEditorTool>(this, *this);
    m_Palette = new CEditorToolPalette(this);
    AddChild(m_Palette);
    // Attaching focused the palette's first tab stop, the layout chooser, whose type-ahead
    // would switch the edited layout on any letter typed; the keys go to the menu bar.
    m_Palette->SetFocusWindow(m_Palette->GetMenuBar());
    SetFocusWindow(m_Palette);
}

CLevelEditorWindow::~CLevelEditorWindow() {
    // Forgets the tool without deactivating it, since the outline tools are members and are
    // destroyed after this body.
    m_ActiveTool = nullptr;
    SetEditorWindowParent(nullptr);
    // CloseLevelEditor may have cleared the global already; the test keeps this window from
    // resetting a value that is not its own.
    if (g_Editor == this)
        g_Editor = nullptr;
}

void CLevelEditorWindow::Update(float seconds) {
    CJWindow::Update(seconds);
    // Props deleted behind the editor's back (a layer removed, a prop that ended) leave.
    const CPlayfieldLayout* layout = GetEditedLayout();
    // Has to run before the marking below, which calls into each selected prop. Without an edited
    // layout every entry leaves.
    m_Selection.RemoveIf([layout](CProp* prop) {
        return prop == nullptr || layout == nullptr || layout->FindLayerOfProp(prop) == nullptr;
    });
    // Selected props show their marks, unless the designer holds 'H' to see past them.
    if (!IsHeld(kHideMarksScan))
        for (std::uint32_t i = 0; i < m_Selection.GetCount(); ++i)
            if (CProp* prop = m_Selection.GetProp(i))
                prop->MarkSelected();
    // The outline tools let go when the selection moves to another prop.
    if (m_ActiveTool == m_PolygonTool.get())
        m_PolygonTool->SyncWithEditorSelection();
    else if (m_ActiveTool == m_ShapeTool.get())
        m_ShapeTool->SyncWithEditorSelection();
}

bool CLevelEditorWindow::IsOutlineToolActive() const {
    return m_ActiveTool != nullptr &&
           (m_ActiveTool == m_PolygonTool.get() || m_ActiveTool == m_ShapeTool.get());
}

// The two tools end differently: the polygon tool writes its outline back to the prop, the shape
// tool only detaches. Any other tool needs no step here.
void CLevelEditorWindow::DeactivateOutlineTool(CJWindow* tool) {
    if (tool == m_PolygonTool.get())
        m_PolygonTool->DeactivateWritingBack();
    else if (tool == m_ShapeTool.get())
        m_ShapeTool->Detach();
}

void CLevelEditorWindow::SetActiveToolWindow(CJWindow* tool) {
    // Setting the same tool again does nothing, neither writing back nor activating. Otherwise the
    // old tool is finished while it is still the active one, and only then does the new one take
    // its place.
    if (m_ActiveTool == tool)
        return;
    if (m_ActiveTool != nullptr) {
        DeactivateOutlineTool(m_ActiveTool);
        m_ActiveTool->SetActive(false);
    }
    m_ActiveTool = tool;
    if (m_ActiveTool != nullptr)
        m_ActiveTool->SetActive(true);
}

void CLevelEditorWindow::CloseToolWindow() {
    SetActiveToolWindow(nullptr);
}

void CLevelEditorWindow::CloseToolWindow(CEditorToolWindow& tool) {
    // A tool that asks to be closed after another has taken over must not shut its successor.
    if (m_ActiveTool == &tool)
        CloseToolWindow();
}

void CLevelEditorWindow::EditSelectedPolygon(bool on) {
    CProp* prop = m_Selection.GetFirstProp();
    // Shapes go to the shape tool, and other props need a polygon for the polygon tool. Switching
    // off, an empty selection or a prop with neither closes the current tool.
    const bool shape = dynamic_cast<CPropShape*>(prop) != nullptr;
    if (!on || prop == nullptr || (!shape && prop->GetPolygon() == nullptr)) {
        CloseToolWindow();
        return;
    }
    // Closing first matters even when the same tool is used again: SetActiveToolWindow returns
    // early for an unchanged tool, so the polygon tool would move to the new prop without writing
    // back the old one.
    CloseToolWindow();
    if (shape) {
        m_ShapeTool->ActivateOnSelection();
        SetActiveToolWindow(m_ShapeTool.get());
        return;
    }
    m_PolygonTool->ActivateOnSelection();
    SetActiveToolWindow(m_PolygonTool.get());
}

bool CLevelEditorWindow::OnMouseDown(int button, IntPoint point) {
    // The window's own handling, child windows included, comes before the tool, so a press on the
    // palette does not also edit the outline underneath. The wheel below goes the other way round,
    // tool first.
    if (CJWindow::OnMouseDown(button, point))
        return true;
    return m_ActiveTool != nullptr && m_ActiveTool->OnMouseDown(button, point);
}

bool CLevelEditorWindow::OnMouseUp(int button, IntPoint point) {
    if (CJWindow::OnMouseUp(button, point))
        return true;
    return m_ActiveTool != nullptr && m_ActiveTool->OnMouseUp(button, point);
}

bool CLevelEditorWindow::OnMouseWheel(int steps, IntPoint point) {
    if (m_ActiveTool != nullptr && m_ActiveTool->OnMouseWheel(steps, point))
        return true;
    return CJWindow::OnMouseWheel(steps, point);
}

void CLevelEditorWindow::Draw(COffsetClippedProxyFrame& frame) {
    // The tool is drawn first so that the palette lies over it, and the rubber band last so that
    // nothing hides it.
    if (m_ActiveTool != nullptr)
        m_ActiveTool->Draw(frame);
    CJWindow::Draw(frame);
    if (IsRubberBandActive())
        frame.DrawRectOutlineLTRB(m_BandStart.x, m_BandStart.y, m_BandEnd.x, m_BandEnd.y,
                                  ColorValue(255, 255, 255, 255));
}

CProp* CLevelEditorWindow::PropUnderPoint(IntPoint point, bool allLayers,
                                          std::int32_t* layerIndex) const {
    // Set to -1 at the start so that each way out without a hit reports no layer.
    if (layerIndex != nullptr)
        *layerIndex = -1;
    const CPlayfieldLayout* layout = GetEditedLayout();
    if (layout == nullptr)
        return nullptr;
    // Runs backwards through layers and their props, so where props overlap the later one wins.
    // The index is tested before it is lowered: a count of 3 visits 2, 1, 0, and a count of 0
    // skips the loop without the unsigned index wrapping.
    for (std::uint32_t l = layout->GetLayerCount(); l-- > 0;) {
        const CPlayfieldLayer* layer = layout->GetLayer(l);
        if (layer == nullptr || (!allLayers && !layer->IsSelectedInEditor()))
            continue;
        for (std::uint32_t p = layer->GetPropCount(); p-- > 0;) {
            CProp* prop = layer->GetProp(p);
            if (prop != nullptr && prop->HitTestEditorPoint(point)) {
                if (layerIndex != nullptr)
                    *layerIndex = static_cast<std::int32_t>(l);
                return prop;
            }
        }
    }
    return nullptr;
}

void CLevelEditorWindow::ResetRubberBand() {
    // Both corners at kNoBand stand for "no band".
    m_BandStart = m_BandEnd = IntPoint{kNoBand, kNoBand};
}

bool CLevelEditorWindow::OnMouseDrag(IntPoint point, IntPoint movement, std::uint32_t buttons,
                                     CSequence*& cursor) {
    // An active tool gets every drag, the right button's included, so the context menu does not
    // open while a tool is in use.
    if (m_ActiveTool != nullptr)
        return m_ActiveTool->OnMouseDrag(point, movement, buttons, cursor);
    if (buttons == kRightMouse) {
        OpenContextMenu(point);
        return false;
    }
    if (buttons != kLeftMouse)
        return false;
    // While the left button is not yet captured, the call counts as the press that picks a prop or
    // starts a band; once it is captured, calls move what the press chose.
    if ((GetCapturedButtons() & kLeftMouse) == 0)
        StartPress(point);
    else
        DragSelection(point, movement);
    return true;
}

void CLevelEditorWindow::StartPress(IntPoint point) {
    // A press reaches only layers selected in the editor, so props in the others cannot be picked
    // by accident.
    CProp* prop = PropUnderPoint(point, false, nullptr);
    if (prop == nullptr) {
        // A press on empty ground starts a band of no size. With Ctrl the selection stays, because
        // the finished band will toggle props in it.
        m_BandStart = m_BandEnd = point;
        if (!IsCtrlHeld())
            m_Selection.Clear();
        return;
    }
    ResetRubberBand();
    // Ctrl toggles the prop. Without Ctrl a prop that is already selected leaves the selection as
    // it is, so that several props can be dragged by any one of them.
    if (IsCtrlHeld())
        m_Selection.Select(prop, SelectMode::kToggle, GetEditedLayout());
    else if (!m_Selection.Contains(prop))
        m_Selection.Select(prop, SelectMode::kReplace, GetEditedLayout());
}

void CLevelEditorWindow::DragSelection(IntPoint point, IntPoint movement) {
    if (IsRubberBandActive()) {
        m_BandEnd = point;
        return;
    }
    CProp* first = m_Selection.GetFirstProp();
    const bool rotating = IsHeld(kRotateScan);
    // Rotating and scaling are measured around the first selected prop, so without one there is no
    // anchor.
    if ((rotating || IsHeld(kScaleScan)) && first == nullptr)
        return;
    if (rotating || IsHeld(kScaleScan)) {
        const IPoint* at = first->GetPositionInt();
        const IPoint anchor = at != nullptr ? *at : IPoint{};
        const float nowX = static_cast<float>(point.x - anchor.x);
        const float nowY = static_cast<float>(point.y - anchor.y);
        // Subtracting the movement gives the pointer's previous place, so each call works out just
        // the step since the last one.
        const float wasX = static_cast<float>(point.x - movement.x - anchor.x);
        const float wasY = static_cast<float>(point.y - movement.y - anchor.y);
        if (rotating) {
            // When the drag crosses the zero angle the difference jumps by a full turn, which ends
            // in the same direction: from 350 to 10 degrees gives -340, the same as +20.
            RotateSelectedProps((AngleOf(nowX, nowY) - AngleOf(wasX, wasY)) * kDegreesPerRadian);
            return;
        }
        const float was = std::sqrt(wasX * wasX + wasY * wasY);
        const float now = std::sqrt(nowX * nowX + nowY * nowY);
        // The change follows the ratio of the distances from the anchor. At scale 2, moving from
        // 50 to 100 pixels gives 2 * (1 - 0.5) = 1; moving back towards the anchor gives a
        // negative change.
        float change = first->GetScale() * (1 - was / now);
        // A drag onto the prop's own position gives no finite scale.
        if (!std::isfinite(change))
            return;
        // An unchanged distance stays at 0. Anything smaller than the limit is raised to it with
        // its sign kept, so -0.0002 becomes -0.001.
        if (change != 0 && std::fabs(change) < kSmallestScaleChange)
            change = std::copysign(kSmallestScaleChange, change);
        ScaleSelectedProps(change);
        return;
    }
    MoveSelectedProps(movement.x, movement.y);
}

void CLevelEditorWindow::OnMouseDragEnd(IntPoint /*point*/, std::uint32_t buttons) {
    if (buttons != kLeftMouse)
        return;
    // A band whose corners coincide is a plain click on empty ground; StartPress has already dealt
    // with the selection, so nothing more is selected.
    if (!IsRubberBandActive() || m_BandStart == m_BandEnd) {
        ResetRubberBand();
        return;
    }
    // Ctrl is read at release, so its state now, not at the press, decides between toggling and
    // replacing.
    SelectInsideBand(IsCtrlHeld());
    ResetRubberBand();
}

void CLevelEditorWindow::SelectInsideBand(bool toggle) {
    if (!toggle)
        m_Selection.Clear();
    // The band can be dragged in any direction, so its corners are sorted first: from (80, 50) to
    // (20, 90) gives left 20, top 50, right 80, bottom 90.
    IRect band{std::min(m_BandStart.x, m_BandEnd.x), std::min(m_BandStart.y, m_BandEnd.y),
               std::max(m_BandStart.x, m_BandEnd.x), std::max(m_BandStart.y, m_BandEnd.y)};
    // A side shorter than 2 pixels is widened by one, so a band drawn as a straight line still
    // covers some area: left and right both at 40 become 40 and 41.
    if (band.right - band.left < 2)
        band.right += 1;
    if (band.bottom - band.top < 2)
        band.bottom += 1;
    CPlayfieldLayout* layout = GetEditedLayout();
    if (layout == nullptr)
        return;
    const SelectMode mode = toggle ? SelectMode::kToggle : SelectMode::kAdd;
    for (std::uint32_t l = 0; l < layout->GetLayerCount(); ++l) {
        const CPlayfieldLayer* layer = layout->GetLayer(l);
        // Takes the same layers as a press does, so a band cannot catch props that a click would
        // miss.
        if (layer == nullptr || !layer->IsSelectedInEditor())
            continue;
        for (std::uint32_t p = layer->GetPropCount(); p-- > 0;) {
            CProp* prop = layer->GetProp(p);
            if (prop != nullptr && prop->IntersectsEditorRect(band))
                m_Selection.Select(prop, mode, layout);
        }
    }
}

void CLevelEditorWindow::OnMouseCaptureLost(std::uint32_t /*buttons*/) {
    // The drag was interrupted, so the band is dropped without selecting anything.
    ResetRubberBand();
}

bool CLevelEditorWindow::OnMouseDoubleClick(int button, IntPoint point, bool& alsoPress) {
    if (CJWindow::OnMouseDoubleClick(button, point, alsoPress))
        return true;
    if (m_ActiveTool != nullptr && m_ActiveTool->OnMouseDoubleClick(button, point, alsoPress))
        return true;
    constexpr int kLeftButton = 0;
    if (button != kLeftButton)
        return false;
    CProp* prop = PropUnderPoint(point, false, nullptr);
    if (prop == nullptr)
        return false;
    // The press before the double click may have left a band behind, which would turn the next
    // drag into band selection.
    ResetRubberBand();
    m_Selection.Select(prop, SelectMode::kReplace, GetEditedLayout());
    EditSelectedPropProperties();
    return true;
}

bool CLevelEditorWindow::OnMouseMove(IntPoint point, IntPoint movement, CSequence*& cursor) {
    m_SelectionLine = DString(("Selected: " + std::to_string(m_Selection.GetCount())).c_str());
    // Searches every layer, unlike a click, so the line can name a prop that a press would not
    // pick. The same call refreshes the layer under the mouse.
    const CProp* prop = PropUnderPoint(point, true, &g_LayerUnderMouse);
    if (prop == nullptr) {
        m_PropLine = DString("* No Prop Under Mouse *");
    } else if (prop->GetName().IsEmpty()) {
        m_PropLine = DString("* Prop Has No Name *");
    } else {
        const std::string_view name = prop->GetName().View();
        // A name of exactly 20 characters is shown whole; a longer one is cut to 20 and gets the
        // dots.
        m_PropLine = DString(name.substr(0, kPropNameShown));
        if (name.size() > kPropNameShown)
            m_PropLine.AppendCStr("...");
    }
    if (CJWindow::OnMouseMove(point, movement, cursor))
        return true;
    return m_ActiveTool != nullptr && m_ActiveTool->OnMouseMove(point, movement, cursor);
}

bool CLevelEditorWindow::OnKeyDown(std::uint32_t key) {
    // The active tool sees keys first, so any key it takes neither moves props nor closes the
    // editor.
    if (m_ActiveTool != nullptr && m_ActiveTool->OnKeyDown(key))
        return true;
    if (CJWindow::OnKeyDown(key))
        return true;
    const std::int32_t step = IsShiftHeld() ? kCoarseStep : kFineStep;
    switch (key) {
    case kKeyUp:
        // Screen y grows downwards, so up is a negative step. The arrow keys move the props and
        // still report the key as not handled.
        MoveSelectedProps(0, -step);
        return false;
    case kKeyDown:
        MoveSelectedProps(0, step);
        return false;
    case kKeyLeft:
        MoveSelectedProps(-step, 0);
        return false;
    case kKeyRight:
        MoveSelectedProps(step, 0);
        return false;
    case kKeyEnter:
        EditSelectedPropProperties();
        return true;
    case kKeyF7:
    case kKeyEscape:
    case kKeyF6:
        // The console's words are recognised again once the editor has gone.
        KeySequenceList::Get().Enable();
        (void)CloseLevelEditor();
        // The key counts as handled even when the save failed and the editor stays open.
        return true;
    default:
        break;
    }
    for (const SpreadKey& spread : kSpreadKeys)
        if (key == spread.key)
            SpreadSelectedProps(spread.distance);
    return false;
}

void CLevelEditorWindow::OpenContextMenu(IntPoint point) {
    auto* menu = new CJContextMenu(this);
    // Wraps a callable as a menu item. The items run after this function has returned, so the
    // callables capture at most the window and no local variable.
    const auto add = [menu](const char* label, std::function<void()> run) {
        menu->AddItem(new CJMenuCommandItem(menu, label,
                                            std::make_unique<CJMethodCommand>(std::move(run)), 0));
    };
    add("Insert New Prop", [this] { (void)OpenInsertPropDialog(*this); });
    add("Group Selected Props", [] { GroupSelectedProps(); });
    add("Ungroup Selected Props", [] { UngroupSelectedProps(); });
    add("Move Selected Props To Current Layer", [] { MoveSelectedPropsToCurrentLayer(); });
    (void)point;  // the menu opens under the pointer
    if (CJWindow* root = RootWindow())
        root->OpenPopup(menu, Placement::AtMouse);
}

void CLevelEditorWindow::EditSelectedPropProperties() {
    // A band left over from the press would otherwise continue once the property window is in
    // front.
    ResetRubberBand();
    CProp* prop = m_Selection.GetFirstProp();
    CPlayfieldLayout* layout = GetEditedLayout();
    if (prop == nullptr || layout == nullptr)
        return;
    // The property window edits one object, so the selection is cut down to the prop it shows.
    m_Selection.Select(prop, SelectMode::kReplace, layout);
    OpenPropertyWindowFromEditor(*prop, *layout);
}

// --- Clipboard ------------------------------------------------------------------------------

bool CLevelEditorWindow::Copy(bool perform) {
    // This and the next three methods share a convention: the base window is asked first, and with
    // perform false nothing changes and the answer only tells whether the command is available.
    if (CJWindow::Copy(perform))
        return true;
    if (m_Selection.GetCount() == 0)
        return false;
    if (!perform)
        return true;
    // A lone prop is copied as itself, not as a selection. Paste tells the two apart: a prop goes
    // to the current layer, the entries of a selection to the layers they name.
    if (m_Selection.GetCount() == 1 && m_Selection.GetFirstProp() != nullptr)
        return GetClipboard().Copy(*m_Selection.GetFirstProp());
    return GetClipboard().Copy(m_Selection);
}

bool CLevelEditorWindow::Delete(bool perform) {
    if (CJWindow::Delete(perform))
        return true;
    if (m_Selection.GetCount() == 0)
        return false;
    if (perform)
        DeleteSelectedProps();
    return true;
}

bool CLevelEditorWindow::Cut(bool perform) {
    if (CJWindow::Cut(perform))
        return true;
    // Props are deleted only once Copy has reported success, so a failed copy does not lose them.
    if (!Copy(perform))
        return false;
    if (perform)
        (void)Delete(perform);
    return true;
}

namespace {

// Layers named by the pasted entries are made when the layout lacks them.
CPlayfieldLayer* PasteTargetLayer(CPlayfieldLayout& layout, const DString& name) {
    if (CPlayfieldLayer* layer = layout.FindLayer(name.CStr()))
        return layer;
    // The layer count as position puts the new layer behind the existing ones.
    return InsertEditorLayer(name, static_cast<std::int32_t>(layout.GetLayerCount()));
}

// Adds a clone of each usable entry and selects the clones. Groups are rebuilt from the order of
// the entries: clones of grouped props wait in pendingMembers until a group's clone arrives and
// takes them all, so members have to come before their group.
void PasteSelection(CSelectedProps& pasted, CSelectedProps& selection, CPlayfieldLayout& layout) {
    if (pasted.GetCount() > 0)
        selection.Clear();
    std::vector<CProp*> pendingMembers;
    bool haveOffset = false;
    IntPoint offset;
    for (std::uint32_t i = 0; i < pasted.GetCount(); ++i) {
        const CSelectedProp* entry = pasted.GetEntry(i);
        const CProp* model = entry != nullptr ? entry->GetProp() : nullptr;
        if (model == nullptr)
            continue;
        CPlayfieldLayer* layer = PasteTargetLayer(layout, entry->GetLayerName());
        std::unique_ptr<CObject> cloned = model->Clone();
        auto* clone = dynamic_cast<CProp*>(cloned.get());
        // On this path cloned still owns the object and destroys it, so ownership is released only
        // below.
        if (layer == nullptr || clone == nullptr)
            continue;
        (void)cloned.release();
        std::unique_ptr<CProp> owned(clone);
        const IPoint* at = model->GetPositionInt();
        const IPoint from = at != nullptr ? *at : IPoint{};
        // The first entry that gets this far lands at the mouse, and the others keep their
        // distance to it. With the mouse at (300, 200) and models at (100, 100) and (130, 110),
        // the offset is (200, 100) and the second clone goes to (330, 210).
        if (!haveOffset) {
            const IntPoint mouse = MousePosition();
            offset = IntPoint{mouse.x - from.x, mouse.y - from.y};
            haveOffset = true;
        }
        clone->SetPositionInt(IPoint{from.x + offset.x, from.y + offset.y});
        if (auto* group = dynamic_cast<CPropGroup*>(clone)) {
            // Whatever members the cloned group came with are taken out first, from the end, so
            // that it holds the clones pasted here and not the originals' props.
            while (group->GetMemberCount() > 0)
                group->RemoveMember(group->GetMember(group->GetMemberCount() - 1));
            for (CProp* member : pendingMembers)
                group->AddMember(member);
            // Emptied so that the next group in the list does not take these members as well.
            pendingMembers.clear();
        } else if (GetPropGroup(*model) != nullptr) {
            pendingMembers.push_back(clone);
        }
        layer->AddProp(std::move(owned));
        // Selected after it has joined its layer, since Update drops selected props that no layer
        // holds. The mode adds the clone alone, as group and members each have an entry.
        selection.Select(clone, CSelectedProps::SelectMode::kAddWithoutGroup, &layout);
    }
}

}  // namespace

bool CLevelEditorWindow::Paste(bool perform) {
    if (CJWindow::Paste(perform))
        return true;
    CPlayfieldLayout* layout = GetEditedLayout();
    if (layout == nullptr)
        return false;
    CObjectClipboard& clipboard = GetClipboard();
    // The kinds are tried in order: a whole selection, a single prop, and last the things that go
    // onto selected props.
    if (clipboard.ContainsKindOf(CSelectedProps::SGetClassInfo())) {
        if (!perform)
            return true;
        std::unique_ptr<CObject> read = clipboard.Paste(false);
        if (auto* pasted = dynamic_cast<CSelectedProps*>(read.get()))
            PasteSelection(*pasted, m_Selection, *layout);
        return true;
    }
    if (clipboard.ContainsKindOf(CProp::SGetClassInfo())) {
        if (!perform)
            return true;
        const std::int32_t current = layout->GetLastSelectedLayer();
        CPlayfieldLayer* layer =
            current >= 0 ? layout->GetLayer(static_cast<std::uint32_t>(current)) : nullptr;
        std::unique_ptr<CObject> read = clipboard.Paste(false);
        auto* prop = dynamic_cast<CProp*>(read.get());
        // Without a current layer the object is destroyed by read. The answer is still true, as
        // this kind of content belongs to this branch.
        if (layer == nullptr || prop == nullptr)
            return true;
        (void)read.release();
        prop->SetPositionInt(MousePosition());
        layer->AddProp(std::unique_ptr<CProp>(prop));
        return true;
    }
    return PasteOntoSelectedProps(clipboard, perform);
}

// A script, a tool tip or a local variable on the clipboard goes onto every selected prop, each
// getting its own copy.
bool CLevelEditorWindow::PasteOntoSelectedProps(CObjectClipboard& clipboard, bool perform) {
    // At most one of the three flags is true, with the script taking precedence over the tool tip
    // and the tool tip over the variable.
    const bool script = clipboard.ContainsKindOf(CScript::SGetClassInfo());
    const bool tip = !script && clipboard.ContainsKindOf(CPropPluginToolTip::SGetClassInfo());
    const bool variable =
        !script && !tip && clipboard.ContainsKindOf(CLocalVariable::SGetClassInfo());
    if (!script && !tip && !variable)
        return false;
    if (!perform)
        return true;
    std::unique_ptr<CObject> read = clipboard.Paste(false);
    if (read == nullptr)
        return true;
    // A variable is copied by name and value, so the value is read once here and the object itself
    // is not cloned.
    CExpressionValue value;
    const auto* local = dynamic_cast<const CLocalVariable*>(read.get());
    if (local != nullptr)
        local->GetValue(value);
    for (std::uint32_t i = 0; i < m_Selection.GetCount(); ++i) {
        CProp* prop = m_Selection.GetProp(i);
        if (prop == nullptr)
            continue;
        if (local != nullptr) {
            GetPropLocalVariablesPlugin(*prop, true)->SetValue(local->GetName().CStr(), value);
            continue;
        }
        // Each prop needs an object of its own because it takes ownership; the one read from the
        // clipboard serves as the model and is destroyed on return.
        std::unique_ptr<CObject> copy = read->Clone();
        if (script) {
            // The cast comes before the release, so a clone of an unexpected class stays owned by
            // copy and is destroyed.
            if (auto* cloned = dynamic_cast<CScript*>(copy.get())) {
                (void)copy.release();
                SetPropScript(*prop, std::unique_ptr<CScript>(cloned));
            }
        } else if (auto* cloned = dynamic_cast<CPropPluginToolTip*>(copy.get())) {
            (void)copy.release();
            SetPropToolTip(*prop, std::unique_ptr<CPropPluginToolTip>(cloned));
        }
    }
    return true;
}
