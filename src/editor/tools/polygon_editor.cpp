#include "editor/tools/polygon_editor.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/gui/command.h"
#include "app/gui/menu.h"
#include "app/gui/point_editing.h"
#include "app/message_pump.h"
#include "app/window_manager.h"
#include "editor/tools/polygon_points.h"
#include "foundation/math/fast_trig.h"
#include "frames/frame_interface.h"
#include "frames/proxies/proxy_frame.h"
#include "objects/clipboard/object_clipboard.h"

namespace {

constexpr float kReachSquared = CPolygonEditor::kReach * CPolygonEditor::kReach;
constexpr float kFullTurn = 6.2831853f;  // radians
constexpr float kAlignDistance = 16.0f;  // pixels
constexpr std::uint32_t kLowestKey = 6;
constexpr std::uint32_t kHighestKey = 118;
constexpr std::uint32_t kTabKey = 9;
constexpr std::uint32_t kEscapeKey = 27;
constexpr int kLeftButton = 0;
constexpr int kRightButton = 1;

const ColorValue kRubberLineColour(200, 200, 200, 255);
const ColorValue kPointColour(255, 255, 255, 255);
const ColorValue kMergeColour(255, 0, 0, 255);

bool IsCtrlDown() {
    return WindowManager::Get().IsCtrlDown();
}

bool IsShiftDown() {
    return WindowManager::Get().IsShiftDown();
}

bool IsAltDown() {
    return WindowManager::Get().IsAltDown();
}

// Alt turns the other way.
float Signed(float radians) {
    return IsAltDown() ? -radians : radians;
}

// The menu items call editor operations by member.
std::unique_ptr<CJCommand> Call(CPolygonEditor* editor, void (CPolygonEditor::*operation)()) {
    return std::make_unique<CJMethodCommand>([editor, operation] { (editor->*operation)(); });
}

std::unique_ptr<CJCommand> RotateBy(CPolygonEditor* editor, float turn) {
    return std::make_unique<CJMethodCommand>(
        [editor, turn] { editor->Rotate(Signed(turn * kFullTurn)); });
}

}  // namespace

CPolygonEditor::CPolygonEditor(CJWindow* mainWindow)
    : CEditorToolWindow(mainWindow, kPolygonEditorTypeName) {}

CPolygonEditor::~CPolygonEditor() = default;

void CPolygonEditor::SetTarget(PolygonTarget* target) {
    m_Target = target;
    const Polygon2D* polygon = target != nullptr ? target->GetPolygon() : nullptr;
    if (polygon != nullptr)
        m_Polygon.CopyFrom(*polygon);
    else
        m_Polygon.Clear();
    m_NewPolygon = false;
    m_Selection.clear();
    m_Pressing = false;
    m_Merge = false;
}

void CPolygonEditor::Apply() {
    if (m_Target != nullptr)
        m_Target->SetPolygon(m_Polygon);
}

void CPolygonEditor::FinishNewPolygon() {
    m_Pressing = false;
    if (m_NewPolygon && !IsShiftDown()) {
        m_Polygon.Close();
        Apply();
    }
    m_NewPolygon = false;
}

FloatPoint CPolygonEditor::ToPolygon(IntPoint point) {
    FloatPoint out;
    ToPolygonSpace(out, point);
    return out;
}

std::int32_t CPolygonEditor::FindPointInReach(FloatPoint at, std::int32_t excluded) const {
    if (m_Target == nullptr)
        return -1;
    float squared = 0;
    const std::int32_t found = m_Polygon.FindClosestPoint(at, &squared, excluded);
    return found >= 0 && squared <= kReachSquared ? found : -1;
}

std::int32_t CPolygonEditor::FindEdgeInReach(FloatPoint at) const {
    if (m_Target == nullptr)
        return -1;
    float distance = 0;
    const std::int32_t found = m_Polygon.FindClosestEdge(at, kReach, &distance);
    return found >= 0 && distance <= kReach ? found : -1;
}

FloatPoint CPolygonEditor::GetSelectionCentre() const {
    return GetRoundedBoxCentre(
        static_cast<std::uint32_t>(m_Selection.size()),
        [this](std::uint32_t i) { return m_Polygon.GetPoint(m_Selection[i]); });
}

std::uint32_t CPolygonEditor::GetSelectableCount() const {
    const std::uint32_t count = m_Polygon.GetCount();
    return count > 2 ? count - 1 : count;
}

bool CPolygonEditor::IsSelected(std::uint32_t index) const {
    return IsPointSelected(m_Selection, index);
}

void CPolygonEditor::SetPointPosition(std::uint32_t index, FloatPoint position) {
    m_Polygon.SetPoint(index, position.x, position.y);
}

template <typename Operation>
void CPolygonEditor::OnSelectionOrAll(Operation&& operation) {
    const bool all = m_Selection.empty();
    if (all)
        SelectAll();
    operation();
    if (all)
        m_Selection.clear();
    Apply();
}

// --- Input ---------------------------------------------------------------------------------------

bool CPolygonEditor::OnMouseDown(int button, IntPoint point) {
    if (button == kRightButton) {
        if (m_NewPolygon)
            FinishNewPolygon();
        else
            ShowContextMenu();
        return true;
    }
    if (button != kLeftButton)
        return false;
    const FloatPoint at = ToPolygon(point);
    if (m_NewPolygon || m_Polygon.IsEmpty()) {
        m_LastPlacedPoint = at;
        m_MouseOffset = {};
        if (!m_NewPolygon) {
            m_NewPolygon = true;
            m_Polygon.Clear();
            m_Selection.clear();
        }
        m_Polygon.InsertPoint(at.x, at.y);
        Apply();
        return true;
    }
    const bool ctrl = IsCtrlDown();
    const std::int32_t near = FindPointInReach(at);
    if (near >= 0) {
        PickPoint(m_Selection, static_cast<std::uint32_t>(near), ctrl);
        m_Merge = false;
        m_Pressing = true;
        return true;
    }
    if (ctrl)
        return true;
    m_Selection.clear();
    const std::int32_t edge = FindEdgeInReach(at);
    if (edge < 0)
        return false;
    if (m_Polygon.GetCount() < kMaxPoints) {
        m_Polygon.InsertPoint(at.x, at.y, static_cast<std::uint32_t>(edge));
        Apply();
        m_Selection.assign(1, static_cast<std::uint32_t>(edge) + 1);
        m_Pressing = true;
    }
    return true;
}

bool CPolygonEditor::OnMouseMove(IntPoint point, IntPoint movement, CSequence*& cursor) {
    const FloatPoint to = ToPolygon(point);
    const FloatPoint from = ToPolygon({point.x - movement.x, point.y - movement.y});
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    m_MouseOffset = {m_MouseOffset.x + dx, m_MouseOffset.y + dy};
    if (m_Pressing) {
        MoveSelection(dx, dy);
        m_Merge = m_Selection.size() == 1 &&
                  FindPointInReach(to, static_cast<std::int32_t>(m_Selection.front())) >= 0;
    }
    cursor = GetCursor(point);
    return m_Pressing || m_NewPolygon;
}

bool CPolygonEditor::OnMouseUp(int button, IntPoint /*point*/) {
    if (button != kLeftButton)
        return false;
    const bool wasPressing = m_Pressing;
    if (m_Pressing && m_Merge && m_Selection.size() == 1) {
        m_Polygon.RemovePoint(m_Selection.front());
        m_Selection.clear();
        Apply();
    }
    m_Merge = false;
    m_Pressing = false;
    return wasPressing;
}

bool CPolygonEditor::HandleRotationKey(std::uint32_t key) {
    // 3 to 9 turn by that fraction of a turn; 0, 1 and 2 by a tenth, eleventh and twelfth.
    constexpr std::uint32_t kFirstRotationDigit = '3';
    constexpr std::uint32_t kLastRotationDigit = '9';
    constexpr std::uint32_t kSmallestDivisor = 10;
    std::uint32_t divisor = 0;
    if (key >= kFirstRotationDigit && key <= kLastRotationDigit)
        divisor = key - '0';
    else if (key >= '0' && key < kFirstRotationDigit)
        divisor = kSmallestDivisor + (key - '0');
    if (divisor == 0)
        return false;
    Rotate(Signed(kFullTurn / static_cast<float>(divisor)));
    return true;
}

bool CPolygonEditor::OnKeyDown(std::uint32_t key) {
    if (m_NewPolygon || key < kLowestKey || key > kHighestKey)
        return false;
    switch (key) {
    case kEngineKeyUp:
        MoveSelection(0, -1);
        return true;
    case kEngineKeyDown:
        MoveSelection(0, 1);
        return true;
    case kEngineKeyLeft:
        MoveSelection(-1, 0);
        return true;
    case kEngineKeyRight:
        MoveSelection(1, 0);
        return true;
    case kTabKey:
        if (IsShiftDown())
            SelectPreviousPoint();
        else
            SelectNextPoint();
        return true;
    case kEngineKeyDelete:
        if (!m_Selection.empty()) {
            DeleteSelectedPoints();
        } else {
            m_Polygon.Clear();
            Apply();
        }
        return true;
    case kEngineKeyContextMenu:
        ShowContextMenu();
        return true;
    case kEscapeKey:
        if (!m_Pressing)
            return false;
        EndMainWindowDrag();
        m_Pressing = false;
        m_Merge = false;
        return true;
    default:
        break;
    }
    if (HandleRotationKey(key))
        return true;
    constexpr float kEighthTurn = kFullTurn / 8.0f;
    switch (key | 0x20) {  // letters in either case
    case 'a':
        SelectAll();
        return true;
    case 'f':
        FlipOrder();
        return true;
    case 'h':
        FlipHorizontally();
        return true;
    case 'l':
        SmartAlign();
        return true;
    case 'r':
        Rotate(Signed(kEighthTurn));
        return true;
    case 'v':
        FlipVertically();
        return true;
    default:
        return false;
    }
}

// --- Operations ----------------------------------------------------------------------------------

void CPolygonEditor::SelectAll() {
    m_Selection.clear();
    for (std::uint32_t i = 0; i < GetSelectableCount(); ++i)
        m_Selection.push_back(i);
}

void CPolygonEditor::SelectNextPoint() {
    const std::uint32_t n = GetSelectableCount();
    if (m_Polygon.GetCount() < 2)
        return;
    const std::uint32_t current = m_Selection.empty() ? 0 : m_Selection.front();
    m_Selection.assign(1, current + 1 >= n ? 0 : current + 1);
}

void CPolygonEditor::SelectPreviousPoint() {
    const std::uint32_t n = GetSelectableCount();
    if (m_Polygon.GetCount() < 2)
        return;
    const std::uint32_t current = m_Selection.empty() ? 0 : m_Selection.front();
    m_Selection.assign(1, current == 0 ? n - 1 : current - 1);
}

void CPolygonEditor::MoveSelection(float dx, float dy) {
    if (!m_Selection.empty()) {
        for (std::uint32_t index : m_Selection)
            if (index < m_Polygon.GetCount())
                m_Polygon.MovePointBy(index, dx, dy);
    } else {
        // The closing repeat follows the first point.
        const std::uint32_t count = m_Polygon.GetCount() - (m_Polygon.IsClosed() ? 1 : 0);
        for (std::uint32_t i = 0; i < count; ++i)
            m_Polygon.MovePointBy(i, dx, dy);
    }
    Apply();
}

void CPolygonEditor::FlipOrder() {
    OnSelectionOrAll([this] {
        const std::size_t count = m_Selection.size();
        for (std::size_t i = 0; i < count / 2; ++i) {
            const FloatPoint a = m_Polygon.GetPoint(m_Selection[i]);
            const FloatPoint b = m_Polygon.GetPoint(m_Selection[count - 1 - i]);
            SetPointPosition(m_Selection[i], b);
            SetPointPosition(m_Selection[count - 1 - i], a);
        }
    });
}

void CPolygonEditor::FlipHorizontally() {
    OnSelectionOrAll([this] {
        const FloatPoint centre = GetSelectionCentre();
        for (std::uint32_t index : m_Selection) {
            const FloatPoint p = m_Polygon.GetPoint(index);
            SetPointPosition(index, {2 * centre.x - p.x, p.y});
        }
    });
}

void CPolygonEditor::FlipVertically() {
    OnSelectionOrAll([this] {
        const FloatPoint centre = GetSelectionCentre();
        for (std::uint32_t index : m_Selection) {
            const FloatPoint p = m_Polygon.GetPoint(index);
            SetPointPosition(index, {p.x, 2 * centre.y - p.y});
        }
    });
}

void CPolygonEditor::Rotate(float radians) {
    OnSelectionOrAll([this, radians] {
        const FloatPoint centre = GetSelectionCentre();
        float sine = 0;
        float cosine = 1;
        FastSinCos(radians, &sine, &cosine);
        for (std::uint32_t index : m_Selection)
            SetPointPosition(
                index, TurnAbout(m_Polygon.GetPoint(index), centre, sine, cosine, m_VerticalScale));
    });
}

void CPolygonEditor::SmartAlign() {
    if (m_Selection.size() < 2)
        SelectAll();
    AlignSelectedPoints(
        m_Selection, kAlignDistance, [this](std::uint32_t i) { return m_Polygon.GetPoint(i); },
        [this](std::uint32_t i, FloatPoint p) { SetPointPosition(i, p); });
    Apply();
    m_Selection.clear();
}

void CPolygonEditor::DeleteSelectedPoints() {
    // Without a target no point is in reach, so nothing goes.
    ::DeleteSelectedPoints(
        m_Selection, m_Polygon.GetCount(),
        [this](std::uint32_t i) { return m_Polygon.GetPoint(i); },
        [this](FloatPoint at) { return FindPointInReach(at); },
        [this](std::uint32_t i) { m_Polygon.RemovePoint(i); });
    Apply();
    m_Selection.clear();
}

// --- Clipboard -----------------------------------------------------------------------------------

bool CPolygonEditor::Copy(bool perform) {
    if (m_NewPolygon)
        return false;
    if (!perform)
        return true;
    CPolygonPoints points;
    std::vector<FloatPoint> list;
    if (!m_Selection.empty()) {
        const FloatPoint centre = GetSelectionCentre();
        for (std::uint32_t index : m_Selection) {
            const FloatPoint& p = m_Polygon.GetPoint(index);
            list.push_back({p.x - centre.x, p.y - centre.y});
        }
        points.SetWhole(false);
    } else {
        list.assign(m_Polygon.GetPoints().begin(), m_Polygon.GetPoints().end());
        points.SetWhole(true);
    }
    points.SetPoints(list);
    return GetClipboard().Copy(points);
}

bool CPolygonEditor::Cut(bool perform) {
    if (!Copy(false))
        return false;
    if (perform) {
        if (!Copy(true))
            return false;
        Delete(true);
    }
    return true;
}

bool CPolygonEditor::Delete(bool perform) {
    if (m_NewPolygon)
        return false;
    if (perform) {
        m_Polygon.Clear();
        Apply();
        m_Selection.clear();
    }
    return true;
}

bool CPolygonEditor::Paste(bool perform) {
    if (m_NewPolygon || !GetClipboard().ContainsKindOf(CPolygonPoints::SGetClassInfo()))
        return false;
    if (!perform)
        return true;
    std::unique_ptr<CObject> pasted = GetClipboard().Paste(false);
    auto* points = dynamic_cast<CPolygonPoints*>(pasted.get());
    // Points whose two coordinate lists differ in length come from a damaged clipboard.
    if (points == nullptr || !points->HasMatchingCounts())
        return false;
    if (points->IsWhole()) {
        m_Polygon.Clear();
        m_Selection.clear();
        for (std::uint32_t i = 0; i < points->GetCount(); ++i) {
            const FloatPoint p = points->GetPoint(i);
            m_Polygon.InsertPoint(p.x, p.y);
        }
        Apply();
    } else if (points->GetCount() == m_Selection.size()) {
        const FloatPoint centre = GetSelectionCentre();
        for (std::uint32_t i = 0; i < points->GetCount(); ++i) {
            const FloatPoint p = points->GetPoint(i);
            SetPointPosition(m_Selection[i], {centre.x + p.x, centre.y + p.y});
        }
        Apply();
    }
    return true;
}

// --- Cursor, menu and drawing --------------------------------------------------------------------

PointEditCursor CPolygonEditor::GetCursorKind(IntPoint point) {
    if (m_NewPolygon)
        return PointEditCursor::kAddPoint;
    const FloatPoint at = ToPolygon(point);
    if (m_Pressing) {
        if (m_Selection.size() == 1 &&
            FindPointInReach(at, static_cast<std::int32_t>(m_Selection.front())) >= 0)
            return PointEditCursor::kDelete;
        return PointEditCursor::kOverPoint;
    }
    if (FindPointInReach(at) >= 0)
        return PointEditCursor::kOverPoint;
    if (!IsCtrlDown() && FindEdgeInReach(at) >= 0 && m_Polygon.GetCount() < kMaxPoints)
        return PointEditCursor::kAddPoint;
    if (m_Polygon.IsEmpty())
        return PointEditCursor::kNewPolygon;
    return PointEditCursor::kNormal;
}

CSequence* CPolygonEditor::GetCursor(IntPoint point) {
    return GetPointEditCursor(GetCursorKind(point));
}

void CPolygonEditor::FillContextMenu(CJPopupMenu& menu) {
    const auto add = [&menu](const char* label, std::unique_ptr<CJCommand> command) {
        menu.AddItem(new CJMenuCommandItem(&menu, label, std::move(command), 0));
    };
    add("Select &All Points", Call(this, &CPolygonEditor::SelectAll));
    add("Select Next Point  &Tab&", Call(this, &CPolygonEditor::SelectNextPoint));
    menu.AddSeparator();
    add("&Flip Order/Normal", Call(this, &CPolygonEditor::FlipOrder));
    add("Flip &Horizontally", Call(this, &CPolygonEditor::FlipHorizontally));
    add("Flip &Vertically", Call(this, &CPolygonEditor::FlipVertically));
    menu.AddSeparator();
    add("Rotate 1/&6th Turn", RotateBy(this, 1.0f / 6));
    add("Rotate 1/&8th Turn", RotateBy(this, 1.0f / 8));
    add("Rotate 1/&12th Turn", RotateBy(this, 1.0f / 12));
    add("Smart A&lign", Call(this, &CPolygonEditor::SmartAlign));
}

void CPolygonEditor::ShowContextMenu() {
    CJWindow* parent = GetMainWindow() != nullptr ? GetMainWindow() : this;
    auto* menu = new CJContextMenu(parent);
    FillContextMenu(*menu);
    // Under the pointer, where the press or the key asked for it.
    GetPopupRoot()->OpenPopup(menu, Placement::AtMouse);
}

void CPolygonEditor::Draw(COffsetClippedProxyFrame& frame) {
    DrawInto(frame);
}

void CPolygonEditor::DrawInto(CFrameInterface& frame) {
    const FloatPoint zero = ToPolygon({0, 0});
    const FloatPoint o{-zero.x, -zero.y};
    if (m_NewPolygon)
        frame.DrawSmoothLine(m_LastPlacedPoint.x + o.x, m_LastPlacedPoint.y + o.y,
                             m_LastPlacedPoint.x + m_MouseOffset.x + o.x,
                             m_LastPlacedPoint.y + m_MouseOffset.y + o.y, kRubberLineColour, 1.0f);
    for (std::uint32_t i = 0; i < m_Polygon.GetCount(); ++i) {
        const FloatPoint& p = m_Polygon.GetPoint(i);
        const bool selected = IsSelected(i);
        DrawEditedPoint(frame, {p.x + o.x, p.y + o.y},
                        selected && m_Merge ? kMergeColour : kPointColour, selected);
    }
}
