/*
 * Starts a virtual X server, with a window manager if wanted, and finds and drives windows on it
 * through command-line tools. Start sets DISPLAY for the whole process, so it must run before any
 * program that should appear on this display. The window queries run xdotool or wmctrl and parse
 * what they print. The destructor stops both programs and puts DISPLAY back.
 */
#include "support/e2e/x_display.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace fixtures {
namespace {

constexpr int kServerStartMilliseconds = 10'000;

// Reads one NAME=number line of xdotool's shell output. The equals sign must follow the name at
// once, so "X" does not match a longer name that begins with it.
std::optional<int> Field(const std::string& shell, std::string_view name) {
    std::istringstream lines(shell);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(name) && line.size() > name.size() && line[name.size()] == '=')
            return std::atoi(line.c_str() + name.size() + 1);
    }
    return std::nullopt;
}

}  // namespace

XDisplay::~XDisplay() {
    // The window manager is a client of the server, so it goes first.
    m_WindowManager.Stop();
    m_Server.Stop();
    if (m_DisplayBefore)
        setenv("DISPLAY", m_DisplayBefore->c_str(), 1);
    else
        unsetenv("DISPLAY");
}

bool XDisplay::Start(int width, int height, bool withWindowManager) {
    // Kept before the overwrite below, as the destructor needs the old value.
    if (const char* before = std::getenv("DISPLAY"))
        m_DisplayBefore = before;
    if (!StartServer(width, height))
        return false;
    setenv("DISPLAY", m_Name.c_str(), 1);
    return !withWindowManager || StartWindowManager();
}

// The server picks a free display number itself and writes it into the pipe once it takes
// connections, so tests running side by side never meet.
bool XDisplay::StartServer(int width, int height) {
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0)
        return false;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const bool started = m_Server.Start(
        {"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"},
        {.catchOutput = false, .passedDescriptor = ready[1]});
    // The parent's copy of the writing end must be closed, or a server that died early would not
    // show up as the end of the pipe and the loop would wait out its limit.
    close(ready[1]);
    std::string number;
    pollfd wait{ready[0], POLLIN, 0};
    // Collects the digits byte by byte up to the line feed. The limit applies to each wait, not to
    // the whole loop. A number such as 99 becomes the display name ":99".
    while (started && poll(&wait, 1, kServerStartMilliseconds) > 0) {
        char c = 0;
        if (read(ready[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    close(ready[0]);
    if (number.empty()) {
        std::fprintf(stderr, "The virtual display did not start.\n");
        return false;
    }
    m_Name = ":" + number;
    return true;
}

bool XDisplay::StartWindowManager() {
    if (!m_WindowManager.Start({"openbox", "--sm-disable"}, {.catchOutput = false}))
        return false;
    // wmctrl answers once a window manager runs the display.
    return WaitUntil([] { return RunProgram({"wmctrl", "-m"}).exitCode == 0; });
}

// The title becomes part of a regular expression, so characters special there act as a pattern.
// The first matching id is used, and a missing geometry field gives an empty answer.
std::optional<WindowPlace> XDisplay::FindWindow(std::string_view title) {
    const std::string pattern = "^" + std::string(title) + "$";
    const ProgramResult found = RunProgram(
        {"xdotool", "search", "--onlyvisible", "--name", pattern}, 20s, {.catchErrors = false});
    std::istringstream ids(found.output);
    WindowPlace place;
    if (found.exitCode != 0 || !(ids >> place.id))
        return std::nullopt;
    const ProgramResult geometry =
        RunProgram({"xdotool", "getwindowgeometry", "--shell", place.id});
    const auto x = Field(geometry.output, "X"), y = Field(geometry.output, "Y");
    const auto width = Field(geometry.output, "WIDTH"), height = Field(geometry.output, "HEIGHT");
    if (!x || !y || !width || !height)
        return std::nullopt;
    place.x = *x, place.y = *y, place.width = *width, place.height = *height;
    return place;
}

bool XDisplay::ListsWindow(std::string_view title) {
    // A line per window: its id, desktop and machine, then the title.
    std::istringstream lines(RunProgram({"wmctrl", "-l"}, 20s, {.catchErrors = false}).output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string id, desktop, machine;
        fields >> id >> desktop >> machine >> std::ws;
        std::string listed;
        // Reads the rest of the line, so a title with spaces stays whole.
        std::getline(fields, listed);
        if (listed == title)
            return true;
    }
    return false;
}

// The arguments may chain several xdotool commands, which run in order within one process.
bool XDisplay::Drive(const std::vector<std::string>& arguments) {
    std::vector<std::string> command = {"xdotool"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return RunProgram(command).exitCode == 0;
}

}  // namespace fixtures
