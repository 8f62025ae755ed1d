/*
 * Turns elapsed time into a whole-pixel offset and blits both frames side by side at that offset.
 * Restart zeroes the clock, Update advances it, and Draw only reads it, so drawing twice without
 * an Update gives the same picture. The finish sound belongs to Update, once for each Restart.
 */
#include "props/transitions/scroll_transition.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/fast_trig.h"
#include "frames/frame.h"
#include "objects/lists/static_table_array.h"
#include "objects/reflection/class_registration.h"
#include "pixels/normal_blit_type.h"
#include "sound/audio_library.h"

namespace {

const StaticTableRecord kDirectionNames[] = {
    {static_cast<uint32_t>(ScrollDirection::kRight), "Right", nullptr},
    {static_cast<uint32_t>(ScrollDirection::kLeft), "Left", nullptr},
    {static_cast<uint32_t>(ScrollDirection::kUp), "Up", nullptr},
    {static_cast<uint32_t>(ScrollDirection::kDown), "Down", nullptr},
    {0, nullptr, nullptr},
};

}  // namespace

VirtualArray& GetScrollDirectionList() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static StaticTableArray list(kDirectionNames);
    return list;
}

PARVEL_REGISTER(CABScrollTransition, 0.0f) {
    r.ListItem<&Self::m_Direction>("Scroll Direction", GetScrollDirectionList).Default("Right");
    r.Float<&Self::m_TimeToScroll>("Time to Scroll").Default(2.0f).Range(0, 10).Step(0.1f);
    r.ListItem<&Self::m_StartSound>("Sounds/Start Sound", GetAudioLibrary)
        .Default("AB Scroll Start");
    r.ListItem<&Self::m_FinishSound>("Sounds/Finish Sound", GetAudioLibrary)
        .Default("AB Scroll Stop");
}

void CABScrollTransition::Restart() {
    m_Time = 0;
    m_FinishPlayed = false;
    PlayTransitionSound(m_StartSound);
}

void CABScrollTransition::Update(float dt) {
    m_Time += dt;
    // The clock can run on past the end, so the flag keeps the sound from repeating on later
    // updates.
    if (!m_FinishPlayed && m_Time >= m_TimeToScroll) {
        PlayTransitionSound(m_FinishSound);
        m_FinishPlayed = true;
    }
}

float CABScrollTransition::GetProgress() const {
    // A time of 0 is within the property's range and would otherwise divide by zero below.
    if (m_TimeToScroll <= 0)
        return 1.0f;
    // The last Update usually overshoots the end; unclamped, the cosine would turn back and the
    // slide would reverse.
    const float share = std::clamp(m_Time / m_TimeToScroll, 0.0f, 1.0f);
    // Half a cosine wave: a share of 0.25 gives about 0.146, 0.5 gives 0.5 and 0.75 gives about
    // 0.854.
    return (1.0f - std::cos(trig::kPi * share)) / 2;
}

void CABScrollTransition::Draw(CFrameInterface& destination) {
    if (m_FrameA == nullptr || m_FrameB == nullptr)
        return;
    // Frame A's size also places frame B, so the two meet exactly only when they are equally
    // large.
    const auto width = static_cast<std::int32_t>(m_FrameA->GetWidth());
    const auto height = static_cast<std::int32_t>(m_FrameA->GetHeight());
    const float progress = GetProgress();
    // Truncated once and used for both blits, so rounding cannot open a gap between the frames. At
    // width 400 and progress 0.146 this is 58.
    const auto across = static_cast<std::int32_t>(static_cast<float>(width) * progress);
    const auto down = static_cast<std::int32_t>(static_cast<float>(height) * progress);
    switch (static_cast<ScrollDirection>(m_Direction)) {
    case ScrollDirection::kRight:
        // With width 400 and across 58, frame A starts at column 58 and frame B at -342, so B's
        // last column is 57.
        destination.BlitAt(*m_FrameA, across, 0, NormalBlitType);
        destination.BlitAt(*m_FrameB, across - width, 0, NormalBlitType);
        break;
    case ScrollDirection::kLeft:
        destination.BlitAt(*m_FrameA, -across, 0, NormalBlitType);
        destination.BlitAt(*m_FrameB, width - across, 0, NormalBlitType);
        break;
    case ScrollDirection::kUp:
        destination.BlitAt(*m_FrameA, 0, -down, NormalBlitType);
        destination.BlitAt(*m_FrameB, 0, height - down, NormalBlitType);
        break;
    case ScrollDirection::kDown:
        destination.BlitAt(*m_FrameA, 0, down, NormalBlitType);
        destination.BlitAt(*m_FrameB, 0, down - height, NormalBlitType);
        break;
    }
}
