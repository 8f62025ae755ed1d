/*
 * Places power-ups on open spots of the board and turns those that a piece covers into selectable
 * items on the conveyor. The spawner counts down and clones a prototype onto a random open
 * primitive. The clone then moves through its states: on the board, flying, fading, finished.
 * While it flies, the conveyor item it asked for is held at scale 0, and afterwards that item
 * grows to full size by its own updates. Selecting the item runs its style sheet's statement,
 * destroys it and adds to the score. The level, the belt and the tuning values are reached through
 * PlayHooks.
 */
#include "game/board/power_ups.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/math/random.h"
#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "game/board/board_services.h"
#include "game/board/parvel_primitive.h"
#include "game/board/play_hooks.h"
#include "objects/reflection/class_registration.h"
#include "platform/clock.h"
#include "props/plugins/tool_tip_plugin.h"
#include "props/prop_plugin_hooks.h"
#include "script/statement.h"
#include "shapes/blits/transformed_blit.h"
#include "sound/audio.h"
#include "sound/audio_library.h"

namespace {

// Glyph statuses from the completion on to the end of the glyph's transition.
constexpr std::uint32_t kFirstCompletingStatus = 2;
constexpr std::uint32_t kLastCompletingStatus = 5;
// The board power-up blinks over the last seconds of its life.
constexpr float kBlinkSeconds = 2.0f;
constexpr float kBlinkRate = 10.0f;  // radians per second
constexpr float kFadeInRate = 2.0f;  // alpha per second
constexpr float kOpaque = 255.0f;
// The square of a 16 pixel radius, compared with a squared distance so that no root is needed.
constexpr std::int32_t kEditorHitRadiusSquared = 256;

CSequence* SequenceAt(ListIndex index) {
    if (index == 0)
        return nullptr;
    return GetSequenceLibrary().GetByIndex(index);
}

// True while at least one glyph has a status from 2 to 5, both ends included; the spawner waits as
// long as this holds.
bool IsAnyGlyphCompleting(PlayHooks& hooks) {
    for (std::uint32_t glyph = 0; glyph < hooks.GetGlyphCount(); ++glyph) {
        const std::uint32_t status = hooks.GetGlyphStatus(glyph);
        if (status >= kFirstCompletingStatus && status <= kLastCompletingStatus)
            return true;
    }
    return false;
}

}  // namespace

PARVEL_REGISTER(CPropParvelPowerUpStyleSheet, 1.0f) {
    r.Category("Parvel");
    r.ListItem<&Self::m_ConveyorIconSequence>("Conveyor Icon Sequence", GetSequenceLibrary);
    r.Object<&Self::m_OnSelectionStatement>("On Selection Statement");
    r.Object<&Self::m_ToolTip>("Tool Tip");
}

CPropParvelPowerUpStyleSheet::CPropParvelPowerUpStyleSheet() = default;
CPropParvelPowerUpStyleSheet::~CPropParvelPowerUpStyleSheet() = default;

// The sheet takes ownership, and a statement set earlier is destroyed.
void CPropParvelPowerUpStyleSheet::SetOnSelectionStatement(std::unique_ptr<CStatement> statement) {
    m_OnSelectionStatement = std::move(statement);
}

void CPropParvelPowerUpStyleSheet::SetToolTip(std::unique_ptr<CPropPluginToolTip> toolTip) {
    m_ToolTip = std::move(toolTip);
}

// Answers the first frame, which the extents and the editor hit test measure by. Draw picks its
// frame by the clock instead, so the measured size does not change with the animation. Null when
// there is no sequence or it has no frames.
CFrame* CPropParvelPowerUpStyleSheet::GetIconFrame() const {
    CSequence* sequence = SequenceAt(m_ConveyorIconSequence);
    return sequence != nullptr && sequence->GetFrameCount() > 0 ? sequence->GetFrame(0) : nullptr;
}

// The library is built at the first call and shared from then on.
PowerUpStyleSheetLibrary& GetPowerUpStyleSheetLibrary() {
    static PowerUpStyleSheetLibrary library;
    return library;
}

void RegisterPowerUpStyleSheetLibrary() {
    GetPowerUpStyleSheetLibrary().RegisterInList(PowerUpStyleSheetLibrary::kListName,
                                                 PowerUpStyleSheetLibrary::kFolder);
}

// --- Conveyor power-up
// ----------------------------------------------------------------------------

PARVEL_REGISTER(CPropParvelPowerUp, 1.0f) {
    r.Category("Parvel");
    r.ListItem<&Self::m_StyleSheet>("Style Sheet", GetPowerUpStyleSheetLibrary);
}

CPropParvelPowerUp::CPropParvelPowerUp() = default;
CPropParvelPowerUp::~CPropParvelPowerUp() = default;

// Callers test the result for null, and a power-up without a style sheet simply has no icon, tip
// or statement.
CPropParvelPowerUpStyleSheet* CPropParvelPowerUp::GetStyleSheet() const {
    return GetPowerUpStyleSheetLibrary().GetByIndex(m_StyleSheet);
}

// Takes the power-up over and destroys it, so the caller must already have taken it out of its
// owner. Both the drawn areas and the statement need the living object, which is why they come
// before the reset.
void CPropParvelPowerUp::OnSelected(std::unique_ptr<CPropParvelPowerUp> powerUp) {
    if (!powerUp)
        return;
    powerUp->MarkDrawAreaDirty();
    if (CPropParvelPowerUpStyleSheet* kind = powerUp->GetStyleSheet()) {
        // The statement runs to its end here with the power-up as its argument, before anything is
        // torn down.
        if (CStatement* statement = kind->GetOnSelectionStatement())
            CStatement::ExecuteImmediately(statement, powerUp.get(), 0);
        if (powerUp->m_ToolTip)
            powerUp->m_ToolTip->MarkDrawAreaDirty(*powerUp);
    }
    // Nothing below may use the power-up any more; the score needs only the hooks.
    powerUp.reset();
    PlayHooks& hooks = GetPlayHooks();
    if (hooks.HasCurrentPlayer())
        hooks.AddToLevelScore(hooks.GetPowerupPoints());
}

// The origin is the frame's top relative to the position, normally negative: an origin of -20 at
// scale 0.5 reaches 10 above. Without an icon the extent is 0.
float CPropParvelPowerUp::GetExtentAbove() const {
    CPropParvelPowerUpStyleSheet* kind = GetStyleSheet();
    CFrame* frame = kind != nullptr ? kind->GetIconFrame() : nullptr;
    return frame != nullptr ? -static_cast<float>(frame->GetOriginY()) * m_Scale : 0.0f;
}

float CPropParvelPowerUp::GetExtentBelow() const {
    CPropParvelPowerUpStyleSheet* kind = GetStyleSheet();
    CFrame* frame = kind != nullptr ? kind->GetIconFrame() : nullptr;
    if (frame == nullptr)
        return 0.0f;
    // Origin plus height is the bottom edge: -20 with a height of 50 gives 30, or 15 at scale 0.5.
    // The height is cast first so that the sum with a negative origin stays signed.
    return static_cast<float>(frame->GetOriginY() + static_cast<std::int32_t>(frame->GetHeight())) *
           m_Scale;
}

void CPropParvelPowerUp::Update(float dt) {
    CProp::Update(dt);
    // An icon below full size grows by the share of the expand time that has passed: 0.05 seconds
    // of 0.5 adds 0.1. An expand time of zero or less jumps straight to full size.
    if (m_Scale < 1.0f) {
        const float expandTime = GetPlayHooks().GetTimeForPowerupToExpand();
        m_Scale = expandTime > 0 ? m_Scale + std::min(dt / expandTime, 1.0f) : 1.0f;
    }
    CPropParvelPowerUpStyleSheet* kind = GetStyleSheet();
    if (kind == nullptr || kind->GetToolTip() == nullptr)
        return;
    if (!m_ToolTip) {
        // The sheet is shared between power-ups, so each clones its own tip to keep its own state.
        // The clone is made at the first update that finds a tip on the sheet and is itself
        // updated from the next one on.
        std::unique_ptr<CObject> copy = kind->GetToolTip()->Clone();
        m_ToolTip.reset(static_cast<CPropPluginToolTip*>(copy.release()));
    } else {
        m_ToolTip->Update(*this, dt);
    }
}

void CPropParvelPowerUp::Draw() {
    CPropParvelPowerUpStyleSheet* kind = GetStyleSheet();
    const ListIndex icon = kind != nullptr ? kind->GetConveyorIconSequence() : 0;
    if (CSequence* sequence = SequenceAt(icon)) {
        if (CFrame* frame = sequence->GetFrameForClock()) {
            FPoint position;
            GetCurrentPosition(position);
            BlitSequenceFrame(icon, frame, position.x, position.y, 0, m_Scale,
                              ColorValue(255, 255, 255, 255), 0);
        }
    }
    // The base class draws last, over the icon, and also when there is no icon.
    CProp::Draw();
}

void CPropParvelPowerUp::DrawOverlay() {
    // There is no tip until Update has cloned one.
    if (m_ToolTip)
        m_ToolTip->Draw(*this);
}

bool CPropParvelPowerUp::HitTestEditorPoint(const IPoint& point) const {
    CPropParvelPowerUpStyleSheet* kind = GetStyleSheet();
    CFrame* frame = kind != nullptr ? kind->GetIconFrame() : nullptr;
    // Written as a negated comparison so that zero, negative and NaN scales are all turned away
    // before the divisions below.
    if (frame == nullptr || !(m_Scale > 0))
        return false;
    FPoint position;
    GetCurrentPosition(position);
    // Undoes the scale to find the pixel in the unscaled frame: a point 30 to the right at scale
    // 0.5 tests pixel 60.
    const auto x = static_cast<std::int32_t>(std::lround((point.x - position.x) / m_Scale));
    const auto y = static_cast<std::int32_t>(std::lround((point.y - position.y) / m_Scale));
    return frame->IsPixelSet(x, y);
}

// --- Spawner
// --------------------------------------------------------------------------------------

PARVEL_REGISTER(CPowerUpPowerUpSpawner, 1.0f) {
    r.Category("Parvel");
    r.Float<&Self::m_MinTimeBetweenSpawns>("Min Time Between Spawns")
        .Default(2.0f)
        .Units("seconds");
    r.Float<&Self::m_MaxTimeBetweenSpawns>("Max Time Between Spawns")
        .Default(10.0f)
        .Units("seconds");
    r.Enum<&Self::m_PowerUpsOnConveyorToSlowSpawn>("Number of Power Ups On Conveyor To Slow Spawn")
        .Default(1);
    r.Float<&Self::m_TimeToSlowSpawnsIfTooMany>("Time To Slow Spawns If Too Many").Default(20.0f);
    r.Float<&Self::m_PercentZeroToOneToStopSpawner>("Percent Zero To One To Stop Spawner")
        .Default(0.45f)
        .Range(0, 1.0f);
}

CPowerUpPowerUpSpawner::CPowerUpPowerUpSpawner() = default;
CPowerUpPowerUpSpawner::~CPowerUpPowerUpSpawner() = default;

void CPowerUpPowerUpSpawner::Update(float dt) {
    PlayHooks& hooks = GetPlayHooks();
    // At or above the stopping fill the countdown is paused, not reset, and it goes on from the
    // same value when the belt empties. Without a conveyor it always runs.
    if (!hooks.HasConveyor() || hooks.GetPowerUpFill() < m_PercentZeroToOneToStopSpawner)
        m_Countdown -= dt;
    // A countdown that runs out while a glyph is completing stays run out, so the power-up comes
    // at the first update after the completion.
    if (m_Countdown > 0 || IsAnyGlyphCompleting(hooks))
        return;
    SpawnBoardPowerUp();
    // The wait is drawn anew even if nothing could be placed. With the defaults, a draw of 6
    // seconds becomes 26 when the conveyor already holds one power-up.
    m_Countdown = GetRandom().Float(m_MinTimeBetweenSpawns, m_MaxTimeBetweenSpawns);
    // Both counts are unsigned.
    if (CountPowerUpsOnConveyor() >= m_PowerUpsOnConveyorToSlowSpawn)
        m_Countdown += m_TimeToSlowSpawnsIfTooMany;
}

// --- Board power-up
// -------------------------------------------------------------------------------

CParvelPrimitive* PrimitivePointer::GetPrimitive() const {
    // The cast is unchecked, so only a CParvelPrimitive may be stored in this pointer. Null stays
    // null.
    return static_cast<CParvelPrimitive*>(Get());
}

CPropParvelPowerUp* PowerUpPointer::GetPowerUp() const {
    return static_cast<CPropParvelPowerUp*>(Get());
}

PARVEL_REGISTER(CPropParvelPowerupPowerup, 1.0f) {
    r.Category("Parvel");
    r.Float<&Self::m_MaxNumberOfSecondsAlive>("Max Number Of Seconds Alive").Default(4.0f);
    r.Int<&Self::m_OpenPrimitiveIndex>("Open Primitive Index").Default(0);
    r.ListItem<&Self::m_OnBoardSequence>("On Board Sequence", GetSequenceLibrary);
    r.Float<&Self::m_SequenceScale>("Sequence Scale").Default(1.0f);
    // A particle-system library index.
    r.Enum<&Self::m_FlyingToConveyorParticleSystem>("Flying To Conveyor Particle System");
    r.Float<&Self::m_TimeToFlyToTarget>("Time To Fly To Target").Default(0.75f);
    r.Float<&Self::m_TimeToFade>("Time To Fade").Default(0.2f);
}

CPropParvelPowerupPowerup::CPropParvelPowerupPowerup() = default;
CPropParvelPowerupPowerup::~CPropParvelPowerupPowerup() = default;

// Must be called before the first update: the glyph index is what the test for a covering shape
// asks about, and the open index is what later spawns compare their draw with.
void CPropParvelPowerupPowerup::PlaceOn(CParvelPrimitive& primitive, std::int32_t openIndex,
                                        std::int32_t glyph) {
    SetCurrentPosition(*primitive.GetPosition());
    m_Primitive.Set(&primitive);
    m_OpenPrimitiveIndex = openIndex;
    m_GlyphIndex = glyph;
}

void CPropParvelPowerupPowerup::Update(float dt) {
    CProp::Update(dt);
    m_TotalTime += dt;
    // One state is handled per update; a change made by a handler takes effect at the next update.
    switch (m_State) {
    case State::kOnBoard:
        UpdateOnBoard(dt);
        break;
    case State::kFlyingToConveyor:
        UpdateFlying(dt);
        break;
    case State::kFading:
        // Marked from the first fading update on. The fade time counts on for as long as updates
        // still arrive.
        MarkForDeletion();
        if (m_FadeTime < m_TimeToFade)
            m_FadeTime += dt;
        else
            m_State = State::kFinished;
        break;
    case State::kFinished:
        // Power-ups that ran out of time, got no conveyor item or lost their target come here
        // without fading.
        MarkForDeletion();
        break;
    }
}

void CPropParvelPowerupPowerup::UpdateOnBoard(float dt) {
    // Marks the area at the alpha last drawn, before this update changes it, so that the old look
    // of the icon is redrawn.
    MarkDrawAreaDirty();
    m_TimeAlive += dt;
    if (CSequence* sequence = SequenceAt(m_OnBoardSequence)) {
        const auto frames = static_cast<float>(sequence->GetFrameCount());
        // The position counts frames with a fraction, and the wrap keeps that fraction: 12.5 in a
        // sequence of 12 becomes 0.5. Draw cuts the fraction off.
        m_FramePosition += sequence->GetFramesPerSecond() * dt;
        if (frames > 0 && std::floor(m_FramePosition) >= frames)
            m_FramePosition = std::fmod(m_FramePosition, frames);
    }
    CParvelPrimitive* primitive = m_Primitive.GetPrimitive();
    // A primitive deleted under the power-up leaves nothing to collect it by.
    const bool covered =
        primitive != nullptr && !IsMarkedForDeletion() &&
        primitive->FindShallowestShape(static_cast<std::uint32_t>(m_GlyphIndex)) != nullptr;
    // Tested before the lifetime, so a piece that covers the power-up in its last update still
    // collects it.
    if (covered) {
        Collect();
        return;
    }
    // With a life of 4 seconds the icon fades in, which takes half a second from alpha 0, stands
    // until 2 seconds, blinks until 4 and is then finished. A life under 2 seconds blinks from the
    // start.
    if (m_TimeAlive > m_MaxNumberOfSecondsAlive)
        m_State = State::kFinished;
    else if (m_TimeAlive > m_MaxNumberOfSecondsAlive - kBlinkSeconds)
        m_Alpha = 0.5f + 0.5f * std::sin(kBlinkRate *
                                         (m_TimeAlive - m_MaxNumberOfSecondsAlive - kBlinkSeconds));
    else
        m_Alpha = std::clamp(m_Alpha + kFadeInRate * dt, 0.0f, 1.0f);
    // And at the alpha it is drawn with: new on the board or at the bottom of a blink the icon
    // is wholly clear above, which marks nothing.
    MarkDrawAreaDirty();
}

// Called only from UpdateOnBoard once the primitive is known to exist, which the unchecked use of
// m_Primitive below relies on.
void CPropParvelPowerupPowerup::Collect() {
    PlayHooks& hooks = GetPlayHooks();
    // The belt owns the new item; m_Target only refers to it.
    CPropParvelPowerUp* target = hooks.AddPowerUpToConveyor();
    m_Target.Set(target);
    // Without a conveyor item the power-up ends quietly, with no sound, flight or score.
    if (target == nullptr) {
        m_State = State::kFinished;
        return;
    }
    // The start is copied, so the flight no longer depends on the primitive.
    m_FlightStart = *m_Primitive.GetPrimitive()->GetPosition();
    // Hides the conveyor item until the flight reaches it.
    target->SetIconScale(0);
    m_State = State::kFlyingToConveyor;
    AudioPlayParams params;
    GetAudioLibrary().PlayAudio(hooks.GetSquishPowerupPowerupAudio(), &params);
    GetBoardServices().AttachParticleSystem(*this, m_FlyingToConveyorParticleSystem);
    RequestLayerTransfer();
    GetBoardServices().SpawnFloatingScore(hooks.GetPowerupPowerupPoints(), m_FlightStart);
}

void CPropParvelPowerupPowerup::UpdateFlying(float dt) {
    CPropParvelPowerUp* target = m_Target.GetPowerUp();
    // The conveyor item may be gone before the flight ends, and then there is nowhere left to fly.
    if (target == nullptr) {
        m_State = State::kFinished;
        return;
    }
    MarkDrawAreaDirty();
    // Repeated at each update because the item's own Update keeps growing it from any scale below
    // 1.
    target->SetIconScale(0);
    // Compares the time reached by the previous update, so the last move is made before the state
    // changes. A flight time of zero goes straight to fading.
    if (m_FlightTime >= m_TimeToFlyToTarget) {
        m_State = State::kFading;
        m_FadeTime = 0;
        return;
    }
    m_FlightTime += dt;
    const float t = m_TimeToFlyToTarget > 0 ? m_FlightTime / m_TimeToFlyToTarget : 1.0f;
    FPoint end;
    // The target's position is read anew each time, so the path bends after an item that moves. At
    // half the time the power-up is midway between its start and where the item is now.
    target->GetCurrentPosition(end);
    SetCurrentPosition(
        {m_FlightStart.x * (1 - t) + end.x * t, m_FlightStart.y * (1 - t) + end.y * t});
}

void CPropParvelPowerupPowerup::Draw() {
    CSequence* sequence = SequenceAt(m_OnBoardSequence);
    // The icon is drawn only on the board; from the collection on, only the particles below show
    // the power-up.
    if (m_State == State::kOnBoard && sequence != nullptr) {
        if (CFrame* frame = sequence->GetFrame(static_cast<std::uint32_t>(m_FramePosition))) {
            FPoint position;
            GetCurrentPosition(position);
            const auto alpha = static_cast<int>(std::lround(m_Alpha * kOpaque));
            // The cache is made at the first draw and kept, so later draws of the icon can use it
            // again.
            if (m_OnBoardSpans == nullptr)
                m_OnBoardSpans = std::make_unique<TransformedSpanCache>();
            BlitSequenceFrame(m_OnBoardSequence, frame, position.x, position.y, 0, m_SequenceScale,
                              ColorValue(255, 255, 255, alpha), 0, m_OnBoardSpans.get());
        }
    }
    GetPropPluginHooks().DrawParticlesAfterProp(*this);
}

void CPropParvelPowerupPowerup::DrawOverlay() {
    // While the main mouse carries a piece the base overlay is left out and the hover time is held
    // at zero, so a tip has to be waited for afresh once the piece is let go.
    if (!GetPlayHooks().IsShapeOnMainMouse()) {
        CProp::DrawOverlay();
        return;
    }
    if (CPropPluginToolTip* tip = GetPropToolTip(*this))
        tip->SetHoverTimer(0);
}

bool CPropParvelPowerupPowerup::HitTestEditorPoint(const IPoint& point) const {
    FPoint position;
    GetCurrentPosition(position);
    const float dx = static_cast<float>(point.x) - position.x;
    const float dy = static_cast<float>(point.y) - position.y;
    // The edge is not included: an offset of 10 and 12 gives 244 and hits, while 16 and 0 gives
    // 256 and misses.
    return dx * dx + dy * dy < kEditorHitRadiusSquared;
}

// Places at most one clone of the prototype and gives it to the level's list. It returns without a
// word when something it needs is lacking, so callers cannot tell whether one was placed.
void SpawnBoardPowerUp() {
    PlayHooks& hooks = GetPlayHooks();
    std::vector<std::unique_ptr<CProp>>* list = hooks.GetBoardPowerUps();
    const CProp* prototype = hooks.GetBoardPowerUpPrototype();
    // Without a level, its list or a prototype there is nothing to place.
    if (hooks.GetLevelProp() == nullptr || list == nullptr || prototype == nullptr)
        return;
    std::uint32_t glyph = 0;
    // Takes the first glyph that has open primitives; later glyphs get a power-up only when those
    // before them have none.
    while (glyph < hooks.GetGlyphCount() && hooks.GetOpenPrimitiveCount(glyph) == 0)
        ++glyph;
    if (glyph >= hooks.GetGlyphCount())
        return;
    // The search above guarantees a count above zero, so the random draw has a range to choose
    // from.
    const std::uint32_t count = hooks.GetOpenPrimitiveCount(glyph);
    std::uint32_t index = GetRandom().Below(count);
    for (const std::unique_ptr<CProp>& existing : *list) {
        const auto* onBoard = static_cast<const CPropParvelPowerupPowerup*>(existing.get());
        if (existing->IsKindOf(CPropParvelPowerupPowerup::SGetClassInfo()) &&
            onBoard->GetOpenPrimitiveIndex() == static_cast<std::int32_t>(index)) {
            // One more draw only: the second is kept whatever it hits.
            index = GetRandom().Below(count);
            break;
        }
    }
    CParvelPrimitive* primitive = hooks.GetOpenPrimitive(glyph, index);
    std::unique_ptr<CObject> clone = prototype->Clone();
    if (primitive == nullptr || !clone ||
        !clone->IsKindOf(CPropParvelPowerupPowerup::SGetClassInfo()))
        return;
    // Ownership moves to the exact type only after the kind test; a clone of another kind is
    // destroyed by the return above.
    auto powerUp = std::unique_ptr<CPropParvelPowerupPowerup>(
        static_cast<CPropParvelPowerupPowerup*>(clone.release()));
    powerUp->PlaceOn(*primitive, static_cast<std::int32_t>(index),
                     static_cast<std::int32_t>(glyph));
    list->push_back(std::move(powerUp));
}

std::uint32_t CountPowerUpsOnConveyor() {
    return GetPlayHooks().CountPowerUpsOnConveyor();
}
