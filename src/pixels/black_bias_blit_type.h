#pragma once

// "Blend Black Bias" and "Blend Test Light": one fading blend mode under two names, each instance
// with its own alpha. They combine the 8-bit remap and 16-bit blend of "Blend Amplify Light" with
// functions of "Normal" and "Transparent Mask"; the window toolkit and the props set the alpha
// (for example 0.6) and draw with it to fade what they draw.

#include "pixels/blit_type.h"

class CBlackBiasBlitType final : public CBlitType {
public:
    void AddFunctions() override;
};

extern CBlackBiasBlitType BlackBiasBlitType;
extern CBlackBiasBlitType TestLightBlitType;
