/*
 * Allocates the zeroed pixel buffer and makes PresentRows default to Present.
 */
#include "platform/window.h"

namespace platform {

Window::Window() : m_Pixels(std::size_t{kScreenWidth} * kScreenHeight, 0) {}

bool Window::PresentRows(int /*top*/, int /*bottom*/) {
    return Present();
}

}  // namespace platform
