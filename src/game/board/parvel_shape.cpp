/*
 * Builds a piece's primitives from its style sheet at the piece's angle and position, animates the
 * piece, and lets it act on the board once it is placed. An update turns the angle towards its
 * target, rebuilds the primitives when angle or position differ from the last build, and then
 * moves the lightning particles and counts down the flashes. Matching compares the built
 * primitives with board candidates; afterwards they take over board grid positions, and from then
 * on U, V and W are the link to the board. Fold-out and breaking up follow that link to find
 * neighbours and to create one-primitive pieces, so both need a piece that is matched and has its
 * glyph index set.
 */
#include "game/board/parvel_shape.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/random.h"
#include "game/board/board_services.h"
#include "game/board/primitive_grid.h"
#include "game/board/primitive_style_sheet.h"
#include "game/board/shape_style_sheet.h"
#include "objects/reflection/class_registration.h"
#include "props/effects/frame_sequence_prop.h"
#include "props/prop_plugin_hooks.h"
#include "script/statement.h"
#include "shapes/blits/transformed_blit.h"
#include "sound/audio_library.h"

namespace {

constexpr const char* kPrimitivesName = "Primitives";  // the last part of "Debug/Primitives"
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kFullTurn = 360.0f;
constexpr float kHalfTurn = 180.0f;
// Two angles match when they are this close, modulo the primitive's symmetry.
constexpr float kMatchingAngleTolerance = 1.0f;

// The phases that drive the chain-lightning highlight and the second pulse, in radians per second.
constexpr float kPulsePhaseRate = 24.0f;
constexpr float kSecondPhaseRate = 30.0f;
// A turn covers a fifth of what remains each step, and at least a full turn per second.
constexpr float kTurnFraction = 0.2f;
constexpr float kSlowestTurn = 360.0f;  // degrees per second

// Fold-out effects by the number of primitives of the piece.
constexpr std::uint32_t kLargeFoldOut = 5;
constexpr std::uint32_t kMediumFoldOut = 2;
constexpr const char* kEffectsLayer = "effects";

void PlayAudio(ListIndex audio) {
    // Zero and kNoItem both stand for no sound, so a tuning entry left empty stays silent.
    if (audio == 0 || audio == kNoItem)
        return;
    GetAudioLibrary().PlayAudioDefault(audio);
}

// Measures the shorter way round the circle. For 359.5 and 0.2 the difference is 359.3; adding 180
// gives 539.3, the remainder by 360 is 179.3, and taking 180 off leaves -0.7, so the angles match.
// Without the shift by half a turn they would count as 359.3 degrees apart.
bool AnglesMatch(float a, float b) {
    return std::fabs(std::fmod(std::fabs(a - b) + kHalfTurn, kFullTurn) - kHalfTurn) <
           kMatchingAngleTolerance;
}

}  // namespace

PARVEL_REGISTER(CPropParvelShape, 1.0f) {
    r.ListItem<&Self::m_StyleSheetIndex>("Style Sheet", GetShapeStyleSheetLibrary);
    r.Float<&Self::m_Angle>("Angle").Default(0).Units("degrees");
    // The range knows nothing of how many primitives the piece has, so an index can lie past the
    // end of the array. UpdateChainLightningMarker and GetBoardPrimitive therefore compare it with
    // the count before using it.
    r.Int<&Self::m_ChainLightningIndex>("Chain Lightning Index")
        .Default(kNoChainLightning)
        .Range(kNoChainLightning, 99);
    r.Object<&Self::m_StatementIfNotFolded>("Statement To Execute If Not Folded")
        .Show(Property::Visibility::kFeatureOnly);
    r.Enum<&Self::m_GlyphIndex>("Debug/Glyph Index").Default(0).ReadOnly();
    r.Bool<&Self::m_MatchedToBoard>("Debug/Matched to Board").Default(false).ReadOnly();
    r.Int<&Self::m_PlayedDepth>("Debug/Played Depth").Default(0).ReadOnly();
    r.Bool<&Self::m_HasFoldOut>("Debug/Has Fold Out").Default(true).ReadOnly();
    r.Float<&Self::m_LastBuiltAngle>("Debug/Last Built Angle")
        .Default(0)
        .Units("degrees")
        .ReadOnly();
    r.FloatPoint<&Self::m_LastBuiltPosition>("Debug/Last Built Position").Default(0, 0).ReadOnly();
    r.Array<&Self::m_ShapePrimitiveArray>("Debug/Primitives", "Primitive")
        .SetMemberName("m_pShapePrimitiveArray");
}

// The header only forward declares CStatement and TransformedSpanCache, and a unique_ptr needs the
// complete type where it is destroyed, so constructor and destructor are defined in this file.
CPropParvelShape::CPropParvelShape() = default;
CPropParvelShape::~CPropParvelShape() = default;

CPropParvelShapeStyleSheet* CPropParvelShape::GetStyleSheet() const {
    return GetShapeStyleSheetLibrary().GetByIndex(m_StyleSheetIndex);
}

bool CPropParvelShape::ContainsPoint(const IPoint& point) {
    if (m_ShapePrimitiveArray.IsEmpty())
        return HitTestEditorPoint(point);
    const FPoint at{static_cast<float>(point.x), static_cast<float>(point.y)};
    for (auto& primitive : m_ShapePrimitiveArray)
        if (primitive != nullptr && primitive->ContainsPoint(at))
            return true;
    return false;
}

// --- Building ------------------------------------------------------------------------------------

void CPropParvelShape::ResizePrimitives(std::uint32_t count) {
    if (m_ShapePrimitiveArray.Count() == count)
        return;
    // Resizes through the reflected property, found by the last part of its registered name. The
    // result is used unchecked, so kPrimitivesName and the "Debug/Primitives" registration have to
    // change together.
    const auto* array =
        static_cast<const ArrayProperty*>(SGetClassInfo()->FindProperty(kPrimitivesName));
    array->SetCount(this, count);
}

// Works in two passes over the sheet's primitives: the first counts those the grid can place, the
// second fills that many slots. Both passes must skip the same entries, or the slot index would
// run past the resized array. Without a sheet the old primitives stay as they are; an empty sheet
// leaves the piece with none.
void CPropParvelShape::BuildPrimitives() {
    const CPropParvelShapeStyleSheet* sheet = GetStyleSheet();
    if (sheet == nullptr)
        return;
    const auto& model = sheet->GetPrimitives();

    // Cells the tiling lacks are left out: count the rest, then build them in place.
    auto place = [](const CParvelPrimitive& source, GridCellPlacement& out) {
        return PlaceGridCell(source.GetGridType(), static_cast<std::int32_t>(source.GetU()),
                             static_cast<std::int32_t>(source.GetV()),
                             static_cast<std::int32_t>(source.GetW()), out);
    };
    std::uint32_t count = 0;
    GridCellPlacement placement;
    for (const auto& source : model)
        count += source != nullptr && place(*source, placement) ? 1 : 0;
    ResizePrimitives(count);
    if (model.IsEmpty())
        return;

    FPoint p;
    GetCurrentPosition(p);
    const float shapeWidth = GetBoardServices().GetTuning().pixelsPerShapeWidth;
    // The sheet gives its offset in shape widths, so it is scaled to pixels before it is
    // subtracted from the cell positions.
    const FPoint origin{sheet->GetOffsetToOrigin().x * shapeWidth,
                        sheet->GetOffsetToOrigin().y * shapeWidth};
    const float turn = m_Angle * kDegreesToRadians;
    std::uint32_t i = 0;
    for (const auto& source : model) {
        if (source == nullptr || !place(*source, placement))
            continue;
        std::unique_ptr<CParvelPrimitive>& slot = m_ShapePrimitiveArray[i++];
        // A slot that already holds a primitive is reused and overwritten, which spares an
        // allocation while the piece moves or turns.
        if (slot == nullptr) {
            slot = std::make_unique<CParvelPrimitive>();
            slot->ResetToDefaults();
        }
        CParvelPrimitive& primitive = *slot;
        // Each build writes the sheet's own grid position here. Board positions given to the
        // primitives after matching are lost at the next build and have to be set again.
        primitive.SetGridPosition(source->GetGridPosition());
        primitive.SetPrimitiveType(PrimitiveKind::kPiece);
        primitive.SetStyleSheetIndex(placement.styleSheet);
        primitive.SetColor(placement.colour);
        primitive.SetPlayableDepth(source->GetPlayableDepth());
        const float dx = placement.position.x - origin.x;
        const float dy = placement.position.y - origin.y;
        const float r = std::sqrt(dx * dx + dy * dy);
        // Takes the cell's offset as a distance and a direction measured from straight up, then
        // turns it by the piece's angle. With y growing downwards a positive angle turns
        // anticlockwise: a cell 10 to the right at 90 degrees gets beta = 90 - 90 = 0 and lands 10
        // above the centre. The primitive's own angle falls by the same amount, so the piece turns
        // as one rigid body.
        const float beta = std::atan2(dx, -dy) - turn;
        primitive.SetPosition(p.x + r * std::sin(beta), p.y - r * std::cos(beta));
        primitive.SetAngle(placement.angle - m_Angle);
        primitive.RebuildOutline();
    }
    // RebuildIfMoved and SetAngleAndPosition compare with these two values, so they must describe
    // the primitives as they now stand.
    m_LastBuiltAngle = m_Angle;
    m_LastBuiltPosition = p;
}

// The grid positions are copied after the build because the build itself overwrites them.
// Primitives and matches are paired by index, so the pairs are right only if the list has an entry
// for each primitive, in piece order; surplus entries on either side are ignored.
void CPropParvelShape::BuildPrimitivesOnto(std::span<CParvelPrimitive* const> matched) {
    BuildPrimitives();
    if (GetStyleSheet() == nullptr)
        return;
    m_MatchedToBoard = true;
    const std::uint32_t count =
        std::min(m_ShapePrimitiveArray.Count(), static_cast<std::uint32_t>(matched.size()));
    for (std::uint32_t i = 0; i < count; ++i)
        if (m_ShapePrimitiveArray[i] != nullptr && matched[i] != nullptr)
            m_ShapePrimitiveArray[i]->SetGridPosition(matched[i]->GetGridPosition());
}

void CPropParvelShape::SetAngleAndPosition(float angle, const FPoint& position) {
    m_Angle = angle;
    // Setting the target to the same angle ends a turn in progress; otherwise the next update
    // would carry the piece on towards the old target.
    m_TargetAngle = angle;
    SetCurrentPosition(position);
    if (angle != m_LastBuiltAngle || position.x != m_LastBuiltPosition.x ||
        position.y != m_LastBuiltPosition.y)
        BuildPrimitives();
}

void CPropParvelShape::RotateSteps(std::int32_t steps) {
    const CPropParvelShapeStyleSheet* sheet = GetStyleSheet();
    const std::span<const float> angles =
        sheet != nullptr ? sheet->GetMatchingAngles() : std::span<const float>();
    if (angles.empty()) {
        m_TargetAngle = 0;
        return;
    }
    // The direction tells TurnTowardsTarget which way round to go: 1 lets the angle only fall, 0
    // lets it only rise.
    m_TurnDirection = steps > 0 ? 1 : 0;
    const auto count = static_cast<std::int32_t>(angles.size());
    // The remainder keeps the sign of the left operand, so a negative result is lifted back into
    // range. With four angles, going one step back from index 0 gives -1 and then 3; five steps
    // forward from 0 give 1.
    m_AngleIndex = (m_AngleIndex + steps) % count;
    if (m_AngleIndex < 0)
        m_AngleIndex += count;
    m_TargetAngle = -angles[static_cast<std::size_t>(m_AngleIndex)];
}

// --- Update --------------------------------------------------------------------------------------

void CPropParvelShape::TurnTowardsTarget(float dt) {
    if (m_TargetAngle == kUnset)
        return;
    // The remainder lies between -360 and 360 and is then forced to the sign of the turn
    // direction. From 10 to a target of -60 it is -70: direction 1 keeps that, while direction 0
    // makes it 290 and takes the long way round. A non-finite difference leaves the angle alone.
    float d = std::fmod(m_TargetAngle - m_Angle, kFullTurn);
    if (d == 0 || !std::isfinite(d))
        return;
    if (m_TurnDirection == 0 && d < 0)
        d += kFullTurn;
    else if (m_TurnDirection == 1 && d > 0)
        d -= kFullTurn;
    const float least = kSlowestTurn * dt;
    // Close to the target the angle is set exactly. As the direction is fixed, overshooting by one
    // degree would otherwise send the piece round for another 359.
    if (std::fabs(d) <= least) {
        m_Angle = m_TargetAngle;
        return;
    }
    // With dt = 0.02 the least step is 7.2 degrees. At 70 degrees to go, a fifth is 14 and is
    // used; at 30 to go, a fifth is 6, so the step is 7.2.
    const float step =
        d > 0 ? std::max(kTurnFraction * d, least) : std::min(kTurnFraction * d, -least);
    m_Angle = std::fmod(m_Angle + step, kFullTurn);
}

void CPropParvelShape::RebuildIfMoved() {
    FPoint p;
    GetCurrentPosition(p);
    // The comparison is exact on purpose: the stored values are copies of the ones used for the
    // build, so a piece at rest compares equal and the smallest movement triggers a rebuild.
    if (m_Angle != m_LastBuiltAngle || p.x != m_LastBuiltPosition.x || p.y != m_LastBuiltPosition.y)
        BuildPrimitives();
}

void CPropParvelShape::UpdateChainLightningMarker(float dt) {
    if (m_ChainLightningIndex == kNoChainLightning)
        return;
    const ListIndex marker = GetBoardServices().GetTuning().chainLightningMarkerParticles;
    if (marker == 0)
        return;
    if (!GetPropPluginHooks().HasParticlePlugin(*this))
        GetBoardServices().AttachParticleSystem(*this, marker);
    // The particles follow the marked primitive, not the piece's centre.
    const auto index = static_cast<std::uint32_t>(m_ChainLightningIndex);
    if (m_ChainLightningIndex < 0 || index >= m_ShapePrimitiveArray.Count() ||
        m_ShapePrimitiveArray[index] == nullptr) {
        UpdateParticles(dt);
        return;
    }
    FPoint centre;
    GetCurrentPosition(centre);
    // The piece is put on the marked primitive just for the particle update and then put back.
    // Left there, its position would differ from the last built one and the next update would
    // rebuild the piece off centre.
    SetCurrentPosition(*m_ShapePrimitiveArray[index]->GetPosition());
    UpdateParticles(dt);
    SetCurrentPosition(centre);
}

void CPropParvelShape::Update(float dt) {
    // The mark pulses, its particles drift and the flashes fade while the piece stands still, so
    // the overlays' area is marked where they were and where they are now.
    const bool hadOverlays = HasOverlays();
    if (hadOverlays)
        MarkOverlaysArea();
    UpdateOwnState(dt);
    // Both states count: after the last flash runs out there are no overlays left, yet the place
    // where they were still has to be marked.
    if (hadOverlays || HasOverlays())
        MarkOverlaysArea();
}

void CPropParvelShape::ClearChainLightning() {
    // A struck piece loses its mark between updates.
    if (m_ChainLightningIndex != kNoChainLightning)
        MarkOverlaysArea();
    // Cleared after marking, since the marked area comes from drawing the overlays and the mark is
    // drawn only while the index is set.
    m_ChainLightningIndex = kNoChainLightning;
}

bool CPropParvelShape::HasOverlays() const {
    return m_ChainLightningIndex != kNoChainLightning || m_FlashCount > 0;
}

void CPropParvelShape::MarkOverlaysArea() {
    MarkAreaOf([this] { DrawOverlays(); });
}

// The refusal glow and the delayed sound run before the style sheet test, so they also finish on a
// piece without a kind. After it the order matters: the turn changes the angle, the rebuild moves
// the primitives to it, and the particles then follow the marked primitive at its new place.
void CPropParvelShape::UpdateOwnState(float dt) {
    CProp::Update(dt);
    m_PulsePhase += kPulsePhaseRate * dt;
    m_SecondPhase += kSecondPhaseRate * dt;
    if (m_RefusalTimer > 0) {
        // The red fades where the piece stands, whether or not it moves.
        MarkAreaOf([this] { DrawPrimitivesTo(ColorValue(0, 0, 0)); });
        // The timer drops after the area is marked, so the update that brings it to zero still
        // marks the glow.
        m_RefusalTimer = std::max(0.0f, m_RefusalTimer - dt);
    }
    m_DestroySoundCountdown -= dt;
    // At kNever neighbouring floats lie 1024 apart, so subtracting a frame's time changes nothing
    // and the countdown rests. FoldOut sets a real delay; once that has passed the sound plays and
    // the countdown goes back to rest.
    if (m_DestroySoundCountdown < 0) {
        PlayAudio(GetBoardServices().GetTuning().powerBuildDestroyAudio);
        m_DestroySoundCountdown = kNever;
    }
    if (m_StyleSheetIndex == 0)
        return;
    TurnTowardsTarget(dt);
    RebuildIfMoved();
    UpdateChainLightningMarker(dt);
    if (m_FlashCount > 0) {
        m_FlashTimer += dt;
        // One update uses up at most one flash, and time beyond the interval is dropped. With an
        // interval of 0.1 and dt = 0.04 the timer reaches 0.12 at the third update, so three
        // flashes last nine updates. An interval of zero spends one flash per update.
        if (!(m_FlashTimer < m_FlashInterval)) {
            --m_FlashCount;
            m_FlashTimer = 0;
        }
    }
}

// --- The board -----------------------------------------------------------------------------------

void CPropParvelShape::MatchToBoardPrimitives(std::span<CParvelPrimitive* const> candidates,
                                              std::vector<CParvelPrimitive*>& matched,
                                              FPoint& dropPoint) const {
    // A primitive without a match leaves no gap in the list, so callers have to compare its size
    // with the primitive count before pairing by index. When nothing matches, dropPoint keeps the
    // value it came in with.
    matched.clear();
    bool depthFixed = false;
    std::int32_t depth = 0;
    FPoint centre;
    GetCurrentPosition(centre);
    for (const auto& q : m_ShapePrimitiveArray) {
        if (q == nullptr)
            continue;
        float a = std::fmod(q->GetAngle(), kFullTurn);
        for (int i = 0; i < 2 && a < 0; ++i)
            a += kFullTurn;
        const CPropParvelShapePrimitiveStyleSheet* sheet = q->GetStyleSheet();
        if (sheet == nullptr)
            continue;
        const std::uint32_t order = sheet->GetRotationalSymmetryOrder();
        // A primitive with symmetry order n looks the same after 360/n degrees, so the candidate's
        // angle is tried at n steps. For a = 270, b = 0 and order 4, b goes through 0, 90 and 180
        // and matches at 270. An order of zero tries no angle and matches nothing.
        const float step = kFullTurn / static_cast<float>(order);
        const FPoint& at = *q->GetPosition();
        for (CParvelPrimitive* c : candidates) {
            if (c == nullptr)
                continue;
            float b = std::fmod(c->GetAngle(), kFullTurn);
            std::uint32_t k = 0;
            while (k < order && !AnglesMatch(a, b)) {
                b += step;
                ++k;
            }
            if (k == order || c->GetStyleSheet() != sheet || !c->ContainsPoint(at))
                continue;
            if (!depthFixed) {
                depthFixed = true;
                depth = c->GetPlayableDepth();
            }
            if (c->GetPlayableDepth() == depth) {
                matched.push_back(c);
                // Shifts the centre by the gap between the primitive and its match: with the
                // centre at (100, 100), the primitive at (110, 100) and the match at (113, 98),
                // the piece must stand at (103, 98). Later matches overwrite the point, so the
                // last one counts.
                dropPoint = {c->GetPosition()->x - at.x + centre.x,
                             c->GetPosition()->y - at.y + centre.y};
            }
            // The search stops at the first candidate that fits in kind, angle and place, even if
            // its depth differs. That primitive then stays unmatched, which makes the order of the
            // candidates matter.
            break;
        }
    }
}

// Builds the piece twice. The first build, at angle 0, shows where the sheet puts the first
// primitive and at which angle; from that come the angle and centre which lay this primitive
// exactly on the board primitive, and the second build uses them.
std::unique_ptr<CPropParvelShape> CPropParvelShape::CreateShapeForBoardPrimitive(
    CParvelPrimitive& boardPrimitive) {
    const CPropParvelShapePrimitiveStyleSheet* kind = boardPrimitive.GetStyleSheet();
    // A kind that names no piece kind gives no piece.
    if (kind == nullptr || kind->GetCorrespondingShapeStyle() == 0)
        return nullptr;
    const FPoint p = *boardPrimitive.GetPosition();
    auto piece = std::make_unique<CPropParvelShape>();
    piece->ResetToDefaults();
    piece->SetStyleSheetIndex(kind->GetCorrespondingShapeStyle());
    piece->SetCurrentPosition(p);
    piece->m_Angle = 0;
    piece->m_TargetAngle = 0;
    piece->m_PlayedDepth = boardPrimitive.GetPlayableDepth();
    piece->BuildPrimitives();
    if (piece->m_ShapePrimitiveArray.IsEmpty() || piece->m_ShapePrimitiveArray[0] == nullptr)
        return nullptr;

    const CParvelPrimitive& first = *piece->m_ShapePrimitiveArray[0];
    const float dx = first.GetPosition()->x - p.x;
    const float dy = first.GetPosition()->y - p.y;
    // A build gives a primitive its sheet angle less the piece's angle, so this difference leaves
    // the board primitive's angle.
    const float theta = first.GetAngle() - boardPrimitive.GetAngle();
    const float t = theta * kDegreesToRadians;
    piece->m_Angle = theta;
    piece->m_TargetAngle = theta;
    // Turns the measured offset the way BuildPrimitives will and steps back by it. An offset of
    // (10, 0) at 90 degrees becomes (0, -10), so the centre goes 10 below the board primitive and
    // the rebuilt primitive falls on it.
    piece->SetCurrentPosition(FPoint{p.x - (dx * std::cos(t) + dy * std::sin(t)),
                                     p.y - (-dx * std::sin(t) + dy * std::cos(t))});
    piece->BuildPrimitives();
    // Has to follow the second build, which wrote the sheet's grid position again.
    piece->m_ShapePrimitiveArray[0]->SetGridPosition(boardPrimitive.GetGridPosition());
    piece->m_MatchedToBoard = true;
    return piece;
}

// Searches by the primitive's U, V and W, which refer to the board only after matching. The closed
// primitives are searched first, then the open ones.
CParvelPrimitive* CPropParvelShape::GetBoardPrimitive(std::uint32_t index) const {
    if (index >= m_ShapePrimitiveArray.Count() || m_ShapePrimitiveArray[index] == nullptr)
        return nullptr;
    const CParvelPrimitive& primitive = *m_ShapePrimitiveArray[index];
    BoardServices& board = GetBoardServices();
    CParvelPrimitive* filled = board.FindClosedBoardPrimitive(m_GlyphIndex, primitive.GetU(),
                                                              primitive.GetV(), primitive.GetW());
    return filled != nullptr ? filled
                             : board.FindOpenBoardPrimitive(m_GlyphIndex, primitive.GetU(),
                                                            primitive.GetV(), primitive.GetW());
}

CParvelPrimitive* CPropParvelShape::GetChainLightningBoardPrimitive() const {
    if (m_ChainLightningIndex == kNoChainLightning)
        return nullptr;
    return GetBoardPrimitive(static_cast<std::uint32_t>(m_ChainLightningIndex));
}

void CPropParvelShape::AddBoardPrimitiveNeighbours(std::vector<CParvelPrimitive*>& cells) const {
    // Until the piece is matched, its primitives carry the sheet's grid positions, which would
    // lead to unrelated cells.
    const std::uint32_t count = m_MatchedToBoard ? m_ShapePrimitiveArray.Count() : 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const CParvelPrimitive* board = GetBoardPrimitive(i);
        const CParvelPrimitive* cell = board != nullptr ? GetGridCell(*board) : nullptr;
        if (cell == nullptr)
            continue;
        // The list can include cells the piece itself covers; FoldOut passes over them when it
        // finds this piece on top. The search also sees entries the caller had already put in the
        // list.
        for (std::uint32_t n = 0; n < cell->GetNeighbourCount(); ++n) {
            CParvelPrimitive* neighbour = cell->GetNeighbour(n);
            if (neighbour != nullptr &&
                std::find(cells.begin(), cells.end(), neighbour) == cells.end())
                cells.push_back(neighbour);
        }
    }
}

ListIndex CPropParvelShape::FoldOutSequenceFor(std::uint32_t cells, ListIndex small,
                                               ListIndex medium, ListIndex large) {
    // One primitive gives small, two to four give medium, five or more give large. An unmatched
    // piece counts as zero and gets small.
    return cells >= kLargeFoldOut ? large : cells >= kMediumFoldOut ? medium : small;
}

std::int32_t CPropParvelShape::FoldOut() {
    const std::uint32_t k = m_MatchedToBoard ? m_ShapePrimitiveArray.Count() : 0;
    BoardServices& board = GetBoardServices();
    const BoardTuning& tuning = board.GetTuning();
    const ListIndex effect = FoldOutSequenceFor(
        k, tuning.foldOutSmallEffect, tuning.foldOutMediumEffect, tuning.foldOutLargeEffect);
    if (effect != 0)
        (void)SpawnFrameSequenceAtProp(*this, kEffectsLayer, effect);

    std::vector<CParvelPrimitive*> cells;
    AddBoardPrimitiveNeighbours(cells);

    std::int32_t gained = 0;
    bool grew = false, knockedOut = false;
    const std::uint32_t glyph = m_GlyphIndex;
    for (const CParvelPrimitive* cell : cells) {
        const std::uint32_t u = cell->GetU(), v = cell->GetV(), w = cell->GetW();
        // The neighbours are grid cells rather than board primitives, so the glyph's primitive at
        // the same coordinates is looked up, first among the open ones. Cells outside the glyph
        // yield null and are skipped.
        CParvelPrimitive* target = board.FindOpenBoardPrimitive(glyph, u, v, w);
        const bool open = target != nullptr;
        if (!open)
            target = board.FindClosedBoardPrimitive(glyph, u, v, w);
        if (target == nullptr)
            continue;
        CPropParvelShape* shallowest = target->FindShallowestShape(glyph);
        if (shallowest == this)
            continue;
        // A closed neighbour loses its piece when its depth is no greater than this piece's played
        // depth: a piece played at depth 1 clears depths 0 and 1 but leaves 2. Pieces with the
        // same placement serial as this one are spared. An open neighbour is filled only if it is
        // deeper than the played depth.
        if (!open && shallowest != nullptr && m_PlayedDepth >= target->GetPlayableDepth()) {
            if (shallowest->GetPlacementSerial() == m_PlacementSerial)
                continue;
            // Broken up before the removal so that the other primitives stay on the board as
            // pieces of their own, and just the part on this cell is taken away.
            shallowest->BreakIntoSinglePrimitives();
            std::unique_ptr<CPropParvelShape> removed = target->RemoveShallowestShape(glyph);
            if (removed == nullptr)
                continue;
            FPoint at;
            removed->GetCurrentPosition(at);
            board.SpawnParticleSystemAt(at, tuning.powerBuildDestroyParticles, true);
            knockedOut = true;
            --gained;
        } else if (open && target->GetPlayableDepth() > m_PlayedDepth) {
            board.SpawnParticleSystemAt(*target->GetPosition(), tuning.powerBuildCreateParticles,
                                        true);
            std::unique_ptr<CPropParvelShape> grown = CreateShapeForBoardPrimitive(*target);
            if (grown == nullptr)
                continue;
            // The layer is filled before the level takes the piece, which then owns it.
            const bool filled = target->FillOneLayer(*grown);
            board.AddPlacedShape(std::move(grown), glyph);
            if (filled)
                board.CloseBoardPrimitive(glyph, *target);
            grew = true;
            ++gained;
        }
    }
    if (grew)
        PlayAudio(tuning.powerBuildCreateAudio);
    // The sound of the knocked-out pieces starts later, from UpdateOwnState, while the growing
    // sound plays at once.
    if (knockedOut)
        m_DestroySoundCountdown = tuning.delayBetweenDeleteAndSound;
    // Works on the balance: three grown and one knocked out give 2 times the sheet's value. One
    // grown and two knocked out return -1 and add nothing.
    if (gained > 0) {
        const CPropParvelShapeStyleSheet* sheet = GetStyleSheet();
        if (sheet != nullptr)
            board.AddObeliskSuccess(static_cast<float>(gained) * sheet->GetObeliskSuccessFoldOut());
    }
    return gained;
}

// Makes a new piece from the board primitive under each part, so a part with no board primitive,
// or whose kind names no piece kind, is left without a successor. The old piece is marked rather
// than destroyed here, which keeps it valid for the rest of the loop and for the caller.
void CPropParvelShape::BreakIntoSinglePrimitives() {
    if (!m_MatchedToBoard || m_ShapePrimitiveArray.Count() < 2)
        return;
    BoardServices& board = GetBoardServices();
    for (std::uint32_t i = 0; i < m_ShapePrimitiveArray.Count(); ++i) {
        CParvelPrimitive* under = GetBoardPrimitive(i);
        if (under == nullptr)
            continue;
        if (std::unique_ptr<CPropParvelShape> single = CreateShapeForBoardPrimitive(*under))
            board.AddPlacedShape(std::move(single), m_GlyphIndex);
    }
    MarkForDeletion();
}

void CPropParvelShape::UpdateDeepShapeFade(float dt) {
    if (m_PlayedDepth <= 0)
        return;
    const BoardTuning& tuning = GetBoardServices().GetTuning();
    // The fade starts after the delay has run out; pieces played at depth 0 returned above and
    // stay as they are.
    if (m_FadeTimer < tuning.deepShapeDelayBeforeFadeOut) {
        m_FadeTimer += dt;
        return;
    }
    const float target = tuning.removeDeepShapes ? 0.0f : tuning.deepShapeDesiredAlpha;
    const float most = tuning.deepShapeAlphaFade * dt;
    // Moves alpha towards the target by a limited amount: from 1 to 0.4 at a rate of 0.5 and dt =
    // 0.1 the step is -0.05. The last step is cut to what remains, so the step becomes zero once
    // the target is reached, and a piece to be removed is then marked for deletion. The rate times
    // dt must not be negative, because std::clamp needs its lower bound below the upper.
    const float step = std::clamp(target - m_Alpha, -most, most);
    if (step != 0) {
        GetBoardServices().MarkShapeDirtyOnBoard(*this);
        m_Alpha += step;
    } else if (tuning.removeDeepShapes) {
        MarkForDeletion();
    }
}

bool CPropParvelShape::CoversGridPosition(std::uint32_t u, std::uint32_t v, std::uint32_t w) const {
    for (const auto& primitive : m_ShapePrimitiveArray)
        if (primitive != nullptr && primitive->IsAtGridPosition(u, v, w))
            return true;
    return false;
}

// Grid positions survive this move, unlike a rebuild. The piece's own position and the last built
// one are not changed, so changing the position as well makes the next update rebuild.
void CPropParvelShape::MovePrimitivesBy(const FPoint& offset) {
    for (auto& primitive : m_ShapePrimitiveArray)
        if (primitive != nullptr)
            primitive->SetPosition(primitive->GetPosition()->x + offset.x,
                                   primitive->GetPosition()->y + offset.y);
}

// --- Bonuses and look ----------------------------------------------------------------------------

void CPropParvelShape::AssignChainLightning() {
    // A piece not built yet (a new belt piece) marks its first primitive.
    const std::uint32_t count = m_ShapePrimitiveArray.Count();
    m_ChainLightningIndex = count > 0 ? static_cast<std::int32_t>(GetRandom().Below(count)) : 0;
}

void CPropParvelShape::DeleteNotFoldedStatement() {
    m_StatementIfNotFolded.reset();
}

void CPropParvelShape::ShowRefusal() {
    m_RefusalTimer = kRefusalTime;
}

// Replaces flashes still running instead of adding to them.
void CPropParvelShape::Flash(std::uint32_t count, float interval) {
    m_FlashCount = count;
    m_FlashInterval = interval;
    m_FlashTimer = 0;
}

float CPropParvelShape::GetExtent(bool above) const {
    FPoint p;
    GetCurrentPosition(p);
    // Starts far below zero so that negative reaches count too. With the centre at y = 100 and a
    // single primitive at y = 80 reaching 15 both ways, the piece extends 15 + 20 = 35 above and
    // 15 - 20 = -5 below. A piece without primitives gives 0.
    float extent = kUnset;
    bool any = false;
    for (const auto& primitive : m_ShapePrimitiveArray) {
        if (primitive == nullptr)
            continue;
        any = true;
        const float below = primitive->GetPosition()->y - p.y;
        extent = std::max(extent, above ? primitive->GetExtentAbove() - below
                                        : primitive->GetExtentBelow() + below);
    }
    return any ? extent : 0.0f;
}

float CPropParvelShape::GetExtentAbove() const {
    return GetExtent(true);
}

float CPropParvelShape::GetExtentBelow() const {
    return GetExtent(false);
}

std::int32_t CPropParvelShape::GetScoreUnits() const {
    // The count is made signed before the subtraction, so an empty piece gives -1 instead of
    // wrapping round; one primitive gives 1 and three give 5.
    return 2 * static_cast<std::int32_t>(m_ShapePrimitiveArray.Count()) - 1;
}
