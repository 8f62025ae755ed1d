/*
 * Moves, turns and draws one particle from the curves that its definition holds over a particle's
 * life. UpdateParticle turns the age into a life fraction, applies the speed and angle found
 * there, and leaves the fraction for DrawParticle, which samples scale, tint and alpha at the same
 * point. Both, like SetInitialAngle, use m_Definition without a check, so it has to be set first.
 */
#include "props/particles/particle.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/random.h"
#include "frames/frame.h"
#include "frames/sequences/sequence_library.h"
#include "objects/properties/float_property.h"
#include "objects/reflection/class_registration.h"
#include "pixels/color_property.h"
#include "props/particles/particle_sprite_blit.h"
#include "shapes/blits/transformed_blit.h"

namespace {

constexpr float kDegreesPerRadian = 57.295776f;
constexpr float kRadiansPerDegree = 0.017453292f;
// Angles count from straight up, the trigonometric functions from the x axis.
constexpr float kUpFromXAxis = 90.0f;
constexpr std::uint32_t kFullTurnDegrees = 360;
constexpr float kMaxTimeToLive = 9e9f;
constexpr float kMaxChannel = 255.0f;

// The registration below names its defaults by these texts, so a renamed entry needs its default
// renamed too. The same holds for the two direction tables.
constexpr StaticTableRecord kBlendModes[] = {
    {0, "Intense", nullptr},
    {1, "Normal", nullptr},
    {0, nullptr, nullptr},
};
constexpr StaticTableRecord kInitialDirections[] = {
    {0, "Face Moving Direction", nullptr},
    {1, "Face Random Direction", nullptr},
    {0, nullptr, nullptr},
};
constexpr StaticTableRecord kDirectionsOverTime[] = {
    {0, "Face Moving Direction Plus Offset", nullptr},
    {1, "Face Absolute Angle", nullptr},
    {2, "Add Relative Angle", nullptr},
    {0, nullptr, nullptr},
};

// Where between two neighbouring values of an n-value curve the fraction falls.
struct CurveSegment {
    std::uint32_t index;
    float weight;
};

// Needs at least two values and a fraction from 0 to just under 1: three values at 0.75 give 2 *
// 0.75 = 1.5, so index 1 and weight 0.5. At a fraction of 1 they would give index 2, and the
// samplers would read past the end at index 3.
CurveSegment SegmentAt(std::uint32_t count, float fraction) {
    const float span = static_cast<float>(count - 1);
    const std::uint32_t index =
        count == 2 ? 0 : static_cast<std::uint32_t>(std::nearbyint(std::floor(span * fraction)));
    return {index, fraction * span - static_cast<float>(index)};
}

float Lerp(float from, float to, float weight) {
    return from + weight * (to - from);
}

// The heading of a velocity in degrees, 0 straight up.
float HeadingOf(const FloatPoint& velocity) {
    // The y axis points down, hence the minus: (0, -1) gives 0, (1, 0) gives 90 and (0, 1) gives
    // 180.
    return std::atan2(velocity.x, -velocity.y) * kDegreesPerRadian;
}

int TruncatedChannel(float value) {
    return static_cast<int>(std::clamp(value, 0.0f, kMaxChannel));
}

}  // namespace

StaticTableArray& GetParticleBlendModeList() {
    static StaticTableArray list(kBlendModes);
    return list;
}

StaticTableArray& GetParticleInitialDirectionList() {
    static StaticTableArray list(kInitialDirections);
    return list;
}

StaticTableArray& GetParticleDirectionOverTimeList() {
    static StaticTableArray list(kDirectionsOverTime);
    return list;
}

// No values give the fallback, and a single value holds for the whole life. The values 1, 3, 0 at
// 0.75 lie halfway between 3 and 0 and give 1.5.
float SampleParticleCurve(std::span<const float> values, float fraction, float fallback) {
    const auto count = static_cast<std::uint32_t>(values.size());
    if (count == 0)
        return fallback;
    if (count == 1)
        return values[0];
    const CurveSegment at = SegmentAt(count, fraction);
    return Lerp(values[at.index], values[at.index + 1], at.weight);
}

// The channels stay floats, so nothing is cut to whole numbers before DrawParticle. The alpha of
// the colours is not used, as alpha has a curve of its own.
ParticleTint SampleParticleCurve(std::span<const ColorValue> values, float fraction) {
    const auto count = static_cast<std::uint32_t>(values.size());
    if (count == 0)
        return ParticleTint{};
    auto tintOf = [](const ColorValue& c) {
        return ParticleTint{static_cast<float>(c.GetRed()), static_cast<float>(c.GetGreen()),
                            static_cast<float>(c.GetBlue())};
    };
    if (count == 1)
        return tintOf(values[0]);
    const CurveSegment at = SegmentAt(count, fraction);
    const ParticleTint from = tintOf(values[at.index]);
    const ParticleTint to = tintOf(values[at.index + 1]);
    return ParticleTint{Lerp(from.red, to.red, at.weight), Lerp(from.green, to.green, at.weight),
                        Lerp(from.blue, to.blue, at.weight)};
}

PARVEL_REGISTER(CParticle, 1.0f) {}

PARVEL_REGISTER(CParticleDefinition, 1.0f) {
    r.Float<&Self::m_TimeToLive>("Time To Live")
        .Default(1.0f)
        .Range(0, kMaxTimeToLive)
        .Units("seconds");
    r.ListItem<&Self::m_Sequence>("Sequence", GetSequenceLibrary).Default("ParticleBasicBlur");
    r.ListItem<&Self::m_BlendMode>("Draw Blend Mode", &GetParticleBlendModeList())
        .Default("Intense");
    r.Float<&Self::m_Gravity>("Gravity").Default(0).Units("pixels per second per second");
    // SetCurve and SetColors look the arrays up by the part after the slash, so a renamed array
    // must be renamed there as well.
    r.Array<&Self::m_Scales>("Scale/Scales", "Scale/Scale")
        .Item<FloatProperty>()
        .Default(CParticleDefinition::kDefaultScale);
    r.Array<&Self::m_Colors>("Color/Colors", "Color/Color")
        .Item<ColorProperty>()
        .Default(255, 255, 255);
    // Alpha runs from 0 to 255 like the colour channels, not from 0 to 1.
    r.Array<&Self::m_Alphas>("Alpha/Alphas", "Alpha/Alpha")
        .Item<FloatProperty>()
        .Default(CParticleDefinition::kDefaultAlpha)
        .Range(0, kMaxChannel);
    r.Array<&Self::m_SpeedMultipliers>("Speed/Speed Multipliers", "Speed/Speed Multiplier")
        .Item<FloatProperty>()
        .Default(CParticleDefinition::kDefaultSpeedMultiplier);
    r.ListItem<&Self::m_InitialDirection>("Angle/Initial Direction",
                                          &GetParticleInitialDirectionList())
        .Default("Face Moving Direction");
    r.ListItem<&Self::m_DirectionOverTime>("Angle/Direction Over Time",
                                           &GetParticleDirectionOverTimeList())
        .Default("Face Moving Direction Plus Offset");
    r.Bool<&Self::m_ChangeMoveDirectionWithAngle>("Angle/Change Move Direction With Angle")
        .Default(false);
    r.Array<&Self::m_Angles>("Angle/Angles", "Angle/Angle").Item<FloatProperty>().Default(0);
}

namespace {

// The name must be that of a registered array with elements of type T, as neither the lookup nor
// the cast is checked. The array is resized before the values are read, so they must not be a view
// of that same array.
template <typename T>
void SetArray(CParticleDefinition& definition, const char* name, PropertyArray<T>& array,
              std::span<const T> values) {
    const auto* descriptor =
        static_cast<const ArrayProperty*>(CParticleDefinition::SGetClassInfo()->FindProperty(name));
    descriptor->SetCount(&definition, static_cast<std::uint32_t>(values.size()), -1, true);
    std::copy(values.begin(), values.end(), array.begin());
}

}  // namespace

void CParticleDefinition::SetCurve(Curve curve, std::span<const float> values) {
    switch (curve) {
    case Curve::kScale:
        SetArray(*this, "Scales", m_Scales, values);
        break;
    case Curve::kAlpha:
        SetArray(*this, "Alphas", m_Alphas, values);
        break;
    case Curve::kSpeedMultiplier:
        SetArray(*this, "Speed Multipliers", m_SpeedMultipliers, values);
        break;
    case Curve::kAngle:
        SetArray(*this, "Angles", m_Angles, values);
        break;
    }
}

void CParticleDefinition::SetColors(std::span<const ColorValue> values) {
    SetArray(*this, "Colors", m_Colors, values);
}

// Age 0.5 of 2 seconds gives 0.25. An age past the end is capped at kLastLifeFraction, which has
// to stay under 1 for SegmentAt. A life of zero or less counts as being at its end, which also
// avoids the division.
float CParticle::LifeFraction(float age, float timeToLive) {
    if (timeToLive <= 0)
        return kLastLifeFraction;
    const float fraction = age / timeToLive;
    if (fraction < 0)
        return 0;
    return fraction > kLastLifeFraction ? kLastLifeFraction : fraction;
}

void CParticle::UpdateParticle(float dt) {
    ForgetDrawnArea();
    const CParticleDefinition& definition = *m_Definition;
    m_LifeFraction = LifeFraction(m_Age, definition.GetTimeToLive());
    // The multiplier scales this step's move only and is not stored in the velocity, so it does
    // not build up from step to step.
    const float multiplier = definition.SpeedMultiplierAt(m_LifeFraction);
    // The move uses the velocity from before this step's fall.
    m_Position.x += m_Velocity.x * multiplier * dt;
    m_Position.y += m_Velocity.y * multiplier * dt;
    // From rest with gravity 100, a step of 0.1 s leaves the place unchanged and makes the fall
    // speed 10; the next such step moves the particle down by 1 at a multiplier of 1.
    m_Velocity.y += definition.GetGravity() * dt;

    const float curveAngle = definition.AngleAt(m_LifeFraction);
    switch (definition.GetDirectionOverTime()) {
    case ParticleDirectionOverTime::kFaceMovingDirectionPlusOffset:
        m_Angle = HeadingOf(m_Velocity) + curveAngle;
        break;
    case ParticleDirectionOverTime::kFaceAbsoluteAngle:
        m_Angle = curveAngle;
        break;
    case ParticleDirectionOverTime::kAddRelativeAngle:
        // Here the curve is a turning speed in degrees per second, added to the angle kept from
        // the step before.
        m_Angle += curveAngle * dt;
        break;
    }
    if (definition.ChangesMoveDirectionWithAngle()) {
        // Turns the velocity to the new angle and keeps its speed, undoing HeadingOf: (3, 4) has
        // speed 5 and at 90 degrees becomes (5, 0). With the moving direction plus an offset of 5,
        // the path thus bends by 5 degrees at each call, whatever dt is.
        const float speed = std::sqrt(m_Velocity.x * m_Velocity.x + m_Velocity.y * m_Velocity.y);
        const float radians = (m_Angle - kUpFromXAxis) * kRadiansPerDegree;
        m_Velocity = FloatPoint{std::cos(radians) * speed, std::sin(radians) * speed};
    }
}

// The velocity must be set before this call for the moving direction. The start angle lasts only
// with kAddRelativeAngle; the other two modes replace it in the first UpdateParticle.
void CParticle::SetInitialAngle() {
    switch (m_Definition->GetInitialDirection()) {
    case ParticleInitialDirection::kFaceMovingDirection:
        m_Angle = HeadingOf(m_Velocity);
        break;
    case ParticleInitialDirection::kFaceRandom:
        m_Angle = static_cast<float>(GetRandom().Below(kFullTurnDegrees));
        break;
    }
}

IRect CParticle::DrawParticle(CFrameInterface& frame) {
    m_DrawnArea = IRect{};
    // Set before the early returns, so that a particle too faint or too small to draw still has a
    // known, empty area.
    m_HasDrawnArea = true;
    const CParticleDefinition& definition = *m_Definition;
    const float alpha = definition.AlphaAt(m_LifeFraction);
    if (definition.HasAlphas() && alpha <= 0)
        return m_DrawnArea;
    const float scale = definition.ScaleAt(m_LifeFraction);
    if (definition.HasScales() && scale <= 0)
        return m_DrawnArea;
    const ParticleTint tint = definition.ColorAt(m_LifeFraction);
    const ColorValue colour(TruncatedChannel(tint.red), TruncatedChannel(tint.green),
                            TruncatedChannel(tint.blue), TruncatedChannel(alpha));
    const std::uint32_t flags =
        definition.IsIntense() ? static_cast<std::uint32_t>(CBlitXParams::kAdditive) : 0u;
    CParticleSpriteBlit blit(m_Frame, m_Position.x, m_Position.y, m_Angle, scale, colour, flags);
    frame.DrawRenderable(blit);
    m_DrawnArea = blit.m_AffectedRect;
    return m_DrawnArea;
}
