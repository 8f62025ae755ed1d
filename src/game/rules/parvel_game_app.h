#pragma once

// The game's application class on the engine's CGameBase: a clock of 60 steps a second, the
// system mouse fed to the playfield stack, a watchdog that switches input back on when a script
// leaves it off, time scaled by the running speed change, and the start-up that registers the
// content libraries, shows the splash and the loading bar, and sets up the window toolkit. The
// shell owns the one instance; the product's application derives from it.

#include <cstdint>

#include "app/game_base.h"
#include "foundation/math/points.h"

class CDirtyRectFrame;
class CObjectLibrary;
class CFrame;
class CMessage;
class CSpeedChange;
class FilteredFrameLibrary;

// Shows the distribution channel's picture ("Channel1.jpg" beside the program) when the
// installation has one; false when there is none.
bool ShowChannelPicture(StartInfo& startInfo);

class CParvelGameApp : public CGameBase {
public:
    // Input left off by a script this long is switched back on.
    static constexpr float kInputWatchdogSeconds = 3.0f;

    explicit CParvelGameApp(const char* title);
    ~CParvelGameApp() override;

    void Init(StartInfo* startInfo) override;
    bool SetFocused(bool focused) override;
    // The screen came back black: the next frame draws the whole picture.
    void OnScreenModeChanged() override;
    bool OnCharacterTyped(std::uint32_t code) override;
    void SetUpContentLibraries() override;

    // F6 opens the level editor on the layout files, F7 live; only with the designer features
    // switched on and no editor open.
    void OpenLevelEditorForKey(bool editLayoutFiles);
    virtual void ReleaseInputDisable();
    virtual void Quit();
    virtual bool IsInputDisabledNow() { return IsInputDisabled(); }
    virtual void UpdateMouseStillTime(float dt);
    virtual void UpdateInputWatchdog(float dt);
    // The game step for a real step: scaled while the speed change runs.
    virtual float ScaleTime(float dt);
    virtual void FinishFadeDown(std::int32_t argument);
    virtual std::int32_t OnFadeDownFinished(std::int32_t /*argument*/) { return 0; }
    virtual void DeleteMarkedProps();
    // The system mouse's moves, presses, releases and wheel notches as playfield messages.
    virtual void DispatchMouseInput();
    // Where the dispatched mouse and key messages go: the playfield stack's input.
    virtual void SendPlayfieldInput(const CMessage& message);

    // The running speed change (null when none), and one applied and started from its start.
    CSpeedChange* GetSpeedChangeState() const;
    void ApplySpeedChange(const CSpeedChange& state);

    // A modal toolkit window is in front, or a shown toolkit window lies under the mouse.
    bool GuiHasMouse() const;

    float GetTimeScale() const { return m_TimeScale; }
    void SetTimeScale(float scale) { m_TimeScale = scale; }
    float GetMouseStillTime() const { return m_MouseStillTime; }
    void ResetMouseStillTime() { m_MouseStillTime = 0; }
    bool IsDebugDrawOn() const { return m_DebugDraw; }
    void SetDebugDraw(bool on) { m_DebugDraw = on; }
    bool WasEditorOpenedByKey() const { return m_EditorOpenedByKey; }
    // The level editor was opened by a key: the editor-return flags are set and debug drawing
    // goes off, as for the base's own editor keys.
    void NoteEditorOpenedByKey() {
        m_EditorOpenedByKey = true;
        m_DebugDraw = false;
    }
    void StartFadeDown() { m_FadeDownPending = true; }
    bool IsFadeDownPending() const { return m_FadeDownPending; }
    float GetInputWatchdogTime() const;

protected:
    // Loads the engine's libraries whole when the shipped data or the build switch asks for it.
    void LoadContentLibraries();

private:
    void ShowSplash(StartInfo* startInfo);
    void RegisterDebugWords();
    void RegisterCursors();

    float m_TimeScale = 1.0f;
    bool m_DebugDraw = false;
    bool m_EditorOpenedByKey = false;
    bool m_FadeDownPending = false;
    std::int32_t m_MouseStillX = 0;
    std::int32_t m_MouseStillY = 0;
    float m_MouseStillTime = 0;
    bool m_MouseStarted = false;
    IntPoint m_LastMousePosition;
    std::uint32_t m_PreviousButtons = 0;
};

// Registers the library under the list name, unless it is listed already, and gives it the
// folder it lists on first use. Every library gets its folder before anything loads, as an
// item read early may name items of a library registered later.
void GiveLibraryFolder(CObjectLibrary& library, const char* listName, const char* folder);

// The toolkit's textures, "User Interface Textures", dithered to the screen's depth.
inline constexpr const char* kUserInterfaceTexturesListName = "User Interface Textures";
FilteredFrameLibrary& GetUserInterfaceTextureLibrary();

// The one game application, or null before it is built and after it is gone.
CParvelGameApp* GetParvelGameApp();

// The frame the playfield draws into: the override when set, otherwise a dirty-rectangle frame of
// the screen's size built on first use and kept for the process.
CFrame* GetScreenDrawFrame();
CDirtyRectFrame& GetPlayfieldDrawFrame();
// Null clears the override.
void SetScreenDrawFrameOverride(CFrame* frame);

// The typed debug words' toggles, read by the product's drawing.
struct GameDebugToggles {
    bool showTextureCache1 = false;
    bool showTextureCache2 = false;
    bool graphFps = false;
    // F5 asks the next draw for its one-shot service.
    bool drawRequest = false;
};
GameDebugToggles& GetGameDebugToggles();
