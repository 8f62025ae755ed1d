#pragma once
// CPropButton is every clickable control of the game's screens: a filled polygon that is its own
// hit area, with a text, a normal, mouse-over, pressed and disabled look, sounds and statements
// for entering, leaving, pressing and releasing, keys that count as a click, radio groups, and
// conditions that hide, disable, highlight or latch it. CPropButtonSeveralMiceSelector binds a
// button to one mouse of the several-mice mode and lets that mouse take a colour. The layer owns
// them; a button owns its expressions, statements and the prop it clones when enabled.

#include <cstdint>
#include <memory>

#include "objects/properties/list_item_property.h"
#include "objects/properties/localized_text.h"
#include "pixels/color_value.h"
#include "props/polygons/polygon_prop.h"

class CExpression;
class CFont;
class CStatement;

class CPropButton : public CPropPolygonFilled {
    PARVEL_CLASS(CPropButton, CPropPolygonFilled);

public:
    enum class State : std::uint32_t {
        kNotStarted = 0,
        kNormal = 1,  // also while disabled
        kMouseOver = 2,
        kPressed = 3,
        kSelected = 4,  // a radio choice, or forced sticky
    };
    // The keys that count as a click over the button.
    enum Key : std::uint32_t { kEnterKey, kEscapeKey, kSpaceKey, kCustomKey, kKeyCount };

    CPropButton();
    ~CPropButton() override;

    // The sequence shown while nothing happens to the button (the glyph editor's decals use
    // those of their palette buttons).
    ListIndex GetNormalSequence() const { return m_NormalSequence; }

    void Activate() override;
    // Mouse messages are taken whether another prop handled them or not; typed keys only when
    // none did, and only while the button is enabled.
    void HandleInput(const CMessage& message) override;
    void Update(float dt) override;
    void Draw() override;
    bool IsRecordedForGhost() const override { return false; }

    virtual bool IsVisible() const;
    virtual bool IsDisabled() const;
    // The sound, then the statement.
    virtual void OnPressed(float dt);
    virtual void OnReleased(float dt);

    State GetState() const { return m_State; }
    // Marks the drawn area when the state changes.
    void SetState(State state);
    const ColorValue& GetCurrentColor() const { return m_CurrentColor; }
    // The colour shown until the button's state next changes it.
    void SetCurrentColor(const ColorValue& colour) { m_CurrentColor = colour; }
    const DString& GetShownText() const { return m_ShownText; }
    // The label shown now (the scripted one when there is one), the font of the button's present
    // look, and where the label stands from the button.
    DString ChooseText();
    CFont* ChooseFont(IPoint& offset) const;
    const DString& GetRadioGroup() const { return m_RadioGroup; }

    // Set-up for screens built in code.
    void SetButtonText(const DString& text) { m_ButtonText.SetSource(text); }
    void SetFonts(ListIndex normal, ListIndex over, ListIndex pressed);
    void SetFillInEveryState(bool fill);
    void SetReleaseKeys(bool enter, bool escape, bool space, const DString& custom);
    void SetRadioGroup(const DString& group, bool beginPressed);
    void SetPressStatements(std::unique_ptr<CStatement> pressed,
                            std::unique_ptr<CStatement> released);
    void SetEnterExitStatements(std::unique_ptr<CStatement> enter,
                                std::unique_ptr<CStatement> exit);
    void SetMouseOver(std::unique_ptr<CStatement> over, float retrigger);
    void SetDisableIf(std::unique_ptr<CExpression> condition);
    void SetInvisibleIf(std::unique_ptr<CExpression> condition);
    void SetForceStickySelectWhen(std::unique_ptr<CExpression> condition);
    void SetGetAttentionIf(std::unique_ptr<CExpression> condition, const ColorValue& colour);
    void SetCloneWhenEnabled(std::unique_ptr<CProp> prop);
    void SetDisabledLook(const ColorValue& colour, ListIndex sequence);
    void SetTextLayout(std::uint32_t justification, std::int32_t maxWidth, bool wrap);

private:
    struct KeyFlags {
        bool down = false;
        bool held = false;
        bool released = false;
    };

    bool IsKeyEnabled(Key key) const;
    // The key of a typed character code, or kKeyCount.
    Key KeyOfCharacter(std::uint32_t code) const;
    void TrackMouse(const CMessage& message);
    void ButtonStep(float dt);
    // The first of the sequences that is set is shown; none clears the prop's sequence.
    void ShowSequence(std::initializer_list<ListIndex> choices, bool keepPlaying);
    void ShowNormalSequence();
    void ShowOverSequence();
    void ShowPressSequence();
    void UpdateColour(float dt);
    void ApplyKeys();
    // A key acts as the mouse over the button, pressed as given.
    void PretendPointerOver(bool pressedLastFrame, bool pressedNow);
    void StepMouseOver(float dt);
    void StepMouseAway();
    // Returns the others of the radio group from their selection.
    void DeselectRadioGroup();
    void OnEnabled();
    void PlaySound(ListIndex sound) const;
    void RunStatement(CStatement* statement, float dt);
    bool EvaluateCondition(CExpression* condition) const;
    // The text for this frame, and the font and offset of the state.
    void DrawFill();
    void DrawPressSequence();
    void DrawButtonText(const DString& text);

    LocalizedText m_ButtonText;
    std::unique_ptr<CExpression> m_ScriptedText;
    ListIndex m_Justification = 0;
    std::int32_t m_MaxTextWidth = -1;
    bool m_AllowTextWrapping = true;
    std::unique_ptr<CExpression> m_ForceStickySelectWhen;
    bool m_NormalFillPolygon = false;
    std::unique_ptr<CExpression> m_GetAttentionIf;
    float m_AttentionPulseRate = 8.0f;
    ColorValue m_AttentionColor{0, 255, 0, 255};
    ListIndex m_NormalFont = 0;
    IPoint m_NormalTextOffset{0, 0};
    ListIndex m_NormalSequence = 0;
    ColorValue m_OverColor{255, 255, 255, 24};
    bool m_OverFillPolygon = false;
    ListIndex m_OverFont = 0;
    float m_SecondsBeforeShowText = 0;
    IPoint m_OverTextOffset{0, 0};
    bool m_PrintForHelpSystem = false;
    std::int32_t m_HelpSystemTopMargin = 0;
    ListIndex m_OverSequence = 0;
    std::unique_ptr<CStatement> m_MouseOver;
    float m_MouseOverRetrigger = 9e8f;
    ColorValue m_PressColor{255, 255, 255, 24};
    bool m_PressFillPolygon = false;
    ListIndex m_PressFont = 0;
    IPoint m_PressTextOffset{0, 0};
    ListIndex m_PressSequence = 0;
    bool m_PressSequenceCentered = true;
    bool m_PressSequenceLeft = false;
    bool m_PressSequenceRight = false;
    bool m_PressSequenceAbove = false;
    bool m_PressSequenceBelow = false;
    DString m_RadioGroup;
    bool m_BeginRadioPressed = false;
    std::unique_ptr<CStatement> m_MouseLeftPressed;
    ListIndex m_PressSound = 0;
    bool m_EnterKeyReleases = false;
    bool m_EscKeyReleases = false;
    bool m_SpaceKeyReleases = false;
    DString m_CustomReleaseKey;
    std::unique_ptr<CStatement> m_MouseLeftReleased;
    ListIndex m_ReleaseSound = 0;
    DString m_DisabledButtonText;
    ColorValue m_DisabledColor{64, 64, 64, 255};
    ListIndex m_DisabledSequence = 0;
    std::unique_ptr<CExpression> m_DisableIf;
    ListIndex m_DisabledFont = 0;
    std::unique_ptr<CProp> m_CloneWhenEnabled;
    std::unique_ptr<CStatement> m_MouseEnter;
    ListIndex m_EnterSound = 0;
    std::unique_ptr<CStatement> m_MouseExit;
    ListIndex m_ExitSound = 0;
    std::unique_ptr<CExpression> m_InvisibleIf;

    DString m_ShownText;
    float m_HoverTime = 0;
    bool m_MouseIsOver = false;
    bool m_Latched = false;
    ColorValue m_CurrentColor{255, 255, 255, 24};
    KeyFlags m_Keys[kKeyCount];
    State m_State = State::kNotStarted;
    bool m_PressedLastFrame = false;
    bool m_PressedNow = false;
    float m_RetriggerTime = 0;
    bool m_Enabled = false;
    float m_PulsePhase = 0;
    bool m_LastVisible = false;
    bool m_LastEnabled = false;
    bool m_RedrawNeeded = true;
    bool m_Initialised = false;
    // Where the last mouse message put the pointer that drives this button.
    IPoint m_MousePosition{-1000, -1000};
};

class CPropButtonSeveralMiceSelector : public CPropButton {
    PARVEL_CLASS(CPropButtonSeveralMiceSelector, CPropButton);

public:
    enum class MouseAction : std::uint32_t { kDoNothing = 0, kAssignAndLock = 1, kRelease = 2 };
    static constexpr std::int32_t kNoMouse = -1;

    void HandleInput(const CMessage& message) override;
    void Update(float dt) override;
    bool IsVisible() const override;
    bool IsDisabled() const override;
    void OnPressed(float dt) override;
    void OnReleased(float dt) override;

    std::int32_t GetMouseIndex() const { return m_MouseIndex; }
    std::int32_t GetLockedMouse() const { return m_LockedMouse; }
    void SetActions(MouseAction press, MouseAction release);

private:
    void RunAction(MouseAction action);

    std::uint32_t m_PressAction = 0;
    std::uint32_t m_ReleaseAction = 0;
    ColorValue m_MouseColor{255, 255, 255, 255};
    bool m_DisableOnColorLock = true;
    bool m_HideOnColorLock = true;

    std::int32_t m_MouseIndex = kNoMouse;
    std::int32_t m_LockedMouse = kNoMouse;
};

// Tells the scrolling layers how far texts and buttons reach; once, at start-up.
void RegisterInterfaceScrollExtents();
