#pragma once

// A virtual display of its own for one test: an X server on a free display number, with a window
// manager when the test needs one (full screen and closing requests go through it). DISPLAY
// points at it while the object lives; both programs stop with it.

#include <optional>
#include <string>
#include <string_view>

#include "support/e2e/child_program.h"

namespace fixtures {

struct WindowPlace {
    std::string id;
    int x = 0, y = 0, width = 0, height = 0;
};

class XDisplay {
public:
    XDisplay() = default;
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    [[nodiscard]] bool Start(int width, int height, bool withWindowManager);
    const std::string& GetName() const { return m_Name; }

    // The first window of that exact title, once it is shown.
    std::optional<WindowPlace> FindWindow(std::string_view title);
    // Whether the window manager lists a window of that exact title. It also knows windows whose
    // title is in an encoding that FindWindow cannot read, such as the message boxes'.
    bool ListsWindow(std::string_view title);
    // Runs xdotool with the arguments; true when it succeeded.
    bool Drive(const std::vector<std::string>& arguments);

private:
    [[nodiscard]] bool StartServer(int width, int height);
    [[nodiscard]] bool StartWindowManager();

    ChildProgram m_Server;
    ChildProgram m_WindowManager;
    std::string m_Name;
    std::optional<std::string> m_DisplayBefore;
};

}  // namespace fixtures
