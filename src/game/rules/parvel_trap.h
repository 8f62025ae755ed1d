#pragma once
// The trap under the conveyor: a base and a moving platform that sinks as the belt fills and rises
// as it empties, with looping machine sounds while it moves. While the belt stays full the trap
// runs a timeline of three warnings, the beginning and the end of the fire, each running a
// statement that the trap owns; the end of the fire is where a level is lost. The layer owns the
// trap; the game manager holds it as one of its special props and resets it at every attempt.
// The trap eyes open with the platform and blink while the trap is armed.

#include <cstdint>
#include <memory>

#include "foundation/math/points.h"
#include "objects/properties/list_item_property.h"
#include "props/pointer_to_be_nulled.h"
#include "props/prop.h"
#include "script/statement.h"
#include "sound/sound.h"

class CPropParvelShapeConveyor;

class CPropParvelTrap : public CProp {
    PARVEL_CLASS(CPropParvelTrap, CProp);

public:
    // A platform this close to its target is at rest.
    static constexpr float kAtRest = 0.0001f;
    // The loops stop once the platform has rested this long.
    static constexpr float kLoopStopDelay = 0.1f;

    CPropParvelTrap();
    ~CPropParvelTrap() override;

    void Update(float dt) override;
    void OnPlayfieldShown() override;
    void OnPlayfieldHidden() override;
    void Draw() override;
    void DrawEditor() override;
    // The warnings and the fire, while the platform is fully down.
    virtual void Timeline(float dt);

    // A new attempt: the loops stop, the platform and the timeline start over and the grace
    // goes.
    void Reset();
    // The seconds a full belt waits before the timeline starts: a level's patience with a
    // newcomer. The warnings, the fire and the arrows that follow the clock all come that much
    // later.
    void SetGrace(float seconds) { m_Grace = seconds; }
    float GetGrace() const { return m_Grace; }
    // The level switches the trap off while a glyph transition runs; off stops the loops.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return m_Enabled; }
    void StopLoopingSounds();

    // 0 with the platform at its start (belt empty), 1 at its end (belt full).
    float GetPlatformFraction() const { return m_Fraction; }
    float GetClock() const { return m_Clock; }
    bool HasBegunFire() const { return m_BeginFireDone; }
    bool HasEndedFire() const { return m_EndFireDone; }
    bool IsSinkingLoopPlaying() const { return m_SinkingLoop != nullptr; }
    bool IsRisingLoopPlaying() const { return m_RisingLoop != nullptr; }
    CPropParvelShapeConveyor* GetConveyor() const;
    // Watches this conveyor instead of looking for "Conveyor Name" on the visible playfields.
    void SetConveyor(CPropParvelShapeConveyor* conveyor);

private:
    // One looping machine sound with its begin and end sounds.
    struct Loop {
        SoundPtr* sound;
        ListIndex loopSound;
        ListIndex beginAudio;
        ListIndex endAudio;
    };
    Loop Sinking();
    Loop Rising();
    void StopLoop(const Loop& loop);
    void StartLoop(const Loop& loop, const Loop& other);
    void DrawPictures();
    void ClearTimeline();
    void RunEvent(CStatement* event, bool begin);

    DString m_ConveyorName;
    ListIndex m_BaseSequence = 0;
    ListIndex m_PlatformSequence = 0;
    ListIndex m_DialSequence = 0;
    FPoint m_BaseOffset;
    FPoint m_PlatformStartOffset;
    FPoint m_PlatformEndOffset;
    FPoint m_DialOffset;
    float m_DialStartAngle = 0;
    float m_DialEndAngle = 90.0f;
    float m_FirstWarningDelay = 0.1f;
    float m_SecondWarningDelay = 1.5f;
    float m_FinalWarningDelay = 3.0f;
    float m_BeginFireDelay = 6.0f;
    float m_EndFireDelay = 10.0f;
    std::unique_ptr<CStatement> m_FirstWarningEvent;
    std::unique_ptr<CStatement> m_SecondWarningEvent;
    std::unique_ptr<CStatement> m_FinalWarningEvent;
    std::unique_ptr<CStatement> m_BeginFireEvent;
    std::unique_ptr<CStatement> m_EndFireEvent;
    ListIndex m_DownBeginAudio = 0;
    ListIndex m_DownLoopSound = 0;
    ListIndex m_DownEndAudio = 0;
    ListIndex m_UpBeginAudio = 0;
    ListIndex m_UpLoopSound = 0;
    ListIndex m_UpEndAudio = 0;
    float m_DownRate = 20.0f;  // percent of the travel per second
    float m_UpRate = 20.0f;    // kept with the trap; the platform rises at the down rate

    PropPointer m_Conveyor;
    float m_Fraction = 0;
    float m_Target = 0;
    float m_Clock = 0;
    float m_Grace = 0;
    float m_GraceWaited = 0;
    float m_StillTime = 0;
    bool m_BeginFireDone = false;
    bool m_EndFireDone = false;
    bool m_FirstWarningDone = false;
    bool m_SecondWarningDone = false;
    bool m_FinalWarningDone = false;
    SoundPtr m_RisingLoop;
    SoundPtr m_SinkingLoop;
    bool m_Enabled = false;
};

// A pair of eyes that open as the trap's platform sinks and blink while the trap is armed.
class CPropParvelTrapEyes : public CProp {
    PARVEL_CLASS(CPropParvelTrapEyes, CProp);

public:
    // Frames per second of the blinking while the platform is fully down.
    static constexpr float kBlinkRate = 15.0f;

    CPropParvelTrapEyes();
    ~CPropParvelTrapEyes() override;

    void Update(float dt) override;
    void Draw() override;

    // -1 while the eyes are shut.
    std::int32_t GetShownFrame() const { return m_Frame; }

private:
    ListIndex m_OpeningEyesSequence = 0;
    std::int32_t m_Frame = -1;
    float m_Clock = 0;
};

// Starts the game manager's trap over.
class CStatementResetTrap : public CStatement {
    PARVEL_CLASS(CStatementResetTrap, CStatement);

public:
    void Execute(ScriptContext& context) override;
};

// Gives the game manager's trap the grace of the level being played, until the next attempt.
class CStatementSetTrapGrace : public CStatement {
    PARVEL_CLASS(CStatementSetTrapGrace, CStatement);

public:
    void Execute(ScriptContext& context) override;

private:
    float m_Grace = 0;
};

// Silences the game manager's trap.
class CStatementStopTrapLoopingSounds : public CStatement {
    PARVEL_CLASS(CStatementStopTrapLoopingSounds, CStatement);

public:
    void Execute(ScriptContext& context) override;
};

// The game manager's trap, or null.
CPropParvelTrap* GetGameTrap();
