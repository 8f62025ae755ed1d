#pragma once
// CPropParvelLightningDestroyer: a lightning effect that clears the conveyor of its pieces. It
// shows its sequence for a while, then removes the belt's pieces one at a time from the back,
// leaving the power-ups, then fades and deletes itself. A statement clones it into the "hud"
// layer, which owns it.

#include <cstdint>

#include "objects/properties/list_item_property.h"
#include "pixels/color_value.h"
#include "props/prop.h"

class CPropParvelLightningDestroyer : public CProp {
    PARVEL_CLASS(CPropParvelLightningDestroyer, CProp);

public:
    CPropParvelLightningDestroyer();
    ~CPropParvelLightningDestroyer() override;

    void Update(float dt) override;
    void Draw() override;

    bool IsDestroying() const { return m_Destroying; }
    const ColorValue& GetColor() const { return m_Color; }
    float GetAnimationTime() const { return m_AnimationTime; }

private:
    void Animate(float dt);

    ListIndex m_LightningSequence = 0;
    float m_TimeToDisplay = 0.75f;
    float m_FramesPerSecond = 25.0f;
    float m_TimeToFade = 0.2f;
    float m_TimeBetweenShapeDestruction = 0.2f;
    float m_DisplayTime = 0;
    float m_AnimationTime = 0;
    float m_FadeTime = 0;
    ColorValue m_Color{255, 255, 255, 255};
    bool m_Destroying = true;
    float m_TimeSinceLastRemoval = 0;
};
