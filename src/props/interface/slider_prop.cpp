/*
 * Converts between a mouse x, a slider value and the thumb's pixel offset, and passes changed
 * values on to the sound, music or brightness setting. A drag runs from HandleInput through
 * SetValueFromX to the virtual SetValue, where each concrete slider stores the value with
 * ChangeValue and then applies it. Activation goes the other way: it sets the range, moves the
 * thumb to the stored setting with ShowValue and applies that setting directly. Drawing and hit
 * testing share the same thumb rectangle.
 */
#include "props/interface/slider_prop.h"

#include "foundation/messages/message.h"
#include "foundation/settings/option_keys.h"
#include "foundation/settings/settings_section.h"
#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "objects/reflection/class_registration.h"
#include "pixels/blit_type_list.h"
#include "props/interface/volume_settings.h"
#include "props/playfield_hooks.h"

// The defaults repeat the member initialisers in the class; change them together.
PARVEL_REGISTER(CPropSliderControl, 1.0f) {
    r.Abstract();
    r.Int<&Self::m_Width>("Width").Default(200);
    r.Int<&Self::m_Height>("Height").Default(64);
    r.Int<&Self::m_MaximumTextLength>("Maximum Text Length").Default(32);
    r.ListItem<&Self::m_GrooveSequence>("Art/Groove Sequence", GetSequenceLibrary);
    r.ListItem<&Self::m_ThumbSequence>("Art/Thumb Sequence", GetSequenceLibrary);
}

PARVEL_REGISTER(CPropSoundSlider, 1.0f) {
    r.Category("UI");
}

PARVEL_REGISTER(CPropMusicSlider, 1.0f) {
    r.Category("UI");
}

PARVEL_REGISTER(CPropGammaSlider, 1.0f) {
    r.Category("UI");
}

namespace {

const ColorValue kOutlineColour(255, 255, 255, 255);

// The effects slider: value v gives the scale v x step + 0.5.
constexpr float kSoundPositions = 3333;
// The way back from a scale to a value, so it has to match the step below: 0.5 of scale x 6666 =
// 3333 positions.
constexpr float kSoundStepsPerScale = 6666;
constexpr float kSoundScalePerStep = 0.00015001f;
constexpr float kSoundLowestScale = 0.5f;
constexpr float kMusicPositions = 100;
constexpr float kMusicStepsPerRatio = 100;
// The gamma slider: value v gives the brightness 1 + v x half a percent.
constexpr float kGammaPositions = 100;
// The inverse of half a percent per position: brightness 1.25 is value 0.25 x 200 = 50.
constexpr float kGammaStepsPerBrightness = 200;
constexpr float kGammaHalf = 0.5f;
constexpr float kPercent = 0.01f;
constexpr float kNormalBrightness = 1.0f;

// Null makes DrawSlider put an outline in the image's place.
const CFrame* FirstFrameOf(ListIndex sequenceIndex) {
    if (sequenceIndex == 0)
        return nullptr;
    const CSequence* sequence = GetSequenceLibrary().GetByIndex(sequenceIndex);
    if (sequence == nullptr || sequence->GetFrameCount() == 0)
        return nullptr;
    return sequence->GetFrame(0);
}

}  // namespace

void CPropSliderControl::SetSize(std::int32_t width, std::int32_t height) {
    m_Width = width;
    m_Height = height;
}

void CPropSliderControl::SetArt(ListIndex groove, ListIndex thumb) {
    m_GrooveSequence = groove;
    m_ThumbSequence = thumb;
}

// Cuts the position to whole pixels in one place, so the drawn thumb and the one the mouse hits
// cannot drift apart.
IPoint CPropSliderControl::GetDrawPosition() const {
    FPoint position;
    GetCurrentPosition(position);
    return {static_cast<std::int32_t>(position.x), static_cast<std::int32_t>(position.y)};
}

std::int32_t CPropSliderControl::GetThumbOffset() const {
    const float lastPosition = m_Range - 1;
    // A slider of one position (or none) has nowhere to move its thumb.
    if (m_Range <= 0 || lastPosition <= 0)
        return 0;
    const auto travel = static_cast<float>(GetTravel());
    // Adding half the divisor rounds to the nearest pixel. With width 200, range 100 and value 50:
    // (170 x 50 + 49.5) / 99 = 86.4, cut to 86.
    return static_cast<std::int32_t>((travel * m_Value + lastPosition / 2) / lastPosition);
}

void CPropSliderControl::GetThumbRect(IRect& out) const {
    const IPoint position = GetDrawPosition();
    const std::int32_t left = position.x + GetThumbOffset();
    out = {left, position.y, left + kThumbWidth, position.y + m_Height};
}

// The thumb's centre is to land on x, hence half its width is taken off. With the slider at 100,
// width 200, range 100 and the mouse at 200: 200 - 100 - 15 = 85, and (85 x 99 + 85) / 170 = 50.
// The value is passed on with its fraction.
void CPropSliderControl::SetValueFromX(std::int32_t x) {
    const std::int32_t travel = GetTravel();
    const float lastPosition = m_Range - 1;
    const std::int32_t fromThumbCentre = x - GetDrawPosition().x - kThumbWidth / 2;
    // A groove no wider than the thumb has no travel to divide by: either end, by the side.
    float value = fromThumbCentre > 0 ? lastPosition : 0;
    if (travel > 0)
        value =
            (static_cast<float>(fromThumbCentre) * lastPosition + static_cast<float>(travel / 2)) /
            static_cast<float>(travel);
    // A drag can run past the groove's left end, which gives a negative value.
    if (value < 0)
        value = 0;
    if (value >= static_cast<float>(static_cast<std::int32_t>(m_Range)))
        value = lastPosition;
    // Virtual, so a concrete slider applies the value as well as storing it.
    SetValue(value);
}

// The first marking is made while the old value still stands; the callers make the second one
// after the change. False lets them stop without applying the same value again.
bool CPropSliderControl::ChangeValue(float value) {
    if (value == m_Value)
        return false;
    MarkDrawAreaDirty();
    m_Value = value;
    return true;
}

// Goes round SetValue on purpose: that would apply the value worked out from the thumb in place of
// the stored setting.
void CPropSliderControl::ShowValue(float value) {
    if (ChangeValue(value))
        MarkDrawAreaDirty();
}

void CPropSliderControl::HandleInput(const CMessage& message) {
    if (message.GetHandled() != 0)
        return;
    // The message arrives const, but the handled mark has to be written back into it so that
    // others can see it is taken.
    auto& taken = const_cast<CMessage&>(message);
    if (message.IsOfType(CMouseDownMessage::TypeId())) {
        const auto& down = static_cast<const CMouseDownMessage&>(message);
        IRect thumb;
        GetThumbRect(thumb);
        const IntPoint point = down.GetPoint();
        // The right and bottom edges are outside: a thumb from 100 to 130 is hit at 129 but not at
        // 130. A press on the groove beside the thumb does nothing.
        if ((down.GetButtons() & kMouseLeft) != 0 && point.x >= thumb.left &&
            point.x < thumb.right && point.y >= thumb.top && point.y < thumb.bottom) {
            // The press alone already centres the thumb on the mouse, so the value can change
            // without any movement.
            SetValueFromX(point.x);
            m_Dragging = true;
            taken.SetHandled(1);
        }
    } else if (message.IsOfType(CMouseUpMessage::TypeId())) {
        const auto& up = static_cast<const CMouseUpMessage&>(message);
        // The release counts wherever the mouse is, since a drag may end off the thumb. Without a
        // drag the message is left for others.
        if ((up.GetButtons() & kMouseLeft) != 0 && m_Dragging) {
            m_Dragging = false;
            taken.SetHandled(1);
        }
    } else if (message.IsOfType(CMouseMovedMessage::TypeId()) && m_Dragging) {
        // Only x matters, so the drag goes on when the mouse leaves the slider above or below.
        SetValueFromX(static_cast<const CMouseMovedMessage&>(message).GetPoint().x);
        taken.SetHandled(1);
    }
}

void CPropSliderControl::Draw() {
    DrawSlider(false);
}

void CPropSliderControl::DrawEditor() {
    DrawSlider(true);
    CProp::DrawEditor();
}

void CPropSliderControl::DrawSlider(bool editorPass) {
    CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame();
    const CBlitType* blitType = FindBlitType(kDefaultBlitTypeName);
    if (screen == nullptr || blitType == nullptr)
        return;
    const IPoint position = GetDrawPosition();
    const CFrame* groove = FirstFrameOf(m_GrooveSequence);
    if (groove != nullptr)
        screen->BlitAt(*groove, position.x, position.y, *blitType);
    // Without a groove image the outline is what shows the slider's extent in play.
    if (editorPass || groove == nullptr)
        screen->DrawRectOutlineLTRB(position.x, position.y, position.x + m_Width,
                                    position.y + m_Height, kOutlineColour);
    const CFrame* thumb = FirstFrameOf(m_ThumbSequence);
    // The thumb image is placed by the middle of its rectangle, the groove by the slider's corner.
    // At (100, 50) with offset 86 and height 64 the thumb goes to (201, 82).
    if (thumb != nullptr)
        screen->BlitAt(*thumb, position.x + GetThumbOffset() + kThumbWidth / 2,
                       position.y + m_Height / 2, *blitType);
    if (editorPass || thumb == nullptr) {
        IRect rect;
        GetThumbRect(rect);
        screen->DrawRectOutline(rect, kOutlineColour);
    }
}

// Each slider shows its stored setting and applies the setting itself rather than the value its
// thumb stands for, which is near it but not equal: writing that back would change a setting that
// the player never touched.
void CPropSoundSlider::Activate() {
    // The range comes first, because with range 0 GetThumbOffset keeps the thumb at the left end.
    SetRange(kSoundPositions);
    const float scale = GetOptionsSection().Get(options::kSfxVolume);
    // Cut to a whole position: scale 0.75 gives 1666.5, so 1666, which would convert back to about
    // 0.7499. The scale as read is therefore applied below.
    ShowValue(static_cast<float>(
        static_cast<std::int32_t>((scale - kSoundLowestScale) * kSoundStepsPerScale)));
    ApplySfxVolume(scale);
    CProp::Activate();
}

void CPropSoundSlider::SetValue(float value) {
    if (!ChangeValue(value))
        return;
    // Value 0 gives 0.5 and the last position, 3332, gives about 0.9998.
    ApplySfxVolume(value * kSoundScalePerStep + kSoundLowestScale);
    MarkDrawAreaDirty();
}

void CPropMusicSlider::Activate() {
    SetRange(kMusicPositions);
    // The stored share becomes hundredths, which is both the slider's value and what
    // ApplyMusicVolume receives: 0.4 gives 40.
    const float volume = GetOptionsSection().Get(options::kMusicVolumeShare) * kMusicStepsPerRatio;
    ShowValue(volume);
    ApplyMusicVolume(volume);
    CProp::Activate();
}

void CPropMusicSlider::SetValue(float value) {
    if (!ChangeValue(value))
        return;
    // No conversion is needed, as the value is already in the unit used on activation.
    ApplyMusicVolume(value);
    MarkDrawAreaDirty();
}

void CPropGammaSlider::Activate() {
    SetRange(kGammaPositions);
    const float brightness = GetOptionsSection().Get(options::kScreenBrightness);
    ShowValue((brightness - kNormalBrightness) * kGammaStepsPerBrightness);
    // Applies the setting as read, not the value after its way through the slider's scale.
    ApplyBrightness(brightness);
    CProp::Activate();
}

void CPropGammaSlider::SetValue(float value) {
    if (!ChangeValue(value))
        return;
    // Value 50 gives 1 + 50 x 0.5 x 0.01 = 1.25.
    ApplyBrightness(kNormalBrightness + value * kGammaHalf * kPercent);
    MarkDrawAreaDirty();
}
