/*
 * Update runs the effect through display, removal and fade, one phase per call, and then marks the
 * prop for deletion. The removal phase lasts until the conveyor is gone or reports that it
 * destroyed nothing more. Draw shows the frame and colour that Update left behind.
 */
#include "game/board/conveyor/lightning_destroyer.h"

#include <cmath>

#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "game/board/conveyor/shape_conveyor.h"
#include "objects/reflection/class_registration.h"

namespace {

constexpr float kOpaque = 255.0f;

}  // namespace

PARVEL_REGISTER(CPropParvelLightningDestroyer, 1.0f) {
    // Index 0 means no sequence: Animate then stays at frame 0 and Draw shows nothing.
    r.ListItem<&Self::m_LightningSequence>("Lightning Sequence", GetSequenceLibrary);
    r.Float<&Self::m_TimeToDisplay>("Time To Display").Default(0.75f).Units("seconds");
    r.Float<&Self::m_TimeToFade>("Time To Fade").Default(0.2f).Units("seconds");
    r.Float<&Self::m_TimeBetweenShapeDestruction>("Time Between Shape Destruction")
        .Default(0.2f)
        .Units("seconds");
    r.Float<&Self::m_FramesPerSecond>("Frames Per Second").Default(25.0f);
}

CPropParvelLightningDestroyer::CPropParvelLightningDestroyer() = default;
CPropParvelLightningDestroyer::~CPropParvelLightningDestroyer() = default;

void CPropParvelLightningDestroyer::Animate(float dt) {
    // Counted in frames, not seconds: at 25 frames per second, 0.04 seconds advance it by 1.
    m_AnimationTime += dt * m_FramesPerSecond;
    const CSequence* sequence =
        m_LightningSequence != 0
            ? static_cast<CSequence*>(GetSequenceLibrary().GetByIndex(m_LightningSequence))
            : nullptr;
    const std::uint32_t frames = sequence != nullptr ? sequence->GetFrameCount() : 0;
    // Wraps to exactly 0 and drops the excess, so Draw's rounded-down frame stays below the count.
    if (std::floor(m_AnimationTime) >= static_cast<float>(frames))
        m_AnimationTime = 0;
}

void CPropParvelLightningDestroyer::Update(float dt) {
    MarkDrawAreaDirty();
    if (m_DisplayTime < m_TimeToDisplay) {
        m_DisplayTime += dt;
        Animate(dt);
    } else if (m_Destroying) {
        Animate(dt);
        m_TimeSinceLastRemoval += dt;
        // At most one piece goes per update: after 0.5 seconds with an interval of 0.2, one is
        // removed and the rest of the time is dropped.
        if (m_TimeSinceLastRemoval >= m_TimeBetweenShapeDestruction) {
            m_TimeSinceLastRemoval = 0;
            CPropParvelShapeConveyor* conveyor = GetGameConveyor();
            m_Destroying = conveyor != nullptr && conveyor->DestroyLastShape();
        }
    } else if (m_FadeTime < m_TimeToFade) {
        m_FadeTime += dt;
        // The last step is set to 0, as the formula would go negative. With 0.05 of 0.2 seconds
        // gone, alpha is 0.75 * 255, cut to 191. A fade time of 0 never gets here, so nothing is
        // divided by zero.
        const float alpha =
            m_FadeTime >= m_TimeToFade ? 0.0f : (1.0f - m_FadeTime / m_TimeToFade) * kOpaque;
        m_Color = ColorValue{255, 255, 255, static_cast<int>(alpha)};
    } else {
        MarkForDeletion();
    }
    MarkDrawAreaDirty();
}

void CPropParvelLightningDestroyer::Draw() {
    if (m_LightningSequence == 0)
        return;
    FPoint at;
    GetCurrentPosition(at);
    DrawSequenceFrame(m_LightningSequence, static_cast<std::uint32_t>(std::floor(m_AnimationTime)),
                      at.x, at.y, 0, 1.0f, m_Color, 0);
}
