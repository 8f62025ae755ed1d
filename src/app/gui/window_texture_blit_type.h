#pragma once

// The blit type that window textures, title tiles and the scroll-bar corner are copied with: an
// opaque copy for the pairs of depths the toolkit draws (8 into 8, 16 into 16, 24 into 24 and 32,
// 32 into 32, and run-coded 16-bit textures), taken from "Normal". One process-wide instance.

#include "pixels/blit_type.h"

class CWindowTextureBlitType final : public CBlitType {
public:
    void AddFunctions() override;
};

// Its functions are taken the first time it is asked for, after the blit types are registered.
CBlitType& GetWindowTextureBlitType();
