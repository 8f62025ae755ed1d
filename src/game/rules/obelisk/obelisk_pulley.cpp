#include "game/rules/obelisk/obelisk_pulley.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/fast_trig.h"
#include "frames/dirty/dirty_rect_frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "game/rules/obelisk/obelisk.h"
#include "objects/reflection/class_registration.h"
#include "objects/reflection/clone_as.h"
#include "props/playfield_hooks.h"
#include "props/playfield_layer.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "shapes/blits/transformed_blit.h"
#include "shapes/paths/shape2d_path.h"
#include "shapes/rendering/shape2d_textured_renderers.h"
#include "sound/audio_library.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kQuarterTurn = 1.5707964f;  // radians
constexpr float kFullTurnRadians = 6.2831855f;
constexpr float kFullTurn = 360.0f;  // degrees
constexpr float kDegreesPerRadian = 57.2957763671875f;
// The rope runs round the top of the wheel in steps of this angle.
constexpr float kRopeStep = kPi / 32;
constexpr float kOpaque = 255.0f;
constexpr const char* kHudLayer = "hud";

// The alpha of a fraction of opacity, truncated.
std::int32_t AlphaOf(float fraction) {
    return std::clamp(static_cast<std::int32_t>(fraction * kOpaque), 0, 255);
}

// t / duration, where a duration of nothing has already run its course.
float FractionOf(float t, float duration) {
    return duration > 0 ? t / duration : 1.0f;
}

FPoint Lerp(const FPoint& from, const FPoint& to, float f) {
    return {(1 - f) * from.x + f * to.x, (1 - f) * from.y + f * to.y};
}

const CSequence* FindSequence(ListIndex sequence) {
    return sequence != 0 && sequence < GetSequenceLibrary().GetCount()
               ? GetSequenceLibrary().GetByIndex(sequence)
               : nullptr;
}

}  // namespace

// --- The weight ---------------------------------------------------------------------------------

PARVEL_REGISTER(CPropParvelWeight, 1.0f) {
    r.Category("Parvel");
    r.ListItem<&Self::m_Sequence>("Sequence Index", GetSequenceLibrary);
    r.Float<&Self::m_Scale>("Scale").Default(1.0f);
    r.FloatPoint<&Self::m_Offset>("Offset").Default(2, -15);
}

CPropParvelWeight::CPropParvelWeight() = default;
CPropParvelWeight::~CPropParvelWeight() = default;

void CPropParvelWeight::SetFlyFraction(float fraction) {
    m_CurrentOffset = {fraction * m_Offset.x, fraction * m_Offset.y};
}

void CPropParvelWeight::SetAlpha(std::int32_t alpha) {
    m_Colour = ColorValue(255, 255, 255, alpha);
}

void CPropParvelWeight::Draw() {
    CProp::Draw();
    const CSequence* sequence = FindSequence(m_Sequence);
    CFrame* frame = sequence != nullptr ? sequence->GetFrame(0) : nullptr;
    CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame();
    if (frame == nullptr || screen == nullptr)
        return;
    FPoint at;
    GetCurrentPosition(at);
    CBlitXParams blit(frame, at.x, at.y, m_Angle, m_Scale, m_Scale, m_Colour, 0, m_CurrentOffset.x,
                      m_CurrentOffset.y);
    screen->DrawRenderable(blit);
}

// --- The pulley ---------------------------------------------------------------------------------

PARVEL_REGISTER(CPropParvelObeliskPulley, 1.0f) {
    r.Category("Parvel");
    r.ListItem<&Self::m_BracketSequence>("Bracket Sequence", GetSequenceLibrary);
    r.ListItem<&Self::m_WheelSequence>("Wheel Sequence", GetSequenceLibrary);
    r.ListItem<&Self::m_RopeTexture>("Rope Texture", GetSequenceLibrary);
    r.ListItem<&Self::m_KnotSequence>("Rope Knot Sequence", GetSequenceLibrary);
    r.ListItem<&Self::m_RaisingSound>("Raising Sound", GetAudioLibrary);
    r.ListItem<&Self::m_ClackSound>("Clack Sound", GetAudioLibrary);
    r.ListItem<&Self::m_FadingSound>("Fading Sound", GetAudioLibrary);
    r.Float<&Self::m_TimeToPlayClack>("Time To Play Clack").Default(0.5f);
    r.Object<&Self::m_WeightTemplate>("Weight To Clone");
    r.Float<&Self::m_FadeInTime>("Seconds To Fade In").Default(1.0f);
    r.Float<&Self::m_FadeOutTime>("Seconds To Fade Out").Default(2.0f);
    r.Float<&Self::m_Scale>("Scale").Default(1.0f);
    r.Float<&Self::m_InitialLeftRope>("Initial Rope Length Left Side").Default(100);
    r.Float<&Self::m_WheelRadius>("Pulley/Wheel Radius").Default(25);
    r.Float<&Self::m_FlyTime>("Weight/Time To Fly Into Place").Default(2.0f);
    r.Float<&Self::m_MinimumSwingRate>("Weight/Minimum Swing Rate").Default(4);
    r.Float<&Self::m_SwingFactor>("Weight/Rope Length Swing Factor").Default(0.005f);
    r.Float<&Self::m_SwingDamper>("Weight/Rope Swing Angle Damper").Default(0.25f);
    r.Float<&Self::m_ObeliskRopeOffset>("Obelisk/Obelisk Rope Length Offset").Default(25);
}

CPropParvelObeliskPulley::CPropParvelObeliskPulley() = default;
CPropParvelObeliskPulley::~CPropParvelObeliskPulley() = default;

CPropParvelObelisk* CPropParvelObeliskPulley::GetObelisk() const {
    return static_cast<CPropParvelObelisk*>(m_Obelisk.Get());
}

CPropParvelObeliskPulley::Rope CPropParvelObeliskPulley::MeasureRope() const {
    FPoint at;
    GetCurrentPosition(at);
    const CPropParvelObelisk* obelisk = GetObelisk();
    const float range = obelisk != nullptr ? obelisk->GetTowerSlideRange() : 0;
    const float shown =
        obelisk != nullptr ? std::clamp(obelisk->GetVisualLevel(), 0.0f, 100.0f) : 0;
    Rope rope;
    rope.leftLength = m_InitialLeftRope + shown * range / 100.0f;
    rope.remainingSlide = range - shown * range / 100.0f;
    rope.obeliskEnd = {at.x + m_WheelRadius,
                       obelisk != nullptr ? at.y + rope.remainingSlide + m_ObeliskRopeOffset : 0};
    return rope;
}

void CPropParvelObeliskPulley::Update(float dt) {
    CProp::Update(dt);
    MarkDrawAreaDirty();
    switch (m_State) {
    case State::kAdded:
        Start();
        break;
    case State::kFadingIn:
        FadeIn(dt);
        break;
    case State::kRaising:
        Swing(dt);
        break;
    case State::kFadingOut:
        FadeOut(dt);
        break;
    case State::kHandingOver:
        HandOver(dt);
        break;
    case State::kObeliskAtMaximum:
        FlyToMaximum(dt);
        break;
    }
}

void CPropParvelObeliskPulley::GiveSuccess() {
    if (m_SuccessGiven)
        return;
    m_SuccessGiven = true;
    if (CPropParvelObelisk* obelisk = GetObelisk())
        obelisk->ApplySuccess(m_SuccessAmount, m_BonusShapes);
}

void CPropParvelObeliskPulley::Start() {
    m_Obelisk.Set(GetPlayfieldStack().FindPropByClass(CPropParvelObelisk::SGetClassInfo()));
    CPropParvelObelisk* obelisk = GetObelisk();
    if (obelisk != nullptr) {
        obelisk->SyncToVisualLevel();
        m_RopeEnd = MeasureRope().obeliskEnd;
    }
    CPropParvelObeliskPulley* oldest = nullptr;
    const CPlayfieldLayout* layout = GetCurrentPlayfieldLayout();
    const CPlayfieldLayer* hud = layout != nullptr ? layout->FindLayer(kHudLayer) : nullptr;
    for (std::uint32_t i = 0; hud != nullptr && i < hud->GetPropCount() && oldest == nullptr; ++i) {
        CProp* prop = hud->GetProp(i);
        if (prop != nullptr && prop != this && !prop->IsMarkedForDeletion() &&
            prop->IsKindOf(SGetClassInfo()))
            oldest = static_cast<CPropParvelObeliskPulley*>(prop);
    }
    if (oldest == nullptr || oldest->m_State == State::kFadingOut) {
        m_State = State::kFadingIn;
    } else if (oldest->m_State == State::kFadingIn) {
        // The weight still flying in takes this success, bonus shapes and all, and gives it once.
        oldest->AddSuccessAmount(m_SuccessAmount);
        oldest->AddBonusShapes(m_BonusShapes);
        m_SuccessGiven = true;
        m_DrawRope = false;
        m_State = State::kHandingOver;
    } else {
        m_DrawRope = false;
        m_State = State::kHandingOver;
        GiveSuccess();
    }
    if (obelisk != nullptr && obelisk->GetVisualLevel() >= CPropParvelObelisk::kFullLevel)
        m_State = State::kObeliskAtMaximum;
    FPoint at;
    GetCurrentPosition(at);
    m_WeightPoint = {at.x - m_WheelRadius, at.y + MeasureRope().leftLength};
    if (m_WeightTemplate != nullptr) {
        m_Weight = CloneAs<CPropParvelWeight>(*m_WeightTemplate);
        if (m_Weight != nullptr)
            m_Weight->SetCurrentPosition(m_WeightStart);
    }
    MarkDrawAreaDirty();
}

void CPropParvelObeliskPulley::FlyWeight(float fraction, const FPoint& to) {
    if (m_Weight == nullptr)
        return;
    m_Weight->SetFlyFraction(fraction);
    m_Weight->SetCurrentPosition(Lerp(m_WeightStart, to, fraction));
}

void CPropParvelObeliskPulley::SetAlpha(std::int32_t alpha) {
    m_Colour = ColorValue(255, 255, 255, alpha);
    if (m_Weight != nullptr)
        m_Weight->SetAlpha(alpha);
}

void CPropParvelObeliskPulley::Remove() {
    if (m_Weight != nullptr)
        m_Weight->MarkForDeletion();
    MarkForDeletion();
}

void CPropParvelObeliskPulley::FadeIn(float dt) {
    if (m_FadeTimer > m_FadeInTime && m_FlyTimer > m_FlyTime) {
        if (m_Weight != nullptr)
            m_Weight->SetCurrentPosition(m_WeightPoint);
        if (GetObelisk() != nullptr) {
            GiveSuccess();
            PlayObeliskSound(m_RaisingSound);
        }
        m_State = State::kRaising;
        m_Colour = ColorValue(255, 255, 255, 255);
        m_FadeTimer = 0;
        MarkDrawAreaDirty();
        return;
    }
    FPoint at;
    GetCurrentPosition(at);
    const Rope rope = MeasureRope();
    m_RopeEnd = rope.obeliskEnd;
    m_WeightPoint.y = at.y + rope.leftLength;
    if (m_FadeTimer <= m_FadeInTime) {
        m_Colour = ColorValue(255, 255, 255, AlphaOf(FractionOf(m_FadeTimer, m_FadeInTime)));
        m_FadeTimer += dt;
    }
    // The flight's clock runs without a weight too, or the success would never be applied.
    if (m_FlyTimer <= m_FlyTime) {
        FlyWeight(std::min(FractionOf(m_FlyTimer, m_FlyTime), 1.0f), m_WeightPoint);
        m_FlyTimer += dt;
        MarkDrawAreaDirty();
    }
}

void CPropParvelObeliskPulley::FadeOut(float dt) {
    if (m_FadeTimer <= 0)
        PlayObeliskSound(m_FadingSound);
    if (m_FadeTimer > m_FadeOutTime) {
        Remove();
        return;
    }
    SetAlpha(m_FadeOutTime > 0 ? AlphaOf((m_FadeOutTime - m_FadeTimer) / m_FadeOutTime) : 0);
    m_FadeTimer += dt;
    Swing(dt);
}

void CPropParvelObeliskPulley::HandOver(float dt) {
    if (m_FadeTimer > m_FlyTime || m_Weight == nullptr) {
        Remove();
        return;
    }
    // The weight heads for the weight of the pulley that took the success over.
    const CProp* first = GetPlayfieldStack().FindPropByClass(SGetClassInfo());
    if (first != nullptr && first != this)
        m_WeightPoint = static_cast<const CPropParvelObeliskPulley*>(first)->m_WeightPoint;
    const float f = std::min(FractionOf(m_FadeTimer, m_FlyTime), 1.0f);
    SetAlpha(AlphaOf(1 - f));
    FlyWeight(f, m_WeightPoint);
    m_FadeTimer += dt;
    MarkDrawAreaDirty();
}

void CPropParvelObeliskPulley::FlyToMaximum(float dt) {
    if (m_FlyTimer <= m_FlyTime) {
        FlyWeight(std::min(FractionOf(m_FlyTimer, m_FlyTime), 1.0f), m_RopeEnd);
        m_FlyTimer += dt;
        // At the maximum the success becomes magic shapes when the weight gets there; a success
        // already handed on is not given again.
        if (m_FlyTimer > m_FlyTime)
            GiveSuccess();
    } else if (m_FadeTimer <= m_FadeOutTime) {
        if (m_Weight != nullptr)
            m_Weight->SetAlpha(m_FadeOutTime > 0 ? AlphaOf(1 - m_FadeTimer / m_FadeOutTime) : 0);
        m_FadeTimer += dt;
    } else {
        Remove();
    }
    MarkDrawAreaDirty();
}

void CPropParvelObeliskPulley::Swing(float dt) {
    FPoint at;
    GetCurrentPosition(at);
    const Rope rope = MeasureRope();
    const float oldY = m_RopeEnd.y;
    if (GetObelisk() != nullptr)
        m_RopeEnd = rope.obeliskEnd;
    const float moved = oldY - m_RopeEnd.y;
    if (m_WheelRadius > 0) {
        m_WheelAngle -= moved / (m_WheelRadius * kFullTurnRadians) * kFullTurn;
        if (m_WheelAngle > kFullTurn)
            m_WheelAngle -= kFullTurn;
        else if (m_WheelAngle < 0)
            m_WheelAngle += kFullTurn;
    }
    if (moved == 0) {
        // The tower stopped: the pulley fades out from the next update.
        m_State = State::kFadingOut;
    } else if (m_ClackTimer >= m_TimeToPlayClack) {
        PlayObeliskSound(m_ClackSound);
        m_ClackTimer = 0;
    } else {
        m_ClackTimer += dt;
    }
    m_SwingPhase += (rope.remainingSlide * m_SwingFactor + m_MinimumSwingRate) * dt;
    const float ratio = rope.leftLength > 0 ? rope.remainingSlide / rope.leftLength : 0;
    m_SwingAngle = std::sin(m_SwingPhase) * m_SwingDamper * ratio;
    const float hang = m_SwingAngle + kQuarterTurn;
    m_WeightPoint = {at.x - m_WheelRadius - rope.leftLength * FastCos(hang),
                     at.y + rope.leftLength * FastSin(hang)};
    if (m_Weight != nullptr) {
        m_Weight->SetCurrentPosition(m_WeightPoint);
        float direction =
            std::atan2(m_WeightPoint.y - at.y, m_WeightPoint.x - (at.x - m_WheelRadius));
        if (direction < 0)
            direction += kFullTurnRadians;
        m_Weight->SetAngle((direction - kQuarterTurn) * kDegreesPerRadian);
    }
    MarkDrawAreaDirty();
}

void CPropParvelObeliskPulley::Draw() {
    CProp::Draw();
    CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame();
    if (screen == nullptr)
        return;
    FPoint at;
    GetCurrentPosition(at);
    const CSequence* rope = FindSequence(m_RopeTexture);
    CFrame* texture = rope != nullptr ? rope->GetFrameForClock() : nullptr;
    if (texture != nullptr && m_DrawRope) {
        Shape2DPath path;
        path.MoveToPoint(m_RopeEnd);
        path.LineTo(at.x + m_WheelRadius, at.y);
        for (float a = 0; a > -kPi - m_SwingAngle; a -= kRopeStep)
            path.LineTo(at.x + m_WheelRadius * std::cos(a), at.y + m_WheelRadius * std::sin(a));
        path.LineToPoint(m_WeightPoint);
        CShape2DTexturedOutlineRenderer renderer;
        renderer.m_Texture = texture;
        renderer.m_Path = &path;
        renderer.m_Color = m_Colour;
        // The rope is always drawn whole, also where the screen would draw only dirty cells.
        auto* dirty = screen->IsKindOf(CDirtyRectFrame::SGetClassInfo())
                          ? static_cast<CDirtyRectFrame*>(screen)
                          : nullptr;
        const bool whole =
            dirty != nullptr && dirty->GetDrawMode() == CDirtyRectFrame::DrawMode::kDirtyOnly;
        if (whole)
            dirty->SetDrawMode(CDirtyRectFrame::DrawMode::kDrawAndMark);
        screen->DrawRenderable(renderer);
        if (whole)
            dirty->SetDrawMode(CDirtyRectFrame::DrawMode::kDirtyOnly);
    }
    if (m_DrawRope) {
        DrawSequenceFrame(m_WheelSequence, 0, at.x, at.y, m_WheelAngle, m_Scale, m_Colour, 0);
        DrawSequenceFrame(m_BracketSequence, 0, at.x, at.y, m_BracketAngle, m_Scale, m_Colour, 0);
    }
    if (m_Weight != nullptr)
        m_Weight->Draw();
    DrawSequenceFrame(m_KnotSequence, 0, m_RopeEnd.x, m_RopeEnd.y, 0, m_Scale, m_Colour, 0);
}
