// The drawing of pieces: on the board, on the conveyor, held at a mouse with its placement hint.

#include <cmath>

#include "foundation/math/fast_trig.h"
#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "game/board/board_services.h"
#include "game/board/hint_eye.h"
#include "game/board/parvel_shape.h"
#include "game/board/shape_style_sheet.h"
#include "pixels/blit_type_list.h"
#include "props/mice/several_mice.h"
#include "props/playfield_hooks.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "props/prop_plugin_hooks.h"
#include "shapes/blits/transformed_blit.h"

namespace {

const ColorValue kCentreCross(255, 255, 0, 255);
constexpr float kCentreCrossReach = 8.0f;  // pixels either way
constexpr float kCentreCrossWidth = 1.0f;
constexpr float kFullTurn = 360.0f;
constexpr float kHalfCircle = 3.14159265f;  // radians
// The chain-lightning mark pulses between alpha 0 and twice this.
const ColorValue kChainLightningMark(255, 128, 128);
constexpr float kChainLightningPulse = 64.0f;
constexpr float kFlashBrightness = 235.0f;
// Placement hints: yellow where the piece fits, red at the trash can, at most this opaque.
constexpr std::uint8_t kFitHint[3] = {255, 255, 0};
constexpr std::uint8_t kTrashHint[3] = {255, 0, 0};
constexpr float kHintOpacity = 128.0f;
// The fitting ghost's outline stands out however faint its fill, so that the spot is plain.
const ColorValue kFitOutline(255, 236, 140, 230);
// A refused drop reddens the held piece this opaque, fading out over the second half.
constexpr std::uint8_t kRefusalRed[3] = {230, 30, 20};
constexpr float kRefusalOpacity = 190.0f;
// The supply analysis may look this far for the closest placement.
constexpr float kClosestPlacementReach = 99999.0f;

// Packs the colour as alpha, red, green, blue from the top byte down: red 255, green 128, blue 128
// at alpha 64 gives 0x40FF8080. The primitives' fill calls take this word, while their outline
// call takes the ColorValue itself.
std::uint32_t ColourWord(const ColorValue& colour) {
    return (static_cast<std::uint32_t>(colour.GetAlpha()) << 24) |
           (static_cast<std::uint32_t>(colour.GetRed()) << 16) |
           (static_cast<std::uint32_t>(colour.GetGreen()) << 8) | colour.GetBlue();
}

// Index 0 stands for no sequence and is answered with null without asking the library.
CSequence* LibrarySequence(ListIndex index) {
    return index != 0 ? static_cast<CSequence*>(GetSequenceLibrary().GetByIndex(index)) : nullptr;
}

// The blit type is looked up by name once, at the first call, and kept for the rest of the run. A
// negative answer means the type was not found, and then no sequence counts as amplify light.
bool IsAmplifyLight(const CSequence& sequence) {
    static const int amplify = GetBlitTypeList().Find("Blend Amplify Light");
    return amplify >= 0 && sequence.GetBlitTypeIndex() == static_cast<ListIndex>(amplify);
}

// The hint grows more opaque as the slack grows: a reach of 100 with a slack of 75 at pulse 1
// gives 0.75 * 128 = 96. The reach must be above zero, which both callers test first, and the
// pulse must keep the product within a byte.
std::uint8_t HintAlpha(float slack, float reach, float pulse) {
    return static_cast<std::uint8_t>(std::nearbyint(slack / reach * pulse * kHintOpacity));
}

}  // namespace

void CPropParvelShape::Draw() {
    DrawPrimitivesAndCentre();
    DrawFoldOutMarker();
}

void CPropParvelShape::DrawFoldOutMarker() {
    // A piece already matched to the board shows no marker, even if it has a fold-out.
    if (!m_HasFoldOut || m_MatchedToBoard)
        return;
    const BoardTuning& tuning = GetBoardServices().GetTuning();
    const ListIndex marker =
        FoldOutSequenceFor(m_ShapePrimitiveArray.Count(), tuning.foldOutSmallMarker,
                           tuning.foldOutMediumMarker, tuning.foldOutLargeMarker);
    // Both 0 and kNoItem mean that no marker is set for this size of piece.
    if (marker == 0 || marker == kNoItem)
        return;
    FPoint at;
    GetCurrentPosition(at);
    DrawSequenceFrame(marker, 0, at.x, at.y, 0, 1, ColorValue(255, 255, 255, 255), 0);
}

void CPropParvelShape::DrawEditor() {
    DrawPrimitivesAndCentre();
}

void CPropParvelShape::DrawPrimitivesAndCentre() {
    for (auto& primitive : m_ShapePrimitiveArray)
        if (primitive != nullptr)
            primitive->Draw();
    DrawCentreCross();
}

void CPropParvelShape::DrawCentreCross() {
    CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame();
    // The cross is a display option of the board services, and without a screen frame there is
    // nothing to draw it on.
    if (screen == nullptr || !GetBoardServices().ShowsPieceCentres())
        return;
    FPoint at;
    GetCurrentPosition(at);
    screen->DrawSmoothLine(at.x - kCentreCrossReach, at.y, at.x + kCentreCrossReach, at.y,
                           kCentreCross, kCentreCrossWidth);
    screen->DrawSmoothLine(at.x, at.y - kCentreCrossReach, at.x, at.y + kCentreCrossReach,
                           kCentreCross, kCentreCrossWidth);
}

// Rounds the angle to the nearest of the frames spread evenly over a full turn. With 36 frames
// each covers 10 degrees: 14 gives frame 1, and 357 rounds to 36, which wraps to 0. Without a
// sheet, a sequence or frames the answer is 0, so callers must check for frames before they use
// it.
std::uint32_t CPropParvelShape::GetCenterFrameIndex() const {
    const CPropParvelShapeStyleSheet* sheet = GetStyleSheet();
    const CSequence* sequence =
        sheet != nullptr ? LibrarySequence(sheet->GetCenterSequence()) : nullptr;
    const auto count =
        static_cast<std::int32_t>(sequence != nullptr ? sequence->GetFrameCount() : 0);
    if (count == 0)
        return 0;
    const float perFrame = kFullTurn / static_cast<float>(count);
    // A huge angle gives no usable frame number; such a piece shows its first frame.
    const float nearest = std::floor(m_Angle / perFrame + 0.5f);
    // The limit also keeps the cast below within the range of a 32-bit integer; converting a float
    // outside it is undefined.
    if (!std::isfinite(nearest) || std::fabs(nearest) > 1e9f)
        return 0;
    // The remainder takes the sign of the dividend, so negative angles need the count added: with
    // 36 frames, -10 degrees gives -1 and then 35.
    std::int32_t index = static_cast<std::int32_t>(nearest) % count;
    if (index < 0)
        index += count;
    return static_cast<std::uint32_t>(index);
}

// Records the same sequence, frame, angle and scale that DrawInColour would blit, but in plain
// white and without m_Alpha. A piece without a usable centre sequence records nothing.
void CPropParvelShape::RecordCentreFrameForGhost() const {
    const CPropParvelShapeStyleSheet* sheet = GetStyleSheet();
    const CSequence* sequence =
        sheet != nullptr ? LibrarySequence(sheet->GetCenterSequence()) : nullptr;
    if (sequence == nullptr || sequence->GetFrameCount() == 0)
        return;
    FPoint at;
    GetCurrentPosition(at);
    RecordBlit(sheet->GetCenterSequence(), GetCenterFrameIndex(), at.x, at.y, -m_Angle, m_DrawScale,
               ColorValue(255, 255, 255, 255), 0);
}

// The common path for drawing the centre sequence; the other colour methods choose a colour and
// options and end here. A null colour means the piece's own: m_Color when several mice are in
// play, otherwise the style sheet's.
void CPropParvelShape::DrawInColour(const ColorValue* colour, bool additive, bool highQuality,
                                    TransformedSpanCache* spans) {
    const CPropParvelShapeStyleSheet* sheet = GetStyleSheet();
    CSequence* sequence = sheet != nullptr ? LibrarySequence(sheet->GetCenterSequence()) : nullptr;
    // Without centre frames the piece falls back to its primitives, and the colour, the additive
    // flag and the quality have no effect. This test also guarantees that sheet is not null below.
    if (sequence == nullptr || sequence->GetFrameCount() == 0) {
        DrawPrimitivesAndCentre();
        return;
    }
    ColorValue c = colour != nullptr ? *colour : SeveralMiceEnabled() ? m_Color : sheet->GetColor();
    // The piece's own alpha scales whatever alpha the colour brings, rounded down: 255 at an
    // m_Alpha of 0.5 gives 127.
    c.Set(c.GetRed(), c.GetGreen(), c.GetBlue(),
          static_cast<int>(std::floor(static_cast<float>(c.GetAlpha()) * m_Alpha)));
    CFrame* frame = sequence->GetFrame(GetCenterFrameIndex());
    // An amplify-light sequence is drawn additively even when the caller did not ask for it.
    std::uint32_t options = IsAmplifyLight(*sequence) || additive
                                ? static_cast<std::uint32_t>(CBlitXParams::kAdditive)
                                : 0u;
    if (highQuality)
        options |= CBlitXParams::kHighQuality;
    FPoint at;
    GetCurrentPosition(at);
    // The blit gets the whole angle, negated, and not just what the choice of frame left over.
    BlitSequenceFrame(sheet->GetCenterSequence(), frame, at.x, at.y, -m_Angle, m_DrawScale, c,
                      options, spans);
    DrawCentreCross();
}

void CPropParvelShape::DrawInStyleColor() {
    DrawInStyleColorWith(nullptr);
}

// White leaves the frame's own colours alone. Only play with several mice, or a piece made of a
// single lightning primitive, is tinted.
void CPropParvelShape::DrawInStyleColorWith(TransformedSpanCache* spans) {
    ColorValue c(255, 255, 255, 255);
    const CPropParvelShapeStyleSheet* sheet = GetStyleSheet();
    if (SeveralMiceEnabled())
        c = m_Color;
    else if (m_ShapePrimitiveArray.Count() == 1 && m_ShapePrimitiveArray[0] != nullptr &&
             m_ShapePrimitiveArray[0]->GetPrimitiveType() == PrimitiveKind::kLightningPiece &&
             sheet != nullptr)
        c = sheet->GetColor();
    // The colour's own alpha is overridden, so that only m_Alpha can fade the piece here.
    c.Set(c.GetRed(), c.GetGreen(), c.GetBlue(), 255);
    DrawInColour(&c, false, true, spans);
}

// The span cache is made at the first board draw and kept by the piece for later ones.
// DrawInStyleColor goes the same way but passes no cache.
void CPropParvelShape::DrawOnBoard() {
    if (m_BoardSpans == nullptr)
        m_BoardSpans = std::make_unique<TransformedSpanCache>();
    DrawInStyleColorWith(m_BoardSpans.get());
}

// Adds the effects that lie over the piece, so it must run after the piece itself is drawn.
void CPropParvelShape::DrawOverlays() {
    if (m_ChainLightningIndex != kNoChainLightning) {
        PropPluginHooks& plugins = GetPropPluginHooks();
        const auto index = static_cast<std::uint32_t>(m_ChainLightningIndex);
        // A particle plugin replaces the pulsing mark; the two are not drawn together.
        if (plugins.HasParticlePlugin(*this)) {
            plugins.DrawParticlesAfterProp(*this);
        } else if (m_ChainLightningIndex >= 0 && index < m_ShapePrimitiveArray.Count() &&
                   m_ShapePrimitiveArray[index] != nullptr) {
            ColorValue mark = kChainLightningMark;
            // The sine swings the alpha around 64: a phase of 0 gives 64, the peak 128 and the
            // trough 0.
            mark.Set(
                mark.GetRed(), mark.GetGreen(), mark.GetBlue(),
                static_cast<int>(std::nearbyint(kChainLightningPulse * std::sin(m_PulsePhase)) +
                                 kChainLightningPulse));
            m_ShapePrimitiveArray[index]->FillOutline(ColourWord(mark));
        }
    }
    if (m_FlashCount > 0) {
        // Each flash follows half a sine wave: clear at the start, 235 at half the interval and
        // clear again at its end. A zero interval gives phase 0, a clear flash, instead of a
        // division by zero.
        const float phase = m_FlashInterval != 0 ? m_FlashTimer / m_FlashInterval : 0.0f;
        const ColorValue flash(255, 255, 255,
                               static_cast<int>(std::sin(phase * kHalfCircle) * kFlashBrightness));
        DrawInColour(&flash, true, false);
    }
}

void CPropParvelShape::DrawPlain() {
    DrawInColour(nullptr, false, false);
    DrawOverlays();
}

// Fills the primitives as if the piece stood at the destination with the given angle. They get the
// difference from the current angle: a piece at 90 shown at 30 passes 60. The piece itself is not
// moved.
void CPropParvelShape::DrawPrimitivesTransformed(const ColorValue& colour,
                                                 const FPoint& destination, float angle) {
    FPoint at;
    GetCurrentPosition(at);
    for (auto& primitive : m_ShapePrimitiveArray)
        if (primitive != nullptr)
            primitive->FillOutlineTransformed(ColourWord(colour), at, destination, m_Angle - angle);
}

void CPropParvelShape::OutlinePrimitivesTransformed(const ColorValue& colour,
                                                    const FPoint& destination, float angle) {
    FPoint at;
    GetCurrentPosition(at);
    for (auto& primitive : m_ShapePrimitiveArray)
        if (primitive != nullptr)
            primitive->OutlineTransformed(colour, at, destination, m_Angle - angle);
}

// Passing the same point twice with no turn fills the primitives where the piece now stands.
void CPropParvelShape::DrawPrimitivesTo(const ColorValue& colour) {
    FPoint at;
    GetCurrentPosition(at);
    for (auto& primitive : m_ShapePrimitiveArray)
        if (primitive != nullptr)
            primitive->FillOutlineTransformed(ColourWord(colour), at, at, 0);
}

// Draws from the bottom up: the hint, the piece, its overlays, the refusal tint and the fold-out
// marker. Moving the hint later would lay it over the held piece. Without a current layout nothing
// is drawn, not even the piece.
void CPropParvelShape::DrawWithPlacementHint() {
    CPlayfieldLayout* layout = GetCurrentPlayfieldLayout();
    if (layout == nullptr)
        return;
    auto* eye = static_cast<CPropParvelShapeHintEye*>(
        layout->FindPropByClass(CPropParvelShapeHintEye::SGetClassInfo()));
    const float reach = eye != nullptr ? eye->GetCurrentMaxDistance() : 0.0f;
    const float angleWeight = eye != nullptr ? eye->GetCurrentDistancePerAngleDifference() : 0.0f;
    const float trashReach = eye != nullptr ? eye->GetCurrentMaxTrashHintDistance() : 0.0f;
    BoardServices& board = GetBoardServices();
    const float pulse = board.ReadHintEyeTimers().pulseRatio;

    // Without an eye there is no reach, and so no hint.
    bool hinted = false;
    FPoint position;
    float angle = 0, cost = 0;
    // The search reach is practically unlimited, so the trash can is considered only when no
    // placement is found at all. A placement found beyond the eye's reach gives no hint, even
    // close to the can.
    if (board.FindClosestPlacement(*this, angleWeight, kClosestPlacementReach, position, angle,
                                   cost)) {
        // The test for a positive reach also protects the division in HintAlpha.
        if (reach > 0 && cost <= reach) {
            DrawPrimitivesTransformed(ColorValue(kFitHint[0], kFitHint[1], kFitHint[2],
                                                 HintAlpha(reach - cost, reach, pulse)),
                                      position, angle);
            OutlinePrimitivesTransformed(kFitOutline, position, angle);
            hinted = true;
        }
    } else if (FPoint trash; board.GetTrashCanPosition(trash)) {
        // Without a can to drop it on, nothing is hinted.
        FPoint at;
        GetCurrentPosition(at);
        const float distance = std::hypot(trash.x - at.x, trash.y - at.y);
        if (trashReach > 0 && distance <= trashReach) {
            // Passing the piece's own angle makes the turn zero, so the red ghost lies on the can
            // as the piece is held.
            DrawPrimitivesTransformed(
                ColorValue(kTrashHint[0], kTrashHint[1], kTrashHint[2],
                           HintAlpha(trashReach - distance, trashReach, pulse)),
                trash, m_Angle);
            hinted = true;
        }
    }
    // Set at each draw, so the eye is switched off again as soon as the piece leaves the reach.
    if (eye != nullptr)
        eye->SetActive(hinted);
    DrawInColour(nullptr, false, false);
    DrawOverlays();
    // Twice the remaining share, capped at 1, holds the tint at 190 for the first half; with a
    // quarter of the time left it is 95.
    if (m_RefusalTimer > 0)
        DrawPrimitivesTo(ColorValue(
            kRefusalRed[0], kRefusalRed[1], kRefusalRed[2],
            static_cast<int>(std::min(1.0f, 2 * m_RefusalTimer / kRefusalTime) * kRefusalOpacity)));
    DrawFoldOutMarker();
}
