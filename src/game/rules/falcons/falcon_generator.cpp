/*
 * Keeps the timer that earns lights, launches falcons and handles clicks on the perch. Update
 * drives it all: it advances the falcons in flight, creates the perch from its template when there
 * is none yet, counts time and passes a due light to the perch, which turns lights into waiting
 * falcons. Clicks attach a waiting falcon to a mouse or put it back, while the launch methods take
 * one from the count and spawn a clone that m_Falcons owns. The count and the timer are shared
 * with the perch through the level in progress.
 */
#include "game/rules/falcons/falcon_generator.h"

#include <cmath>

#include "foundation/messages/message.h"
#include "frames/frame.h"
#include "game/board/board_records.h"
#include "game/board/parvel_level.h"
#include "game/board/parvel_shape.h"
#include "game/rules/falcons/falcon.h"
#include "game/rules/falcons/falcon_assets.h"
#include "game/rules/falcons/falcon_perch.h"
#include "game/rules/game_manager.h"
#include "game/rules/mouse_controller.h"
#include "objects/reflection/class_registration.h"
#include "pixels/color_value.h"
#include "player/level_in_progress.h"
#include "props/playfield_hooks.h"
#include "props/playfield_stack.h"
#include "sound/audio_library.h"

PARVEL_REGISTER(CPropParvelFalconGenerator, 1.0f) {
    r.Alias("CPropParvelBeetleGenerator");
    // The lower limit of 1.5 seconds stays above kFirstLightDelay, so the timer set in Activate
    // starts above zero.
    r.Float<&Self::m_TimeToGenerateOneLight>("Time To Generate One Light")
        .Default(20)
        .Units("seconds")
        .Range(1.5f, 9e9f);
    r.Object<&Self::m_FalconToClone>("Falcon To Clone");
    r.Object<&Self::m_FalconPerchToClone>("Falcon Perch To Clone");
    r.Int<&Self::m_MaxFalcons>("Max Falcons").Default(15);
    r.Float<&Self::m_SelectionRadius>("Falcon Selection Radius").Default(24).Units("pixels");
    r.FloatPoint<&Self::m_PerchPosition>("Perchs/Falcon Perch Position");
    r.FloatPoint<&Self::m_SpawnPosition>("Falcon Spawn Position");
    r.FloatPoint<&Self::m_ExitPosition>("Falcon Exit Position");
    r.ListItem<&Self::m_NoFalconsSound>("No Falcons Sound", GetAudioLibrary);
    r.ListItem<&Self::m_AttachFalconSound>("Attach Falcon To Mouse Sound", GetAudioLibrary);
}

namespace {

// The generator's first light comes this long after the layout is shown.
constexpr float kFirstLightDelay = 1.0f;
// The editor's mark of the perch position: a cross with arms this long.
constexpr float kCrossArm = 8;
const ColorValue kCrossColour(255, 255, 0, 255);

// A glyph being completed or scrolled to: the perch takes no clicks then.
bool IsAnyGlyphCompleting() {
    for (const auto& status : GetLevelInProgress().glyphStatus) {
        const GlyphState state = status != nullptr ? status->GetState() : GlyphState::kUndefined;
        // This takes in every state numbered from kTransition to kForceScroll, so it depends on
        // the order of the enumerators. An empty status entry counts as kUndefined.
        if (state >= GlyphState::kTransition && state <= GlyphState::kForceScroll)
            return true;
    }
    return false;
}

}  // namespace

CPropParvelFalconGenerator* FindFalconGenerator() {
    return static_cast<CPropParvelFalconGenerator*>(
        GetPlayfieldStack().FindPropByClass(CPropParvelFalconGenerator::SGetClassInfo()));
}

CPropParvelFalconGenerator* GetManagersFalconGenerator() {
    return static_cast<CPropParvelFalconGenerator*>(CParvelGameManager::Get().GetSpecialProp(
        CParvelGameManager::SpecialProp::kFalconGenerator));
}

CPropParvelFalconGenerator::CPropParvelFalconGenerator() = default;
CPropParvelFalconGenerator::~CPropParvelFalconGenerator() = default;

// Starts the timer one second short of a full period: with 20 seconds it begins at 19, so the
// first light is due after about one second of counted time and later ones after 20.
void CPropParvelFalconGenerator::Activate() {
    CProp::Activate();
    GetLevelInProgress().falconSecondsSinceLastGeneration =
        m_TimeToGenerateOneLight - kFirstLightDelay;
}

// Falcons are appended when spawned, so scanning from the front gives launch order. A null shape
// matches a falcon whose GetTarget returns null.
CPropParvelFalcon* CPropParvelFalconGenerator::FindFalconWithTarget(
    const CPropParvelShape* shape, const CPropParvelFalcon* except) const {
    for (const auto& falcon : m_Falcons)
        if (falcon.get() != except && falcon->GetTarget() == shape)
            return falcon.get();
    return nullptr;
}

void CPropParvelFalconGenerator::GenerateOneLight() {
    CLevelInProgress& live = GetLevelInProgress();
    // The timer restarts even when no light is given, so at the limit a full period passes before
    // the next try.
    live.falconSecondsSinceLastGeneration = 0;
    // Both sides are widened to a signed 64-bit type because the count is unsigned and the limit
    // signed. In a plain comparison a limit of -1 would turn into 4294967295 and let lights
    // through; here it stops them.
    if (m_Perch != nullptr && static_cast<std::int64_t>(live.numFalconsGenerated) <
                                  static_cast<std::int64_t>(m_MaxFalcons))
        m_Perch->StartGeneratingLight();
}

// A count of zero or less adds nothing, and neither does a call made before Update has created the
// perch.
void CPropParvelFalconGenerator::AddFalcons(std::int32_t count) {
    if (m_Perch == nullptr)
        return;
    for (std::int32_t i = 0; i < count; ++i)
        m_Perch->AddFalcon();
}

// Drops only a light that was requested and not yet counted; the lights and waiting falcons
// already counted stay.
void CPropParvelFalconGenerator::Reset() {
    if (m_Perch != nullptr)
        m_Perch->StopGeneratingLight();
}

// The returned pointer does not own the falcon. It is valid until Update erases the falcon, so
// callers should not keep it across updates.
CPropParvelFalcon* CPropParvelFalconGenerator::SpawnFalcon() {
    if (m_FalconToClone == nullptr)
        return nullptr;
    std::unique_ptr<CObject> copy = m_FalconToClone->Clone();
    if (copy == nullptr)
        return nullptr;
    auto* falcon = static_cast<CPropParvelFalcon*>(copy.release());
    falcon->SetCurrentPosition(m_SpawnPosition);
    m_Falcons.emplace_back(falcon);
    return falcon;
}

CPropParvelFalcon* CPropParvelFalconGenerator::LaunchFalcon() {
    // Both conditions are checked before the perch gives up a falcon, so a launch refused here
    // leaves the count unchanged.
    if (GetLevelInProgress().numFalconsGenerated == 0 || m_FalconToClone == nullptr)
        return nullptr;
    if (m_Perch != nullptr) {
        m_Perch->RemoveFalcon();
        m_Perch->MarkDrawAreaDirty();
    }
    return SpawnFalcon();
}

CPropParvelFalcon* CPropParvelFalconGenerator::LaunchAt(CPropParvelShape& shape) {
    // Without a template nothing flies, and the waiting falcon stays on the perch.
    if (m_FalconToClone == nullptr)
        return nullptr;
    // Works on the shared count directly, so it does not need a perch. The guard matters because
    // the count is unsigned: lowering 0 would wrap to 4294967295.
    std::uint32_t& waiting = GetLevelInProgress().numFalconsGenerated;
    if (waiting > 0)
        --waiting;
    if (m_Perch != nullptr)
        m_Perch->MarkDrawAreaDirty();
    CPropParvelFalcon* falcon = SpawnFalcon();
    if (falcon != nullptr)
        falcon->SetTarget(&shape);
    return falcon;
}

CPropParvelFalcon* CPropParvelFalconGenerator::LaunchFalconAtConveyorShape(
    CPropParvelShapeConveyor& conveyor, CPropParvelShape& shape) {
    CPropParvelFalcon* falcon = LaunchAt(shape);
    if (falcon == nullptr)
        return nullptr;
    // Done after the null check, so the conveyor is set and the action recorded only for a falcon
    // that was really launched.
    falcon->SetSourceConveyor(&conveyor);
    GetLevelInProgress().RecordShapeAction(ShapeAction::kHawkedFromConveyor,
                                           shape.GetStyleSheetIndex());
    return falcon;
}

CPropParvelFalcon* CPropParvelFalconGenerator::LaunchFalconAtBoardShape(std::uint32_t glyph,
                                                                        CPropParvelShape& shape) {
    CPropParvelFalcon* falcon = LaunchAt(shape);
    if (falcon == nullptr)
        return nullptr;
    falcon->SetGlyphIndex(static_cast<std::int32_t>(glyph));
    GetLevelInProgress().RecordShapeAction(ShapeAction::kHawkedFromBoard,
                                           shape.GetStyleSheetIndex());
    return falcon;
}

void CPropParvelFalconGenerator::HandleInput(const CMessage& message) {
    if (IsAnyGlyphCompleting() || !message.IsOfType(CMouseDownMessage::TypeId()))
        return;
    const auto& down = static_cast<const CMouseDownMessage&>(message);
    if ((down.GetButtons() & kMouseLeft) == 0)
        return;
    const auto mouse = static_cast<std::int32_t>(down.GetMouseIndex());
    // A mouse already holding a piece cannot pick up a falcon as well.
    if (GetShapeOnMouse(mouse) != nullptr)
        return;
    const float dx = static_cast<float>(down.GetPoint().x) - m_PerchPosition.x;
    const float dy = static_cast<float>(down.GetPoint().y) - m_PerchPosition.y;
    // A click exactly on the radius counts as a miss: with 24 pixels, a distance of 23.9 hits and
    // 24 does not.
    if (std::hypot(dx, dy) >= m_SelectionRadius)
        return;
    if (IsFalconAttachedToMouse(mouse)) {
        // Put back on the perch; letting the falcon go brings the menu cursor back.
        SetFalconAttachedToMouse(false, mouse);
        return;
    }
    // Attaching a falcon leaves the count as it is; the launch methods lower it. Putting the
    // falcon back therefore has nothing to restore.
    if (GetLevelInProgress().numFalconsGenerated > 0) {
        PlayFalconSound(m_AttachFalconSound);
        SetFalconAttachedToMouse(true, mouse);
        // The message arrives as const, so the cast is needed to mark it as handled.
        const_cast<CMessage&>(message).SetHandled(1);
    } else {
        PlayFalconSound(m_NoFalconsSound);
    }
}

void CPropParvelFalconGenerator::Update(float dt) {
    // A falcon that left the screen is deleted; the next one takes its place in the same scan.
    for (std::size_t i = 0; i < m_Falcons.size();) {
        m_Falcons[i]->Update(dt);
        if (m_Falcons[i]->IsMarkedForDeletion())
            m_Falcons.erase(m_Falcons.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    // The perch is created here and not in Activate, so GetPerch returns null until the first
    // successful pass. Without a perch template the method ends here and the light timer does not
    // advance.
    if (m_Perch == nullptr) {
        if (m_FalconPerchToClone == nullptr)
            return;
        std::unique_ptr<CObject> copy = m_FalconPerchToClone->Clone();
        if (copy == nullptr)
            return;
        m_Perch.reset(static_cast<CPropParvelFalconPerch*>(copy.release()));
        m_Perch->SetCurrentPosition(m_PerchPosition);
    }
    const CPropParvelLevel* level = CParvelGameManager::Get().GetLevel();
    const bool inTransition = level != nullptr && level->IsGlyphTransitionActive();
    // While paused or during a glyph transition the timer keeps its value and later goes on from
    // there; falcons in flight and the perch are still updated.
    if (!m_Paused && !inTransition) {
        CLevelInProgress& live = GetLevelInProgress();
        live.falconSecondsSinceLastGeneration += dt;
        if (live.falconSecondsSinceLastGeneration > m_TimeToGenerateOneLight)
            GenerateOneLight();
    }
    // Runs after the timer, so a request pending at this point is turned into a light in this same
    // update.
    m_Perch->Update(dt);
}

void CPropParvelFalconGenerator::Draw() {
    if (GetPlayfieldHooks().IsLevelEditorOpen()) {
        if (CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame()) {
            const FloatPoint& p = m_PerchPosition;
            screen->DrawSmoothLine(p.x - kCrossArm, p.y, p.x + kCrossArm, p.y, kCrossColour, 1.0f);
            screen->DrawSmoothLine(p.x, p.y - kCrossArm, p.x, p.y + kCrossArm, kCrossColour, 1.0f);
        }
    }
    // The perch is drawn before the falcons, so that they fly in front of it.
    if (m_Perch != nullptr)
        m_Perch->Draw();
    for (const auto& falcon : m_Falcons)
        falcon->Draw();
}
