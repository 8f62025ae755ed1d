#pragma once
// A particle system is an emitter: for a set time it launches particles from a small polygon at a
// rate that follows a curve, with a random direction inside an angle range, and keeps them in a
// fixed pool until they die. Designers author systems as items of the particle-system library;
// the game never runs a library item itself. A running instance is a clone held by a prop's
// "Particle System" plug-in, whose emission reads every value through the library item it was
// attached from (its template). The instance owns its pool; the template owns the definitions
// its particles borrow. A system placed directly on a layer has no template and does nothing.

#include <cstdint>
#include <memory>

#include "foundation/math/points.h"
#include "objects/libraries/object_library.h"
#include "objects/lists/static_table_array.h"
#include "objects/properties/array_property.h"
#include "objects/properties/list_item_property.h"
#include "props/particles/particle.h"
#include "props/prop.h"
#include "shapes/polygons/polygon2d.h"

enum class ParticleDrawOrder : std::uint32_t { kBeforeOwningProp = 0, kAfterOwningProp = 1 };
enum class ParticleEmitFrom : std::uint32_t {
    kInsidePolygon = 0,
    kEdgeOfPolygon = 1,
    kTracingEdge = 2,
    kTracingEdgeSkipLastSegment = 3,
};
StaticTableArray& GetParticleDrawOrderList();
StaticTableArray& GetParticleEmitFromList();

class CDirtyRectFrame;
class CFrame;

class CParticleSystem : public CProp {
    PARVEL_CLASS(CParticleSystem, CProp);

public:
    // The pool holds at least the particles of this rate over the longest life.
    static constexpr float kMinimumPoolRate = 500.0f;  // particles per second
    // The most records a pool holds, whatever the rate and the lives ask for: a life of hours
    // must not take the machine's memory.
    static constexpr std::uint32_t kMaxPoolSize = 16384;
    // Whole-pixel points drawn before a thin or empty emitter polygon gives up and emits from
    // its centre.
    static constexpr std::uint32_t kMaxInsideAttempts = 64;

    CParticleSystem();
    ~CParticleSystem() override;

    // The prop interface.
    void UpdateParticles(float dt) override;
    void Draw() override;
    void DrawEditor() override;
    Polygon2D* GetPolygon() override { return &m_EmitterPolygon; }
    void SetPolygon(const Polygon2D& polygon) override { m_EmitterPolygon.SetPointsFrom(polygon); }

    virtual void SetEmitterPosition(float x, float y) { m_EmitterPosition = FloatPoint{x, y}; }
    virtual FloatPoint GetEmitterPosition() const { return m_EmitterPosition; }
    // Takes the record (the free list's head) into the live list as a new particle of the
    // template's definition d; false without such a definition.
    virtual bool SpawnParticle(CParticle* record, std::uint32_t definitionIndex);

    // The emission steps, in the order UpdateParticles runs them.
    void AdvanceEmission(float dt);
    void SpawnParticles(std::uint32_t count);
    void UpdateLiveParticles(float dt);
    // Marks the areas the live particles leave: where they were last drawn, else where they are.
    void MarkDrawnAreas(CDirtyRectFrame& screen);
    // Which live particles DrawParticles draws: all, or those not drawn or marked since they
    // last moved.
    enum class ParticleSelection { kEvery, kWithoutDrawnArea };
    void DrawParticles(ParticleSelection selection = ParticleSelection::kEvery);

    // A fresh start of emission from the library item (null: none); live particles stay.
    void Restart(CParticleSystem* templateSystem);
    CParticleSystem* GetTemplate() const { return m_Template; }
    bool IsActive() const { return m_Active; }
    void SetActive(bool active) { m_Active = active; }
    float GetTimeSinceStart() const { return m_TimeSinceStart; }
    float GetParticlesOwed() const { return m_ParticlesOwed; }
    float GetTracePhase() const { return m_TracePhase; }
    std::uint32_t GetPoolSize() const { return m_PoolSize; }
    std::uint32_t CountLiveParticles() const;
    bool HasLiveParticles() const { return m_LiveHead != nullptr; }
    const CParticle* GetLiveParticles() const { return m_LiveHead; }
    // The emission has nothing more to give: a timed system past its end, a burst that went
    // off and has nothing left owed, or a stopped one.
    bool IsEmissionOver() const;

    // The stored values, which an instance reads from its template.
    const PropertyArray<float>& GenerateCounts() const { return m_GenerateCounts; }
    void SetGenerateCounts(std::span<const float> counts);
    // Appends a definition and answers it.
    CParticleDefinition& AddDefinition(std::unique_ptr<CParticleDefinition> definition);
    const PropertyArray<std::unique_ptr<CParticleDefinition>>& Definitions() const {
        return m_Definitions;
    }
    float GetHowLongToGenerate() const { return m_HowLongToGenerate; }
    void SetHowLongToGenerate(float seconds) { m_HowLongToGenerate = seconds; }
    void SetSpeed(float speed) { m_Speed = speed; }
    void SetAngleRange(float minimum, float maximum) {
        m_AngleRangeMinimum = minimum;
        m_AngleRangeMaximum = maximum;
    }
    void SetEmitterAngleOffset(float degrees) { m_EmitterAngleOffset = degrees; }
    ParticleDrawOrder GetDrawOrder() const { return static_cast<ParticleDrawOrder>(m_DrawOrder); }
    void SetDrawOrder(ParticleDrawOrder order) { m_DrawOrder = static_cast<ListIndex>(order); }
    ParticleEmitFrom GetEmitFrom() const { return static_cast<ParticleEmitFrom>(m_EmitFrom); }
    void SetEmitFrom(ParticleEmitFrom from) { m_EmitFrom = static_cast<ListIndex>(from); }
    void SetTimeToTrace(float seconds) { m_TimeToTrace = seconds; }
    const Polygon2D& GetEmitterPolygon() const { return m_EmitterPolygon; }

private:
    // Builds the pool at the first emission step; nothing while no definition lives.
    void AllocateParticles();
    // Where a new particle starts, relative to the emitter.
    FloatPoint ChooseEmitOffset();
    FloatPoint PointInsidePolygon(const Polygon2D& polygon) const;
    static FloatPoint PointAlongOutline(const Polygon2D& polygon, float length);
    static float OutlineLength(const Polygon2D& polygon, bool skipLastEdge);

    PropertyArray<float> m_GenerateCounts;
    float m_HowLongToGenerate = 4.0f;
    float m_Speed = 16.0f;
    float m_AngleRangeMinimum = -179.0f;
    float m_AngleRangeMaximum = 180.0f;
    float m_EmitterAngleOffset = 0;
    ListIndex m_DrawOrder = 0;
    ListIndex m_EmitFrom = 0;
    float m_TimeToTrace = 1.0f;
    Polygon2D m_EmitterPolygon;
    PropertyArray<std::unique_ptr<CParticleDefinition>> m_Definitions;

    float m_TimeSinceStart = 0;
    float m_OutlineLength;
    float m_OutlineLengthWithoutLastEdge;
    CParticleSystem* m_Template = nullptr;
    std::uint32_t m_NextDefinition = 0;
    float m_ParticlesOwed = 0;
    CParticle* m_LiveHead = nullptr;
    CParticle* m_FreeHead = nullptr;
    std::uint32_t m_PoolSize = 0;
    std::unique_ptr<CParticle[]> m_Pool;
    FloatPoint m_EmitterPosition;
    bool m_Active = true;
    // Set while UpdateParticles marks the particles' areas dirty without drawing them.
    bool m_Marking = false;
    // The screen (only compared, never used) and its rectangle that the particles' drawn areas
    // were found on; areas found elsewhere are found again before they are marked.
    const CFrame* m_AreasDrawnOn = nullptr;
    IRect m_AreasDrawnWithin;
    float m_TracePhase = 0;
};

class ParticleSystemLibrary final : public ObjectLibraryOf<CParticleSystem> {
public:
    static constexpr const char* kTypeName = "ParticleSystem";
    static constexpr const char* kFolder = "Resources/ParticleSystems";
    ParticleSystemLibrary() : ObjectLibraryOf(kTypeName) {}
};

ParticleSystemLibrary& GetParticleSystemLibrary();
