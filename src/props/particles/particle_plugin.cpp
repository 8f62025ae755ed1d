/*
 * Binds running particle systems to props and drives them. AttachParticleSystem is the centre:
 * script statements, first use of a plug-in read from a file and free-standing effects reach it,
 * and it clones a library item into the plug-in's instance or restarts the instance already there.
 * After that, UpdateForOwner moves the emitter with the prop and advances the particles, while
 * IsComplete tells when nothing is left to show. A prop's mark for deletion feeds back into
 * emission, which lets an effect fade out before its carrier goes.
 */
#include "props/particles/particle_plugin.h"

#include <cmath>

#include "frames/frame.h"
#include "objects/properties/object_property.h"
#include "objects/reflection/class_registration.h"
#include "pixels/color_value.h"
#include "props/particles/particle_system.h"
#include "props/playfield_hooks.h"
#include "props/playfield_layer.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "props/plugins/prop_plugins.h"

PARVEL_REGISTER(CPropPluginParticleSystem, 1.0f) {
    // Only the library index and the offset are registered, not the instance;
    // GetPropParticleSystem builds that from the index on first need.
    r.ListItem<&Self::m_ParticleSystem>("Particle System", GetParticleSystemLibrary);
    r.FloatPoint<&Self::m_OffsetFromOwner>("Offset From Owner").Default(0, 0);
}

PARVEL_REGISTER(CPropAutoDeleteWhenAttachedParticleSystemComplete, 1.0f) {
    r.Bool<&Self::m_ShouldBeRecorded>("Should be Recorded").Default(false);
}

PARVEL_REGISTER(CStatementActivateParticleSystem, 1.0f) {
    r.String<&Self::m_PropName>("Prop Name To Get Particles")
        .Help("If name is empty, it will add the particles to the calling prop");
    r.ListItem<&Self::m_ParticleSystem>("Particle System", GetParticleSystemLibrary);
}

namespace {

const ObjectProperty* ParticleSystemProperty = nullptr;

// An owner marked for deletion stops emitters with more than this left to run; nearly finished
// ones run out.
constexpr float kStopWhenRemainingAbove = 5.0f;  // seconds
constexpr char kParticlesLayerName[] = "particles";
// The editor's cross through the emitter: two long, slightly slanted strokes.
constexpr float kCrossLength = 24.0f;
constexpr float kCrossSlant = 4.0f;
const ColorValue kCrossColour(0, 255, 0, 192);
const ColorValue kOutlineColour(255, 255, 255, 128);

// An index past the end answers null instead of reaching GetByIndex, so callers have to test the
// result.
CParticleSystem* LibraryItem(ListIndex index) {
    ParticleSystemLibrary& library = GetParticleSystemLibrary();
    if (index >= library.GetCount())
        return nullptr;
    return library.GetByIndex(index);
}

}  // namespace

const ObjectProperty& GetParticleSystemProperty() {
    return AdoptPluginProperty(ParticleSystemProperty, "Particle System",
                               CPropPluginParticleSystem::SGetClassInfo());
}

// Constructor and destructor are defined here because the header only forward-declares
// CParticleSystem, and unique_ptr needs the complete type to delete it.
CPropPluginParticleSystem::CPropPluginParticleSystem() = default;
CPropPluginParticleSystem::~CPropPluginParticleSystem() = default;

// Any previous instance is destroyed here, so pointers taken from GetInstance do not outlive this
// call.
void CPropPluginParticleSystem::SetInstance(std::unique_ptr<CParticleSystem> instance) {
    m_Instance = std::move(instance);
}

Polygon2D* CPropPluginParticleSystem::GetPolygon() {
    CParticleSystem* item = LibraryItem(m_ParticleSystem);
    return item != nullptr ? item->GetPolygon() : nullptr;
}

void CPropPluginParticleSystem::SetPolygon(const Polygon2D& polygon) {
    if (CParticleSystem* item = LibraryItem(m_ParticleSystem))
        item->SetPolygon(polygon);
}

// Only the offset is truncated, before the sum: an owner at x = 100 with an offset of -2.7 gives
// 98, where rounding down would give 97.
IPoint CPropPluginParticleSystem::GetAnchor(const CProp& owner) const {
    const IPoint at = *owner.GetPositionInt();
    return IPoint{at.x + static_cast<std::int32_t>(m_OffsetFromOwner.x),
                  at.y + static_cast<std::int32_t>(m_OffsetFromOwner.y)};
}

void CPropPluginParticleSystem::UpdateForOwner(float dt, const CProp& owner) {
    if (m_Instance == nullptr)
        return;
    FPoint position;
    owner.GetCurrentPosition(position);
    // The emitter follows the unrounded position, unlike GetAnchor, and is placed before the
    // particles are advanced below.
    m_Instance->SetEmitterPosition(position.x + m_OffsetFromOwner.x,
                                   position.y + m_OffsetFromOwner.y);
    const CParticleSystem* source = m_Instance->GetTemplate();
    // With 12 seconds of emission, an owner marked at 4 seconds has 8 left, so emission is
    // switched off; marked at 8 seconds it has 4 left and runs to its end. Live particles are
    // still updated either way.
    if (owner.IsMarkedForDeletion() && source != nullptr &&
        source->GetHowLongToGenerate() - m_Instance->GetTimeSinceStart() > kStopWhenRemainingAbove)
        m_Instance->SetActive(false);
    m_Instance->UpdateParticles(dt);
}

// Both conditions are needed: emission may be over while the last particles are still in flight. A
// plug-in without an instance counts as complete, so it holds nothing up.
bool CPropPluginParticleSystem::IsComplete() const {
    if (m_Instance == nullptr)
        return true;
    return m_Instance->IsEmissionOver() && !m_Instance->HasLiveParticles();
}

void CPropPluginParticleSystem::DrawEditorForOwner() {
    CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame();
    if (m_Instance == nullptr || screen == nullptr)
        return;
    const FloatPoint at = m_Instance->GetEmitterPosition();
    // For an emitter at (100, 100) the strokes run from (76, 96) to (124, 104) and from (104, 76)
    // to (96, 124).
    screen->DrawSmoothLine(at.x - kCrossLength, at.y - kCrossSlant, at.x + kCrossLength,
                           at.y + kCrossSlant, kCrossColour, 1.0f);
    screen->DrawSmoothLine(at.x + kCrossSlant, at.y - kCrossLength, at.x - kCrossSlant,
                           at.y + kCrossLength, kCrossColour, 1.0f);
    if (const CParticleSystem* source = m_Instance->GetTemplate())
        source->GetEmitterPolygon().Draw(*screen, at, kOutlineColour, false, 0);
}

void CPropAutoDeleteWhenAttachedParticleSystemComplete::Update(float /*dt*/) {
    // The first call finds 0 and only counts; the second finds 1 and marks the prop; later calls
    // do not mark it again. From then on UpdateForOwner sees a marked owner, so a carried effect
    // with more than 5 seconds left stops emitting.
    if (m_UpdateCount == 1)
        MarkForDeletion();
    ++m_UpdateCount;
}

void CStatementActivateParticleSystem::Execute(ScriptContext& context) {
    // Finished before the target is looked up, so a missing prop or an unknown library item does
    // not hold up the script.
    Finish(context);
    CProp* target = nullptr;
    if (m_PropName.IsEmpty()) {
        // The cast gives null when the owner is not a prop, and the statement then does nothing.
        target = dynamic_cast<CProp*>(context.owner);
    } else if (CPlayfieldLayout* layout = GetCurrentPlayfieldLayout()) {
        target = layout->FindPropByName(m_PropName.CStr());
    }
    if (target != nullptr) [[maybe_unused]]
        CParticleSystem* instance = AttachParticleSystem(target, m_ParticleSystem);
}

CPropPluginParticleSystem* GetPropParticlePlugin(CProp* prop, bool create) {
    if (prop == nullptr)
        return nullptr;
    const ObjectProperty& property = GetParticleSystemProperty();
    // The static cast relies on this property holding no other class than the plug-in.
    auto* plugin = static_cast<CPropPluginParticleSystem*>(property.GetDynamicObject(*prop));
    if (plugin == nullptr && create) {
        auto created = std::make_unique<CPropPluginParticleSystem>();
        // The raw pointer is taken before ownership moves to the prop, as created is empty
        // afterwards.
        plugin = created.get();
        property.SetDynamicObject(*prop, std::move(created));
    }
    return plugin;
}

const CPropPluginParticleSystem* GetPropParticlePlugin(const CProp& prop) {
    return static_cast<const CPropPluginParticleSystem*>(
        GetParticleSystemProperty().GetDynamicObject(prop));
}

CParticleSystem* AttachParticleSystem(CProp* prop, ListIndex libraryIndex) {
    CParticleSystem* source = LibraryItem(libraryIndex);
    if (prop == nullptr || source == nullptr)
        return nullptr;
    FPoint position;
    prop->GetCurrentPosition(position);
    PlayfieldHooks& hooks = GetPlayfieldHooks();
    // Runs on each attach, also when an instance already exists, so restarts are recorded too.
    if (hooks.IsGhostRecording() && prop->IsRecordedForGhost())
        hooks.RecordParticleSpawn(prop->GetGhostFlag(), position, libraryIndex);
    // Running instances and their particles point into the item: it must stay loaded.
    GetParticleSystemLibrary().SetItemLocked(libraryIndex, true);
    CPropPluginParticleSystem* plugin = GetPropParticlePlugin(prop, true);
    if (plugin->GetInstance() == nullptr) {
        std::unique_ptr<CObject> copy = source->Clone();
        auto* instance = dynamic_cast<CParticleSystem*>(copy.get());
        // If the clone is of another class, copy still owns it and deletes it on return. Ownership
        // is released only once the cast has succeeded.
        if (instance == nullptr)
            return nullptr;
        [[maybe_unused]] CObject* released = copy.release();
        instance->ResetToDefaults();
        // A plug-in read from a file keeps its offset: only its instance is new.
        plugin->SetInstance(std::unique_ptr<CParticleSystem>(instance));
    }
    plugin->SetParticleSystemIndex(libraryIndex);
    CParticleSystem* instance = plugin->GetInstance();
    // Reached by new and existing instances alike, so attaching another item to a prop reuses its
    // instance with the new source.
    instance->Restart(source);
    instance->SetEmitterPosition(position.x, position.y);
    return instance;
}

CParticleSystem* GetPropParticleSystem(CProp* prop) {
    CPropPluginParticleSystem* plugin = GetPropParticlePlugin(prop, false);
    if (plugin == nullptr)
        return nullptr;
    // The index comes from the plug-in itself, and the attach finds that same plug-in again, so
    // its offset survives. An index past the library gives null, and the next call tries again.
    if (plugin->GetInstance() == nullptr)
        return AttachParticleSystem(prop, plugin->GetParticleSystemIndex());
    return plugin->GetInstance();
}

CParticleSystem* SpawnParticleSystemAt(const FPoint& position, ListIndex libraryIndex,
                                       bool shouldBeRecorded) {
    CPlayfieldLayout* layout = GetCurrentPlayfieldLayout();
    // The item is checked before a carrier is made; otherwise a bad index would leave an empty
    // carrier in the layer.
    if (layout == nullptr || layout->GetLayerCount() == 0 || LibraryItem(libraryIndex) == nullptr)
        return nullptr;
    CPlayfieldLayer* layer = nullptr;
    for (std::uint32_t i = 0; i < layout->GetLayerCount() && layer == nullptr; ++i) {
        CPlayfieldLayer* candidate = layout->GetLayer(i);
        if (candidate != nullptr && candidate->GetName() == kParticlesLayerName)
            layer = candidate;
    }
    // Without a layer of that name the last one is taken; the count was checked above, so the
    // subtraction cannot wrap below zero.
    if (layer == nullptr)
        layer = layout->GetLayer(layout->GetLayerCount() - 1);
    if (layer == nullptr)
        return nullptr;
    auto carrier = std::make_unique<CPropAutoDeleteWhenAttachedParticleSystemComplete>();
    CPropAutoDeleteWhenAttachedParticleSystemComplete* placed = carrier.get();
    // Position and recording flag must be set before the attach, which reads both to record the
    // spawn and place the emitter.
    carrier->SetCurrentPosition(position);
    carrier->SetShouldBeRecorded(shouldBeRecorded);
    layer->AddProp(std::move(carrier));
    return AttachParticleSystem(placed, libraryIndex);
}
