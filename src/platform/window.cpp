#include "platform/window.h"

namespace platform {

Window::Window() : m_Pixels(std::size_t{kScreenWidth} * kScreenHeight, 0) {}

}  // namespace platform
