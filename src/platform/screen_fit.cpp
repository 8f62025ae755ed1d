#include "platform/screen_fit.h"

#include <algorithm>

namespace platform {
namespace {

// Rounds a / b down also for negative a, so that points left of the picture map below 0.
int FloorDivide(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && (a < 0))
        --q;
    return static_cast<int>(q);
}

}  // namespace

ScreenFit::ScreenFit(int outputWidth, int outputHeight) {
    if (outputWidth <= 0 || outputHeight <= 0)
        return;
    // Compare the aspects in whole numbers: the picture fills the width when the output is
    // taller than 4:3, else the height.
    if (std::int64_t{outputWidth} * kScreenHeight <= std::int64_t{outputHeight} * kScreenWidth) {
        m_Width = outputWidth;
        m_Height =
            std::max(1, static_cast<int>(std::int64_t{outputWidth} * kScreenHeight / kScreenWidth));
    } else {
        m_Height = outputHeight;
        m_Width = std::max(
            1, static_cast<int>(std::int64_t{outputHeight} * kScreenWidth / kScreenHeight));
    }
    m_Left = (outputWidth - m_Width) / 2;
    m_Top = (outputHeight - m_Height) / 2;
}

ScreenPoint ScreenFit::ToScreen(int outputX, int outputY) const {
    // Measured from the middle of the output pixel, so that scaling up and back lands on the
    // pixel that was scaled.
    return {FloorDivide((2 * std::int64_t{outputX - m_Left} + 1) * kScreenWidth, 2 * m_Width),
            FloorDivide((2 * std::int64_t{outputY - m_Top} + 1) * kScreenHeight, 2 * m_Height)};
}

ScreenPoint ScreenFit::ToOutput(int screenX, int screenY) const {
    // The middle of the pixel: (x + 0.5) * scale, kept in whole numbers.
    return {m_Left + FloorDivide((2 * std::int64_t{screenX} + 1) * m_Width, 2 * kScreenWidth),
            m_Top + FloorDivide((2 * std::int64_t{screenY} + 1) * m_Height, 2 * kScreenHeight)};
}

}  // namespace platform
