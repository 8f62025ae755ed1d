/*
 * Turns earned points into a short-lived text prop and adds them to the level's score.
 * SpawnFloatingScore rounds the points, picks a free spot among the scores already on the top
 * layer, and hands a new prop to that layer. From then on Update moves the timer and the rise
 * forward, and Draw derives position and opacity from those two. When the timer reaches the
 * lifetime, Update marks the prop for deletion and Draw shows nothing more.
 */
#include "game/board/floating_score.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/math/fast_trig.h"
#include "foundation/math/random.h"
#include "frames/frame.h"
#include "game/board/board_services.h"
#include "objects/reflection/class_registration.h"
#include "pixels/blit_state.h"
#include "pixels/tinted_blit_types.h"
#include "props/playfield_hooks.h"
#include "props/playfield_layer.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "props/transitions/burn_transition.h"
#include "shapes/fonts/font.h"
#include "shapes/fonts/font_library.h"

namespace {

constexpr std::int32_t kScoreStep = 50;
constexpr std::int32_t kLeastScore = 100;
// Scores closer than this in y are stacked this far apart, with a sideways jitter of up to this.
constexpr float kStackSpacing = 30.0f;
constexpr float kSidewaysJitter = 30.0f;
// A score nearer the top of the screen than this moves down by as much.
constexpr float kTopMargin = 30.0f;
constexpr float kQuarterTurn = 1.5707964f;  // radians
constexpr float kOpaque = 255.0f;

// One blit type serves every score; being static, it outlives each Draw that lends its address to
// a font.
CBlitType32& FadingTextBlitType() {
    static CBlitType32 type;
    return type;
}

}  // namespace

// The defaults for lifetime, velocity and offset repeat the member initialisers in the class, so a
// change to one belongs in both. Timer and rise are running state and are not registered.
PARVEL_REGISTER(CPropParvelFloatingScore, 1.0f) {
    r.Category("Parvel");
    r.String<&Self::m_Text>("Text").Default("");
    r.Float<&Self::m_TimeToLive>("Time To Live").Default(kDefaultTimeToLive).Units("seconds");
    r.Int<&Self::m_Velocity>("Velocity").Default(20).Units("Pixels Per Second");
    r.ListItem<&Self::m_Justification>("Text Justification", &JustificationList())
        .Default("Justify Center");
    r.FloatPoint<&Self::m_InitialTextOffset>("Initial Text Offset").Default(0, -20);
    r.ListItem<&Self::m_Font>("Font", GetFontLibrary);
}

CPropParvelFloatingScore::CPropParvelFloatingScore() = default;
CPropParvelFloatingScore::~CPropParvelFloatingScore() = default;

// The fade follows a quarter cosine, slow at first and faster towards the end: 1 second into a
// life of 2 gives 255 * cos(0.785), about 180. A lifetime of zero counts as fully spent. The clamp
// matters once the timer passes the lifetime, where the cosine turns negative and could not be
// converted to unsigned.
std::uint32_t CPropParvelFloatingScore::GetAlpha() const {
    const float life = m_TimeToLive != 0 ? m_Timer / m_TimeToLive : 1.0f;
    const float alpha = std::nearbyint(kOpaque * FastCos(life * kQuarterTurn));
    return static_cast<std::uint32_t>(std::clamp(alpha, 0.0f, kOpaque));
}

void CPropParvelFloatingScore::Update(float dt) {
    // The area is marked before and after the move, so that both the old place and the new one are
    // redrawn.
    MarkDrawAreaDirty();
    m_Timer += dt;
    if (m_Timer < m_TimeToLive)
        m_Rise += static_cast<float>(m_Velocity) * dt;
    else
        MarkForDeletion();
    CProp::Update(dt);
    MarkDrawAreaDirty();
}

void CPropParvelFloatingScore::Draw() {
    if (IsMarkedForDeletion())
        return;
    CFont* font = GetFontLibrary().GetByIndex(m_Font);
    CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame();
    if (font == nullptr || screen == nullptr)
        return;
    FPoint at;
    GetCurrentPosition(at);
    at.x += m_InitialTextOffset.x;
    at.y += m_InitialTextOffset.y;
    // Glyphs kept in a form the tinting blit cannot read (run-length coded, or of another depth)
    // are drawn unfaded rather than not at all.
    const DString& text = m_Text.GetText();
    const CFrame* glyph =
        text.IsEmpty() ? nullptr : font->GetGlyph(static_cast<unsigned char>(*text.CStr()));
    const bool fades =
        glyph != nullptr && FadingTextBlitType().GetFunction(*glyph, *screen) != nullptr;
    // The font comes from the shared library, so its blit type is swapped just for this text and
    // put back below. When not fading, the current type is read instead, and putting it back
    // changes nothing.
    CBlitType* previous =
        fades ? font->SetBlitTypeObject(&FadingTextBlitType()) : font->GetBlitType();
    BlitColor = {255, 255, 255, static_cast<std::uint8_t>(GetAlpha())};
    font->DrawText(*screen, static_cast<std::int32_t>(at.x),
                   static_cast<std::int32_t>(at.y - m_Rise), text, m_Justification);
    (void)font->SetBlitTypeObject(previous);
    BlitColor = {};
}

// Adding half a step before the whole-number division rounds to the nearest step: 124 gives 100,
// 125 gives 150. An input of 10 rounds to 0 and is raised to 100.
std::int32_t RoundFloatingScore(std::int32_t points) {
    return std::max((points + kScoreStep / 2) / kScoreStep * kScoreStep, kLeastScore);
}

CPropParvelFloatingScore* AsFloatingScore(CProp* prop) {
    return dynamic_cast<CPropParvelFloatingScore*>(prop);
}

CPropParvelFloatingScore* SpawnFloatingScore(std::int32_t points, const FloatPoint& position) {
    const std::int32_t shown = RoundFloatingScore(points);
    BoardServices& board = GetBoardServices();
    CPlayfieldLayout* layout = GetCurrentPlayfieldLayout();
    const std::uint32_t layers = layout != nullptr ? layout->GetLayerCount() : 0;
    CPlayfieldLayer* layer = layers > 0 ? layout->GetLayer(layers - 1) : nullptr;
    CPropParvelFloatingScore* spawned = nullptr;
    if (layer != nullptr) {
        FloatPoint p = position;
        // Later props are compared with the already moved position. Starting at y 110, a score at
        // 100 pushes the new one to 130, and a following score at 130 pushes it on to 160.
        for (std::uint32_t i = 0; i < layer->GetPropCount(); ++i) {
            const CPropParvelFloatingScore* other = AsFloatingScore(layer->GetProp(i));
            if (other == nullptr)
                continue;
            FPoint q;
            other->GetCurrentPosition(q);
            if (std::fabs(q.y - p.y) < kStackSpacing) {
                p.y = q.y + kStackSpacing;
                p.x += GetEffectsRandom().Float(-kSidewaysJitter, kSidewaysJitter);
            }
        }
        if (p.y < kTopMargin)
            p.y += kTopMargin;
        DString text;
        text.FormatWithThousands(shown);
        auto score = std::make_unique<CPropParvelFloatingScore>();
        // Defaults go in first, since they include an empty text that would replace the one set
        // next.
        score->ResetToDefaults();
        score->SetText(text);
        score->SetFont(board.GetTuning().floatingTextFont);
        score->SetCurrentPosition(p);
        // The plain pointer is taken before the move empties the unique_ptr; the layer owns the
        // prop afterwards.
        spawned = score.get();
        layer->AddProp(std::move(score));
    }
    board.AddToLevelScore(shown);
    return spawned;
}
