#pragma once
// The tools with which the game's makers test and tune it while it runs: the console commands of
// the game, the developer keys of the game application and the draw-time redraw aids. Most of
// them work only while the level editor is enabled by its marker file; screenshots work for
// everybody. What they need of the editing tools, which live in a higher layer, goes through
// DeveloperKeyHooks, whose default has no editor; the game installs the real hooks once the
// editor exists. Main thread only.

#include <cstdint>
#include <memory>

class CDirtyRectFrame;
class CFrameInterface;

class DeveloperKeyHooks {
public:
    static constexpr const char* kEditorMarkerFile = "Enable Unsupported Level Editor.txt";

    virtual ~DeveloperKeyHooks() = default;

    // The marker file in the game's folder, tested once and remembered.
    virtual bool IsLevelEditorEnabled();
    virtual bool IsLevelEditorOpen();
    // Opens the level editor over the layout files; false while the program has no editor, and
    // then the key does nothing else.
    virtual bool OpenLevelEditorOnLayouts() { return false; }
    virtual void CloseLevelEditor() {}
};

DeveloperKeyHooks& GetDeveloperKeyHooks();
// Answers the previous hooks; null restores the defaults.
std::unique_ptr<DeveloperKeyHooks> SetDeveloperKeyHooks(std::unique_ptr<DeveloperKeyHooks> hooks);

// Engine key codes of the keys taken here.
namespace developer_keys {
inline constexpr std::uint32_t kHome = 5;
inline constexpr std::uint32_t kPageUp = 7;
inline constexpr std::uint32_t kEnd = 14;
inline constexpr std::uint32_t kPageDown = 15;
inline constexpr std::uint32_t kF10 = 25;
inline constexpr std::uint32_t kF11 = 26;
inline constexpr std::uint32_t kF6 = 28;
inline constexpr std::uint32_t kF9 = 29;
inline constexpr std::uint32_t kSortZones = '|';
inline constexpr std::uint32_t kToggleProfiling = '\\';
// Scan codes of the redraw aids, read from the keyboard state while drawing.
inline constexpr std::uint32_t kScanF2 = 0x3c;
inline constexpr std::uint32_t kScanF3 = 0x3d;
inline constexpr std::uint32_t kScanF4 = 0x3e;
}  // namespace developer_keys

inline constexpr const char* kScreenShotSound = "ScreenShot.ogg";
inline constexpr const char* kScreenShotRequestSound = "UI/Button Switch.wav";

// The game application's keys; false when the key is not taken here and goes on to the base.
bool HandleDeveloperKey(std::uint32_t code);

// The console commands of the game: "cheatUnlockAll", "showcenter", "showconnect",
// "toggleboarddrag".
void RegisterGameConsoleCommands();
// Switches saving of the players off for the rest of the run, then unlocks every level that any
// player has statistics of.
void UnlockAllLevels();

// The redraw aids of the dirty-rectangle drawing, while the editor is enabled: F3 fills the
// screen blue before the erase, so what is not redrawn shows; F2 marks the whole frame dirty.
void ServeRedrawKeysBeforeErase(CDirtyRectFrame& frame);
// F4, after the dirty rectangles are copied into the locked screen: the whole frame is copied.
void ServeFullCopyKey(CFrameInterface& screen, CDirtyRectFrame& frame);
// A screenshot asked for with F5 is written after the copy to the screen.
void ServeScreenShotRequest();
