// What the shell makes at process start: its profiling zones, the message types it listens to
// and its translatable texts.

#include <array>
#include <cstdint>

#include "app/shell_texts.h"
#include "app/shell_zones.h"
#include "foundation/messages/message.h"

namespace {

// The draw and update zones rank by time spent per entry, the pump by a looser measure, the
// cursor and window-cache zones between them; the rest use the default.
constexpr float kPerEntryThreshold = 1.0f;
constexpr float kPumpThreshold = 5.0f;
constexpr float kCursorThreshold = 2.0f;
constexpr float kCacheFlushThreshold = 0.1f;

ProfileZone g_Update("Update", 0, kPerEntryThreshold);
ProfileZone g_Draw("Draw", 0, kPerEntryThreshold);
ProfileZone g_GameBaseUpdate("CGameBase_Update");
ProfileZone g_ScreenUpdate("JWindow_Update");
ProfileZone g_GameBaseDraw("GameBase_Draw");
ProfileZone g_Flip("Flip");
ProfileZone g_DrawJWindows("DrawJWindows");
ProfileZone g_ProcessSystemEvents("ProcessSystemEvents", 0, kPumpThreshold);
ProfileZone g_ErasingMouse("EreasingMouse", 0, kCursorThreshold);
ProfileZone g_FlushAllCachedWindows("FlushAllCachedWindows", 0, kCacheFlushThreshold);
ProfileZone g_FlashPlayerUpdateFrame("FlashPlayer_UpdateFrame");

// In the order of ShellZone.
const std::array<ProfileZone*, 11> kZones = {
    &g_Update,
    &g_Draw,
    &g_GameBaseUpdate,
    &g_ScreenUpdate,
    &g_GameBaseDraw,
    &g_Flip,
    &g_DrawJWindows,
    &g_ProcessSystemEvents,
    &g_ErasingMouse,
    &g_FlushAllCachedWindows,
    &g_FlashPlayerUpdateFrame,
};

// The message types the application listens to get their ids before anything is sent.
const std::uint32_t g_ListenedTypes[] = {
    CCharacterTypedMessage::TypeId(),
    CDoIdleProcessingMessage::TypeId(),
    CPlaySoundMessage::TypeId(),
};

}  // namespace

ProfileZone& GetShellZone(ShellZone zone) {
    return *kZones[static_cast<std::size_t>(zone)];
}

const CLocalizedString kTextVersion("Version", "", 0);
const CLocalizedString kTextBuild("Build", "", 0);
const CLocalizedString kTextNoKeyMapping("No Key Mapping", "", 0);
const CLocalizedString kTextLanguageName(
    "English",
    "In the following line, do not localize the word English. Instead, replace English with the "
    "name of the local language.",
    0);
const CLocalizedString kTextClose("Close", "", 0);
const CLocalizedString kTextOk("OK", "", 0);
const CLocalizedString kTextTransparentShort("T", "Stands for Transparent", 0);
const CLocalizedString kTextTransparentBackgroundToggle("Transparent Background Toggle", "", 0);
