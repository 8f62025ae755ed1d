/*
 * Turns requested lights into waiting falcons and draws the perch with its count, light picture
 * and hover picture. A request is held in m_GenerateRequest until Update uses it up, adding one
 * light to the level in progress; a full set of lights becomes one falcon and the lights start
 * again at zero. The counts are read from the level in progress whenever they are needed, so the
 * perch keeps no copy that could fall out of step.
 */
#include "game/rules/falcons/falcon_perch.h"

#include <cmath>
#include <cstdio>

#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "game/rules/falcons/falcon_assets.h"
#include "game/rules/falcons/falcon_generator.h"
#include "game/rules/mouse_controller.h"
#include "objects/reflection/class_registration.h"
#include "pixels/color_value.h"
#include "player/level_in_progress.h"
#include "props/mice/several_mice.h"
#include "props/playfield_hooks.h"
#include "shapes/fonts/font.h"
#include "shapes/fonts/font_library.h"

PARVEL_REGISTER(CPropParvelFalconPerch, 1.0f) {
    r.Alias("CPropParvelBeetleHouse");
    r.FloatPoint<&Self::m_GeneratingLightsPosition>("Generating Lights Position");
    r.FloatPoint<&Self::m_FontOffset>("Font Offset");
    r.ListItem<&Self::m_HoverSequence>("Hover Sequence", GetSequenceLibrary);
    r.ListItem<&Self::m_LightSequence>("Light Sequence", GetSequenceLibrary);
    r.ListItem<&Self::m_GeneratedSequence>("Generated Sequence", GetSequenceLibrary);
    r.ListItem<&Self::m_FalconCountFont>("Falcon Count Font", GetFontLibrary);
}

namespace {

const ColorValue kUntinted(255, 255, 255, 255);

}  // namespace

CPropParvelFalconPerch::CPropParvelFalconPerch() = default;
CPropParvelFalconPerch::~CPropParvelFalconPerch() = default;

std::uint32_t CPropParvelFalconPerch::GetFalconCount() const {
    return GetLevelInProgress().numFalconsGenerated;
}

std::uint32_t CPropParvelFalconPerch::GetLightsPerFalcon() const {
    // Without a light picture (or with an empty one) every light completes a falcon.
    const CSequence* lights = FindFalconSequence(m_LightSequence);
    // The number of frames is the number of lights needed: a sequence of 5 frames completes a
    // falcon with the fifth light. The result is at least 1.
    return lights != nullptr && lights->GetFrameCount() > 0 ? lights->GetFrameCount() : 1;
}

void CPropParvelFalconPerch::StopGeneratingLight() {
    MarkDrawAreaDirty();
    m_GenerateRequest = false;
}

// Has no upper limit of its own; the generator compares the count with its maximum before it asks
// for a light.
void CPropParvelFalconPerch::AddFalcon() {
    ++GetLevelInProgress().numFalconsGenerated;
    MarkDrawAreaDirty();
}

void CPropParvelFalconPerch::RemoveFalcon() {
    // The count is unsigned in the level in progress: taking from none leaves none.
    std::uint32_t& count = GetLevelInProgress().numFalconsGenerated;
    if (count > 0)
        --count;
    MarkDrawAreaDirty();
}

bool CPropParvelFalconPerch::IsAnyMouseNear() const {
    const CPropParvelFalconGenerator* generator = FindFalconGenerator();
    if (generator == nullptr)
        return false;
    FPoint own;
    GetCurrentPosition(own);
    const auto near = [&](std::int32_t mouse) {
        const IntPoint at = GetPlayerMousePosition(mouse);
        // Uses the same radius and the same strict comparison as the generator's click test, so
        // the hover picture shows where a click would count.
        return std::hypot(static_cast<float>(at.x) - own.x, static_cast<float>(at.y) - own.y) <
               generator->GetSelectionRadius();
    };
    const std::uint32_t mice = GetPlayerMouseTotal();
    // With one mouse or none reported, the system mouse is asked; indexes from 0 are used only
    // when there are several mice.
    if (mice <= 1)
        return near(kSystemMouse);
    for (std::uint32_t i = 0; i < mice; ++i)
        if (near(static_cast<std::int32_t>(i)))
            return true;
    return false;
}

void CPropParvelFalconPerch::Update(float /*dt*/) {
    const bool hover = IsAnyMouseNear();
    // Redraws only when the hover state changes, not in every update the mouse spends near the
    // perch.
    if (hover != m_Hover) {
        m_Hover = hover;
        MarkDrawAreaDirty();
    }
    if (!m_GenerateRequest)
        return;
    MarkDrawAreaDirty();
    // Cleared before the light is counted, so one request gives exactly one light.
    m_GenerateRequest = false;
    CLevelInProgress& live = GetLevelInProgress();
    ++live.numFalconLights;
    // Using >= also handles a count already above the needed number: 7 lights against 5 frames
    // still give one falcon and go back to 0.
    if (live.numFalconLights >= GetLightsPerFalcon()) {
        ++live.numFalconsGenerated;
        live.numFalconLights = 0;
    }
    MarkDrawAreaDirty();
}

void CPropParvelFalconPerch::Draw() {
    FPoint position;
    GetCurrentPosition(position);
    if (m_GeneratedSequence != 0)
        DrawSequenceFrame(m_GeneratedSequence, 0, position.x, position.y, 0, 1, kUntinted, 0);
    if (m_FalconCountFont != 0) {
        auto* font = static_cast<CFont*>(GetFontLibrary().GetByIndex(m_FalconCountFont));
        CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame();
        if (font != nullptr && screen != nullptr) {
            // The longest int, -2147483648, takes 11 characters and the terminator, so 16 bytes
            // are enough.
            char text[16];
            std::snprintf(text, sizeof text, "%d", static_cast<int>(GetFalconCount()));
            const auto halfWidth = static_cast<std::int32_t>(font->GetTextWidthA(text) / 2);
            const auto x = static_cast<std::int32_t>(std::lround(position.x + m_FontOffset.x));
            const auto y = static_cast<std::int32_t>(std::lround(position.y + m_FontOffset.y));
            // Moving left by half the text width centres the number on the offset point: a width
            // of 20 at x 300 starts at 290.
            font->DrawTextA(*screen, x - halfWidth, y, text);
        }
    }
    // The light count is the frame index, so frame 0 is shown with no lights. Update resets a full
    // set to 0, which keeps the index below the frame count. This position is used as it is, not
    // added to the perch's own like the font offset.
    if (m_LightSequence != 0)
        DrawSequenceFrame(m_LightSequence, GetLevelInProgress().numFalconLights,
                          m_GeneratingLightsPosition.x, m_GeneratingLightsPosition.y, 0, 1,
                          kUntinted, 0);
    // Drawn last, so that the hover picture lies over the perch, the number and the lights.
    if (m_Hover && m_HoverSequence != 0)
        DrawSequenceFrame(m_HoverSequence, 0, position.x, position.y, 0, 1, kUntinted, 0);
}
