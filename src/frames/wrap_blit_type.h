// The wrap blit type: a blend mode whose functions repeat the source over the destination
// rectangle, so that one small frame (meant to have power-of-two sides) covers an area of any
// size. The window toolkit fills backgrounds with it, passing one rectangle as source and
// destination. It is not in the named blit-type list, so no file can choose it; code reaches the
// one instance through GetWrapBlitType. Its source rectangles may lie outside the source: every
// coordinate read wraps into it.
#pragma once

#include "pixels/blit_type.h"

class CWrapBlitType final : public CBlitType {
public:
    CWrapBlitType();
    // Registers the six functions: 8, 16 and 24 bits into the same depth, 24 and 32 into 32
    // bits, and the texture fill of a run-coded 16-bit destination.
    void AddFunctions() override;
};

// The one instance, built with its functions on first use and kept to the end of the process.
CWrapBlitType& GetWrapBlitType();
