/*
 * Turns mouse and key input into a button's states, sounds, statements, sequences and text.
 * HandleInput records the pointer, the press and typed keys and claims the messages meant for the
 * button; Update then runs ButtonStep, which works out enter, press, release and exit from those
 * records and the previous update's press, and Draw shows the resulting state. The selector builds
 * on the same path to tie a player's mouse to a colour. The last part tells scrolling how far
 * texts and buttons extend.
 */
#include "props/interface/button_prop.h"

#include <cmath>

#include "app/input_state.h"
#include "foundation/messages/message.h"
#include "frames/frame.h"
#include "frames/sequences/sequence_library.h"
#include "objects/reflection/class_registration.h"
#include "pixels/color_property.h"
#include "props/interface/help_text_display.h"
#include "props/interface/player_mouse_locks.h"
#include "props/interface/text_drawing.h"
#include "props/interface/text_prop.h"
#include "props/playfield_hooks.h"
#include "props/playfield_layer.h"
#include "props/playfield_layer_scrolling.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "props/plugins/sequence_player.h"
#include "props/prop_plugin_hooks.h"
#include "script/expression.h"
#include "script/statement.h"
#include "script/system/application_hooks.h"
#include "shapes/fonts/font.h"
#include "shapes/fonts/font_library.h"
#include "sound/audio_library.h"

PARVEL_REGISTER(CPropButton, 3.0f) {
    r.Category("UI");
    r.Inherited<ColorProperty>("Color").Group("Normal");
    r.String<&Self::m_ButtonText>("Button Text");
    r.Object<&Self::m_ScriptedText>("Scripted Text");
    r.ListItem<&Self::m_Justification>("Horizontal Justification", &JustificationList())
        .Default("Justify Left");
    RegisterTextWidthLimit<&Self::m_MaxTextWidth, &Self::m_AllowTextWrapping>(r);
    r.Object<&Self::m_ForceStickySelectWhen>("Force Sticky Select When");
    r.Bool<&Self::m_NormalFillPolygon>("Normal/Normal Fill Polygon").Default(false);
    r.Object<&Self::m_GetAttentionIf>("Normal/Get Attention If");
    r.Float<&Self::m_AttentionPulseRate>("Normal/Get Attention Pulse Rate")
        .Default(8.0f)
        .Range(0, 100)
        .Step(0.1f)
        .Units("pulses/second");
    r.Color<&Self::m_AttentionColor>("Normal/Get Attention Color")
        .Default(0, 255, 0, 255)
        .WithAlpha();
    r.ListItem<&Self::m_NormalFont>("Normal/Normal Text Font", GetFontLibrary);
    r.IntPoint<&Self::m_NormalTextOffset>("Normal/Normal Text Offset").Default(0, 0);
    r.ListItem<&Self::m_NormalSequence>("Normal/Normal Sequence", GetSequenceLibrary);
    r.Color<&Self::m_OverColor>("Over/Over Polygon Color").Default(255, 255, 255, 24).WithAlpha();
    r.Bool<&Self::m_OverFillPolygon>("Over/Over Fill Polygon").Default(false);
    r.ListItem<&Self::m_OverFont>("Over/Mouse Over Text Font", GetFontLibrary);
    r.Float<&Self::m_SecondsBeforeShowText>("Over/Seconds Before Show Text")
        .Default(0)
        .Range(0, 3)
        .Step(0.1f)
        .Units("seconds");
    r.IntPoint<&Self::m_OverTextOffset>("Over/Mouse Over Text Offset").Default(0, 0);
    r.Bool<&Self::m_PrintForHelpSystem>("Over/Print For Help System")
        .Default(false)
        .Help("Use the printing style common to all text for the in game help.");
    r.Int<&Self::m_HelpSystemTopMargin>("Over/Help System Top Margin").Default(0);
    r.ListItem<&Self::m_OverSequence>("Over/Over Sequence", GetSequenceLibrary);
    r.Object<&Self::m_MouseOver>("Over/Mouse Over")
        .Help(
            "This is an event that will trigger when the mouse is over the button. It will "
            "happen At most every update depending on the 'Mouse Over Re-Trigger' setting.");
    // This default is below the time set on entering, 9e8 against 9e9, so Mouse Over runs once on
    // entering and then practically not again during that stay.
    r.Float<&Self::m_MouseOverRetrigger>("Over/Mouse Over Re-Trigger")
        .Default(9e8f)
        .Units("seconds");
    r.Color<&Self::m_PressColor>("Press/Press Polygon Color")
        .Default(255, 255, 255, 24)
        .WithAlpha();
    r.Bool<&Self::m_PressFillPolygon>("Press/Press Fill Polygon").Default(false);
    r.ListItem<&Self::m_PressFont>("Press/Mouse Pressed Text Font", GetFontLibrary);
    r.IntPoint<&Self::m_PressTextOffset>("Press/Mouse Pressed Text Offset").Default(0, 0);
    r.ListItem<&Self::m_PressSequence>("Press/Press Sequence", GetSequenceLibrary);
    r.Bool<&Self::m_PressSequenceCentered>("Press/Press Sequence Centered").Default(true);
    r.Bool<&Self::m_PressSequenceLeft>("Press/Press Sequence Left").Default(false);
    r.Bool<&Self::m_PressSequenceRight>("Press/Press Sequence Right").Default(false);
    r.Bool<&Self::m_PressSequenceAbove>("Press/Press Sequence Above").Default(false);
    r.Bool<&Self::m_PressSequenceBelow>("Press/Pressver Sequence Below").Default(false);
    r.String<&Self::m_RadioGroup>("Press/Radio Button Group");
    r.Bool<&Self::m_BeginRadioPressed>("Press/Begin Radio Pressed").Default(false);
    r.Object<&Self::m_MouseLeftPressed>("Press/Mouse Left Pressed");
    r.ListItem<&Self::m_PressSound>("Press/Press Sound", GetAudioLibrary);
    r.Bool<&Self::m_EnterKeyReleases>("Release/Enter Key Will Cause Release").Default(false);
    r.Bool<&Self::m_EscKeyReleases>("Release/Esc Key Will Cause Release").Default(false);
    r.Bool<&Self::m_SpaceKeyReleases>("Release/Space Key Will Cause Release").Default(false);
    r.String<&Self::m_CustomReleaseKey>("Release/Custom Key That Will Cause Release");
    r.Object<&Self::m_MouseLeftReleased>("Release/Mouse Left Released");
    r.ListItem<&Self::m_ReleaseSound>("Release/Release Sound", GetAudioLibrary);
    r.String<&Self::m_DisabledButtonText>("Disabled/Disabled Button Text")
        .Help(
            "This text will be shown when the button is disabled.\nNOTE: If empty the normal "
            "button text will be shown when disabled.");
    r.Color<&Self::m_DisabledColor>("Disabled/Disabled Color").Default(64, 64, 64, 255);
    r.ListItem<&Self::m_DisabledSequence>("Disabled/Disabled Sequence", GetSequenceLibrary);
    r.Object<&Self::m_DisableIf>("Disabled/Disable If");
    // The font library's first entry is the content's "!None".
    r.ListItem<&Self::m_DisabledFont>("Disabled/Disabled Text Font", GetFontLibrary);
    r.Object<&Self::m_CloneWhenEnabled>("Disabled/Clone Object When Enabled");
    r.Object<&Self::m_MouseEnter>("Enter/Mouse Enter")
        .Help("This is an event that will trigger each time the mouse enters the button.");
    r.ListItem<&Self::m_EnterSound>("Enter/Enter Sound", GetAudioLibrary);
    r.Object<&Self::m_MouseExit>("Exit/Mouse Exit")
        .Help("This is an event that will trigger each time the mouse exits the button.");
    r.ListItem<&Self::m_ExitSound>("Exit/Exit Sound", GetAudioLibrary);
    r.Object<&Self::m_InvisibleIf>("Invisible If");
}

namespace {

// The selector's actions, as files name them.
void NameMouseActions(EnumProperty& action) {
    action.Default(0)
        .Range(0, 2)
        .Named(0, "Do Nothing")
        .Named(1, "Assign & lock color")
        .Named(2, "Release color");
}

}  // namespace

PARVEL_REGISTER(CPropButtonSeveralMiceSelector, 3.0f) {
    r.Category("UI");
    NameMouseActions(r.Enum<&Self::m_PressAction>("Zizuz Orave/Press Action"));
    NameMouseActions(r.Enum<&Self::m_ReleaseAction>("Zizuz Orave/Release Action"));
    r.Color<&Self::m_MouseColor>("Zizuz Orave/Mouse Color").Default(255, 255, 255, 255).WithAlpha();
    r.Bool<&Self::m_DisableOnColorLock>("Zizuz Orave/Disable On Color Lock").Default(true);
    r.Bool<&Self::m_HideOnColorLock>("Zizuz Orave/Hide On Color Lock").Default(true);
}

namespace {

const ColorValue kOpaqueWhite(255, 255, 255, 255);
// Typed codes of the release keys.
constexpr std::uint32_t kEnterCode = 13;
constexpr std::uint32_t kEscapeCode = 27;
constexpr std::uint32_t kSpaceCode = 32;
// The re-trigger time on entering, so that "Mouse Over" runs at once.
constexpr float kRetriggerAtOnce = 9e9f;
// Wrapped and help-style button texts leave this much between lines.
constexpr std::int32_t kButtonLineGap = 2;
// The layer that takes the prop a button clones when it is enabled.
constexpr const char* kEffectsLayerName = "effects";
// Sequences of the props' sequence player loop until they are changed.
constexpr std::uint32_t kLoopForever = 0;

// Anything but a mouse-down is cast to a mouse-up, so callers have to check for one of the two
// types first.
bool IsLeftButton(const CMessage& message, std::uint32_t type) {
    if (type == CMouseDownMessage::TypeId())
        return (static_cast<const CMouseDownMessage&>(message).GetButtons() & kMouseLeft) != 0;
    return (static_cast<const CMouseUpMessage&>(message).GetButtons() & kMouseLeft) != 0;
}

// TrackMouse casts whatever passes here to CMouseMessage, so a type may be listed only if it
// derives from that.
bool IsMouseMessage(const CMessage& message) {
    return message.IsOfType(CMouseDownMessage::TypeId()) ||
           message.IsOfType(CMouseUpMessage::TypeId()) ||
           message.IsOfType(CMouseMovedMessage::TypeId()) ||
           message.IsOfType(CMouseWheelMovedMessage::TypeId()) ||
           message.IsOfType(CMouseDoubleClickedMessage::TypeId());
}

CFont* FontOrNone(ListIndex index) {
    // Entry 0 of a button's font is none.
    CFontLibrary& fonts = GetFontLibrary();
    return index == 0 || index >= fonts.GetCount() ? nullptr : fonts.GetByIndex(index);
}

// The bytes are widened to int before subtracting, so a fall works like a rise: from 200 to 0 at
// share 0.25 gives 200 - 50 = 150. A share from 0 to 1 keeps the result between the two ends.
std::uint8_t Blend(std::uint8_t normal, std::uint8_t attention, float share) {
    return static_cast<std::uint8_t>(
        normal + static_cast<int>(std::nearbyint((attention - normal) * share)));
}

}  // namespace

CPropButton::CPropButton() = default;
CPropButton::~CPropButton() = default;

void CPropButton::SetFonts(ListIndex normal, ListIndex over, ListIndex pressed) {
    m_NormalFont = normal;
    m_OverFont = over;
    m_PressFont = pressed;
}

void CPropButton::SetFillInEveryState(bool fill) {
    m_NormalFillPolygon = fill;
    m_OverFillPolygon = fill;
    m_PressFillPolygon = fill;
}

void CPropButton::SetReleaseKeys(bool enter, bool escape, bool space, const DString& custom) {
    m_EnterKeyReleases = enter;
    m_EscKeyReleases = escape;
    m_SpaceKeyReleases = space;
    m_CustomReleaseKey = custom;
}

void CPropButton::SetRadioGroup(const DString& group, bool beginPressed) {
    m_RadioGroup = group;
    m_BeginRadioPressed = beginPressed;
}

void CPropButton::SetPressStatements(std::unique_ptr<CStatement> pressed,
                                     std::unique_ptr<CStatement> released) {
    m_MouseLeftPressed = std::move(pressed);
    m_MouseLeftReleased = std::move(released);
}

void CPropButton::SetEnterExitStatements(std::unique_ptr<CStatement> enter,
                                         std::unique_ptr<CStatement> exit) {
    m_MouseEnter = std::move(enter);
    m_MouseExit = std::move(exit);
}

void CPropButton::SetMouseOver(std::unique_ptr<CStatement> over, float retrigger) {
    m_MouseOver = std::move(over);
    m_MouseOverRetrigger = retrigger;
}

void CPropButton::SetDisableIf(std::unique_ptr<CExpression> condition) {
    m_DisableIf = std::move(condition);
}

void CPropButton::SetInvisibleIf(std::unique_ptr<CExpression> condition) {
    m_InvisibleIf = std::move(condition);
}

void CPropButton::SetForceStickySelectWhen(std::unique_ptr<CExpression> condition) {
    m_ForceStickySelectWhen = std::move(condition);
}

void CPropButton::SetGetAttentionIf(std::unique_ptr<CExpression> condition,
                                    const ColorValue& colour) {
    m_GetAttentionIf = std::move(condition);
    m_AttentionColor = colour;
}

void CPropButton::SetCloneWhenEnabled(std::unique_ptr<CProp> prop) {
    m_CloneWhenEnabled = std::move(prop);
}

void CPropButton::SetDisabledLook(const ColorValue& colour, ListIndex sequence) {
    m_DisabledColor = colour;
    m_DisabledSequence = sequence;
}

void CPropButton::SetTextLayout(std::uint32_t justification, std::int32_t maxWidth, bool wrap) {
    m_Justification = justification;
    m_MaxTextWidth = maxWidth;
    m_AllowTextWrapping = wrap;
}

// The condition must not be null, which callers test first. The result is not cached: input,
// update and drawing evaluate it again, with a time step of 0. The const_cast is there because the
// evaluator is given the button as a mutable prop.
bool CPropButton::EvaluateCondition(CExpression* condition) const {
    CExpressionValue value;
    CExpression::EvaluateImmediately(condition, value, const_cast<CPropButton*>(this), 0);
    return value.IsTrue();
}

bool CPropButton::IsVisible() const {
    return m_InvisibleIf == nullptr || !EvaluateCondition(m_InvisibleIf.get());
}

bool CPropButton::IsDisabled() const {
    return m_DisableIf != nullptr && EvaluateCondition(m_DisableIf.get());
}

void CPropButton::PlaySound(ListIndex sound) const {
    if (sound == 0)
        return;
    const AudioPlayParams params;
    GetAudioLibrary().PlayAudio(sound, &params);
}

void CPropButton::RunStatement(CStatement* statement, float dt) {
    if (statement != nullptr)
        CStatement::ExecuteImmediately(statement, this, dt);
}

void CPropButton::OnPressed(float dt) {
    PlaySound(m_PressSound);
    RunStatement(m_MouseLeftPressed.get(), dt);
}

void CPropButton::OnReleased(float dt) {
    PlaySound(m_ReleaseSound);
    RunStatement(m_MouseLeftReleased.get(), dt);
}

// Staying in a state marks nothing, so this can be called on every update. A change marks the area
// before the switch, and m_RedrawNeeded makes Update mark it again afterwards.
void CPropButton::SetState(State state) {
    if (state == m_State)
        return;
    MarkDrawAreaDirty();
    m_State = state;
    m_RedrawNeeded = true;
}

// Takes the system pointer's position, which stands in until the first mouse message, and works
// out whether it is over the button. The state is left at kNotStarted for the first Update to
// resolve.
void CPropButton::Activate() {
    CPropPolygonFilled::Activate();
    m_State = State::kNotStarted;
    m_PressedNow = false;
    m_PressedLastFrame = false;
    m_MousePosition = CInputState::Get().GetMousePosition();
    m_MouseIsOver = ContainsPoint(
        FPoint{static_cast<float>(m_MousePosition.x), static_cast<float>(m_MousePosition.y)});
    m_HoverTime = 0;
    m_RetriggerTime = 0;
    m_Latched = m_BeginRadioPressed;
    for (KeyFlags& key : m_Keys)
        key = KeyFlags{};
    m_CurrentColor = GetColor();
    m_PulsePhase = 0;
}

bool CPropButton::IsKeyEnabled(Key key) const {
    switch (key) {
    case kEnterKey:
        return m_EnterKeyReleases;
    case kEscapeKey:
        return m_EscKeyReleases;
    case kSpaceKey:
        return m_SpaceKeyReleases;
    case kCustomKey:
        return m_CustomReleaseKey.IsNotEmpty();
    default:
        return false;
    }
}

// Gives kKeyCount for a character that is no release key. A code whose own switch is off falls
// through to the custom key, which is compared as a single character and ignoring case: a typed
// "a" matches "A", but a custom text of two characters matches nothing.
CPropButton::Key CPropButton::KeyOfCharacter(std::uint32_t code) const {
    if (code == kEnterCode && m_EnterKeyReleases)
        return kEnterKey;
    if (code == kEscapeCode && m_EscKeyReleases)
        return kEscapeKey;
    if (code == kSpaceCode && m_SpaceKeyReleases)
        return kSpaceKey;
    if (m_CustomReleaseKey.IsNotEmpty()) {
        const DString typed(static_cast<char16_t>(code), 1);
        if (typed.CompareNoCase(m_CustomReleaseKey) == 0)
            return kCustomKey;
    }
    return kKeyCount;
}

void CPropButton::TrackMouse(const CMessage& message) {
    // Each mouse's messages carry its own position, which the hidden system pointer need not
    // share while several mice play.
    if (IsMouseMessage(message))
        m_MousePosition = static_cast<const CMouseMessage&>(message).GetPoint();
}

// Records input for the next Update and runs no statement itself. The pointer is tracked even for
// a hidden button, so that its position is current when the button is shown.
void CPropButton::HandleInput(const CMessage& message) {
    TrackMouse(message);
    if (!IsVisible())
        return;
    auto& taken = const_cast<CMessage&>(message);
    const std::uint32_t type = message.GetTypeId();
    const FPoint at{static_cast<float>(m_MousePosition.x), static_cast<float>(m_MousePosition.y)};
    if (type == CCharacterTypedMessage::TypeId()) {
        // A disabled button leaves the key to others instead of keeping it for later.
        if (message.GetHandled() != 0 || IsDisabled())
            return;
        const Key key =
            KeyOfCharacter(static_cast<const CCharacterTypedMessage&>(message).GetCode());
        if (key == kKeyCount)
            return;
        // The flag stays set until ApplyKeys turns it into a click, and the character is claimed
        // at once so that it does not also trigger another button.
        m_Keys[key].released = true;
        taken.SetHandled(1);
    } else if (type == CMouseDownMessage::TypeId() && IsLeftButton(message, type)) {
        // Set for presses anywhere, not just over the button. A pointer pressed elsewhere and then
        // dragged on arrives with the press already in m_PressedLastFrame, so StepMouseOver sees
        // no new press.
        m_PressedNow = true;
        if (ContainsPoint(at))
            taken.SetHandled(1);
    } else if (type == CMouseUpMessage::TypeId() && IsLeftButton(message, type)) {
        // Cleared wherever the release happens, or the button would go on believing that the mouse
        // is held. Only a release that completes this button's own press is claimed.
        m_PressedNow = false;
        if (m_Latched && ContainsPoint(at))
            taken.SetHandled(1);
    }
}

// Shows the first choice that is not 0: {0, 5, 3} shows 5. When all are 0, an existing player is
// cleared, so no picture from an earlier state remains.
void CPropButton::ShowSequence(std::initializer_list<ListIndex> choices, bool keepPlaying) {
    for (ListIndex sequence : choices) {
        if (sequence == 0)
            continue;
        if (keepPlaying)
            ChangePropSequence(*this, sequence, kLoopForever, 0);
        else
            PlayPropSequence(*this, sequence, kLoopForever, 0);
        return;
    }
    if (FindPropSequencePlayer(*this) != nullptr)
        ClearPropSequence(*this);
}

void CPropButton::ShowNormalSequence() {
    ShowSequence({m_NormalSequence}, false);
}

void CPropButton::ShowOverSequence() {
    ShowSequence({m_OverSequence, m_NormalSequence}, false);
}

void CPropButton::ShowPressSequence() {
    ShowSequence({m_PressSequence, m_OverSequence, m_NormalSequence}, false);
}

void CPropButton::OnEnabled() {
    CPlayfieldLayout* layout = GetCurrentPlayfieldLayout();
    if (layout == nullptr)
        return;
    std::unique_ptr<CObject> copy = m_CloneWhenEnabled->Clone();
    if (copy == nullptr || !copy->IsKindOf(CProp::SGetClassInfo()))
        return;
    std::unique_ptr<CProp> clone(static_cast<CProp*>(copy.release()));
    clone->SetPositionInt(*GetPositionInt());
    (void)layout->AddPropToLayer(std::move(clone), kEffectsLayerName);
}

// ButtonStep runs first and may already leave kNotStarted, for example for a disabled button; the
// starting look below is chosen only if it did not.
void CPropButton::Update(float dt) {
    CPropPolygonFilled::Update(dt);
    ButtonStep(dt);
    if (m_State == State::kNotStarted) {
        if (m_BeginRadioPressed) {
            SetState(State::kSelected);
            ShowPressSequence();
        } else {
            SetState(State::kNormal);
            m_PulsePhase = 0;
            ShowNormalSequence();
        }
    }
    // Covers changes made during this step and a scripted text that changed in the last Draw.
    if (m_RedrawNeeded) {
        MarkDrawAreaDirty();
        m_RedrawNeeded = false;
    }
}

// One update of the button: note changes in visibility and enabling, leave early when hidden or
// disabled, then refresh the colour, apply keys, the input lock and the forced selection, and
// finally handle the mouse. Later steps overwrite flags set by earlier ones, so the order decides
// which of them wins.
void CPropButton::ButtonStep(float dt) {
    const bool visible = IsVisible();
    const bool enabled = !IsDisabled();
    if (!m_Initialised || visible != m_LastVisible || enabled != m_LastEnabled) {
        MarkDrawAreaDirty();
        m_Enabled = enabled;
        if (m_NormalSequence != 0) {
            ChangePropSequence(*this, m_NormalSequence, kLoopForever, 0);
            // The disabled colour holds only for a button that is now disabled or hidden: for a
            // usable one, UpdateColour replaces it further down in this same step.
            m_CurrentColor = m_DisabledColor;
            (void)SetPropSequenceColor(*this, kOpaqueWhite);
        }
        MarkDrawAreaDirty();
        // The first step counts as no transition, so a button that starts out enabled clones
        // nothing; only going from disabled to enabled does.
        if (m_Initialised && !m_LastEnabled && enabled && m_CloneWhenEnabled != nullptr)
            OnEnabled();
        m_LastVisible = visible;
        m_LastEnabled = enabled;
        m_Initialised = true;
    }
    if (!visible)
        return;
    if (!enabled) {
        // Disabling also ends a selection and forgets pending keys, so a key typed just before
        // does not click the button once it is enabled again.
        SetState(State::kNormal);
        m_PulsePhase = 0;
        for (KeyFlags& key : m_Keys)
            key = KeyFlags{};
        const ListIndex look = m_DisabledSequence != 0 ? m_DisabledSequence : m_NormalSequence;
        if (look == 0) {
            if (FindPropSequencePlayer(*this) != nullptr)
                ClearPropSequence(*this);
            return;
        }
        ChangePropSequence(*this, look, kLoopForever, 0);
        m_CurrentColor = m_DisabledColor;
        (void)SetPropSequenceColor(*this, m_DisabledColor);
        return;
    }
    // Worked out anew here and not on mouse messages, because the button may have moved under a
    // pointer that did not.
    m_MouseIsOver = ContainsPoint(
        FPoint{static_cast<float>(m_MousePosition.x), static_cast<float>(m_MousePosition.y)});
    UpdateColour(dt);
    // Keys come before the lock test, so a key typed while input is locked is used up and then
    // cancelled, not kept until input returns.
    ApplyKeys();
    if (!IsAllInputEnabled()) {
        m_MouseIsOver = false;
        m_PressedLastFrame = false;
        m_PressedNow = false;
        m_Latched = false;
    }
    // With this expression set, it governs the selection: true selects without sound or statement
    // and skips the mouse, and false undoes any selection, even one made by a press in a radio
    // group during the last update.
    if (m_ForceStickySelectWhen != nullptr) {
        if (EvaluateCondition(m_ForceStickySelectWhen.get())) {
            SetState(State::kSelected);
            ShowPressSequence();
            return;
        }
        if (m_State == State::kSelected) {
            SetState(State::kNormal);
            ShowNormalSequence();
        }
    }
    // The mouse has no effect on a selected button; something else has to end the selection, such
    // as a press on another button of its radio group.
    if (m_State == State::kSelected)
        return;
    if (m_MouseIsOver)
        StepMouseOver(dt);
    else
        StepMouseAway();
    // Has to come last: StepMouseOver and StepMouseAway compare it with m_PressedNow to tell a new
    // press or release from a lasting one.
    m_PressedLastFrame = m_PressedNow;
}

void CPropButton::UpdateColour(float dt) {
    const ColorValue& normal = GetColor();
    if (m_State == State::kNormal && m_GetAttentionIf != nullptr &&
        EvaluateCondition(m_GetAttentionIf.get())) {
        m_PulsePhase += dt * m_AttentionPulseRate;
        // Runs from 0 to 1 and back: phase 0 gives 1 - (0.5 + 0.5) = 0, the normal colour, and
        // phase pi/2 gives 1 - (-0.5 + 0.5) = 1, the attention colour. A full pulse takes pi of
        // phase, so a rate of 8 repeats about every 0.39 seconds.
        const float share = 1.0f - (std::cos(2.0f * m_PulsePhase) * 0.5f + 0.5f);
        m_CurrentColor.Set(Blend(normal.GetRed(), m_AttentionColor.GetRed(), share),
                           Blend(normal.GetGreen(), m_AttentionColor.GetGreen(), share),
                           Blend(normal.GetBlue(), m_AttentionColor.GetBlue(), share),
                           Blend(normal.GetAlpha(), m_AttentionColor.GetAlpha(), share));
    } else {
        // Also when the attention condition is false: a button that was disabled must not keep
        // the disabled colour once it is enabled again.
        m_CurrentColor = normal;
    }
    // Takes the disabled tint off the sequence; the pulse colours the polygon and not the
    // sequence.
    if (FindPropSequencePlayer(*this) != nullptr)
        (void)SetPropSequenceColor(*this, kOpaqueWhite);
}

// Turns typed keys into the mouse flags that StepMouseOver reads later in the same step. The keys
// share these flags, so Enter and Space typed between two updates make one click.
void CPropButton::ApplyKeys() {
    for (std::uint32_t k = 0; k < kKeyCount; ++k) {
        if (!IsKeyEnabled(static_cast<Key>(k)))
            continue;
        KeyFlags& key = m_Keys[k];
        if (key.down) {
            PretendPointerOver(false, true);
            key.down = false;
            key.held = true;
        } else if (key.held) {
            PretendPointerOver(true, true);
        }
        // A typed key is a whole click over the button: pressed last frame, let go now.
        if (key.released) {
            PretendPointerOver(true, false);
            key.held = false;
            key.released = false;
        }
    }
}

void CPropButton::PretendPointerOver(bool pressedLastFrame, bool pressedNow) {
    m_MouseIsOver = true;
    m_PressedLastFrame = pressedLastFrame;
    m_PressedNow = pressedNow;
    m_Latched = true;
}

// Handles entering, hovering, pressing and releasing, in that order. A key typed while the mouse
// is elsewhere therefore runs the enter step first and then its release, in one update.
void CPropButton::StepMouseOver(float dt) {
    m_HoverTime += dt;
    if (m_State == State::kNormal) {
        m_HoverTime = 0;
        // Latched covers a pointer dragged off and back while held: its press resumes without a
        // second OnPressed.
        SetState(m_Latched ? State::kPressed : State::kMouseOver);
        m_RetriggerTime = kRetriggerAtOnce;
        ShowOverSequence();
        PlaySound(m_EnterSound);
        RunStatement(m_MouseEnter.get(), dt);
    }
    if (!m_PressedNow) {
        SetState(State::kMouseOver);
        m_RetriggerTime += dt;
        if (m_RetriggerTime > m_MouseOverRetrigger) {
            RunStatement(m_MouseOver.get(), dt);
            m_RetriggerTime = 0;
        }
    }
    if (!m_PressedLastFrame) {
        if (m_PressedNow) {
            SetState(State::kPressed);
            m_Latched = true;
            // A radio button goes straight on to kSelected, after which ButtonStep returns before
            // this method; holding or letting go of the mouse then does nothing while it stays
            // selected.
            if (m_RadioGroup.IsNotEmpty()) {
                DeselectRadioGroup();
                SetState(State::kSelected);
            }
            // Comes after the states above, because the selector's action may select the button
            // here and a later SetState would undo that.
            OnPressed(dt);
            ShowPressSequence();
        }
    } else if (!m_PressedNow) {
        // A typed key arrives here directly, since it pretends that the press was in the last
        // update. It therefore runs the release statement without the press statement and does not
        // select within a radio group.
        ShowOverSequence();
        if (m_Latched) {
            OnReleased(dt);
            m_Latched = false;
            SetState(State::kMouseOver);
        }
    }
}

void CPropButton::StepMouseAway() {
    m_HoverTime = 0;
    // Exit events belong to a button that was entered; from kNormal there is nothing to leave. The
    // statement gets a time step of 0.
    if (m_State == State::kMouseOver || m_State == State::kPressed) {
        SetState(State::kNormal);
        m_PulsePhase = 0;
        ShowNormalSequence();
        PlaySound(m_ExitSound);
        RunStatement(m_MouseExit.get(), 0);
    }
    // A press let go away from the button ends there: a later release over it, from a press
    // that began elsewhere, is no click.
    if (m_PressedLastFrame && !m_PressedNow)
        m_Latched = false;
}

// Puts back only buttons in the selected state whose group name matches, in any layer of the
// current layout. It plays no sound and runs no statement for them.
void CPropButton::DeselectRadioGroup() {
    CPlayfieldLayout* layout = GetCurrentPlayfieldLayout();
    if (layout == nullptr)
        return;
    const ClassInfo* buttonClass = CPropButton::SGetClassInfo();
    for (std::uint32_t l = 0; l < layout->GetLayerCount(); ++l) {
        const CPlayfieldLayer* layer = layout->GetLayer(l);
        for (std::uint32_t p = 0; layer != nullptr && p < layer->GetPropCount(); ++p) {
            CProp* prop = layer->GetProp(p);
            if (prop == nullptr || prop == this || !prop->IsKindOf(buttonClass))
                continue;
            auto* other = static_cast<CPropButton*>(prop);
            if (other->m_State == State::kSelected &&
                other->m_RadioGroup.Compare(m_RadioGroup) == 0) {
                other->SetState(State::kNormal);
                other->ShowNormalSequence();
            }
        }
    }
}

// A disabled button without its own text goes on to the scripted or the fixed one. This is called
// while drawing, so a changed script result sets m_RedrawNeeded and the next Update marks the
// area.
DString CPropButton::ChooseText() {
    if (IsDisabled() && m_DisabledButtonText.IsNotEmpty())
        return m_DisabledButtonText;
    if (m_ScriptedText == nullptr)
        return m_ButtonText.GetText();
    CExpressionValue value;
    CExpression::EvaluateImmediately(m_ScriptedText.get(), value, this, 0);
    const DString& text = value.GetString();
    if (text.Compare(m_ShownText) != 0) {
        m_ShownText = text;
        m_RedrawNeeded = true;
    }
    return text;
}

// Gives the font and, through offset, where its text goes. Disabled comes first, but only with a
// font of its own; a disabled button without one uses the font of its state.
CFont* CPropButton::ChooseFont(IPoint& offset) const {
    if (IsDisabled() && m_DisabledFont != 0) {
        offset = m_NormalTextOffset;
        return FontOrNone(m_DisabledFont);
    }
    switch (m_State) {
    case State::kMouseOver:
        // With a delay of 0.5 the normal font and offset stay until the pointer has been over the
        // button for half a second, then the over font follows.
        if (m_HoverTime >= m_SecondsBeforeShowText) {
            offset = m_OverTextOffset;
            return FontOrNone(m_OverFont);
        }
        offset = m_NormalTextOffset;
        return FontOrNone(m_NormalFont);
    case State::kPressed:
    case State::kSelected:
        offset = m_PressTextOffset;
        return FontOrNone(m_PressFont);
    default:
        offset = m_NormalTextOffset;
        return FontOrNone(m_NormalFont);
    }
}

void CPropButton::DrawFill() {
    if (IsDisabled()) {
        if (m_DisabledSequence == 0)
            FillPolygon(m_DisabledColor);
        return;
    }
    switch (m_State) {
    case State::kNotStarted:
    case State::kNormal:
        if (m_NormalFillPolygon)
            FillPolygon(m_CurrentColor);
        break;
    case State::kMouseOver:
        if (m_OverFillPolygon)
            FillPolygon(m_OverColor);
        break;
    case State::kPressed:
    case State::kSelected:
        if (m_PressFillPolygon)
            FillPolygon(m_PressColor);
        break;
    }
}

void CPropButton::DrawPressSequence() {
    CSequencePlayer* player = FindPropSequencePlayer(*this);
    if (player == nullptr)
        return;
    // Taken at the origin, the box gives offsets from the button's position. A box from -40 to 60
    // across and -10 to 30 down has its middle at (10, 10), so Left draws at (-40, 10) and Above
    // at (10, -10). Centered uses the position itself, not the box's middle. Several placements
    // may be on together.
    const IRect box = GetOutline().GetBoundsAt(FloatPoint{0, 0});
    const float middleX = static_cast<float>((box.left + box.right) / 2);
    const float middleY = static_cast<float>((box.top + box.bottom) / 2);
    const std::pair<bool, FloatPoint> placements[] = {
        {m_PressSequenceCentered, {0, 0}},
        {m_PressSequenceLeft, {static_cast<float>(box.left), middleY}},
        {m_PressSequenceRight, {static_cast<float>(box.right), middleY}},
        {m_PressSequenceAbove, {middleX, static_cast<float>(box.top)}},
        {m_PressSequenceBelow, {middleX, static_cast<float>(box.bottom)}}};
    for (const auto& [wanted, offset] : placements) {
        if (wanted)
            player->Draw(*this, &offset);
    }
}

void CPropButton::Draw() {
    // A draw before the first Update would otherwise find no sequence started.
    if (m_State == State::kNotStarted && m_NormalSequence != 0)
        PlayPropSequence(*this, m_NormalSequence, kLoopForever, 0);
    PropPluginHooks& plugins = GetPropPluginHooks();
    // A hidden button draws nothing of itself, but a tool tip is still drawn if it has one.
    if (!IsVisible()) {
        if (plugins.HasToolTip(*this))
            plugins.DrawToolTip(*this);
        return;
    }
    const DString text = ChooseText();
    DrawFill();
    if (m_State == State::kPressed || m_State == State::kSelected)
        DrawPressSequence();
    else
        plugins.DrawSequencePlayer(*this);
    if (text.IsNotEmpty())
        DrawButtonText(text);
    if (plugins.HasToolTip(*this))
        plugins.DrawToolTip(*this);
}

void CPropButton::DrawButtonText(const DString& text) {
    CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame();
    IPoint offset;
    CFont* font = ChooseFont(offset);
    if (screen == nullptr || font == nullptr)
        return;
    FPoint position;
    GetCurrentPosition(position);
    const std::int32_t x = static_cast<std::int32_t>(position.x) + offset.x;
    const std::int32_t y = static_cast<std::int32_t>(position.y) + offset.y;
    if (m_HoverTime > m_SecondsBeforeShowText && m_PrintForHelpSystem) {
        if (CHelpTextDisplay* help = GetHelpTextDisplay()) {
            help->PrintTextInto(*screen, *font, x, y, text, m_MaxTextWidth, kButtonLineGap,
                                m_Justification, m_HelpSystemTopMargin);
            return;
        }
    }
    // No limit draws the text as it is, a limit without wrapping clips it, and a limit with
    // wrapping breaks it into lines. The width is cast to unsigned only after the no-limit value
    // has been ruled out.
    if (m_MaxTextWidth == kNoTextWidthLimit)
        font->DrawText(*screen, x, y, text, m_Justification);
    else if (!m_AllowTextWrapping)
        DrawClippedLine(*screen, *font, x, y, text, m_MaxTextWidth, m_Justification,
                        static_cast<std::int32_t>(font->GetPointSize()));
    else
        (void)font->DrawWrappedText(screen, x, y, text, static_cast<std::uint32_t>(m_MaxTextWidth),
                                    kButtonLineGap, m_Justification);
}

// --- Several-mice selector ----------------------------------------------------------------

void CPropButtonSeveralMiceSelector::SetActions(MouseAction press, MouseAction release) {
    m_PressAction = static_cast<std::uint32_t>(press);
    m_ReleaseAction = static_cast<std::uint32_t>(release);
}

void CPropButtonSeveralMiceSelector::HandleInput(const CMessage& message) {
    const std::uint32_t handledBefore = message.GetHandled();
    CPropButton::HandleInput(message);
    const std::uint32_t type = message.GetTypeId();
    const bool press = type == CMouseDownMessage::TypeId() || type == CMouseUpMessage::TypeId();
    // A message that was unhandled before and is handled now was claimed by this button, so the
    // mouse that sent it is the one clicking. RunAction uses this index in the later Update.
    if (press && IsLeftButton(message, type) && handledBefore == 0 && message.GetHandled() != 0 &&
        !IsDisabled())
        m_MouseIndex =
            static_cast<std::int32_t>(static_cast<const CMouseMessage&>(message).GetMouseIndex());
}

void CPropButtonSeveralMiceSelector::Update(float dt) {
    CPropButton::Update(dt);
    // The lock can be given up elsewhere, for instance by another selector's release action. This
    // button then frees itself and leaves the selected state, in which it would go on ignoring the
    // mouse.
    if (m_LockedMouse != kNoMouse && !GetPlayerMouseLocks().IsPlayerMouseTaken(m_LockedMouse)) {
        m_LockedMouse = kNoMouse;
        SetState(State::kNormal);
    }
}

bool CPropButtonSeveralMiceSelector::IsVisible() const {
    if (m_LockedMouse != kNoMouse && m_HideOnColorLock)
        return false;
    return CPropButton::IsVisible();
}

bool CPropButtonSeveralMiceSelector::IsDisabled() const {
    if (m_LockedMouse != kNoMouse && m_DisableOnColorLock)
        return true;
    return CPropButton::IsDisabled();
}

// Acts for the mouse that last clicked this button, and does nothing before there has been one, as
// when a key makes the first click.
void CPropButtonSeveralMiceSelector::RunAction(MouseAction action) {
    if (m_MouseIndex == kNoMouse)
        return;
    PlayerMouseLocks& locks = GetPlayerMouseLocks();
    if (action == MouseAction::kRelease) {
        locks.UnassignPlayerMouse(m_MouseIndex);
        m_LockedMouse = kNoMouse;
    } else if (action == MouseAction::kAssignAndLock && m_LockedMouse == kNoMouse &&
               !locks.IsPlayerMouseTaken(m_MouseIndex) &&
               locks.AssignPlayerMouse(m_MouseIndex, m_MouseColor)) {
        // AssignPlayerMouse stands last in the test, so it is tried only when this button is free
        // and the mouse is not taken, and the lock is recorded only when it succeeds.
        m_LockedMouse = m_MouseIndex;
        SetState(State::kSelected);
    }
}

void CPropButtonSeveralMiceSelector::OnPressed(float dt) {
    // The action goes first, so the press statement already finds the mouse assigned or released.
    RunAction(static_cast<MouseAction>(m_PressAction));
    CPropButton::OnPressed(dt);
}

void CPropButtonSeveralMiceSelector::OnReleased(float dt) {
    RunAction(static_cast<MouseAction>(m_ReleaseAction));
    CPropButton::OnReleased(dt);
}

// --- Scroll extents -----------------------------------------------------------------------

namespace {

constexpr std::int32_t kTextExtentBelow = 4;

bool ReadTextExtent(const CProp& prop, ScrollExtent& out) {
    const auto& text = static_cast<const CPropText&>(prop);
    FPoint position;
    text.GetCurrentPosition(position);
    out.kind = ScrollExtent::Kind::kText;
    // The position is cut to whole pixels: y 100.7 with a measured height of 36 gives a top of 100
    // and a bottom of 100 + 36 + 4 = 140.
    out.top = static_cast<std::int32_t>(position.y);
    out.bottom = out.top + text.GetMeasuredHeight() + kTextExtentBelow;
    out.lineAdjust = text.GetLineAdjust();
    out.initialTop = text.GetPositionInt()->y;
    return true;
}

// Here the outline's bounds count, not the position alone. A hidden or disabled button still has
// an extent but is not selectable.
bool ReadButtonExtent(const CProp& prop, ScrollExtent& out) {
    const auto& button = static_cast<const CPropButton&>(prop);
    FPoint position;
    button.GetCurrentPosition(position);
    const IRect box = button.GetOutline().GetBoundsAt(position);
    out.kind = ScrollExtent::Kind::kButton;
    out.top = box.top;
    out.bottom = box.bottom;
    out.selectable = button.IsVisible() && !button.IsDisabled();
    return true;
}

}  // namespace

// Pairs a reader with the class it expects: the readers cast the prop without checking, so
// registering one for an unrelated class would misread it.
void RegisterInterfaceScrollExtents() {
    RegisterScrollExtentReader(*CPropText::SGetClassInfo(), ReadTextExtent);
    RegisterScrollExtentReader(*CPropButton::SGetClassInfo(), ReadButtonExtent);
}
