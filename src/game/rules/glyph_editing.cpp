// The game manager's glyph editing: the tools that paint and erase the glyph's primitives and
// select and move its props, the undo history of the glyph, and its editing keys. The board prop
// hands over the mouse over the board; the manager's prop hands over the typed keys.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "app/gui/command.h"
#include "app/gui/menu.h"
#include "app/gui/screen_window.h"
#include "app/gui/window.h"
#include "app/input_state.h"
#include "app/message_pump.h"
#include "app/shell_services.h"
#include "app/window_manager.h"
#include "foundation/math/fast_trig.h"
#include "foundation/messages/message.h"
#include "foundation/messages/message_listener.h"
#include "frames/frame.h"
#include "frames/sequences/sequence_library.h"
#include "game/board/glyph_style_sheet.h"
#include "game/board/level_set.h"
#include "game/board/level_style_sheet.h"
#include "game/board/parvel_level.h"
#include "game/board/parvel_primitive.h"
#include "game/board/primitive_grid.h"
#include "game/rules/game_manager.h"
#include "game/rules/glyph_shape_editor_host.h"
#include "objects/editor_hooks.h"
#include "objects/libraries/object_file_names.h"
#include "props/decorations/decal.h"
#include "props/interface/button_prop.h"
#include "props/interface/shape_prop.h"
#include "props/particles/particle_plugin.h"
#include "props/particles/particle_system.h"
#include "props/paths/move_path.h"
#include "props/playfield_hooks.h"
#include "props/playfield_stack.h"

namespace {

// The edit tools, as the "edit tool" variable holds them.
enum class EditTool : std::uint32_t {
    // The numbers are cast straight from m_EditTool, so they must stay in step with whatever sets
    // it. A value outside the list falls into the default branches of the switches, where no tool
    // acts.
    kNone = 0,
    kPaint = 1,
    kErase = 2,
    kSelect = 3,
    kShape = 4,
    kMarker = 5,
    kDecal = 6,
    kHand = 7,
};

// The button constants are bits of a mask, tested one by one, so a single call can handle both
// buttons.
constexpr std::uint32_t kLeftButton = 1;
constexpr std::uint32_t kRightButton = 2;
// A layer number other than these two makes GetCurrentPropList return null.
constexpr std::uint32_t kRevealedPropLayer = 0;
constexpr std::uint32_t kGameBoardPropLayer = 1;
// A marker or prop farther than this from the point is not picked.
constexpr float kPickDistanceSquared = 256.0f;
constexpr const char* kErrorSound = "Player Error.wav";
constexpr std::uint32_t kFirstControlCode = 1;
constexpr std::uint32_t kLastControlCode = 26;
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kSmallestDecalScale = 0.01f;
constexpr float kLargestDecalScale = 1.0f;
constexpr const char* kTilingTexture = "tiling texture";

bool IsCtrlDown() {
    return WindowManager::Get().IsCtrlDown();
}

bool IsShiftDown() {
    return WindowManager::Get().IsShiftDown();
}

bool IsDecal(const CProp& prop) {
    return dynamic_cast<const CPropDecal*>(&prop) != nullptr;
}

bool IsMarker(const CProp& prop) {
    return dynamic_cast<const CPropPositionMarker*>(&prop) != nullptr;
}

// The letter of a typed key with Ctrl held: the control code or the letter itself.
std::uint32_t ControlLetter(std::uint32_t code) {
    // With Ctrl held, a letter can arrive as a control code from 1 to 26. Code 26 becomes 'a' + 26
    // - 1, which is 'z'; a capital 'Z' becomes 'z' as well, so the key switch needs lower-case
    // cases alone.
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
IPoint ToGlyph(const IntPoint& point, const IntPoint& board) {
    return {point.x - board.x, point.y - board.y};
}

}  // namespace

// The point where glyph coordinates begin. Picking, painting, pasting and drawing all convert
// through it, so they agree on where a prop stands; without a level in progress the position of
// the level prop serves instead.
IntPoint CParvelGameManager::GetBoardPosition() const {
    if (const CPropParvelLevel* level = GetLevel())
        return *level->GetPositionInt();
    return GetLevelPropPosition();
}

// --- The glyph and its history -------------------------------------------------------------------

CPropParvelGlyphStyleSheet* CParvelGameManager::GetEditedGlyph() const {
    // Looked up anew at each call, so the answer follows the sheet's recently edited glyph. Null
    // means there is nothing to edit, and the editing methods then return without a change.
    CPropParvelLevelStyleSheet* level = GetCurrentLevelStyleSheet();
    return level != nullptr ? level->GetGlyph(CPropParvelLevelStyleSheet::kRecentlyEditedGlyph)
                            : nullptr;
}

// Null has two causes: no glyph is being edited, or the layer shown takes no props. Callers that
// add props test this before they touch the glyph.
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

// Tells the undo history which glyph is being edited. The identity joins the level set, the level,
// its sheet and the glyph's index, because an index such as 2 by itself could belong to many
// levels. It runs before the history is pushed to, queried or applied, so that a change of glyph
// is noticed first.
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

// Records the glyph as it is now, so it must be called before the change. Repeated steps of one
// kind share a snapshot: five arrow-key moves in a row take one, and a rotation followed by a move
// takes a second. Structural edits are exempt, and each of them gets a snapshot of its own.
void CParvelGameManager::PushUndoSnapshot(GlyphUndoKind kind) {
    const auto value = static_cast<std::uint32_t>(kind);
    if (value == m_LastUndoKind && kind != GlyphUndoKind::kStructural)
        return;
    m_LastUndoKind = value;
    AdoptEditedGlyph();
    if (const CPropParvelGlyphStyleSheet* glyph = GetEditedGlyph())
        m_UndoHistory.Push(*glyph);
}

// Not a plain query: adopting the glyph can clear the selection when another glyph is being edited
// than before. The same holds for CanRedo.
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
    // The selection and the shape editor hold plain pointers to props of the glyph's present
    // state. They are dropped before the history changes the glyph, as those props may not outlive
    // the step.
    ClearSelection();
    if (m_UndoHistory.Undo(*level, static_cast<std::uint32_t>(level->GetRecentlyEditedGlyph())))
        RefreshEditedBoard();
}

// The counterpart of Undo, with the same order of steps: adopt the glyph, drop the selection,
// apply the history, then refresh the board if something changed.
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
    // A level in play mode is left alone, so stepping through the history does not rebuild a board
    // that is being played.
    if (level != nullptr && !level->IsPlayMode())
        level->BuildBoardState();
}

// Writes the whole level set, not just the glyph. The result is false without a current set or
// when saving fails; the editing methods here ignore it and carry on.
bool CParvelGameManager::SaveLevelSet() {
    CPropParvelLevelSet* set = GetLevelSetManager().GetCurrentLevelSet();
    return set != nullptr && SaveObject(*set);
}

// --- Selection -----------------------------------------------------------------------------------

CProp* CParvelGameManager::PropUnderPoint(const IntPoint& point) {
    // Works in two passes over what the current layer and the show flags make visible. Markers
    // compete by squared distance and the nearest one wins; a prop that passes its own hit test
    // then sets the best distance to 0 and so beats a marker that is merely near. A marker exactly
    // at the point already has distance 0, and the props are not tried at all.
    CPropParvelGlyphStyleSheet* glyph = GetEditedGlyph();
    if (glyph == nullptr)
        return nullptr;
    const IPoint at = ToGlyph(point, GetBoardPosition());
    CProp* found = nullptr;
    // Starting from the limit makes it part of the comparison. A marker off by 8 and 6 has 64 + 36
    // = 100, below 256, and is picked; one exactly 16 away has 256 and is not.
    float best = kPickDistanceSquared;
    if (m_ShowParticles && m_PropLayer == kRevealedPropLayer) {
        // Runs from the last index to 0. The test comes before the decrement, so the unsigned
        // counter stops cleanly and an empty list is skipped.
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
        // Also runs backwards, so of two overlapping props the later in the list is found, which
        // is the one MoveSelectedToTop puts at the end. Setting best to 0 ends the loop at the
        // first hit.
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

// Takes just what is shown: markers on the revealed layer while particles are visible, and decals
// while decals are visible. A later delete or move thus does not touch props that the user has
// hidden.
void CParvelGameManager::SelectAll() {
    ClearGroupSelection();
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

// Goes further than ClearGroupSelection, since it also takes the target away from the shape
// editor. Use this one when the props themselves may be about to go.
void CParvelGameManager::ClearSelection() {
    ClearGroupSelection();
    if (m_ShapeHost != nullptr)
        m_ShapeHost->SetTarget(nullptr);
}

// The snapshot comes first so that the deletion can be undone, and the prop leaves the selection
// while its pointer is still valid. After this call the caller must not use the pointer again.
void CParvelGameManager::DeleteProp(CProp* prop) {
    CPropParvelGlyphStyleSheet* glyph = GetEditedGlyph();
    if (prop == nullptr || glyph == nullptr)
        return;
    PushUndoSnapshot(GlyphUndoKind::kStructural);
    RemoveFromGroupSelection(prop);
    // Markers and other props are kept apart in the glyph, so the kind of prop decides which
    // removal is called.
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
    // The selection is walked by index, with null entries skipped, and is emptied as a whole after
    // the loop. Taking entries out on the way would shift the rest under the index.
    for (std::uint32_t i = 0; i < GetGroupSelectionCount(); ++i) {
        CProp* prop = GetGroupSelected(i);
        if (prop == nullptr)
            continue;
        if (IsMarker(*prop))
            (void)glyph->RemoveParticleMarker(*prop);
        else
            (void)glyph->RemoveProp(*prop);
    }
    ClearGroupSelection();
    (void)SaveLevelSet();
}

// Moves by an offset in glyph units. Consecutive moves share one undo step, and the file is not
// written here; for a mouse drag GlyphEditMouseUp saves once at the end.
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
        // The starting point is read from the current position, and both positions receive the
        // result, so that they do not drift apart over a series of moves.
        prop->SetPosition(moved);
        prop->SetCurrentPosition(moved);
        // An update with zero time lets the prop take in its new position without its time
        // advancing.
        prop->Update(0);
    }
}

// --- Primitives ----------------------------------------------------------------------------------

void CParvelGameManager::PaintPrimitiveAt(const IntPoint& point) {
    // Painting has two outcomes. If a primitive of the edited glyph already lies under the point,
    // it gets the chosen depth and the work ends there; otherwise a new one is made from the grid
    // cell under the point. Outside the grid's cells nothing happens.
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
    const IntPoint board = GetBoardPosition();
    // Takes the board's position off and adds the grid's origin. A point at (130, 90) with the
    // board at (100, 50) and a grid origin of (5, 5) is looked up at (35, 45).
    const FloatPoint inGrid{at.x - static_cast<float>(board.x) + grid->GetOrigin().x,
                            at.y - static_cast<float>(board.y) + grid->GetOrigin().y};
    const CParvelPrimitive* cell = grid->FindPrimitiveAtPoint(inGrid);
    if (cell == nullptr)
        return;
    // The cell found belongs to the grid and serves as a pattern: its grid type and its three
    // coordinates are used to create a separate primitive, which can then be given to the level.
    std::unique_ptr<CParvelPrimitive> primitive =
        CreateGridPrimitive(cell->GetGridType(), static_cast<std::int32_t>(cell->GetU()),
                            static_cast<std::int32_t>(cell->GetV()),
                            static_cast<std::int32_t>(cell->GetW()), PrimitiveKind::kBoardEdit);
    if (primitive == nullptr)
        return;
    const FPoint& own = *primitive->GetPosition();
    // The new primitive starts at its place on the grid. It is moved to the board, and given its
    // depth, before the outline is rebuilt, so that the outline is made for the final place.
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
    // Movements are measured from the press.
    m_LastMousePoint = point;
    // In play mode just the state of the left button is kept, and none of the editing tools run.
    if (m_Mode == GameManagerMode::kPlayGame) {
        if ((buttons & kLeftButton) != 0)
            m_LeftDown = true;
        return true;
    }
    if (m_Mode != GameManagerMode::kLevelEditGlyphs)
        return true;
    const auto tool = static_cast<EditTool>(m_EditTool);
    // The paint and erase tools have two meanings. On the game board layer with shapes shown they
    // change primitives; otherwise they act on the prop under the mouse, by recolouring or
    // deleting it.
    const bool editsPrimitives = m_ShowShapes && m_PropLayer == kGameBoardPropLayer;
    if ((buttons & kLeftButton) != 0) {
        switch (tool) {
        case EditTool::kPaint:
            if (editsPrimitives) {
                // This one snapshot covers the whole stroke. GlyphEditMouseMove goes on painting
                // without taking another, so a single undo takes back everything painted until the
                // button is released.
                PushUndoSnapshot(GlyphUndoKind::kStructural);
                PaintPrimitiveAt(point);
                // Set in this branch but not in the recolouring one. GlyphEditMouseMove paints
                // whenever the button counts as down and shapes are shown, without looking at the
                // layer, so setting it for a recolouring press would let the drag paint
                // primitives.
                m_LeftDown = true;
            } else {
                RecolourPropAt(point);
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
            // Makes the next move take a fresh snapshot. Without it a second drag would count as a
            // continuation of the first, since both are of the move kind, and one undo would take
            // back the two together.
            m_LastUndoKind = static_cast<std::uint32_t>(GlyphUndoKind::kStructural);
            m_DragStart = point;
            CProp* prop = PropUnderPoint(point);
            // Ctrl toggles the prop: the removal reports false if the prop was not selected, and
            // in that case it is added.
            if (IsCtrlDown()) {
                if (prop != nullptr && !RemoveFromGroupSelection(prop))
                    AddToGroupSelection(prop);
            } else if (prop != nullptr) {
                m_DraggingSelection = true;
                // Pressing a prop that is already selected keeps the whole selection, so that a
                // group can be dragged by any of its members. An unselected prop replaces the
                // selection first.
                if (!IsInGroupSelection(prop)) {
                    ClearGroupSelection();
                    AddToGroupSelection(prop);
                }
            } else {
                // A press on empty ground leaves m_DraggingSelection false, which is how the move,
                // the release and the drawing know that a selection rectangle is being drawn.
                ClearGroupSelection();
            }
            break;
        }
        case EditTool::kShape:
            PressShapeTool(point);
            break;
        case EditTool::kHand:
            m_LeftDown = true;
            break;
        default:
            break;
        }
    }
    // The right button complements the tool: with paint it erases primitives or picks up colours,
    // with the shape tool it goes to the shape editor, and with the select tool it opens the menu.
    if ((buttons & kRightButton) != 0) {
        if (tool == EditTool::kPaint && editsPrimitives) {
            PushUndoSnapshot(GlyphUndoKind::kStructural);
            EraseGlyphPrimitiveAt(point);
            m_RightDown = true;
        } else if (tool == EditTool::kPaint) {
            PickColoursAt(point);
        } else if (tool == EditTool::kShape && HasShapeTarget()) {
            (void)m_ShapeHost->OnMouseDown(Shape2DEditCore::kRightButton, point);
        } else if (tool == EditTool::kSelect) {
            OpenSelectionMenu(point);
        }
    }
    return true;
}

// The host is created when a shape is first selected for editing, so this test must come before
// m_ShapeHost is used.
bool CParvelGameManager::HasShapeTarget() const {
    return m_ShapeHost != nullptr && m_ShapeHost->GetTarget() != nullptr;
}

// The shape being edited has the first claim on the press. If it declines, another shape under the
// mouse becomes the target, and a press elsewhere just ends the editing. A new shape is therefore
// created only by a press made while no shape is being edited and none lies under the mouse.
void CParvelGameManager::PressShapeTool(const IntPoint& point) {
    if (HasShapeTarget()) {
        if (m_ShapeHost->OnMouseDown(Shape2DEditCore::kLeftButton, point))
            return;
        if (auto* other = dynamic_cast<CPropShape*>(PropUnderPoint(point))) {
            SelectShapeForEditing(other);
        } else {
            m_ShapeHost->SetTarget(nullptr);
            ClearSelection();
        }
        return;
    }
    if (auto* shape = dynamic_cast<CPropShape*>(PropUnderPoint(point))) {
        SelectShapeForEditing(shape);
        return;
    }
    PushUndoSnapshot(GlyphUndoKind::kStructural);
    // Null when the layer takes no props or the glyph refuses the shape. Otherwise the same press
    // is passed on to the editor, so the click that creates the shape also counts as the first one
    // on its still empty path.
    if (CPropShape* created = CreateShapeAt(point)) {
        SelectShapeForEditing(created);
        (void)m_ShapeHost->OnMouseDown(Shape2DEditCore::kLeftButton, point);
    }
}

// Applies the colours kept for new shapes to an existing prop; a shape keeps its textures, and a
// decal takes the fill colour alone. The file is written when GlyphEditMouseUp handles the release
// of the paint tool.
void CParvelGameManager::RecolourPropAt(const IntPoint& point) {
    CProp* prop = PropUnderPoint(point);
    // A null prop is fine here: dynamic_cast turns it into null, and the second branch tests for
    // it.
    if (auto* shape = dynamic_cast<CPropShape*>(prop)) {
        PushUndoSnapshot(GlyphUndoKind::kStructural);
        shape->SetFill(m_NewShapeFillColor, shape->GetFillTexture());
        shape->SetOutline(m_NewShapeOutlineColor, m_NewShapeOutlineWidth,
                          shape->GetOutlineTexture());
    } else if (prop != nullptr && IsDecal(*prop)) {
        PushUndoSnapshot(GlyphUndoKind::kStructural);
        static_cast<CPropDecal*>(prop)->SetColor(m_NewShapeFillColor);
    }
}

// The reverse of RecolourPropAt. What is picked up here also colours the shapes created next and
// the decal that hangs on the mouse; a decal supplies a fill colour and leaves the outline
// settings as they were.
void CParvelGameManager::PickColoursAt(const IntPoint& point) {
    CProp* prop = PropUnderPoint(point);
    if (auto* shape = dynamic_cast<CPropShape*>(prop)) {
        m_NewShapeFillColor = shape->GetFillColor();
        m_NewShapeOutlineColor = shape->GetOutlineColor();
        m_NewShapeOutlineWidth = shape->GetOutlineWidth();
    } else if (prop != nullptr && IsDecal(*prop)) {
        m_NewShapeFillColor = static_cast<CPropDecal*>(prop)->GetColor();
    }
}

bool CParvelGameManager::GlyphEditMouseMove(const IntPoint& point, std::uint32_t /*buttons*/) {
    if (m_Mode != GameManagerMode::kLevelEditGlyphs)
        return false;
    // The previous point is kept before it is overwritten, because both the movement and the
    // offset given to the shape editor are measured from it.
    const IntPoint last = m_LastMousePoint;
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
            // Whole units go to the selection and the fraction waits for the next event. With 0.25
            // left over, a movement of 3 makes 3.25: the props move by 3 and 0.25 remains.
            m_DragRemainder = {m_DragRemainder.x + movement.x, m_DragRemainder.y + movement.y};
            const float dx = std::round(m_DragRemainder.x);
            const float dy = std::round(m_DragRemainder.y);
            // Skipping an empty move also avoids taking an undo snapshot for a drag that has not
            // changed anything yet.
            if (dx != 0 || dy != 0) {
                MoveSelection(dx, dy);
                m_DragRemainder = {m_DragRemainder.x - dx, m_DragRemainder.y - dy};
            }
        }
        break;
    case EditTool::kShape:
        if (HasShapeTarget())
            (void)m_ShapeHost->OnMouseMove(point, {point.x - last.x, point.y - last.y});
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

bool CParvelGameManager::GlyphEditMouseUp(std::uint32_t buttons, const IntPoint& point) {
    if ((buttons & kLeftButton) != 0) {
        if (m_Mode == GameManagerMode::kLevelEditGlyphs) {
            switch (static_cast<EditTool>(m_EditTool)) {
            // A stroke is saved once, at the release, and not with each mouse movement.
            case EditTool::kPaint:
            case EditTool::kErase:
            case EditTool::kHand:
                (void)SaveLevelSet();
                break;
            case EditTool::kSelect:
                if (m_DraggingSelection) {
                    (void)SaveLevelSet();
                } else if (m_LeftDown) {
                    // Without Ctrl the rectangle replaces the selection; with it, the props found
                    // are added to those already selected.
                    if (!IsCtrlDown())
                        ClearGroupSelection();
                    // The two corners are passed as they were dragged, even if that was upwards or
                    // to the left; SelectInRect puts them in order.
                    const IPoint from = ToGlyph(m_DragStart, GetBoardPosition());
                    const IPoint to = ToGlyph(point, GetBoardPosition());
                    SelectInRect({from.x, from.y, to.x, to.y});
                }
                break;
            case EditTool::kShape:
                if (HasShapeTarget())
                    (void)m_ShapeHost->OnMouseUp(Shape2DEditCore::kLeftButton, point);
                break;
            case EditTool::kDecal:
                // Placing gives the pending decal away. UpdateGlyphEditing then finds the pointer
                // empty and prepares another, so the same decal can be dropped again and again.
                if (m_PendingDecal != nullptr)
                    AddPropToGlyph(std::move(m_PendingDecal));
                [[fallthrough]];
            case EditTool::kMarker:
                // The kind is checked before the release because the pending pointer is of the
                // general prop type; the cast that follows relies on it.
                if (m_PendingMarker != nullptr && IsMarker(*m_PendingMarker))
                    AddParticleMarker(std::unique_ptr<CPropPositionMarker>(
                        static_cast<CPropPositionMarker*>(m_PendingMarker.release())));
                break;
            default:
                break;
            }
        }
        // Cleared outside the test of the mode, so a button pressed in edit mode does not stay
        // down if the mode has changed by the time it is released.
        m_LeftDown = false;
        m_DraggingSelection = false;
    }
    if ((buttons & kRightButton) != 0) {
        if (m_Mode == GameManagerMode::kLevelEditGlyphs &&
            static_cast<EditTool>(m_EditTool) == EditTool::kShape && HasShapeTarget())
            (void)m_ShapeHost->OnMouseUp(Shape2DEditCore::kRightButton, point);
        m_RightDown = false;
    }
    return true;
}

bool CParvelGameManager::GlyphEditDoubleClick(std::uint32_t buttons, const IntPoint& point) {
    if (m_Mode != GameManagerMode::kLevelEditGlyphs)
        return false;
    if ((buttons & kLeftButton) != 0 && static_cast<EditTool>(m_EditTool) == EditTool::kSelect)
        EditPropertiesAt(point);
    return true;
}

bool CParvelGameManager::GlyphEditWheel(std::int32_t amount, const IntPoint& point) {
    if (m_Mode != GameManagerMode::kLevelEditGlyphs)
        return false;
    constexpr float kWheelSteps = 64.0f;
    constexpr float kDecalScaleStep = 0.05f;
    constexpr float kSmallestNewDecalScale = 0.1f;
    constexpr float kDecalTurnStep = 5.0f;  // degrees
    const float turns = static_cast<float>(amount);
    switch (static_cast<EditTool>(m_EditTool)) {
    case EditTool::kSelect: {
        // Shift makes a step ten times larger. With Ctrl the factor is a power of two, so 64 plain
        // steps double the size, and a step back cancels a step forward; one step gives about
        // 1.011, and one with Shift about 1.114. Without Ctrl a step turns the selection by 1 or
        // 10 degrees.
        const float step = IsShiftDown() ? 10.0f : 1.0f;
        if (IsCtrlDown())
            ScaleSelection(std::pow(2.0f, step * turns / kWheelSteps));
        else
            RotateSelection(-turns * step);
        break;
    }
    case EditTool::kShape:
        if (HasShapeTarget())
            (void)m_ShapeHost->OnMouseWheel(amount, point);
        break;
    case EditTool::kDecal:
        // These settings belong to the decal that has yet to be placed, and UpdateGlyphEditing
        // applies them to it. The scale stays between 0.1 and 1, so a step up from 0.98 ends at 1
        // instead of 1.03.
        if (IsCtrlDown())
            m_NewDecalScale = std::clamp(m_NewDecalScale + kDecalScaleStep * turns,
                                         kSmallestNewDecalScale, kLargestDecalScale);
        else
            m_NewDecalAngle -= kDecalTurnStep * turns;
        break;
    default:
        break;
    }
    return true;
}

// --- Keys ----------------------------------------------------------------------------------------

void CParvelGameManager::HandleGlyphEditMessage(const CMessage& message) {
    if (!message.IsOfType(CCharacterTypedMessage::TypeId()))
        return;
    const std::uint32_t code = static_cast<const CCharacterTypedMessage&>(message).GetCode();
    // The message arrives as const, yet the fact that it was handled is recorded in the message
    // itself, hence the cast.
    const auto taken = [&message] { const_cast<CMessage&>(message).SetHandled(1); };
    // The shape editor sees the key first. A key it accepts goes no further, so it cannot also
    // trigger one of the commands below.
    if (static_cast<EditTool>(m_EditTool) == EditTool::kShape && HasShapeTarget() &&
        m_ShapeHost->OnKeyDown(code)) {
        taken();
        return;
    }
    // These keys act on the selection with the select tool alone and without Ctrl, while the Ctrl
    // commands below work with any tool. Shift turns a step of 1 into 10.
    if (static_cast<EditTool>(m_EditTool) == EditTool::kSelect && !IsCtrlDown()) {
        const float step = IsShiftDown() ? 10.0f : 1.0f;
        switch (code) {
        case kEngineKeyHome:
            MoveSelectedToTop();
            taken();
            return;
        case kEngineKeyEnd:
            MoveSelectedToBottom();
            taken();
            return;
        case kEngineKeyPageUp:
            MoveSelectedUp();
            taken();
            return;
        case kEngineKeyPageDown:
            MoveSelectedDown();
            taken();
            return;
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
    case 'c':
        if (GetGroupSelectionCount() > 0)
            CopySelection();
        break;
    case 'd':
        ClearSelection();
        break;
    case 'v':
        // The key pastes at the mouse as it is now; the menu command uses the point where the menu
        // was opened.
        if (!m_Clipboard.empty())
            PasteClipboard(CInputState::Get().GetMousePosition());
        break;
    case 'x':
        if (GetGroupSelectionCount() > 0)
            CutSelection();
        break;
    case 'y':
        if (CanRedo())
            Redo();
        else
            PlayErrorSound();
        break;
    case 'z':
        // Ctrl+Shift+Z is a second way to redo. The check matches the direction asked for, and the
        // error sound plays when there is no step to take.
        if (IsShiftDown() ? CanRedo() : CanUndo())
            IsShiftDown() ? Redo() : Undo();
        else
            PlayErrorSound();
        break;
    default:
        break;
    }
}

// --- Arranging the selection ---------------------------------------------------------------------

namespace {

const ColorValue kRubberBandColour(0, 128, 0, 255);

// The middle of the box around the props' positions.
FPoint PositionCentre(const std::vector<CProp*>& props) {
    if (props.empty())
        return {};
    FPoint at;
    props.front()->GetCurrentPosition(at);
    // Both corners start at the first prop, so the origin does not slip into the box. For
    // positions (0, 0), (2, 2) and (10, 4) the middle is (5, 2), whereas their average would be
    // (4, 2).
    FPoint low = at;
    FPoint high = at;
    for (CProp* prop : props) {
        prop->GetCurrentPosition(at);
        low = {std::min(low.x, at.x), std::min(low.y, at.y)};
        high = {std::max(high.x, at.x), std::max(high.y, at.y)};
    }
    return {(low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f};
}

// Sets both positions, as the arranging methods read the current one back and go on from it.
void PlaceAt(CProp& prop, const FPoint& at) {
    prop.SetPosition(at);
    prop.SetCurrentPosition(at);
}

// Returns a separate list of the non-null selected props, so a caller can change the selection
// while looping over it. The pointers own nothing and hold until the glyph gives up the props.
std::vector<CProp*> LiveSelection() {
    std::vector<CProp*> props;
    for (std::uint32_t i = 0; i < CParvelGameManager::GetGroupSelectionCount(); ++i)
        if (CProp* prop = CParvelGameManager::GetGroupSelected(i))
            props.push_back(prop);
    return props;
}

}  // namespace

void CParvelGameManager::SelectInRect(const IRect& rect) {
    CPropParvelGlyphStyleSheet* glyph = GetEditedGlyph();
    if (glyph == nullptr)
        return;
    // Props that are already selected are passed over, so a rectangle added with Ctrl does not
    // enter them twice.
    const auto addOnce = [](CProp* prop) {
        if (prop != nullptr && !IsInGroupSelection(prop))
            AddToGroupSelection(prop);
    };
    // Puts the corners in order: a drag from (40, 30) to (10, 50) becomes left 10, top 30, right
    // 40, bottom 50. For markers the right and bottom edges lie outside the box, so a box without
    // width or height takes in no marker.
    const IRect box{std::min(rect.left, rect.right), std::min(rect.top, rect.bottom),
                    std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
    if (m_ShowParticles && m_PropLayer == kRevealedPropLayer)
        for (std::uint32_t i = 0; i < glyph->GetParticleMarkerCount(); ++i) {
            CPropPositionMarker* marker = glyph->GetParticleMarker(i);
            const IPoint& p = *marker->GetPositionInt();
            if (p.x >= box.left && p.x < box.right && p.y >= box.top && p.y < box.bottom)
                addOnce(marker);
        }
    if (PropertyArray<std::unique_ptr<CProp>>* list = GetCurrentPropList())
        for (const auto& prop : *list)
            if (prop != nullptr && (m_ShowDecals || !IsDecal(*prop)) &&
                prop->IntersectsEditorRect(box))
                addOnce(prop.get());
}

// Makes the shape the sole selected prop as well as the editor's target, so that selection
// commands and point editing work on the same prop.
void CParvelGameManager::SelectShapeForEditing(CPropShape* shape) {
    if (m_ShapeHost == nullptr)
        m_ShapeHost = std::make_unique<CGlyphShapeEditorHost>();
    ClearGroupSelection();
    AddToGroupSelection(shape);
    m_ShapeHost->SetTarget(shape);
}

CPropShape* CParvelGameManager::CreateShapeAt(const IntPoint& point) {
    PropertyArray<std::unique_ptr<CProp>>* list = GetCurrentPropList();
    CPropParvelGlyphStyleSheet* glyph = GetEditedGlyph();
    if (list == nullptr || glyph == nullptr)
        return nullptr;
    auto shape = std::make_unique<CPropShape>();
    // Comes before the settings below, which it would otherwise overwrite.
    shape->ResetToDefaults();
    const IPoint at = ToGlyph(point, GetBoardPosition());
    PlaceAt(*shape, {static_cast<float>(at.x), static_cast<float>(at.y)});
    shape->SetShapePath(Shape2DPath());
    CSequenceLibrary& sequences = GetSequenceLibrary();
    const int texture = sequences.Find(kTilingTexture);
    // A missing texture falls back to index 0, so the shape is still created.
    const ListIndex textureIndex = texture >= 0 ? static_cast<ListIndex>(texture) : 0;
    shape->SetFill(m_NewShapeFillColor, textureIndex);
    shape->SetOutline(m_NewShapeOutlineColor, m_NewShapeOutlineWidth, textureIndex);
    // Taken before the shape is moved into the glyph. The pointer is returned only if the glyph
    // accepted the shape, since a refused one is not there to be edited.
    CPropShape* added = shape.get();
    const std::uint32_t which = m_PropLayer == kRevealedPropLayer
                                    ? CPropParvelGlyphStyleSheet::kRevealedProps
                                    : CPropParvelGlyphStyleSheet::kGameBoardProps;
    return glyph->AddProp(which, std::move(shape)) >= 0 ? added : nullptr;
}

// Turns the props about the middle of their positions. A decal turns by degrees and a shape turns
// its points by radians; a prop of another kind keeps its own direction and merely moves around
// the centre.
void CParvelGameManager::RotateSelection(float degrees) {
    const std::vector<CProp*> props = LiveSelection();
    if (GetEditedGlyph() == nullptr || props.empty())
        return;
    PushUndoSnapshot(GlyphUndoKind::kRotate);
    const FPoint centre = PositionCentre(props);
    float sine = 0;
    float cosine = 1;
    FastSinCos(degrees * kRadiansPerDegree, &sine, &cosine);
    for (CProp* prop : props) {
        if (IsDecal(*prop))
            prop->Rotate(degrees);
        else if (auto* shape = dynamic_cast<CPropShape*>(prop))
            shape->RotatePoints(degrees * kRadiansPerDegree);
        FPoint at;
        prop->GetCurrentPosition(at);
        const float dx = at.x - centre.x;
        const float dy = at.y - centre.y;
        PlaceAt(*prop, {centre.x + cosine * dx - sine * dy, centre.y + sine * dx + cosine * dy});
    }
    // Turning moves the box around the positions; its centre goes back where it was.
    const FPoint turned = PositionCentre(props);
    // Positions (0, 0), (10, 0) and (0, 10) have their centre at (5, 5). After a turn of 45
    // degrees the new box has its centre at about (5, 1.46), so the props are shifted by 3.54 in
    // y. Without this the group would creep away over repeated turns.
    for (CProp* prop : props) {
        FPoint at;
        prop->GetCurrentPosition(at);
        PlaceAt(*prop, {at.x + centre.x - turned.x, at.y + centre.y - turned.y});
    }
}

// Scales both the props and their distances from the centre. Unlike a turn, this keeps the centre
// of the box where it is, so no correction follows.
void CParvelGameManager::ScaleSelection(float factor) {
    const std::vector<CProp*> props = LiveSelection();
    if (GetEditedGlyph() == nullptr || props.empty())
        return;
    PushUndoSnapshot(GlyphUndoKind::kScale);
    const FPoint centre = PositionCentre(props);
    for (CProp* prop : props) {
        if (IsDecal(*prop)) {
            // AddScale takes a difference, so the limited target is computed first. A decal at 0.8
            // scaled by 2 would reach 1.6, is held to 1 and gets 0.2 added. The limit does not
            // apply to the distances between the props, which still double.
            const float scale =
                std::clamp(prop->GetScale() * factor, kSmallestDecalScale, kLargestDecalScale);
            prop->AddScale(scale - prop->GetScale());
        } else if (auto* shape = dynamic_cast<CPropShape*>(prop)) {
            shape->ScalePoints(factor);
        }
        FPoint at;
        prop->GetCurrentPosition(at);
        PlaceAt(*prop,
                {centre.x + (at.x - centre.x) * factor, centre.y + (at.y - centre.y) * factor});
    }
}

// The selection's own order need not match the glyph's list, and the reordering methods depend on
// the list order, lowest index first. Without a glyph the result is empty.
std::vector<CProp*> CParvelGameManager::SortedSelection() const {
    std::vector<CProp*> props = LiveSelection();
    CPropParvelGlyphStyleSheet* glyph = GetEditedGlyph();
    if (glyph == nullptr)
        return {};
    std::stable_sort(props.begin(), props.end(), [glyph](const CProp* a, const CProp* b) {
        return glyph->FindPropIndex(*a) < glyph->FindPropIndex(*b);
    });
    return props;
}

void CParvelGameManager::MoveSelectedUp() {
    CPropParvelGlyphStyleSheet* glyph = GetEditedGlyph();
    if (glyph == nullptr)
        return;
    PushUndoSnapshot(GlyphUndoKind::kReorder);
    const std::vector<CProp*> props = SortedSelection();
    // Starts with the topmost prop so that the one below moves into the freed place. With B and C
    // selected in A B C D, C moves first and the result is A D B C; starting with B would swap the
    // two and then swap them back.
    for (auto prop = props.rbegin(); prop != props.rend(); ++prop) {
        const std::int32_t before = glyph->FindPropIndex(**prop);
        // Once a prop cannot move on, the ones behind it stay too. Otherwise a selected pair at
        // the end of the list would change places with each key press.
        if (!glyph->MovePropForward(**prop) || glyph->FindPropIndex(**prop) == before)
            break;
    }
}

void CParvelGameManager::MoveSelectedDown() {
    CPropParvelGlyphStyleSheet* glyph = GetEditedGlyph();
    if (glyph == nullptr)
        return;
    PushUndoSnapshot(GlyphUndoKind::kReorder);
    // The mirror of MoveSelectedUp: the lowest prop goes first, and the loop stops when it is
    // already at the start.
    for (CProp* prop : SortedSelection()) {
        const std::int32_t before = glyph->FindPropIndex(*prop);
        if (!glyph->MovePropBackward(*prop) || glyph->FindPropIndex(*prop) == before)
            break;
    }
}

void CParvelGameManager::MoveSelectedToTop() {
    CPropParvelGlyphStyleSheet* glyph = GetEditedGlyph();
    if (glyph == nullptr)
        return;
    PushUndoSnapshot(GlyphUndoKind::kReorder);
    // Going from the lowest up keeps the relative order, because each prop lands behind the one
    // before. With A and C selected, A B C D becomes B C D A and then B D A C.
    for (CProp* prop : SortedSelection())
        (void)glyph->MovePropToEnd(*prop);
}

void CParvelGameManager::MoveSelectedToBottom() {
    CPropParvelGlyphStyleSheet* glyph = GetEditedGlyph();
    if (glyph == nullptr)
        return;
    PushUndoSnapshot(GlyphUndoKind::kReorder);
    const std::vector<CProp*> props = SortedSelection();
    // The reverse order does the same at the start of the list: with A and C selected, C goes
    // first and then A in front of it, which gives A C B D.
    for (auto prop = props.rbegin(); prop != props.rend(); ++prop)
        (void)glyph->MovePropToStart(**prop);
}

// --- Clipboard -----------------------------------------------------------------------------------

void CParvelGameManager::CopySelection() {
    // The clipboard holds clones, so it survives later changes to the originals and even their
    // deletion. The former contents are gone as soon as a copy begins.
    m_Clipboard.clear();
    for (CProp* prop : LiveSelection()) {
        // The clone comes back as a general object. Its ownership is released only after the type
        // has been checked; a copy that is not a prop is freed with its pointer.
        std::unique_ptr<CObject> copy = prop->Clone();
        if (dynamic_cast<CProp*>(copy.get()) != nullptr)
            m_Clipboard.emplace_back(static_cast<CProp*>(copy.release()));
    }
}

// Copying must come first, as the deletion takes the originals away. The deletion also takes the
// undo snapshot, so the cut is a single step.
void CParvelGameManager::CutSelection() {
    CopySelection();
    DeleteSelection();
}

void CParvelGameManager::PasteClipboard(const IntPoint& point) {
    CPropParvelGlyphStyleSheet* glyph = GetEditedGlyph();
    if (glyph == nullptr)
        return;
    PushUndoSnapshot(GlyphUndoKind::kStructural);
    // The pasted props become the new selection, ready to be moved together.
    ClearGroupSelection();
    // A single prop goes to the paste point. Several keep their copied positions, which preserves
    // their arrangement.
    const bool alone = m_Clipboard.size() == 1;
    const IPoint at = ToGlyph(point, GetBoardPosition());
    const IntPoint size = GetLevel() != nullptr ? GetLevel()->GetBoardSize() : IntPoint{0, 0};
    // Keeps the place inside the board. For a board of 400 by 300, (450, -5) becomes (399, 0).
    // Without a level the size counts as 0 and the prop lands at (0, 0).
    const FPoint placed{static_cast<float>(std::clamp(at.x, 0, std::max(size.x - 1, 0))),
                        static_cast<float>(std::clamp(at.y, 0, std::max(size.y - 1, 0)))};
    const std::uint32_t list = m_PropLayer == kRevealedPropLayer
                                   ? CPropParvelGlyphStyleSheet::kRevealedProps
                                   : CPropParvelGlyphStyleSheet::kGameBoardProps;
    for (const auto& source : m_Clipboard) {
        const bool marker = IsMarker(*source);
        // Markers belong to the revealed layer, and the layer without props takes nothing.
        if ((marker && m_PropLayer != kRevealedPropLayer) || GetCurrentPropList() == nullptr)
            continue;
        // Cloned again, so the clipboard keeps its own props and can be pasted more than once.
        std::unique_ptr<CObject> copy = source->Clone();
        if (dynamic_cast<CProp*>(copy.get()) == nullptr)
            continue;
        std::unique_ptr<CProp> prop(static_cast<CProp*>(copy.release()));
        if (auto* shape = dynamic_cast<CPropShape*>(prop.get()))
            shape->SetShapePath(Shape2DPath(shape->GetShapePath()));
        if (alone)
            PlaceAt(*prop, placed);
        // Kept for the selection, because the owning pointer is given away in either branch below.
        CProp* added = prop.get();
        if (marker) {
            glyph->AddParticleMarker(std::unique_ptr<CPropPositionMarker>(
                static_cast<CPropPositionMarker*>(prop.release())));
            // Makes the particles visible, so that a newly pasted marker does not stay hidden.
            SetShowParticles(true);
        } else if (glyph->AddProp(list, std::move(prop)) < 0) {
            continue;
        }
        AddToGroupSelection(added);
    }
}

void CParvelGameManager::AddPropToGlyph(std::unique_ptr<CProp> prop) {
    CPropParvelGlyphStyleSheet* glyph = GetEditedGlyph();
    // The tests come before the snapshot, so a prop that cannot be added leaves no empty undo
    // step. It is then destroyed with the parameter.
    if (prop == nullptr || glyph == nullptr || GetCurrentPropList() == nullptr)
        return;
    PushUndoSnapshot(GlyphUndoKind::kStructural);
    FPoint at;
    prop->GetCurrentPosition(at);
    const IntPoint board = GetBoardPosition();
    // A pending decal follows the mouse in screen coordinates, whereas the glyph stores positions
    // relative to the board. With the board at (100, 50), a decal dropped at (230, 140) is stored
    // at (130, 90).
    PlaceAt(*prop, {at.x - static_cast<float>(board.x), at.y - static_cast<float>(board.y)});
    (void)glyph->AddProp(m_PropLayer == kRevealedPropLayer
                             ? CPropParvelGlyphStyleSheet::kRevealedProps
                             : CPropParvelGlyphStyleSheet::kGameBoardProps,
                         std::move(prop));
}

// Converts and stores like AddPropToGlyph, but goes to the glyph's marker list, so it does not
// depend on the layer having a list of props.
void CParvelGameManager::AddParticleMarker(std::unique_ptr<CPropPositionMarker> marker) {
    CPropParvelGlyphStyleSheet* glyph = GetEditedGlyph();
    if (marker == nullptr || glyph == nullptr)
        return;
    PushUndoSnapshot(GlyphUndoKind::kStructural);
    FPoint at;
    marker->GetCurrentPosition(at);
    const IntPoint board = GetBoardPosition();
    PlaceAt(*marker, {at.x - static_cast<float>(board.x), at.y - static_cast<float>(board.y)});
    glyph->AddParticleMarker(std::move(marker));
    SetShowParticles(true);
}

// --- Drawing -------------------------------------------------------------------------------------

void CParvelGameManager::DrawGlyphEditing() {
    if (m_ShowGrid)
        if (const PrimitiveGrid* grid = GetCurrentPrimitiveGrid())
            grid->DrawInsideEditLevel();
    CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame();
    const auto tool = static_cast<EditTool>(m_EditTool);
    if (tool == EditTool::kSelect) {
        // The rectangle is drawn only while the left button is down and no prop is being dragged.
        // It reads the mouse directly, so it keeps up with the pointer, and its corners are put in
        // order for a drag in any direction.
        if (m_LeftDown && !m_DraggingSelection && screen != nullptr) {
            const IntPoint mouse = CInputState::Get().GetMousePosition();
            screen->DrawRectOutlineLTRB(std::min(m_DragStart.x, mouse.x),
                                        std::min(m_DragStart.y, mouse.y),
                                        std::max(m_DragStart.x, mouse.x),
                                        std::max(m_DragStart.y, mouse.y), kRubberBandColour);
        }
        const IntPoint board = GetBoardPosition();
        for (CProp* prop : LiveSelection()) {
            // The prop is shifted to its place on the screen just for drawing and then put back.
            // If the kept position were not restored, the prop would wander by the board's offset
            // with each drawing.
            FPoint kept;
            prop->GetCurrentPosition(kept);
            prop->SetCurrentPosition(
                {kept.x + static_cast<float>(board.x), kept.y + static_cast<float>(board.y)});
            prop->MarkSelected();
            prop->DrawEditor();
            prop->SetCurrentPosition(kept);
        }
    }
    if (tool == EditTool::kShape && m_ShapeHost != nullptr && m_ShapeHost->GetTarget() != nullptr &&
        screen != nullptr)
        m_ShapeHost->Draw(*screen);
}

// --- Each step, cursors and the selection menu ---------------------------------------------------

namespace {

constexpr const char* kDecalButtonPrefix = "decal button ";

CSequence* FindNamedSequence(const char* name) {
    CSequenceLibrary& library = GetSequenceLibrary();
    const int index = library.Find(name);
    return index >= 0 ? library.GetByIndex(static_cast<std::uint32_t>(index)) : nullptr;
}

// The sequence of the palette's button for the decal number, 0 when there is none.
ListIndex DecalSequence(std::uint32_t decal) {
    // The number becomes part of the prop's name, so decal 3 takes its picture from the prop
    // called "decal button 3". If no such prop exists, or it is not a button, the cast yields null
    // and 0 is returned.
    const std::string name = kDecalButtonPrefix + std::to_string(decal);
    const auto* button =
        dynamic_cast<const CPropButton*>(GetPlayfieldStack().FindPropByName(name.c_str()));
    return button != nullptr ? button->GetNormalSequence() : 0;
}

void AddMenuItem(CJPopupMenu& menu, const char* label, std::function<void()> run,
                 std::function<bool()> enabled) {
    menu.AddItem(new CJMenuCommandItem(
        &menu, label, std::make_unique<CJMethodCommand>(std::move(run), std::move(enabled)), 0));
}

}  // namespace

void CParvelGameManager::UpdateGlyphEditing(float dt) {
    // A changed level set is noticed by comparing the two indexes at each step, so whatever
    // changes the set need not call the editor.
    if (m_CurrentLevelSetIndex != m_PreviousLevelSetIndex) {
        FindSpecialProps();
        if (GetLevel() != nullptr)
            ResetPlay();
    }
    const auto tool = static_cast<EditTool>(m_EditTool);
    // Entering the shape tool with shapes selected starts editing the first of them. The loop must
    // stop there, because selecting a shape for editing replaces the selection, and a later shape
    // would take its place as the target.
    if (tool == EditTool::kShape && !HasShapeTarget())
        for (CProp* prop : LiveSelection())
            if (auto* shape = dynamic_cast<CPropShape*>(prop)) {
                SelectShapeForEditing(shape);
                break;
            }
    FPoint mouse;
    CInputState::Get().GetMousePositionF(mouse);
    if (tool == EditTool::kMarker && m_ParticleSystemForMarkers != 0) {
        // Builds a marker when none is waiting, which is the case when the tool is chosen and
        // again after one has been placed. It belongs to no glyph until the mouse button is
        // released.
        if (m_PendingMarker == nullptr) {
            auto marker = std::make_unique<CPropPositionMarker>();
            marker->ResetToDefaults();
            (void)AttachParticleSystem(marker.get(), m_ParticleSystemForMarkers);
            m_PendingMarker = std::move(marker);
        }
        PlaceAt(*m_PendingMarker, mouse);
        m_PendingMarker->Update(dt);
        if (CParticleSystem* particles = GetPropParticleSystem(m_PendingMarker.get())) {
            // The emitter is placed at the mouse separately from the marker, so the particle
            // preview follows the pointer.
            particles->SetEmitterPosition(mouse.x, mouse.y);
            particles->UpdateParticles(dt);
        }
    }
    if (tool == EditTool::kDecal) {
        // Another decal chosen while one is pending: the mouse carries the chosen one.
        if (m_PendingDecal != nullptr && m_PendingDecalNumber != m_Decal)
            m_PendingDecal.reset();
        if (m_PendingDecal == nullptr) {
            m_PendingDecalNumber = m_Decal;
            auto decal = std::make_unique<CPropDecal>();
            decal->ResetToDefaults();
            decal->SetFrameSequence(DecalSequence(m_Decal));
            m_PendingDecal = std::move(decal);
        }
        auto& decal = static_cast<CPropDecal&>(*m_PendingDecal);
        PlaceAt(decal, mouse);
        decal.SetColor(m_NewShapeFillColor);
        // Rotate and AddScale take changes, not targets, so the difference from the present value
        // is passed. Handing over the full angle at each step would keep the decal spinning.
        decal.Rotate(m_NewDecalAngle - decal.GetInitialAngle());
        decal.AddScale(m_NewDecalScale - decal.GetScale());
        decal.Update(dt);
    }
    // Leaving a tool discards the prop that was waiting on the mouse; it was never part of the
    // glyph, so no undo step is involved.
    if (tool != EditTool::kDecal)
        m_PendingDecal.reset();
    if (tool != EditTool::kMarker)
        m_PendingMarker.reset();
}

// Null means there is no cursor of this editor to show: the tool has none, its sequence is not in
// the library, or no shape is being edited. The select tool shows by its cursor whether a press
// would hit a prop.
CSequence* CParvelGameManager::GetGlyphEditCursor() {
    const IntPoint mouse = CInputState::Get().GetMousePosition();
    switch (static_cast<EditTool>(m_EditTool)) {
    case EditTool::kPaint:
        return FindNamedSequence("cursor paint");
    case EditTool::kErase:
        return FindNamedSequence("cursor erase");
    case EditTool::kSelect:
        return FindNamedSequence(PropUnderPoint(mouse) != nullptr ? "cursor selection action"
                                                                  : "cursor selection");
    case EditTool::kShape:
        return HasShapeTarget() ? m_ShapeHost->GetCursor(mouse) : nullptr;
    case EditTool::kMarker:
    case EditTool::kDecal:
        return FindNamedSequence("cursor something selected");
    case EditTool::kHand:
        return FindNamedSequence("cursor hand move");
    default:
        return nullptr;
    }
}

void CParvelGameManager::EditPropertiesAt(const IntPoint& point) {
    CProp* prop = PropUnderPoint(point);
    if (prop == nullptr)
        return;
    // The glyph's props are stored in the level set, whose file the window saves as it closes.
    CPropParvelLevelSet* set = GetLevelSetManager().GetCurrentLevelSet();
    (void)GetEditorHooks().EditProperties(
        *prop, set != nullptr ? static_cast<CObject&>(*set) : static_cast<CObject&>(*prop));
}

// The commands capture the manager itself, so it must outlive the menu. The point is captured by
// value, so pasting and editing properties act where the menu was opened, not where the item is
// clicked.
void CParvelGameManager::FillSelectionMenu(CJPopupMenu& menu, const IntPoint& point) {
    const auto selected = [] { return GetGroupSelectionCount() > 0; };
    AddMenuItem(menu, "Select All (Ctrl-A)", [this] { SelectAll(); }, {});
    AddMenuItem(
        menu, "Deselect All (Ctrl-D)", [this] { ClearSelection(); }, selected);
    menu.AddSeparator();
    AddMenuItem(
        menu, "Copy Selected (Ctrl-C)", [this] { CopySelection(); }, selected);
    AddMenuItem(
        menu, "Cut Selected (Ctrl-X)", [this] { CutSelection(); }, selected);
    AddMenuItem(
        menu, "Paste (Ctrl-V)", [this, point] { PasteClipboard(point); },
        [this] { return !m_Clipboard.empty(); });
    menu.AddSeparator();
    AddMenuItem(
        menu, "Move Selected Up (PgUp)", [this] { MoveSelectedUp(); }, selected);
    AddMenuItem(
        menu, "Move Selected Down (PgDn)", [this] { MoveSelectedDown(); }, selected);
    AddMenuItem(
        menu, "Move Selected Top (Home)", [this] { MoveSelectedToTop(); }, selected);
    AddMenuItem(
        menu, "Move Selected Bottom (End)", [this] { MoveSelectedToBottom(); }, selected);
    menu.AddSeparator();
    // Decided once while the menu is filled, whereas the tests of the selection and the clipboard
    // are made when the menu asks for them.
    const bool overProp = PropUnderPoint(point) != nullptr;
    AddMenuItem(
        menu, "Edit Properties", [this, point] { EditPropertiesAt(point); },
        [overProp] { return overProp; });
}

// Falls back to the application's root window, and without one no menu is opened.
void CParvelGameManager::OpenSelectionMenu(const IntPoint& point, CJWindow* window) {
    if (window == nullptr)
        window = GetApplicationRootWindow();
    if (window == nullptr)
        return;
    auto* menu = new CJContextMenu(window);
    FillSelectionMenu(*menu, point);
    menu->SetModal(true);
    window->OpenPopup(menu, Placement::None);
    // The popup is opened without a placement of its own, and the given point then decides where
    // it stands.
    menu->SetPosition(point.x, point.y);
}
