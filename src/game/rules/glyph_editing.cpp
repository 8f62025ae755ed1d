// The game manager's glyph editing: the tools that paint and erase the glyph's primitives and
// select and move its props, the undo history of the glyph, and its editing keys. The board prop
// hands over the mouse over the board; the manager's prop hands over the typed keys.

#include <cmath>

#include "app/message_pump.h"
#include "app/window_manager.h"
#include "foundation/messages/message.h"
#include "foundation/messages/message_listener.h"
#include "game/board/glyph_style_sheet.h"
#include "game/board/level_set.h"
#include "game/board/level_style_sheet.h"
#include "game/board/parvel_level.h"
#include "game/board/parvel_primitive.h"
#include "game/board/primitive_grid.h"
#include "game/rules/game_manager.h"
#include "objects/libraries/object_file_names.h"
#include "platform/keyboard.h"
#include "props/decorations/decal.h"
#include "props/paths/move_path.h"

namespace {

// The edit tools, as the "edit tool" variable holds them.
enum class EditTool : std::uint32_t {
    kNone = 0,
    kPaint = 1,
    kErase = 2,
    kSelect = 3,
    kShape = 4,
    kMarker = 5,
    kDecal = 6,
    kHand = 7,
};

constexpr std::uint32_t kLeftButton = 1;
constexpr std::uint32_t kRightButton = 2;
constexpr std::uint32_t kRevealedPropLayer = 0;
constexpr std::uint32_t kGameBoardPropLayer = 1;
// A marker or prop farther than this from the point is not picked.
constexpr float kPickDistanceSquared = 256.0f;
constexpr const char* kErrorSound = "Player Error.wav";
constexpr std::uint32_t kFirstControlCode = 1;
constexpr std::uint32_t kLastControlCode = 26;

bool IsEitherDown(platform::ScanCode left, platform::ScanCode right) {
    const WindowManager& keys = WindowManager::Get();
    return keys.IsKeyDown(left) || keys.IsKeyDown(right);
}

bool IsCtrlDown() {
    return IsEitherDown(platform::scan::kLeftCtrl, platform::scan::kRightCtrl);
}

bool IsShiftDown() {
    return IsEitherDown(platform::scan::kLeftShift, platform::scan::kRightShift);
}

bool IsDecal(const CProp& prop) {
    return dynamic_cast<const CPropDecal*>(&prop) != nullptr;
}

bool IsMarker(const CProp& prop) {
    return dynamic_cast<const CPropPositionMarker*>(&prop) != nullptr;
}

// The letter of a typed key with Ctrl held: the control code or the letter itself.
std::uint32_t ControlLetter(std::uint32_t code) {
    if (code >= kFirstControlCode && code <= kLastControlCode)
        return 'a' + code - kFirstControlCode;
    if (code >= 'A' && code <= 'Z')
        return code - 'A' + 'a';
    return code;
}

void PlayErrorSound() {
    CPlaySoundMessage sound(kErrorSound);
    CMessageListenerList::Get().Broadcast(sound);
}

FPoint ToFloat(const IntPoint& point) {
    return {static_cast<float>(point.x), static_cast<float>(point.y)};
}

// Glyph props stand relative to the board.
IPoint ToGlyph(const IntPoint& point) {
    const IntPoint board = GetLevelPropPosition();
    return {point.x - board.x, point.y - board.y};
}

}  // namespace

// --- The glyph and its history -------------------------------------------------------------------

CPropParvelGlyphStyleSheet* CParvelGameManager::GetEditedGlyph() const {
    CPropParvelLevelStyleSheet* level = GetCurrentLevelStyleSheet();
    return level != nullptr ? level->GetGlyph(CPropParvelLevelStyleSheet::kRecentlyEditedGlyph)
                            : nullptr;
}

PropertyArray<std::unique_ptr<CProp>>* CParvelGameManager::GetCurrentPropList() const {
    CPropParvelGlyphStyleSheet* glyph = GetEditedGlyph();
    if (glyph == nullptr)
        return nullptr;
    // The layer that shows the primitives alone has no props to edit.
    if (m_PropLayer == kRevealedPropLayer)
        return glyph->GetPropList(CPropParvelGlyphStyleSheet::kRevealedProps);
    if (m_PropLayer == kGameBoardPropLayer)
        return glyph->GetPropList(CPropParvelGlyphStyleSheet::kGameBoardProps);
    return nullptr;
}

void CParvelGameManager::AdoptEditedGlyph() {
    GlyphEditIdentity identity;
    identity.levelSet = m_CurrentLevelSetIndex;
    if (CPropParvelLevelSet* set = GetLevelSetManager().GetCurrentLevelSet())
        identity.level = set->GetCurrentLevelIndex();
    CPropParvelLevelStyleSheet* level = GetCurrentLevelStyleSheet();
    identity.levelSheet = level;
    if (level != nullptr && level->GetGlyph(CPropParvelLevelStyleSheet::kRecentlyEditedGlyph))
        identity.glyph = level->GetRecentlyEditedGlyph();
    // The selection holds props of the glyph that was edited before.
    if (m_UndoHistory.Adopt(identity))
        ClearSelection();
}

void CParvelGameManager::PushUndoSnapshot(GlyphUndoKind kind) {
    const auto value = static_cast<std::uint32_t>(kind);
    if (value == m_LastUndoKind && kind != GlyphUndoKind::kStructural)
        return;
    m_LastUndoKind = value;
    AdoptEditedGlyph();
    if (const CPropParvelGlyphStyleSheet* glyph = GetEditedGlyph())
        m_UndoHistory.Push(*glyph);
}

bool CParvelGameManager::CanUndo() {
    AdoptEditedGlyph();
    return GetEditedGlyph() != nullptr && m_UndoHistory.CanUndo();
}

bool CParvelGameManager::CanRedo() {
    AdoptEditedGlyph();
    return GetEditedGlyph() != nullptr && m_UndoHistory.CanRedo();
}

void CParvelGameManager::Undo() {
    AdoptEditedGlyph();
    CPropParvelLevelStyleSheet* level = GetCurrentLevelStyleSheet();
    if (level == nullptr || GetEditedGlyph() == nullptr)
        return;
    ClearSelection();
    if (m_UndoHistory.Undo(*level, static_cast<std::uint32_t>(level->GetRecentlyEditedGlyph())))
        RefreshEditedBoard();
}

void CParvelGameManager::Redo() {
    AdoptEditedGlyph();
    CPropParvelLevelStyleSheet* level = GetCurrentLevelStyleSheet();
    if (level == nullptr || GetEditedGlyph() == nullptr)
        return;
    ClearSelection();
    if (m_UndoHistory.Redo(*level, static_cast<std::uint32_t>(level->GetRecentlyEditedGlyph())))
        RefreshEditedBoard();
}

void CParvelGameManager::RefreshEditedBoard() {
    // The open list was built from the glyph that the history took back; erasing by its indexes
    // would hit the wrong primitives.
    CPropParvelLevel* level = GetLevel();
    if (level != nullptr && !level->IsPlayMode())
        level->BuildBoardState();
}

bool CParvelGameManager::SaveLevelSet() {
    CPropParvelLevelSet* set = GetLevelSetManager().GetCurrentLevelSet();
    return set != nullptr && SaveObject(*set);
}

// --- Selection -----------------------------------------------------------------------------------

CProp* CParvelGameManager::PropUnderPoint(const IntPoint& point) {
    CPropParvelGlyphStyleSheet* glyph = GetEditedGlyph();
    if (glyph == nullptr)
        return nullptr;
    const IPoint at = ToGlyph(point);
    CProp* found = nullptr;
    float best = kPickDistanceSquared;
    if (m_ShowParticles && m_PropLayer == kRevealedPropLayer) {
        for (std::uint32_t i = glyph->GetParticleMarkerCount(); i-- > 0;) {
            CPropPositionMarker* marker = glyph->GetParticleMarker(i);
            if (marker == nullptr)
                continue;
            const IPoint& p = *marker->GetPositionInt();
            const float dx = static_cast<float>(p.x - at.x);
            const float dy = static_cast<float>(p.y - at.y);
            if (dx * dx + dy * dy < best) {
                best = dx * dx + dy * dy;
                found = marker;
            }
        }
    }
    if (PropertyArray<std::unique_ptr<CProp>>* list = GetCurrentPropList()) {
        for (std::uint32_t i = list->Count(); i-- > 0 && best > 0;) {
            CProp* prop = (*list)[i].get();
            if (prop == nullptr || (!m_ShowDecals && IsDecal(*prop)))
                continue;
            if (prop->HitTestEditorPoint(at)) {
                found = prop;
                best = 0;
            }
        }
    }
    return best < kPickDistanceSquared ? found : nullptr;
}

void CParvelGameManager::SelectAll() {
    ClearSelection();
    CPropParvelGlyphStyleSheet* glyph = GetEditedGlyph();
    if (glyph == nullptr)
        return;
    if (m_ShowParticles && m_PropLayer == kRevealedPropLayer)
        for (std::uint32_t i = 0; i < glyph->GetParticleMarkerCount(); ++i)
            AddToGroupSelection(glyph->GetParticleMarker(i));
    if (PropertyArray<std::unique_ptr<CProp>>* list = GetCurrentPropList())
        for (const auto& prop : *list)
            if (prop != nullptr && (m_ShowDecals || !IsDecal(*prop)))
                AddToGroupSelection(prop.get());
}

void CParvelGameManager::ClearSelection() {
    ClearGroupSelection();
}

void CParvelGameManager::DeleteProp(CProp* prop) {
    CPropParvelGlyphStyleSheet* glyph = GetEditedGlyph();
    if (prop == nullptr || glyph == nullptr)
        return;
    PushUndoSnapshot(GlyphUndoKind::kStructural);
    RemoveFromGroupSelection(prop);
    if (IsMarker(*prop))
        (void)glyph->RemoveParticleMarker(*prop);
    else
        (void)glyph->RemoveProp(*prop);
    (void)SaveLevelSet();
}

void CParvelGameManager::DeleteSelection() {
    CPropParvelGlyphStyleSheet* glyph = GetEditedGlyph();
    if (glyph == nullptr)
        return;
    PushUndoSnapshot(GlyphUndoKind::kStructural);
    for (std::uint32_t i = 0; i < GetGroupSelectionCount(); ++i) {
        CProp* prop = GetGroupSelected(i);
        if (prop == nullptr)
            continue;
        if (IsMarker(*prop))
            (void)glyph->RemoveParticleMarker(*prop);
        else
            (void)glyph->RemoveProp(*prop);
    }
    ClearSelection();
    (void)SaveLevelSet();
}

void CParvelGameManager::MoveSelection(float dx, float dy) {
    if (GetEditedGlyph() == nullptr)
        return;
    PushUndoSnapshot(GlyphUndoKind::kMove);
    for (std::uint32_t i = 0; i < GetGroupSelectionCount(); ++i) {
        CProp* prop = GetGroupSelected(i);
        if (prop == nullptr)
            continue;
        FPoint at;
        prop->GetCurrentPosition(at);
        const FPoint moved{at.x + dx, at.y + dy};
        prop->SetPosition(moved);
        prop->SetCurrentPosition(moved);
        prop->Update(0);
    }
}

// --- Primitives ----------------------------------------------------------------------------------

void CParvelGameManager::PaintPrimitiveAt(const IntPoint& point) {
    CPropParvelLevel* level = GetLevel();
    if (level == nullptr || GetEditedGlyph() == nullptr)
        return;
    const FPoint at = ToFloat(point);
    std::int32_t glyph = -1;
    std::int32_t index = -1;
    if (level->FindEditedGlyphPrimitiveAt(at, glyph, index) != nullptr &&
        level->SetPrimitiveDepthAt(m_PrimitiveDepth, at))
        return;
    const PrimitiveGrid* grid = GetCurrentPrimitiveGrid();
    if (grid == nullptr)
        return;
    // The grid's cells stand at its own origin, the board's primitives at the board.
    const IntPoint board = *level->GetPositionInt();
    const FloatPoint inGrid{at.x - static_cast<float>(board.x) + grid->GetOrigin().x,
                            at.y - static_cast<float>(board.y) + grid->GetOrigin().y};
    const CParvelPrimitive* cell = grid->FindPrimitiveAtPoint(inGrid);
    if (cell == nullptr)
        return;
    std::unique_ptr<CParvelPrimitive> primitive =
        CreateGridPrimitive(cell->GetGridType(), static_cast<std::int32_t>(cell->GetU()),
                            static_cast<std::int32_t>(cell->GetV()),
                            static_cast<std::int32_t>(cell->GetW()), PrimitiveKind::kBoardEdit);
    if (primitive == nullptr)
        return;
    const FPoint& own = *primitive->GetPosition();
    primitive->SetPosition(own.x + static_cast<float>(board.x),
                           own.y + static_cast<float>(board.y));
    primitive->SetPlayableDepth(m_PrimitiveDepth);
    primitive->RebuildOutline();
    // A primitive the level refuses is deleted with the pointer.
    (void)level->AddPrimitiveToEditedGlyph(std::move(primitive));
}

void CParvelGameManager::EraseGlyphPrimitiveAt(const IntPoint& point) {
    if (CPropParvelLevel* level = GetLevel())
        (void)level->ErasePrimitiveAt(ToFloat(point));
}

// --- Mouse ---------------------------------------------------------------------------------------

bool CParvelGameManager::GlyphEditMouseDown(std::uint32_t buttons, const IntPoint& point) {
    if (m_Mode == GameManagerMode::kPlayGame) {
        if ((buttons & kLeftButton) != 0)
            m_LeftDown = true;
        return true;
    }
    if (m_Mode != GameManagerMode::kLevelEditGlyphs)
        return true;
    const auto tool = static_cast<EditTool>(m_EditTool);
    const bool editsPrimitives = m_ShowShapes && m_PropLayer == kGameBoardPropLayer;
    if ((buttons & kLeftButton) != 0) {
        switch (tool) {
        case EditTool::kPaint:
            if (editsPrimitives) {
                PushUndoSnapshot(GlyphUndoKind::kStructural);
                PaintPrimitiveAt(point);
                m_LeftDown = true;
            }
            break;
        case EditTool::kErase:
            if (editsPrimitives) {
                PushUndoSnapshot(GlyphUndoKind::kStructural);
                EraseGlyphPrimitiveAt(point);
                m_LeftDown = true;
            } else {
                DeleteProp(PropUnderPoint(point));
            }
            break;
        case EditTool::kSelect: {
            m_TimeSincePress = 0;
            m_LeftDown = true;
            m_LastUndoKind = static_cast<std::uint32_t>(GlyphUndoKind::kStructural);
            m_DragStart = point;
            CProp* prop = PropUnderPoint(point);
            if (IsCtrlDown()) {
                if (prop != nullptr && !RemoveFromGroupSelection(prop))
                    AddToGroupSelection(prop);
            } else if (prop != nullptr) {
                m_DraggingSelection = true;
                if (!IsInGroupSelection(prop)) {
                    ClearSelection();
                    AddToGroupSelection(prop);
                }
            } else {
                ClearSelection();
            }
            break;
        }
        case EditTool::kHand:
            m_LeftDown = true;
            break;
        default:
            break;
        }
    }
    if ((buttons & kRightButton) != 0 && tool == EditTool::kPaint && editsPrimitives) {
        PushUndoSnapshot(GlyphUndoKind::kStructural);
        EraseGlyphPrimitiveAt(point);
        m_RightDown = true;
    }
    return true;
}

bool CParvelGameManager::GlyphEditMouseMove(const IntPoint& point, std::uint32_t /*buttons*/) {
    if (m_Mode != GameManagerMode::kLevelEditGlyphs)
        return false;
    const IntPoint& last = m_LastMousePoint;
    const FloatPoint movement{static_cast<float>(point.x - last.x),
                              static_cast<float>(point.y - last.y)};
    m_LastMousePoint = point;
    switch (static_cast<EditTool>(m_EditTool)) {
    case EditTool::kPaint:
        if (m_ShowShapes && m_LeftDown)
            PaintPrimitiveAt(point);
        else if (m_ShowShapes && m_RightDown)
            EraseGlyphPrimitiveAt(point);
        break;
    case EditTool::kErase:
        if (m_ShowShapes && m_LeftDown)
            EraseGlyphPrimitiveAt(point);
        break;
    case EditTool::kSelect:
        if (m_LeftDown && m_DraggingSelection) {
            m_DragRemainder = {m_DragRemainder.x + movement.x, m_DragRemainder.y + movement.y};
            const float dx = std::round(m_DragRemainder.x);
            const float dy = std::round(m_DragRemainder.y);
            if (dx != 0 || dy != 0) {
                MoveSelection(dx, dy);
                m_DragRemainder = {m_DragRemainder.x - dx, m_DragRemainder.y - dy};
            }
        }
        break;
    case EditTool::kHand:
        if (m_LeftDown) {
            m_DragRemainder = {m_DragRemainder.x + movement.x, m_DragRemainder.y + movement.y};
            m_DragRemainder = {m_DragRemainder.x - std::trunc(m_DragRemainder.x),
                               m_DragRemainder.y - std::trunc(m_DragRemainder.y)};
        }
        break;
    default:
        break;
    }
    return true;
}

bool CParvelGameManager::GlyphEditMouseUp(std::uint32_t buttons, const IntPoint& /*point*/) {
    if ((buttons & kLeftButton) != 0) {
        if (m_Mode == GameManagerMode::kLevelEditGlyphs) {
            switch (static_cast<EditTool>(m_EditTool)) {
            case EditTool::kPaint:
            case EditTool::kErase:
            case EditTool::kHand:
                (void)SaveLevelSet();
                break;
            case EditTool::kSelect:
                if (m_DraggingSelection)
                    (void)SaveLevelSet();
                break;
            default:
                break;
            }
        }
        m_LeftDown = false;
        m_DraggingSelection = false;
    }
    if ((buttons & kRightButton) != 0)
        m_RightDown = false;
    return true;
}

bool CParvelGameManager::GlyphEditDoubleClick(std::uint32_t /*buttons*/,
                                              const IntPoint& /*point*/) {
    return m_Mode == GameManagerMode::kLevelEditGlyphs;
}

bool CParvelGameManager::GlyphEditWheel(std::int32_t /*amount*/, const IntPoint& /*point*/) {
    return m_Mode == GameManagerMode::kLevelEditGlyphs;
}

// --- Keys ----------------------------------------------------------------------------------------

void CParvelGameManager::HandleGlyphEditMessage(const CMessage& message) {
    if (!message.IsOfType(CCharacterTypedMessage::TypeId()))
        return;
    const std::uint32_t code = static_cast<const CCharacterTypedMessage&>(message).GetCode();
    const auto taken = [&message] { const_cast<CMessage&>(message).SetHandled(1); };
    if (static_cast<EditTool>(m_EditTool) == EditTool::kSelect && !IsCtrlDown()) {
        const float step = IsShiftDown() ? 10.0f : 1.0f;
        switch (code) {
        case kEngineKeyUp:
            MoveSelection(0, -step);
            taken();
            return;
        case kEngineKeyDown:
            MoveSelection(0, step);
            taken();
            return;
        case kEngineKeyLeft:
            MoveSelection(-step, 0);
            taken();
            return;
        case kEngineKeyRight:
            MoveSelection(step, 0);
            taken();
            return;
        case kEngineKeyDelete:
            DeleteSelection();
            return;
        default:
            break;
        }
    }
    if (!IsCtrlDown())
        return;
    switch (ControlLetter(code)) {
    case 'a':
        SelectAll();
        break;
    case 'd':
        ClearSelection();
        break;
    case 'y':
        if (CanRedo())
            Redo();
        else
            PlayErrorSound();
        break;
    case 'z':
        if (IsShiftDown() ? CanRedo() : CanUndo())
            IsShiftDown() ? Redo() : Undo();
        else
            PlayErrorSound();
        break;
    default:
        break;
    }
}
