#pragma once

// The engine's application class. Exactly one instance exists, built by the game's start-up and
// owned by the shell (game_shell.h) until shut-down. Its constructor is the engine start-up
// (options, display mode, archives, content libraries, palette, sound, localisation); its Tick is
// the fixed-step clock of the main loop, which runs Update in steps of constant length and Draw
// once after them. The game derives its application class from it.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "foundation/messages/message_listener.h"
#include "foundation/strings/dstring.h"

class CFont;
class CFrame;
class CJPopupMenu;
class ObjectLibraryBase;
class ShellRootWindow;
class StartInfo;

// Work queued for the start of the next update, run once and deleted there.
class DeferredCall {
public:
    virtual ~DeferredCall() = default;
    virtual void Run() = 0;
};

class CGameBase : public CMessageListener {
public:
    // The steps the game passes: updates of 1/60 s, none for less, at most 1/15 s per tick.
    static constexpr float kGameMinStep = 1.0f / 60.0f;
    static constexpr float kGameStep = 1.0f / 60.0f;
    static constexpr float kGameMaxElapsed = 1.0f / 15.0f;

    // Times in seconds. title is not used by the engine; themeMusic names a track to start (may
    // be null); introNames is a null-terminated list of intro names (may be null).
    CGameBase(float minStep, float step, float maxElapsed, const char* title,
              const char* themeMusic, const char* const* introNames);
    ~CGameBase() override;
    CGameBase(const CGameBase&) = delete;
    CGameBase& operator=(const CGameBase&) = delete;

    bool OnMessage(CMessage& message) override;

    // The engine's part registers the sound folder.
    virtual void Init(StartInfo* startInfo);
    virtual void Update(float dt);
    // True when a frame was presented.
    virtual bool Draw();
    virtual bool OnIdle();
    // After a switch of the display mode (Alt+Enter, the options, a script), which leaves the
    // screen's picture black until it is drawn again.
    virtual void OnScreenModeChanged() {}
    // Keyboard focus came or went: the key states are reset and the system cursor follows.
    // False when nothing changed.
    virtual bool SetFocused(bool focused);
    virtual bool OnCharacterTyped(std::uint32_t code);
    // The window toolkit: default font, frame libraries, frame-rate font (defaultFont when
    // null) and, given a target frame, the root window drawing into it.
    virtual void SetUpGui(CFrame* target, ObjectLibraryBase* icons, ObjectLibraryBase* textures,
                          CFont* defaultFont, CFont* fpsFont);
    // Engine content libraries the game may add to; the engine has none of its own here.
    virtual void SetUpContentLibraries() {}
    // Items of the game's own that the start-up loads besides frames and sequences, for the
    // progress bar: how many there are, and how many are loaded.
    virtual std::uint32_t GetExtraLoadItemCount() const { return 0; }
    virtual std::uint32_t GetLoadedExtraItemCount() const { return 0; }
    // Asked with names such as "Create New Asset"; the engine allows everything.
    virtual bool IsFeatureEnabled(std::string_view name);

    // Reports of the object-file writer, the frame loader and others; the engine drops them.
    virtual void ReportMessageA(const DString& text);
    void ReportMessageA(const char* text) { ReportMessageA(DString(text)); }
    virtual void ReportProgrammingError(const DString& text);
    void ReportProgrammingError(const char* text) { ReportProgrammingError(DString(text)); }
    virtual void ReportFrameProblem(const DString& text);
    void ReportFrameProblem(const char* text) { ReportFrameProblem(DString(text)); }
    virtual void ReportMessageD(const DString& text);
    void ReportMessageD(const char* text) { ReportMessageD(DString(text)); }

    virtual void DrawJWindows();
    // Through the toolkit; null without one.
    virtual std::unique_ptr<ShellRootWindow> CreateScreenWindow(CFrame* target, CFont* font);
    virtual void OpenPopupMenu(CJPopupMenu* menu, bool centred);
    // Every list of the list registry disposes of its items.
    virtual void DisposeAllLists();

    // Input disables nest; the secondary kind is lifted for whatever IsInputExempt allows.
    virtual void DisableInput(bool secondary);
    virtual void EnableInput(bool secondary);
    virtual bool IsInputDisabled();
    virtual bool IsInputExempt() { return false; }

    // One pass of the fixed-step clock. Answers how long the main loop may wait before the next
    // tick can update (the smallest step less the time carried), in seconds.
    float Tick();

    ShellRootWindow* GetScreenWindow() const { return m_ScreenWindow.get(); }
    bool RunsInBackground() const { return m_RunInBackground; }
    void SetRunInBackground(bool run) { m_RunInBackground = run; }
    bool IsForeground() const { return m_Foreground; }
    void SetForeground(bool foreground) { m_Foreground = foreground; }
    bool GetShowFps() const { return m_ShowFps; }
    // Also writes "Display FPS" to the options.
    void SetShowFps(bool show);
    bool GetShowOverlaysInEditor() const { return m_ShowOverlaysInEditor; }
    void QueueDeferredCall(std::unique_ptr<DeferredCall> call);
    void RunDeferredCalls();
    void ResetRateMeters();
    void StartUpdateMeters();
    void StartDrawMeter();

    // The clock's settings and counters.
    void SetVariableStep(bool variable) { m_VariableStep = variable; }
    bool IsVariableStep() const { return m_VariableStep; }
    void SetDrawInterval(std::uint32_t interval) { m_DrawInterval = interval ? interval : 1; }
    std::uint32_t GetDrawInterval() const { return m_DrawInterval; }
    std::uint32_t GetUpdateCount() const { return m_UpdateCount; }
    std::uint32_t GetDrawCount() const { return m_DrawCount; }
    // Pictures drawn outside Draw (the splash) count as draws too.
    void CountExtraDraw() { ++m_DrawCount; }
    double GetGameTime() const { return m_GameTime; }
    float GetCarry() const { return m_Carry; }
    // The debug text lines drawn at the top of the screen this frame; the next one goes on the
    // line this answers.
    std::uint32_t TakeDebugLine() { return m_DebugLineIndex++; }
    std::uint32_t GetDebugLineIndex() const { return m_DebugLineIndex; }
    CFont* GetFpsFont() const { return m_FpsFont; }
    bool IsFolderWritable() const { return m_FolderWritable; }

private:
    void StartEngine(const char* themeMusic, const char* const* introNames);
    void PointOptionsAtGameFile();
    void ApplyCommandLineSwitches();
    void LookForIntro(const char* const* introNames);
    void ApplyDisplayOptions();
    void LoadEngineContent();
    void StartThemeMusic(const char* themeMusic);
    void DrawFpsLine();
    void RunUpdateStep(float dt, bool inZone);

    bool OnIdleMessage(CMessage& message);
    bool OnCharacterMessage(CMessage& message);
    bool OnPlaySoundMessage(CMessage& message);

    bool m_ShowFps = false;
    bool m_ShowOverlaysInEditor = true;
    bool m_VariableStep = true;
    std::uint32_t m_DrawInterval = 1;
    std::uint32_t m_DebugLineIndex = 0;
    bool m_RunInBackground = false;
    bool m_Foreground = false;
    bool m_FolderWritable = false;
    std::int32_t m_InputDisabled = 0;
    std::int32_t m_InputDisabledSecondary = 0;
    CFont* m_FpsFont = nullptr;
    std::unique_ptr<ShellRootWindow> m_ScreenWindow;
    std::uint32_t m_UpdateCount = 0;
    std::uint32_t m_DrawCount = 0;
    double m_GameTime = 0;
    std::uint64_t m_LastCounter = 0;
    float m_Carry = 0;
    float m_MinStep;
    float m_Step;
    float m_MaxElapsed;
    bool m_HasFocus = true;
    std::vector<std::unique_ptr<DeferredCall>> m_DeferredCalls;
    CMemberMessageListener<CGameBase> m_IdleListener;
    CMemberMessageListener<CGameBase> m_CharacterListener;
    CMemberMessageListener<CGameBase> m_SoundListener;
};
