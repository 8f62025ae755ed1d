/*
 * Launches particles from an emitter polygon, ages them in a fixed pool and draws them, while
 * telling a dirty-rectangle screen which areas to redraw. UpdateParticles drives a step: the areas
 * about to be left are marked, emission time adds to a fractional debt of particles, whole
 * particles are paid out of the free list into the live list, and the live ones age, move or
 * return to the free list. Settings are read through the template, whereas time, debt, lists and
 * cached outline lengths belong to the instance. The pool must exist before anything can spawn, so
 * the emission step runs first and builds it. DrawParticles serves both real drawing and the
 * mark-only passes, and the screen's draw mode decides which it is.
 */
#include "props/particles/particle_system.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/random.h"
#include "foundation/profiling/profile_zone.h"
#include "frames/dirty/dirty_rect_frame.h"
#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "objects/properties/float_property.h"
#include "objects/properties/object_property.h"
#include "objects/reflection/class_registration.h"
#include "props/playfield_hooks.h"
#include "shapes/blits/transformed_blit.h"
#include "shapes/polygons/polygon2d_property.h"

namespace {

constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kUpFromXAxis = 90.0f;  // degrees from the x axis to straight up
// Stands for an outline length not yet summed. It is stored and compared as this exact value, so
// the == tests in ChooseEmitOffset are reliable.
constexpr float kNotComputed = -9e9f;
constexpr float kNever = 9e9f;
// A trace time of 0 would never advance.
constexpr float kShortestTraceTime = 0.0001f;
// In the editor a burst goes off again after this long, so that it can be watched.
constexpr float kEditorBurstRepeat = 1.0f;  // seconds
// The rate of a system without a curve.
constexpr float kDefaultGenerateRate = 1.0f;  // particles per second
// An icon lies this far inside the screen before the editor shows the prop icon as well.
constexpr std::int32_t kEditorEdgeMargin = 8;

// The numbers match ParticleDrawOrder, because GetDrawOrder casts the stored index straight to
// that enum.
constexpr StaticTableRecord kDrawOrders[] = {
    {0, "Draw Before Owning Prop", nullptr},
    {1, "Draw After Owning Prop", nullptr},
    {0, nullptr, nullptr},
};
// The numbers match ParticleEmitFrom, which GetEmitFrom casts to. The registration picks its
// default by the text of a row, so a changed text has to be changed there too.
constexpr StaticTableRecord kEmitFrom[] = {
    {0, "Emit From Inside Polygon", nullptr},
    {1, "Emit From Egde Of Polygon", nullptr},
    {2, "Emit Tracing Egde Of Polygon", nullptr},
    {3, "Emit Tracing Egde Of Polygon - Skip last line segment", nullptr},
    {0, nullptr, nullptr},
};

ProfileZone s_UpdateZone("ParticleSystem_UpdateParticles");
ProfileZone s_DrawZone("ParticleSystem_Draw");

// The kind check is what makes the static_cast valid. Callers take null to mean that there is
// nothing to mark, and then draw plainly.
CDirtyRectFrame* GetDirtyScreen() {
    CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame();
    if (screen == nullptr || !screen->IsKindOf(CDirtyRectFrame::SGetClassInfo()))
        return nullptr;
    return static_cast<CDirtyRectFrame*>(screen);
}

// Answers null for an index past the library's end, an empty slot or a sequence without frames, so
// a particle can be born without a frame.
CFrame* FirstFrameOf(ListIndex sequenceIndex) {
    CSequenceLibrary& library = GetSequenceLibrary();
    if (sequenceIndex >= library.GetCount())
        return nullptr;
    const CSequence* sequence = library.GetByIndex(sequenceIndex);
    if (sequence == nullptr || sequence->GetFrameCount() == 0)
        return nullptr;
    return sequence->GetFrame(0);
}

}  // namespace

// Built on the first call. The registration passes this function's address rather than the list,
// so it does not depend on the order in which statics are constructed.
StaticTableArray& GetParticleDrawOrderList() {
    static StaticTableArray list(kDrawOrders);
    return list;
}

StaticTableArray& GetParticleEmitFromList() {
    static StaticTableArray list(kEmitFrom);
    return list;
}

ParticleSystemLibrary& GetParticleSystemLibrary() {
    static ParticleSystemLibrary library;
    return library;
}

// "Generate Counts" and "Particle Definitions" are looked up again by name in SetGenerateCounts
// and AddDefinition, which cast the result to ArrayProperty. Those two must stay registered as
// arrays under these names.
PARVEL_REGISTER(CParticleSystem, 1.0f) {
    r.Array<&Self::m_GenerateCounts>("How Many/Generate Counts", "How Many/Generate Count")
        .Item<FloatProperty>()
        .Default(10.0f);
    // Zero or less makes the system a burst: the first generate count is then a number of
    // particles launched at once, not a rate per second.
    r.Float<&Self::m_HowLongToGenerate>("How Long To Generate").Default(4.0f).Units("seconds");
    r.Float<&Self::m_Speed>("Speed").Default(16.0f).Units("pixels per second");
    // The two angle ranges meet at 0, so values inside them keep the minimum from passing the
    // maximum. SetAngleRange stores its arguments without this check.
    r.Float<&Self::m_AngleRangeMinimum>("Angle Range Minimum")
        .Default(-179.0f)
        .Range(-180.0f, 0)
        .Units("degrees");
    r.Float<&Self::m_AngleRangeMaximum>("Angle Range Maximum")
        .Default(180.0f)
        .Range(0, 180.0f)
        .Units("degrees");
    r.Float<&Self::m_EmitterAngleOffset>("Emitter Angle Offset")
        .Default(0)
        .Range(-360.0f, 360.0f)
        .Units("degrees");
    r.ListItem<&Self::m_DrawOrder>("Draw Order", &GetParticleDrawOrderList())
        .Default("Draw Before Owning Prop");
    r.ListItem<&Self::m_EmitFrom>("Emit From", &GetParticleEmitFromList())
        .Default("Emit From Inside Polygon");
    // SetTimeToTrace writes the field directly and can still store 0, which is why UpdateParticles
    // tests for it again before dividing.
    r.Float<&Self::m_TimeToTrace>("Time To Trace")
        .Default(1.0f)
        .Range(kShortestTraceTime, kNever)
        .Units("seconds");
    r.Add(MakePolygon2DProperty("Emitter Polygon", &Self::m_EmitterPolygon,
                                &GetDefaultEmitterPolygon()));
    r.Array<&Self::m_Definitions>("Particles/Particle Definitions",
                                  "Particles/Particle Definition");
}

CParticleSystem::CParticleSystem()
    : m_OutlineLength(kNotComputed), m_OutlineLengthWithoutLastEdge(kNotComputed) {}

CParticleSystem::~CParticleSystem() = default;

// The array is resized through its property descriptor first, because the copy writes into
// existing elements and needs the room.
void CParticleSystem::SetGenerateCounts(std::span<const float> counts) {
    const auto* descriptor =
        static_cast<const ArrayProperty*>(SGetClassInfo()->FindProperty("Generate Counts"));
    descriptor->SetCount(this, static_cast<std::uint32_t>(counts.size()), -1, true);
    std::copy(counts.begin(), counts.end(), m_GenerateCounts.begin());
}

// The definition must not be null, as the answer is a reference to it. The system owns it from
// here on; it lives on the heap, so the reference survives later growth of the array.
CParticleDefinition& CParticleSystem::AddDefinition(
    std::unique_ptr<CParticleDefinition> definition) {
    const auto* descriptor =
        static_cast<const ArrayProperty*>(SGetClassInfo()->FindProperty("Particle Definitions"));
    const std::uint32_t index = m_Definitions.Count();
    descriptor->SetCount(this, index + 1, -1, true);
    m_Definitions[index] = std::move(definition);
    return *m_Definitions[index];
}

// Setting the time back to 0 is what arms a burst again. The template is only borrowed and must
// outlive its use here; the pool, the trace phase and the next definition's turn carry on as they
// were.
void CParticleSystem::Restart(CParticleSystem* templateSystem) {
    m_Template = templateSystem;
    m_TimeSinceStart = 0;
    m_ParticlesOwed = 0;
}

// Walks the whole live list; HasLiveParticles answers the plain yes or no without a walk.
std::uint32_t CParticleSystem::CountLiveParticles() const {
    std::uint32_t count = 0;
    for (const CParticle* p = m_LiveHead; p != nullptr; p = p->m_Next)
        ++count;
    return count;
}

bool CParticleSystem::IsEmissionOver() const {
    if (m_Template == nullptr || !m_Active)
        return true;
    const float duration = m_Template->m_HowLongToGenerate;
    if (duration > 0)
        return m_TimeSinceStart / duration >= 1.0f;
    // A burst goes off on its first step; after that it is over once nothing is owed that the
    // pool could still take.
    const bool fired = m_TimeSinceStart > 0;
    // Without the pool test, a burst whose definitions have no life would never get a pool, would
    // keep its debt and would never count as over.
    return fired && (m_ParticlesOwed < 1.0f || m_PoolSize == 0);
}

// The marking brackets the movement: once before anything moves and once after. The screen's mode
// and targets are saved first and put back at the end, so nothing between may return early.
void CParticleSystem::UpdateParticles(float dt) {
    ProfileZoneScope zone(s_UpdateZone);
    PlayfieldHooks& hooks = GetPlayfieldHooks();
    CDirtyRectFrame* screen = hooks.IsPlayMode() ? GetDirtyScreen() : nullptr;
    CDirtyRectFrame::DrawMode savedMode = CDirtyRectFrame::DrawMode::kDrawAndMark;
    std::uint32_t savedTargets = 0;
    if (screen != nullptr) {
        // The areas the particles leave and the areas they reach are both redrawn.
        savedMode = screen->GetDrawMode();
        savedTargets = screen->SetDirtyTargets(CDirtyRectFrame::kOwnAndEveryBuffer);
        screen->SetDrawMode(CDirtyRectFrame::DrawMode::kMarkOnly);
        // Keeps DrawParticles from switching the screen back to real drawing during this step.
        m_Marking = true;
        MarkDrawnAreas(*screen);
    }
    if (m_Template != nullptr) {
        const float traceTime =
            m_Template->m_TimeToTrace == 0 ? kShortestTraceTime : m_Template->m_TimeToTrace;
        // The phase runs from 0 to 1 over the trace time and then restarts at 0, dropping any
        // overshoot. With a trace time of 2 s and steps of 0.5 s it goes 0.25, 0.5, 0.75, 1.0, 0.
        m_TracePhase += dt / traceTime;
        if (m_TracePhase > 1.0f)
            m_TracePhase = 0;
        AdvanceEmission(dt);
        // No more than the pool holds can be taken in one step, whatever a curve owes.
        const float owed =
            std::clamp(std::floor(m_ParticlesOwed), 0.0f, static_cast<float>(kMaxPoolSize));
        SpawnParticles(static_cast<std::uint32_t>(owed));
        // Runs even when emission has stopped, so particles already launched live out their time.
        // Those spawned in this step are aged by dt here as well.
        UpdateLiveParticles(dt);
        if (screen != nullptr)
            DrawParticles();
    }
    if (screen != nullptr) {
        m_Marking = false;
        screen->SetDrawMode(savedMode);
        screen->SetDirtyTargets(savedTargets);
    }
}

// Adds to the debt that SpawnParticles pays off. A stopped system loses its debt, so nothing
// bursts out when it is made active again.
void CParticleSystem::AdvanceEmission(float dt) {
    if (!m_Active) {
        m_ParticlesOwed = 0;
        return;
    }
    if (m_Template == nullptr)
        return;
    const CParticleSystem& source = *m_Template;
    const float duration = source.m_HowLongToGenerate;
    const PropertyArray<float>& counts = source.m_GenerateCounts;
    const bool editorOpen = GetPlayfieldHooks().IsLevelEditorOpen();
    if (duration <= 0) {
        if (editorOpen && m_TimeSinceStart > kEditorBurstRepeat)
            m_TimeSinceStart = 0;
        // Tested before the time advances, so the burst is owed once: the addition below moves the
        // time past 0. The count is assigned, not added.
        if (m_TimeSinceStart <= 0 && !counts.IsEmpty())
            m_ParticlesOwed = counts[0];
    }
    m_TimeSinceStart += dt;
    if (duration > 0) {
        const float fraction = m_TimeSinceStart / duration;
        if (fraction >= 1.0f) {
            // The emitter loops in the editor.
            if (editorOpen)
                m_TimeSinceStart = 0;
            return;
        }
        const float rate =
            SampleParticleCurve(counts.Items(), CParticle::LifeFraction(m_TimeSinceStart, duration),
                                kDefaultGenerateRate);
        // The fraction carries over between steps, so slow rates still emit. At 10 per second and
        // steps of 0.016 s the debt grows by 0.16; the seventh step reaches 1.12, one particle is
        // launched and 0.12 stays owed.
        m_ParticlesOwed += rate * dt;
    }
    // An existing pool is kept. If no definition had a life, the pool is still null and the next
    // emitting step tries again.
    if (m_Pool == nullptr)
        AllocateParticles();
}

// Sizes the pool for the fastest count over the longest life. Counts up to 10 with a life of 2 s
// use the minimum rate: 500 * 2 + 1 = 1001 records. A life of 40 s would ask for 20001 and is held
// to 16384.
void CParticleSystem::AllocateParticles() {
    const CParticleSystem& source = *m_Template;
    float fastest = kMinimumPoolRate;
    for (float count : source.m_GenerateCounts)
        fastest = std::max(fastest, count);
    float longest = 0;
    for (const auto& definition : source.m_Definitions) {
        if (definition != nullptr)
            longest = std::max(longest, definition->GetTimeToLive());
    }
    if (!(longest > 0))
        return;
    // Counted in double and held to the bound before it becomes an integer.
    const double wanted = std::floor(static_cast<double>(fastest) * longest) + 1.0;
    m_PoolSize = static_cast<std::uint32_t>(std::min<double>(wanted, kMaxPoolSize));
    m_Pool = std::make_unique<CParticle[]>(m_PoolSize);
    m_FreeHead = nullptr;
    // Runs backwards so that the free list starts at the first record and hands them out in array
    // order. The links are raw pointers into the array, which therefore must not be reallocated
    // while the lists are in use.
    for (std::uint32_t i = m_PoolSize; i-- > 0;) {
        CParticle& record = m_Pool[i];
        record.m_Owner = this;
        record.m_Next = m_FreeHead;
        m_FreeHead = &record;
    }
}

// Definitions take turns, and the turn is kept between steps: with three definitions and four
// particles owed, the order is 0, 1, 2, 0 and the next step begins at 1. A turn that falls on an
// empty or lifeless definition still uses up one owed particle. What an exhausted pool cannot take
// stays owed.
void CParticleSystem::SpawnParticles(std::uint32_t count) {
    if (m_Template == nullptr)
        return;
    const auto definitionCount = m_Template->m_Definitions.Count();
    std::uint32_t done = 0;
    std::uint32_t skipped = 0;
    // The skip limit ends the loop early when nothing can live: two lifeless definitions stop it
    // after two turns, however large the count.
    while (done < count && m_FreeHead != nullptr && definitionCount != 0 &&
           skipped < definitionCount) {
        const std::uint32_t d = m_NextDefinition;
        // The kept turn can lie past the end if the template now has fewer definitions; it is then
        // skipped and wraps to 0 below.
        const CParticleDefinition* definition =
            d < definitionCount ? m_Template->m_Definitions[d].get() : nullptr;
        if (definition != nullptr && definition->GetTimeToLive() > 0) {
            // The call must take the record off the free list, since the loop reads the head
            // afresh on each turn. An override has to keep to this. A refusal cancels the whole
            // debt.
            if (!SpawnParticle(m_FreeHead, d)) {
                m_ParticlesOwed = 0;
                return;
            }
        } else {
            ++skipped;
        }
        ++done;
        m_NextDefinition = m_NextDefinition + 1 >= definitionCount ? 0 : m_NextDefinition + 1;
    }
    m_ParticlesOwed -= static_cast<float>(done);
}

bool CParticleSystem::SpawnParticle(CParticle* record, std::uint32_t definitionIndex) {
    if (m_Template == nullptr || record == nullptr ||
        definitionIndex >= m_Template->m_Definitions.Count())
        return false;
    const CParticleDefinition* definition = m_Template->m_Definitions[definitionIndex].get();
    if (definition == nullptr)
        return false;
    record->m_Definition = definition;
    record->m_Age = 0;
    // The record may come from a dead particle, whose drawn area must not be marked as if it were
    // this one's.
    record->ForgetDrawnArea();
    record->m_Frame = FirstFrameOf(definition->GetSequence());
    // Only the free list's head changes lists; another record is filled in where it stands. The
    // free list has to move on before m_Next is overwritten with the live list's link.
    if (record == m_FreeHead) {
        m_FreeHead = record->m_Next;
        record->m_Next = m_LiveHead;
        m_LiveHead = record;
    }
    const FloatPoint offset = ChooseEmitOffset();
    record->m_Position = FloatPoint{m_EmitterPosition.x + offset.x, m_EmitterPosition.y + offset.y};
    const CParticleSystem& source = *m_Template;
    const float degrees =
        GetRandom().Float(source.m_AngleRangeMinimum, source.m_AngleRangeMaximum) +
        source.m_EmitterAngleOffset;
    // Turns the angle so that 0 degrees points up the screen, where y grows downwards. At speed
    // 16, 0 degrees gives a velocity of about (0, -16) and 90 degrees about (16, 0), to the right.
    const float radians = (degrees - kUpFromXAxis) * kRadiansPerDegree;
    record->m_Velocity =
        FloatPoint{std::cos(radians) * source.m_Speed, std::sin(radians) * source.m_Speed};
    record->SetInitialAngle();
    return true;
}

FloatPoint CParticleSystem::ChooseEmitOffset() {
    const Polygon2D& polygon = m_Template->m_EmitterPolygon;
    if (polygon.IsEmpty())
        return FloatPoint{};
    switch (m_Template->GetEmitFrom()) {
    case ParticleEmitFrom::kInsidePolygon:
        return PointInsidePolygon(polygon);
    case ParticleEmitFrom::kEdgeOfPolygon:
        if (m_OutlineLength == kNotComputed)
            m_OutlineLength = OutlineLength(polygon, false);
        // A random distance along the outline gives each edge particles in proportion to its
        // length: of two edges 30 and 10 long, the first gets about three in four.
        return PointAlongOutline(polygon, GetRandom().Float(0, 1.0f) * m_OutlineLength);
    case ParticleEmitFrom::kTracingEdge:
        if (m_OutlineLength == kNotComputed)
            m_OutlineLength = OutlineLength(polygon, false);
        // The phase changes once per step, so all particles spawned in the same step start at the
        // same point of the outline.
        return PointAlongOutline(polygon, m_TracePhase * m_OutlineLength);
    case ParticleEmitFrom::kTracingEdgeSkipLastSegment:
        if (m_OutlineLengthWithoutLastEdge == kNotComputed)
            m_OutlineLengthWithoutLastEdge = OutlineLength(polygon, true);
        return PointAlongOutline(polygon, m_TracePhase * m_OutlineLengthWithoutLastEdge);
    }
    return FloatPoint{};
}

// Draws points in the bounding box until one falls inside, which spreads them evenly over any
// shape. If half the box is covered, about two tries are needed on average.
FloatPoint CParticleSystem::PointInsidePolygon(const Polygon2D& polygon) const {
    const IRect& bounds = polygon.GetBounds();
    Random& random = GetRandom();
    for (std::uint32_t attempt = 0; attempt < kMaxInsideAttempts; ++attempt) {
        const auto x = static_cast<float>(random.Range(bounds.left, bounds.right));
        const auto y = static_cast<float>(random.Range(bounds.top, bounds.bottom));
        if (polygon.ContainsPoint(x, y))
            return FloatPoint{x, y};
    }
    return FloatPoint{};
}

float CParticleSystem::OutlineLength(const Polygon2D& polygon, bool skipLastEdge) {
    const std::span<const Polygon2DEdge> edges = polygon.GetEdges();
    // The empty test matters because the size is unsigned, and taking 1 from 0 would wrap to a
    // huge count.
    const std::size_t used = skipLastEdge && !edges.empty() ? edges.size() - 1 : edges.size();
    float length = 0;
    for (std::size_t i = 0; i < used; ++i)
        length += edges[i].length;
    return length;
}

// Walks the edges, summing their lengths until one ends beyond the distance. With edges of 10, 20
// and 10 and a distance of 25, the second edge spans 10 to 30 and the point lies 15 along it.
// Edges without length are passed over, and a distance that no edge ends beyond gives the zero
// offset.
FloatPoint CParticleSystem::PointAlongOutline(const Polygon2D& polygon, float length) {
    const std::span<const Polygon2DEdge> edges = polygon.GetEdges();
    float start = 0;
    for (std::uint32_t i = 0; i < edges.size(); ++i) {
        const float end = start + edges[i].length;
        if (end > length && edges[i].length > 0) {
            FloatPoint point;
            polygon.GetPointAlongEdge(i, length - start, point);
            return point;
        }
        start = end;
    }
    return FloatPoint{};
}

void CParticleSystem::UpdateLiveParticles(float dt) {
    // Points at the link that leads to the current particle, so the head and later particles are
    // unlinked in the same way.
    CParticle** link = &m_LiveHead;
    while (CParticle* particle = *link) {
        particle->m_Age += dt;
        // A particle dies on reaching its life exactly, and before it moves. Its successor is
        // stored in the link before m_Next joins the free list, and the link stays put so that the
        // successor is looked at next.
        if (particle->m_Age >= particle->m_Definition->GetTimeToLive()) {
            *link = particle->m_Next;
            particle->m_Next = m_FreeHead;
            m_FreeHead = particle;
            continue;
        }
        particle->UpdateParticle(dt);
        link = &particle->m_Next;
    }
}

void CParticleSystem::MarkDrawnAreas(CDirtyRectFrame& screen) {
    // The areas the particles were last drawn in are marked again as they were, unless they were
    // drawn on another screen or have moved since; those are found by marking them afresh.
    if (m_AreasDrawnOn != &screen || m_AreasDrawnWithin != screen.GetRect()) {
        DrawParticles();
        return;
    }
    // Particles with no known area are gathered into one extra pass restricted to them, so that
    // known areas are not marked twice. An empty area has nothing to redraw.
    bool unknown = false;
    for (const CParticle* particle = m_LiveHead; particle != nullptr; particle = particle->m_Next) {
        const IRect* area = particle->GetDrawnArea();
        if (area == nullptr)
            unknown = true;
        else if (!area->IsEmpty())
            (void)screen.MarkAffectedArea(*area);
    }
    if (unknown)
        DrawParticles(ParticleSelection::kWithoutDrawnArea);
}

void CParticleSystem::DrawParticles(ParticleSelection selection) {
    if (m_LiveHead == nullptr)
        return;
    CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame();
    if (screen == nullptr)
        return;
    CDirtyRectFrame* dirty = GetDirtyScreen();
    const CDirtyRectFrame::DrawMode savedMode =
        dirty != nullptr ? dirty->GetDrawMode() : CDirtyRectFrame::DrawMode::kDrawAndMark;
    // Outside UpdateParticles the screen is put into real drawing whatever its mode was; during
    // the marking passes its mark-only mode is left alone.
    if (dirty != nullptr && !m_Marking)
        dirty->SetDrawMode(CDirtyRectFrame::DrawMode::kDrawAndMark);
    // Particles are small and many: they are sampled without smoothing.
    const std::uint8_t savedPropSwitch = SmoothBlitPropSwitch;
    const std::uint8_t savedLayerSwitch = SmoothBlitLayerSwitch;
    // These switches are global and shared with other drawing, so they are cleared only around the
    // loop and then restored.
    SmoothBlitPropSwitch = 0;
    SmoothBlitLayerSwitch = 0;
    for (CParticle* particle = m_LiveHead; particle != nullptr; particle = particle->m_Next) {
        if (selection == ParticleSelection::kEvery || particle->GetDrawnArea() == nullptr)
            (void)particle->DrawParticle(*screen);
    }
    // Noted after marking passes as well as real drawing, so that MarkDrawnAreas can tell whether
    // the stored areas still apply to the current screen.
    m_AreasDrawnOn = screen;
    m_AreasDrawnWithin = screen->GetRect();
    SmoothBlitPropSwitch = savedPropSwitch;
    SmoothBlitLayerSwitch = savedLayerSwitch;
    if (dirty != nullptr)
        dirty->SetDrawMode(savedMode);
}

// UpdateParticles calls DrawParticles directly, so the time its marking takes counts in the update
// zone and not in this one.
void CParticleSystem::Draw() {
    ProfileZoneScope zone(s_DrawZone);
    DrawParticles();
}

void CParticleSystem::DrawEditor() {
    Draw();
    if (IsNearScreenEdge(kEditorEdgeMargin))
        CProp::DrawEditor();
}
