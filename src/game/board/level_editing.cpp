// What the level prop does as the glyph editor's canvas: it routes the mouse over the board to
// the game manager's glyph editing, and it edits the glyph being edited: adding, erasing,
// colouring and deepening its primitives, and adding props and particle markers to it.

#include <memory>

#include "foundation/messages/message.h"
#include "game/board/board_records.h"
#include "game/board/glyph_style_sheet.h"
#include "game/board/level_set.h"
#include "game/board/level_style_sheet.h"
#include "game/board/parvel_level.h"
#include "game/board/parvel_primitive.h"
#include "game/board/primitive_grid.h"
#include "game/rules/game_manager.h"
#include "objects/libraries/object_file_names.h"
#include "props/paths/move_path.h"

namespace {

// A painted primitive shows its colour through the board.
constexpr std::uint8_t kPaintedAlpha = 160;

// Looked up afresh on every call, so the answer follows a change of level or of edited glyph. It
// is null without a current level style sheet, and callers test for that before they change
// anything.
CPropParvelGlyphStyleSheet* EditedGlyph() {
    CPropParvelLevelStyleSheet* level = GetCurrentLevelStyleSheet();
    return level != nullptr ? level->GetGlyph(CPropParvelLevelStyleSheet::kRecentlyEditedGlyph)
                            : nullptr;
}

// The glyph's own primitive that stands for the board primitive at the index of the open list.
// Both lists are built from each other in order, so the index usually names it; a glyph entry the
// board could not build would shift the rest, so the grid position decides.
CParvelPrimitive* FindSheetPrimitive(const CPropParvelGlyphStyleSheet& sheet, std::int32_t index,
                                     const CParvelPrimitive& board, std::uint32_t* sheetIndex) {
    // Two primitives stand for each other when all three grid coordinates agree; colour and depth
    // play no part, so an edit to those cannot break the pairing.
    const auto matches = [&board](const CParvelPrimitive* primitive) {
        return primitive != nullptr &&
               primitive->IsAtGridPosition(board.GetU(), board.GetV(), board.GetW());
    };
    const auto at = static_cast<std::uint32_t>(index);
    // The index is a guess that must pass the position test. If the board could not build sheet
    // entry 1, board index 3 belongs to sheet entry 4: entry 3 fails the test here and the scan
    // below finds entry 4.
    if (index >= 0 && at < sheet.GetPrimitiveCount() && matches(sheet.GetPrimitive(at))) {
        if (sheetIndex != nullptr)
            *sheetIndex = at;
        return sheet.GetPrimitive(at);
    }
    for (std::uint32_t i = 0; i < sheet.GetPrimitiveCount(); ++i)
        if (matches(sheet.GetPrimitive(i))) {
            if (sheetIndex != nullptr)
                *sheetIndex = i;
            return sheet.GetPrimitive(i);
        }
    // Nothing was written to sheetIndex on this path, so a caller has to test the returned pointer
    // before it uses the index.
    return nullptr;
}

// False covers both cases: no level set is current, or SaveObject reported failure.
bool SaveCurrentLevelSet() {
    CPropParvelLevelSet* set = GetLevelSetManager().GetCurrentLevelSet();
    return set != nullptr && SaveObject(*set);
}

}  // namespace

// --- Input ---------------------------------------------------------------------------------------

void CPropParvelLevel::HandleInput(const CMessage& message) {
    // The base class sees the message first, in play mode too; the editor's routing below is
    // skipped while playing.
    CProp::HandleInput(message);
    if (m_IsPlayMode)
        return;
    // The handler receives the message as const, so the cast is needed to mark it, and that
    // happens just when the editor made use of it.
    if (HandleEditorInput(message))
        const_cast<CMessage&>(message).SetHandled(1);
}

// Gives two answers: the return value tells HandleEditorInput to stop routing, while handled says
// the message was used. A press inside the board is swallowed and leaves the preview running, so
// that the release ends it. A press outside ends the preview at once and goes on through the
// routing with handled set.
bool CPropParvelLevel::EndPreviewFor(const CMessage& message, bool inside, bool& handled) {
    const bool down = message.IsOfType(CMouseDownMessage::TypeId());
    if (down && inside) {
        handled = true;
        return true;
    }
    const bool ends = down || message.IsOfType(CMouseUpMessage::TypeId()) ||
                      message.IsOfType(CMouseDoubleClickedMessage::TypeId()) ||
                      message.IsOfType(CMouseWheelMovedMessage::TypeId());
    // Mouse moves leave here: the preview keeps running and the move still reaches the game
    // manager.
    if (!ends)
        return false;
    m_PreviewRunning = false;
    m_PreviewFinished = true;
    handled = true;
    // A release over the board ends the preview and nothing else.
    return message.IsOfType(CMouseUpMessage::TypeId()) && inside;
}

bool CPropParvelLevel::HandleEditorInput(const CMessage& message) {
    if (m_IsPlayMode || !IsMouseMessage(message))
        return false;
    const auto& mouse = static_cast<const CMouseMessage&>(message);
    const IntPoint point = mouse.GetPoint();
    const bool inside = IsPointInBoardRect(point);
    bool handled = false;
    // While a preview runs it gets the first say. When it ends without stopping the routing,
    // handled stays true and is carried into the return values below.
    if (m_PreviewRunning && EndPreviewFor(message, inside, handled))
        return true;
    CParvelGameManager& manager = CParvelGameManager::Get();
    if (message.IsOfType(CMouseDownMessage::TypeId())) {
        if (!inside)
            return handled;
        const std::uint32_t buttons = static_cast<const CMouseDownMessage&>(message).GetButtons();
        // Collects the buttons pressed over the board as a bit mask: 1 held and 2 pressed gives 3,
        // and releasing 1 leaves 2. Presses outside are not recorded, so a drag begun elsewhere is
        // not followed outside the board.
        m_HeldButtons |= buttons;
        // The manager call stands before handled on purpose: the other way round, a true handled
        // would short-circuit the expression and the manager would miss the press.
        return manager.GlyphEditMouseDown(buttons, point) || handled;
    }
    if (message.IsOfType(CMouseUpMessage::TypeId())) {
        // A release outside the board still passes while a button is held, so that a drag which
        // left the board can be finished.
        if (m_HeldButtons == 0 && !inside)
            return handled;
        const std::uint32_t buttons = static_cast<const CMouseUpMessage&>(message).GetButtons();
        m_HeldButtons &= ~buttons;
        return manager.GlyphEditMouseUp(buttons, point) || handled;
    }
    if (message.IsOfType(CMouseMovedMessage::TypeId())) {
        // The same rule as for releases: a drag is followed beyond the board's edge, while plain
        // movement outside is ignored.
        if (m_HeldButtons == 0 && !inside)
            return handled;
        return manager.GlyphEditMouseMove(point, m_HeldButtons) || handled;
    }
    if (message.IsOfType(CMouseDoubleClickedMessage::TypeId())) {
        if (!inside)
            return handled;
        const auto& twice = static_cast<const CMouseDoubleClickedMessage&>(message);
        return manager.GlyphEditDoubleClick(twice.GetButtons(), point) || handled;
    }
    // IsMouseMessage admits five types and the other four have returned by now, so this cast
    // holds. A type added there needs its own branch above this line.
    const auto& wheel = static_cast<const CMouseWheelMovedMessage&>(message);
    return manager.GlyphEditWheel(wheel.GetNotches(), point) || handled;
}

// Guards the cast to CMouseMessage in HandleEditorInput, so it has to list exactly the types that
// are handled there.
bool CPropParvelLevel::IsMouseMessage(const CMessage& message) {
    return message.IsOfType(CMouseDownMessage::TypeId()) ||
           message.IsOfType(CMouseUpMessage::TypeId()) ||
           message.IsOfType(CMouseMovedMessage::TypeId()) ||
           message.IsOfType(CMouseDoubleClickedMessage::TypeId()) ||
           message.IsOfType(CMouseWheelMovedMessage::TypeId());
}

// --- Editing the glyph ---------------------------------------------------------------------------

bool CPropParvelLevel::AddPrimitiveToEditedGlyph(std::unique_ptr<CParvelPrimitive> primitive) {
    // An added primitive exists twice: the glyph's style sheet gets a newly created grid
    // primitive, and the board's open list takes the one passed in. Both are needed for
    // FindSheetPrimitive to pair them later.
    CPropParvelLevelStyleSheet* level = GetCurrentLevelStyleSheet();
    CPropParvelGlyphStyleSheet* sheet = EditedGlyph();
    if (primitive == nullptr || level == nullptr || sheet == nullptr)
        return false;
    CGameBoardOpenPrimitives* open =
        GetOpenRecord(static_cast<std::uint32_t>(level->GetRecentlyEditedGlyph()));
    if (open == nullptr)
        return false;
    // Created before either list is touched, so a failure here leaves the sheet and the board as
    // they were.
    std::unique_ptr<CParvelPrimitive> stored =
        CreateGridPrimitive(primitive->GetGridType(), static_cast<std::int32_t>(primitive->GetU()),
                            static_cast<std::int32_t>(primitive->GetV()),
                            static_cast<std::int32_t>(primitive->GetW()), PrimitiveKind::kNothing);
    if (stored == nullptr)
        return false;
    // The level keeps the depth that was painted.
    stored->SetPlayableDepth(primitive->GetPlayableDepth());
    sheet->AddPrimitive(std::move(stored));
    open->Append(std::move(primitive));
    // The position index holds places in the open list, so it must be rebuilt after the list has
    // grown.
    MarkOpenIndexStale();
    return true;
}

CParvelPrimitive* CPropParvelLevel::FindEditedGlyphPrimitiveAt(const FPoint& point,
                                                               std::int32_t& glyph,
                                                               std::int32_t& index) {
    // Both outputs stay at -1 unless a primitive is found; callers may use them just when the
    // result is not null.
    glyph = -1;
    index = -1;
    CPropParvelLevelStyleSheet* level = GetCurrentLevelStyleSheet();
    if (level == nullptr || EditedGlyph() == nullptr)
        return nullptr;
    const std::int32_t edited = level->GetRecentlyEditedGlyph();
    if (edited < 0 || static_cast<std::uint32_t>(edited) >= GetLevelInProgressGlyphCount())
        return nullptr;
    CGameBoardOpenPrimitives* open = GetOpenRecord(static_cast<std::uint32_t>(edited));
    if (open == nullptr)
        return nullptr;
    // The first primitive in list order that contains the point wins. The search covers the open
    // list alone, and the pointer returned still belongs to that list.
    for (std::uint32_t i = 0; i < open->Primitives().Count(); ++i) {
        CParvelPrimitive* primitive = open->Primitives()[i].get();
        if (primitive != nullptr && primitive->ContainsPoint(point)) {
            glyph = edited;
            index = static_cast<std::int32_t>(i);
            return primitive;
        }
    }
    return nullptr;
}

bool CPropParvelLevel::ErasePrimitiveAt(const FPoint& point) {
    if (m_IsPlayMode)
        return false;
    std::int32_t glyph = -1;
    std::int32_t index = -1;
    CParvelPrimitive* found = FindEditedGlyphPrimitiveAt(point, glyph, index);
    CPropParvelGlyphStyleSheet* sheet = EditedGlyph();
    if (found == nullptr || sheet == nullptr)
        return false;
    std::uint32_t sheetIndex = 0;
    // Paired before the board primitive is taken out, while the index still means the same place
    // in both lists. sheetIndex is meaningful just when stored is true.
    const bool stored = FindSheetPrimitive(*sheet, index, *found, &sheetIndex) != nullptr;
    // Ownership passes to erased, which keeps the primitive alive until the method returns. The
    // record exists, because the search above found the primitive in it.
    std::unique_ptr<CParvelPrimitive> erased =
        GetOpenRecord(static_cast<std::uint32_t>(glyph))->Take(static_cast<std::uint32_t>(index));
    MarkOpenIndexStale();
    if (stored)
        sheet->RemovePrimitiveAt(sheetIndex);
    return true;
}

bool CPropParvelLevel::PaintPrimitiveAt(std::uint32_t packedColour, const FPoint& point) {
    std::int32_t glyph = -1;
    std::int32_t index = -1;
    CParvelPrimitive* found = FindEditedGlyphPrimitiveAt(point, glyph, index);
    CPropParvelGlyphStyleSheet* sheet = EditedGlyph();
    if (found == nullptr || sheet == nullptr)
        return false;
    // Unpacks one byte per channel: 0xFF8000 gives 255, 128 and 0. The top byte is masked off, and
    // the alpha comes from the constant.
    const ColorValue colour(static_cast<int>((packedColour >> 16) & 0xFF),
                            static_cast<int>((packedColour >> 8) & 0xFF),
                            static_cast<int>(packedColour & 0xFF), kPaintedAlpha);
    found->SetColor(colour);
    if (CParvelPrimitive* stored = FindSheetPrimitive(*sheet, index, *found, nullptr)) {
        // The stored primitive is written just when red, green or blue differs; a difference in
        // alpha alone leaves it untouched.
        const ColorValue& old = stored->GetColor();
        if (old.GetRed() != colour.GetRed() || old.GetGreen() != colour.GetGreen() ||
            old.GetBlue() != colour.GetBlue())
            stored->SetColor(colour);
    }
    return true;
}

bool CPropParvelLevel::SetPrimitiveDepthAt(std::int32_t depth, const FPoint& point) {
    std::int32_t glyph = -1;
    std::int32_t index = -1;
    CParvelPrimitive* found = FindEditedGlyphPrimitiveAt(point, glyph, index);
    CPropParvelGlyphStyleSheet* sheet = EditedGlyph();
    if (found == nullptr || sheet == nullptr)
        return false;
    // Depth needs no MarkOpenIndexStale: the index holds positions, and the fit tests read the
    // depth from the primitive itself.
    found->SetPlayableDepth(depth);
    CParvelPrimitive* stored = FindSheetPrimitive(*sheet, index, *found, nullptr);
    if (stored == nullptr)
        return false;
    stored->SetPlayableDepth(depth);
    return true;
}

bool CPropParvelLevel::AddPropToCurrentGlyph(std::unique_ptr<CProp> prop, std::uint32_t list) {
    CPropParvelGlyphStyleSheet* sheet = EditedGlyph();
    // The tests run left to right, so the sheet is known to exist before AddProp takes the prop. A
    // negative answer counts as a refusal, and then nothing is saved.
    if (prop == nullptr || sheet == nullptr || sheet->AddProp(list, std::move(prop)) < 0)
        return false;
    return SaveCurrentLevelSet();
}

bool CPropParvelLevel::AddParticleMarkerToCurrentGlyph(
    std::unique_ptr<CPropPositionMarker> marker) {
    CPropParvelGlyphStyleSheet* sheet = EditedGlyph();
    if (marker == nullptr || sheet == nullptr)
        return false;
    // Changes the sheet in memory alone; unlike AddPropToCurrentGlyph, this method does not save
    // the level set.
    sheet->AddParticleMarker(std::move(marker));
    return true;
}
