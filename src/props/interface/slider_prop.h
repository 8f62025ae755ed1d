#pragma once
// Sliders of the option screens: a groove image with a thumb 30 pixels wide that the player
// drags with the left button, giving a value from 0 to the slider's range less one.
// CPropSliderControl is the abstract slider; the sound, music and gamma sliders read their
// setting when their screen is activated and apply every change to the sound manager, the music
// stream or the screen (volume_settings.h). The layer owns them.

#include <cstdint>

#include "objects/properties/list_item_property.h"
#include "props/prop.h"

class CPropSliderControl : public CProp {
    PARVEL_CLASS(CPropSliderControl, CProp);

public:
    static constexpr std::int32_t kThumbWidth = 30;

    void HandleInput(const CMessage& message) override;
    void Draw() override;
    // The outlines as well, then the editor icon.
    void DrawEditor() override;

    // The base only stores the value; the sliders apply it too.
    virtual void SetValue(float value) { m_Value = value; }

    // Pixels from the groove's left edge, the value scaled onto the travel and rounded.
    std::int32_t GetThumbOffset() const;
    void GetThumbRect(IRect& out) const;
    // The value under a mouse x, within 0 and the range less one.
    void SetValueFromX(std::int32_t x);

    float GetValue() const { return m_Value; }
    float GetRange() const { return m_Range; }
    bool IsDragging() const { return m_Dragging; }
    void SetSize(std::int32_t width, std::int32_t height);
    void SetArt(ListIndex groove, ListIndex thumb);

protected:
    void SetRange(float range) { m_Range = range; }
    // Stores the value between two markings of the drawn area; false when it is unchanged.
    bool ChangeValue(float value);
    // Moves the thumb to the value without applying it.
    void ShowValue(float value);

private:
    IPoint GetDrawPosition() const;
    // The groove's travel: the width less the thumb.
    std::int32_t GetTravel() const { return m_Width - kThumbWidth; }
    void DrawSlider(bool editorPass);

    std::int32_t m_Width = 200;
    std::int32_t m_Height = 64;
    std::int32_t m_MaximumTextLength = 32;
    ListIndex m_GrooveSequence = 0;
    ListIndex m_ThumbSequence = 0;

    // The number of positions, set by the slider on activation.
    float m_Range = 0;
    float m_Value = 0;
    bool m_Dragging = false;
};

// "SFx Voume": 3333 positions over the scales 0.5 to 1.0.
class CPropSoundSlider : public CPropSliderControl {
    PARVEL_CLASS(CPropSoundSlider, CPropSliderControl);

public:
    void Activate() override;
    void SetValue(float value) override;
};

// "Music Volume": 100 positions.
class CPropMusicSlider : public CPropSliderControl {
    PARVEL_CLASS(CPropMusicSlider, CPropSliderControl);

public:
    void Activate() override;
    void SetValue(float value) override;
};

// "Screen Brightness": 100 positions from 1.0 to about 1.5.
class CPropGammaSlider : public CPropSliderControl {
    PARVEL_CLASS(CPropGammaSlider, CPropSliderControl);

public:
    void Activate() override;
    void SetValue(float value) override;
};
