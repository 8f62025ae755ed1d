// The obelisk's magic shapes: the column of icons set into the raised tower, the test whether each
// kind's piece fits the board, the clicks that throw a piece, the pieces in flight and how the
// icons are drawn into the cached tower frame.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "foundation/messages/message.h"
#include "frames/dirty/dirty_rect_frame.h"
#include "frames/frame.h"
#include "frames/properties/frame_properties.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "game/board/board_services.h"
#include "game/board/conveyor/largest_possible_shape_magic.h"
#include "game/board/parvel_level.h"
#include "game/board/parvel_shape.h"
#include "game/board/shape_play_set.h"
#include "game/board/shape_style_sheet.h"
#include "game/rules/game_manager.h"
#include "game/rules/obelisk/obelisk.h"
#include "game/rules/parvel_trap.h"
#include "props/playfield_hooks.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "shapes/blits/transformed_blit.h"
#include "shapes/fonts/font.h"
#include "shapes/fonts/font_library.h"

namespace {

constexpr float kGap = 8.0f;  // pixels between icons, before the column is scaled
// Half the width of an icon's click area, in pixels.
constexpr float kHitHalfWidth = 32.0f;
// A thrown piece turns almost a full turn on its way to the board.
constexpr float kThrowTurn = 350.0f;  // degrees
constexpr float kPulseAmplitude = 65.0f;
constexpr std::int32_t kPulseBase = 190;
constexpr const char* kHudLayer = "hud";

const ColorValue kUntinted(255, 255, 255, 255);

// The kind's index in the piece library; -1 when it is not there (yet).
std::int32_t LibraryIndexOf(const CPropParvelShapeStyleSheet* kind) {
    return kind != nullptr ? GetShapeStyleSheetLibrary().IndexOfObject(kind) : -1;
}

float FirstAllowedAngle(const CPropParvelShapeStyleSheet& kind) {
    const std::span<const float> angles = kind.GetMatchingAngles();
    return angles.empty() ? 0.0f : angles.front();
}

void PutPiece(CPropParvelShape& piece, float angle, const FPoint& at) {
    piece.SetAngle(angle);
    piece.SetTargetAngle(angle);
    piece.SetCurrentPosition(at);
    piece.BuildPrimitives();
}

void Blit(CFrameInterface& destination, CFrame& frame, float x, float y, float scale,
          const ColorValue& colour, std::uint32_t flags = 0) {
    CBlitXParams blit(&frame, x, y, 0, scale, scale, colour, flags, 0, 0);
    destination.DrawRenderable(blit);
}

}  // namespace

// --- The column ---------------------------------------------------------------------------------

void CPropParvelObelisk::LayoutMagicShapes() {
    BoardServices& board = GetBoardServices();
    if (!board.HasLevel())
        return;
    const auto key = static_cast<std::int32_t>(board.GetPlaySetIndex());
    if (key != m_PlaySetKey)
        RebuildMagicShapes(key);
    float sum = 0;
    for (std::size_t i = 0; i < m_MagicShapes.size(); ++i) {
        ObeliskMagicShape& shape = *m_MagicShapes[i];
        if (shape.kind == nullptr || shape.kind->GetCenterSequence() == 0)
            continue;
        shape.at.x = m_EmbeddedShapesOffset.x;
        sum += shape.extentBelow * m_ColumnScale;
        shape.at.y = m_EmbeddedShapesOffset.y - sum;
        if (static_cast<std::int32_t>(i) == m_HoverIndex && !shape.thrown)
            UpdateMagicShapePlacement(shape);
        sum += (shape.extentAbove + m_Gap) * m_ColumnScale;
    }
    // One more icon each update is brought up to date, in turn.
    if (m_MagicShapes.empty())
        return;
    if (m_UpdateCursor >= m_MagicShapes.size())
        m_UpdateCursor = 0;
    ObeliskMagicShape& next = *m_MagicShapes[m_UpdateCursor];
    if (!next.thrown)
        UpdateMagicShapePlacement(next);
    m_UpdateCursor = (m_UpdateCursor + 1) % static_cast<std::uint32_t>(m_MagicShapes.size());
}

void CPropParvelObelisk::RebuildMagicShapes(std::int32_t playSetKey) {
    m_MagicShapes.clear();
    m_HoverIndex = kNoIcon;
    m_UpdateCursor = 0;
    m_Gap = kGap;
    m_ColumnHeight = 0;
    float widest = 0;
    const CPropParvelShapePlaySet* set =
        playSetKey > 0 ? GetShapePlaySetManager().GetByIndex(static_cast<ListIndex>(playSetKey))
                       : nullptr;
    for (std::uint32_t g = 0; set != nullptr && g < set->GetGroupCount(); ++g)
        for (std::uint32_t i = 0; i < set->GetGroupStyleCount(g); ++i) {
            const ListIndex style = set->GetGroupStyle(g, i);
            CPropParvelShapeStyleSheet* kind =
                style != 0 ? GetShapeStyleSheetLibrary().GetByIndex(style) : nullptr;
            if (kind == nullptr || kind->GetHowManyOnObelisk() == 0)
                continue;
            auto shape = std::make_unique<ObeliskMagicShape>();
            shape->kind = kind;
            shape->extentAbove = kind->GetExtentAbove();
            shape->extentBelow = kind->GetExtentBelow();
            m_ColumnHeight += shape->extentAbove + shape->extentBelow + m_Gap;
            if (const CFrame* icon = GetIconFrame(*shape))
                widest = std::max(widest, static_cast<float>(icon->GetWidth()));
            m_MagicShapes.push_back(std::move(shape));
        }
    // An empty column, or icons without pictures, keep the scales they had rather than divide by
    // nothing.
    if (m_ColumnHeight > 0)
        m_ColumnScale = m_SlideRange / m_ColumnHeight;
    m_EmbeddedShapeScale =
        widest > 0 ? std::min(m_MaxInsetShapeWidth / widest, m_ColumnScale) : m_ColumnScale;
    m_PlaySetKey = playSetKey;
    if (m_TowerFrame != nullptr)
        m_TowerFrame->MarkDirty(CDirtyRectFrame::kOwnGrid, nullptr);
}

CFrame* CPropParvelObelisk::GetIconFrame(const ObeliskMagicShape& shape) const {
    const ListIndex sequence = shape.kind != nullptr ? shape.kind->GetCenterSequence() : 0;
    if (sequence == 0 || sequence >= GetSequenceLibrary().GetCount())
        return nullptr;
    const CSequence* centre = GetSequenceLibrary().GetByIndex(sequence);
    return centre != nullptr ? centre->GetFrame(centre->GetFrameCount() / 2) : nullptr;
}

// --- The placement test -------------------------------------------------------------------------

void CPropParvelObelisk::UpdateMagicShapePlacement(ObeliskMagicShape& shape) {
    if (shape.piece == nullptr) {
        const std::int32_t style = LibraryIndexOf(shape.kind);
        if (style <= 0)
            return;
        shape.piece = std::make_unique<CPropParvelShape>();
        shape.piece->ResetToDefaults();
        shape.piece->SetStyleSheetIndex(static_cast<ListIndex>(style));
        PutPiece(*shape.piece, 0, shape.at);
    }
    const bool was = shape.placeable;
    if (GetState() == State::kAtMaximum) {
        // The search is costly: it runs again only once the board has changed.
        const std::uint32_t counter = GetBoardServices().GetBoardChangeCounter();
        if (shape.boardKey != static_cast<std::int64_t>(counter)) {
            shape.placement = GetLevelInProgress().lastShapeAddedPosition;
            if (m_PlacementSearch == nullptr)
                m_PlacementSearch = std::make_unique<LargestPossibleShapeMagic>();
            shape.placeable = m_PlacementSearch->FindTightest(*shape.piece, shape.placement,
                                                              shape.placementAngle);
            shape.boardKey = counter;
            if (shape.placeable)
                PutPiece(*shape.piece, shape.placementAngle, shape.placement);
        }
    } else {
        shape.placeable = false;
        // The board may change before the next maximum without the counter showing it (a new
        // attempt starts it again), so the next test at the maximum searches afresh.
        shape.boardKey = ObeliskMagicShape::kNoBoardKey;
    }
    if (shape.placeable != was)
        DrawMagicShapeIntoTower(shape);
}

std::int32_t CPropParvelObelisk::HitTestMagicShape(const FPoint& point) const {
    const FPoint tower = GetTowerPosition();
    const float scale = m_EmbeddedShapeScale;
    for (std::size_t i = 0; i < m_MagicShapes.size(); ++i) {
        const ObeliskMagicShape& shape = *m_MagicShapes[i];
        const float cx = tower.x + shape.at.x;
        const float cy = tower.y + shape.at.y;
        if (point.x >= cx - kHitHalfWidth && point.x <= cx + kHitHalfWidth &&
            point.y >= cy - shape.extentAbove * scale && point.y <= cy + shape.extentBelow * scale)
            return static_cast<std::int32_t>(i);
    }
    return kNoIcon;
}

void CPropParvelObelisk::AddRemainingMagicShapes(std::int32_t delta) {
    CObeliskProgress& progress = GetLiveObeliskProgress();
    const auto remaining = static_cast<std::int64_t>(progress.remainingMagicShapes);
    const std::int64_t wanted = delta < -remaining ? 0 : remaining + delta;
    const auto value = static_cast<std::uint32_t>(
        std::min<std::int64_t>(wanted, std::numeric_limits<std::uint32_t>::max()));
    if (value == progress.remainingMagicShapes)
        return;
    // Both the old and the new count are redrawn.
    MarkMagicShapeCountDirty();
    progress.remainingMagicShapes = value;
    MarkMagicShapeCountDirty();
}

void CPropParvelObelisk::ClearQueuedThrows() {
    for (auto& shape : m_MagicShapes)
        shape->queuedThrows = 0;
}

// --- Input --------------------------------------------------------------------------------------

void CPropParvelObelisk::HandleInput(const CMessage& message) {
    if (GetState() != State::kAtMaximum)
        return;
    if (message.IsOfType(CMouseDownMessage::TypeId()))
        OnMouseDown(message);
    else if (message.IsOfType(CMouseUpMessage::TypeId()))
        m_ClickLock = false;
    else if (message.IsOfType(CMouseMovedMessage::TypeId()))
        OnMouseMoved(message);
}

void CPropParvelObelisk::OnMouseDown(const CMessage& message) {
    const auto& down = static_cast<const CMouseDownMessage&>(message);
    // The system mouse's index is -1 read as a signed number.
    const auto mouse = static_cast<std::int32_t>(down.GetMouseIndex());
    if (m_ClickLock || (down.GetButtons() & kMouseLeft) == 0 ||
        GetBoardServices().GetShapeOnMouse(mouse) != nullptr)
        return;
    const CProp* trap = GetPlayfieldStack().FindPropByClass(CPropParvelTrap::SGetClassInfo());
    if (trap != nullptr && static_cast<const CPropParvelTrap*>(trap)->HasBegunFire())
        return;
    const IntPoint point = down.GetPoint();
    const std::int32_t index =
        HitTestMagicShape({static_cast<float>(point.x), static_cast<float>(point.y)});
    m_HoverIndex = index;
    if (index == kNoIcon)
        return;
    RunEvent(m_ShapeButtonPressed.get());
    ObeliskMagicShape& shape = *m_MagicShapes[static_cast<std::size_t>(index)];
    if (shape.thrown) {
        ++shape.queuedThrows;
    } else if (GetLiveObeliskProgress().remainingMagicShapes > 0 && shape.placeable &&
               shape.piece != nullptr) {
        PlayObeliskSound(m_ThrowShapeAudio);
        shape.thrown = true;
        shape.flyFraction = 0;
        AddRemainingMagicShapes(-1);
    }
    const std::int32_t style = LibraryIndexOf(shape.kind);
    if (style >= 0)
        GetLevelInProgress().RecordShapeAction(ShapeAction::kObelisked,
                                               static_cast<ListIndex>(style));
}

void CPropParvelObelisk::OnMouseMoved(const CMessage& message) {
    const auto& moved = static_cast<const CMouseMovedMessage&>(message);
    const auto mouse = static_cast<std::int32_t>(moved.GetMouseIndex());
    const IntPoint point = moved.GetPoint();
    const std::int32_t index =
        GetBoardServices().GetShapeOnMouse(mouse) != nullptr
            ? kNoIcon
            : HitTestMagicShape({static_cast<float>(point.x), static_cast<float>(point.y)});
    if (index == m_HoverIndex)
        return;
    MarkMagicShapeDirty(m_HoverIndex);
    MarkMagicShapeDirty(index);
    m_HoverIndex = index;
    m_PulsePhase = 0;
}

// --- Thrown pieces ------------------------------------------------------------------------------

void CPropParvelObelisk::UpdateThrownShapes(float dt) {
    MarkThrownShapesDirty();
    const FPoint tower = GetTowerPosition();
    for (auto& owned : m_MagicShapes) {
        ObeliskMagicShape& shape = *owned;
        if (!shape.thrown)
            continue;
        if (shape.piece == nullptr) {
            shape.thrown = false;
            continue;
        }
        // A flight of no time lands at once.
        shape.flyFraction = m_FlyIntoPlace > 0 ? shape.flyFraction + dt / m_FlyIntoPlace : 2.0f;
        const float f = shape.flyFraction;
        if (f <= 1.0f) {
            const FPoint start{tower.x + shape.at.x, tower.y + shape.at.y};
            const float turnFrom = FirstAllowedAngle(*shape.kind) + kThrowTurn;
            PutPiece(*shape.piece, turnFrom * (1 - f) + f * shape.placementAngle,
                     {(1 - f) * start.x + f * shape.placement.x,
                      (1 - f) * start.y + f * shape.placement.y});
        } else {
            PlaceThrownShape(shape);
        }
    }
    MarkThrownShapesDirty();
}

void CPropParvelObelisk::PlaceThrownShape(ObeliskMagicShape& shape) {
    PutPiece(*shape.piece, shape.placementAngle, shape.placement);
    CPropParvelShape* piece = shape.piece.get();
    CPropParvelLevel* level = CParvelGameManager::Get().GetLevel();
    // The level takes the piece over when it fits.
    const bool placed = level != nullptr && level->PlaceShape(shape.piece, true);
    shape.thrown = false;
    const bool none = GetLiveObeliskProgress().remainingMagicShapes == 0;
    if (!placed) {
        shape.piece.reset();
        shape.queuedThrows = 0;
        // The board changed under the flight: the next test searches again.
        shape.boardKey = ObeliskMagicShape::kNoBoardKey;
        if (none)
            EndMagicShapes(false);
        return;
    }
    PlayObeliskSound(m_PlacedAudio);
    if (m_PlacedEffect != nullptr)
        if (CPlayfieldLayout* layout = GetCurrentPlayfieldLayout()) {
            std::unique_ptr<CObject> copy = m_PlacedEffect->Clone();
            if (copy != nullptr && copy->IsKindOf(CProp::SGetClassInfo())) {
                std::unique_ptr<CProp> effect(static_cast<CProp*>(copy.release()));
                effect->SetCurrentPosition(shape.placement);
                layout->AddPropToLayer(std::move(effect), kHudLayer);
            }
        }
    piece->MarkDrawAreaDirty();
    if (none) {
        EndMagicShapes(true);
        return;
    }
    if (shape.queuedThrows == 0)
        return;
    UpdateMagicShapePlacement(shape);
    if (shape.placeable && shape.piece != nullptr)
        ThrowAgain(shape);
}

void CPropParvelObelisk::ThrowAgain(ObeliskMagicShape& shape) {
    PlayObeliskSound(m_ThrowShapeAudio);
    const FPoint tower = GetTowerPosition();
    PutPiece(*shape.piece, FirstAllowedAngle(*shape.kind),
             {tower.x + shape.at.x, tower.y + shape.at.y});
    --shape.queuedThrows;
    shape.flyFraction = 0;
    shape.thrown = true;
    AddRemainingMagicShapes(-1);
}

void CPropParvelObelisk::EndMagicShapes(bool emptied) {
    MarkMagicShapeCountDirty();
    MarkMagicShapeDirty(m_HoverIndex);
    GetLiveObeliskProgress().obeliskState = static_cast<ListIndex>(State::kFalling);
    if (emptied)
        m_Emptied = true;
    PlayObeliskSound(m_AllUsedUpAudio);
}

// --- Drawing ------------------------------------------------------------------------------------

void CPropParvelObelisk::DrawMagicShapesIntoTower() {
    if (m_TowerFrame == nullptr)
        return;
    for (const auto& shape : m_MagicShapes) {
        CFrame* icon = GetIconFrame(*shape);
        if (icon == nullptr)
            continue;
        if (shape->placeable) {
            Blit(*m_TowerFrame, *icon, shape->at.x, shape->at.y, m_EmbeddedShapeScale, kUntinted);
            continue;
        }
        const CGrayscaleFrameProperty* gray = GetGrayscaleFrameProperty(*icon);
        if (gray != nullptr && gray->GetGrayscaleFrame() != nullptr)
            Blit(*m_TowerFrame, *gray->GetGrayscaleFrame(), shape->at.x, shape->at.y,
                 m_EmbeddedShapeScale, m_EmbeddedShapeGray);
    }
}

void CPropParvelObelisk::DrawMagicShapeIntoTower(const ObeliskMagicShape& shape) {
    CFrame* icon = GetIconFrame(shape);
    if (m_TowerFrame == nullptr || icon == nullptr)
        return;
    const CDirtyRectFrame::DrawMode mode = m_TowerFrame->GetDrawMode();
    const std::uint32_t targets = m_TowerFrame->SetDirtyTargets(CDirtyRectFrame::kOwnGrid);
    m_TowerFrame->SetDrawMode(CDirtyRectFrame::DrawMode::kMarkOnly);
    Blit(*m_TowerFrame, *icon, shape.at.x, shape.at.y, m_EmbeddedShapeScale, kUntinted);
    m_TowerFrame->SetDrawMode(mode);
    m_TowerFrame->SetDirtyTargets(targets);
}

void CPropParvelObelisk::MarkMagicShapeDirty(std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_MagicShapes.size())
        return;
    const ObeliskMagicShape& shape = *m_MagicShapes[static_cast<std::size_t>(index)];
    CFrame* icon = GetIconFrame(shape);
    const FPoint tower = GetTowerPosition();
    MarkAreaOf([&] {
        CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame();
        if (screen != nullptr && icon != nullptr)
            Blit(*screen, *icon, tower.x + shape.at.x, tower.y + shape.at.y, m_EmbeddedShapeScale,
                 kUntinted);
        if (index == m_HoverIndex && shape.placeable && !shape.thrown && shape.piece != nullptr)
            shape.piece->DrawPrimitivesTo(kUntinted);
    });
}

void CPropParvelObelisk::DrawHoverPulse() {
    if (m_HoverIndex < 0 || static_cast<std::size_t>(m_HoverIndex) >= m_MagicShapes.size())
        return;
    const ObeliskMagicShape& shape = *m_MagicShapes[static_cast<std::size_t>(m_HoverIndex)];
    CFrame* icon = GetIconFrame(shape);
    CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame();
    if (!shape.placeable || shape.thrown || icon == nullptr || screen == nullptr)
        return;
    const auto p = static_cast<std::int32_t>(std::lround(std::cos(m_PulsePhase) * kPulseAmplitude));
    if (shape.piece != nullptr)
        shape.piece->DrawPrimitivesTo(
            ColorValue(kPulseBase + p, kPulseBase + p, 0, kPulseBase + p));
    const FPoint tower = GetTowerPosition();
    const float x = tower.x + shape.at.x;
    const float y = tower.y + shape.at.y;
    // Below the middle of the pulse the icon darkens, above it brightens.
    if (p < 0)
        Blit(*screen, *icon, x, y, m_EmbeddedShapeScale, ColorValue(0, 0, 0, -p));
    else
        Blit(*screen, *icon, x, y, m_EmbeddedShapeScale, ColorValue(255, 255, 255, p),
             CBlitXParams::kAdditive);
}

void CPropParvelObelisk::DrawMagicShapeCount() {
    auto* font = m_ShapeCountFont != 0 && m_ShapeCountFont < GetFontLibrary().GetCount()
                     ? static_cast<CFont*>(GetFontLibrary().GetByIndex(m_ShapeCountFont))
                     : nullptr;
    CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame();
    if (font == nullptr || screen == nullptr)
        return;
    char text[16];
    std::snprintf(text, sizeof text, "%d",
                  static_cast<int>(GetLiveObeliskProgress().remainingMagicShapes));
    FPoint at;
    GetCurrentPosition(at);
    const auto x = static_cast<std::int32_t>(std::lround(at.x + m_CountOffset.x));
    const auto y = static_cast<std::int32_t>(std::lround(at.y + m_CountOffset.y));
    font->DrawTextA(*screen, x - static_cast<std::int32_t>(font->GetTextWidthA(text) / 2), y, text);
}

void CPropParvelObelisk::MarkMagicShapeCountDirty() {
    MarkAreaOf([this] { DrawMagicShapeCount(); });
}

void CPropParvelObelisk::DrawThrownShapes() {
    for (const auto& shape : m_MagicShapes)
        if (shape->thrown && shape->piece != nullptr)
            shape->piece->DrawInStyleColor();
}

void CPropParvelObelisk::MarkThrownShapesDirty() {
    MarkAreaOf([this] { DrawThrownShapes(); });
}
