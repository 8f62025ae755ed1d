/*
 * Keeps the process-wide stroker pointer, which is never null: a stroker that draws nothing stands
 * in at the start and whenever null is set.
 */
#include "frames/smooth_line_stroker.h"

namespace {

class NoStroker final : public SmoothLineStroker {
public:
    void Stroke(CFrameInterface&, FloatPoint, FloatPoint, ColorValue, float) override {}
};

NoStroker DefaultStroker;
SmoothLineStroker* InstalledStroker = &DefaultStroker;

}  // namespace

SmoothLineStroker& GetSmoothLineStroker() {
    return *InstalledStroker;
}

void SetSmoothLineStroker(SmoothLineStroker* stroker) {
    InstalledStroker = stroker ? stroker : &DefaultStroker;
}
