#pragma once
// A particle is one small sprite that a particle system launches, moves for a fixed time and then
// recycles; CParticle is its run-time record, held in its system's pool. A particle definition
// gives the look and the motion: a sprite sequence, a blend mode, a time to live, gravity and
// five curves over the particle's life (scale, colour, alpha, speed multiplier, angle). The
// particle system owns its definitions and its pool; a record only borrows its definition, its
// frame and its system.

#include <cstdint>
#include <span>

#include "foundation/math/points.h"
#include "objects/lists/static_table_array.h"
#include "objects/properties/array_property.h"
#include "objects/properties/list_item_property.h"
#include "objects/reflection/object.h"
#include "pixels/color_value.h"
#include "pixels/frame_pixels.h"

class CFrame;
class CFrameInterface;
class CParticleDefinition;
class CParticleSystem;

// The fixed option lists of a definition, with the values that files store as names.
enum class ParticleBlendMode : std::uint32_t { kIntense = 0, kNormal = 1 };
enum class ParticleInitialDirection : std::uint32_t { kFaceMovingDirection = 0, kFaceRandom = 1 };
enum class ParticleDirectionOverTime : std::uint32_t {
    kFaceMovingDirectionPlusOffset = 0,
    kFaceAbsoluteAngle = 1,
    kAddRelativeAngle = 2,
};
StaticTableArray& GetParticleBlendModeList();
StaticTableArray& GetParticleInitialDirectionList();
StaticTableArray& GetParticleDirectionOverTimeList();

// Red, green and blue of a colour curve, interpolated separately.
struct ParticleTint {
    float red = 255;
    float green = 255;
    float blue = 255;
};

// Samples a curve placed at equal steps over a life: the first value at fraction 0, the last at
// fraction 1. An empty curve answers its default, one value answers itself.
float SampleParticleCurve(std::span<const float> values, float fraction, float fallback);
ParticleTint SampleParticleCurve(std::span<const ColorValue> values, float fraction);

class CParticle : public CObject {
    PARVEL_CLASS(CParticle, CObject);

public:
    // The life fraction never reaches 1, so that the last segment of a curve always applies.
    static constexpr float kLastLifeFraction = 0.9999f;

    CParticle() = default;

    // age / time to live, held in [0, kLastLifeFraction]; the last fraction without a life.
    static float LifeFraction(float age, float timeToLive);

    // One step of a live particle: move, fall, turn.
    void UpdateParticle(float dt);
    // The angle a new particle starts with, after its velocity is set.
    void SetInitialAngle();
    // One transformed blit of the particle's frame into the frame; nothing when a curve hides it.
    // Answers the area the blit affected (empty when hidden), which the particle also keeps as
    // its drawn area until its next step.
    IRect DrawParticle(CFrameInterface& frame);
    // Where the particle was last drawn or marked since it last moved; null once it has moved.
    const IRect* GetDrawnArea() const { return m_HasDrawnArea ? &m_DrawnArea : nullptr; }
    void ForgetDrawnArea() { m_HasDrawnArea = false; }

    FloatPoint m_Position;
    FloatPoint m_Velocity;
    float m_Age = 0;
    float m_Angle = 0;  // degrees; 0 points up, positive turns clockwise on screen
    float m_LifeFraction = 0;
    CParticleSystem* m_Owner = nullptr;
    const CParticleDefinition* m_Definition = nullptr;
    CFrame* m_Frame = nullptr;  // frame 0 of the definition's sequence, taken at spawn
    CParticle* m_Next = nullptr;

private:
    IRect m_DrawnArea;
    bool m_HasDrawnArea = false;
};

// A definition inherits the record's run-time fields and leaves them unused.
class CParticleDefinition : public CParticle {
    PARVEL_CLASS(CParticleDefinition, CParticle);

public:
    // The curve defaults where a curve has no entries.
    static constexpr float kDefaultScale = 1.0f;
    static constexpr float kDefaultAlpha = 255.0f;
    static constexpr float kDefaultSpeedMultiplier = 1.0f;
    static constexpr float kDefaultAngle = 1.0f;

    CParticleDefinition() = default;

    float GetTimeToLive() const { return m_TimeToLive; }
    void SetTimeToLive(float seconds) { m_TimeToLive = seconds; }
    ListIndex GetSequence() const { return m_Sequence; }
    void SetSequence(ListIndex sequence) { m_Sequence = sequence; }
    float GetGravity() const { return m_Gravity; }
    void SetGravity(float gravity) { m_Gravity = gravity; }
    ParticleBlendMode GetBlendMode() const { return static_cast<ParticleBlendMode>(m_BlendMode); }
    void SetBlendMode(ParticleBlendMode mode) { m_BlendMode = static_cast<ListIndex>(mode); }
    // "Intense" particles add their light to what lies below. Read from the blend mode itself,
    // so that a clone, which is never read from a file, agrees with its original.
    bool IsIntense() const { return GetBlendMode() == ParticleBlendMode::kIntense; }
    ParticleInitialDirection GetInitialDirection() const {
        return static_cast<ParticleInitialDirection>(m_InitialDirection);
    }
    void SetInitialDirection(ParticleInitialDirection direction) {
        m_InitialDirection = static_cast<ListIndex>(direction);
    }
    ParticleDirectionOverTime GetDirectionOverTime() const {
        return static_cast<ParticleDirectionOverTime>(m_DirectionOverTime);
    }
    void SetDirectionOverTime(ParticleDirectionOverTime direction) {
        m_DirectionOverTime = static_cast<ListIndex>(direction);
    }
    bool ChangesMoveDirectionWithAngle() const { return m_ChangeMoveDirectionWithAngle; }
    void SetChangesMoveDirectionWithAngle(bool change) { m_ChangeMoveDirectionWithAngle = change; }

    // The float curves, by the name of their property.
    enum class Curve { kScale, kAlpha, kSpeedMultiplier, kAngle };
    void SetCurve(Curve curve, std::span<const float> values);
    void SetColors(std::span<const ColorValue> values);

    float ScaleAt(float f) const { return SampleParticleCurve(m_Scales.Items(), f, kDefaultScale); }
    float AlphaAt(float f) const { return SampleParticleCurve(m_Alphas.Items(), f, kDefaultAlpha); }
    float SpeedMultiplierAt(float f) const {
        return SampleParticleCurve(m_SpeedMultipliers.Items(), f, kDefaultSpeedMultiplier);
    }
    float AngleAt(float f) const { return SampleParticleCurve(m_Angles.Items(), f, kDefaultAngle); }
    ParticleTint ColorAt(float f) const { return SampleParticleCurve(m_Colors.Items(), f); }
    bool HasScales() const { return !m_Scales.IsEmpty(); }
    bool HasAlphas() const { return !m_Alphas.IsEmpty(); }

private:
    ListIndex m_Sequence = 0;
    float m_Gravity = 0;
    PropertyArray<float> m_Scales;
    PropertyArray<ColorValue> m_Colors;
    PropertyArray<float> m_Alphas;
    PropertyArray<float> m_SpeedMultipliers;
    ListIndex m_DirectionOverTime = 0;
    ListIndex m_InitialDirection = 0;
    bool m_ChangeMoveDirectionWithAngle = false;
    PropertyArray<float> m_Angles;
    ListIndex m_BlendMode = 0;
    float m_TimeToLive = 1.0f;
};
