#pragma once

// Another program started by an end-to-end test (a display server, a window manager, the game,
// a tool that drives or photographs the display), with its output caught and its end awaited
// within a time limit. A program still running when its object dies is stopped.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fixtures {

using namespace std::chrono_literals;

struct ChildOptions {
    // Variables to set (a value) or to remove (nullopt) in the child's environment.
    std::vector<std::pair<std::string, std::optional<std::string>>> environment = {};
    // Catch stdout, and stderr with it unless told otherwise, for Output(); what is not caught
    // goes where this process's goes.
    bool catchOutput = true;
    bool catchErrors = true;
    // A descriptor of this process that the child gets as descriptor 3.
    int passedDescriptor = -1;
};

class ChildProgram {
public:
    ChildProgram() = default;
    ~ChildProgram();
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    // arguments[0] is looked up in PATH.
    [[nodiscard]] bool Start(const std::vector<std::string>& arguments,
                             const ChildOptions& options = {});
    // The exit code (128 + the signal when killed), or nullopt when it still runs at the limit.
    std::optional<int> WaitForExit(std::chrono::milliseconds limit);
    bool IsRunning();
    // The process id while the program runs or has not been waited for; -1 before and after.
    int GetId() const { return m_Id; }
    // SIGTERM, then SIGKILL when it does not end soon.
    void Stop();
    const std::string& Output() const { return m_Output; }

private:
    // False when nothing came within the wait.
    bool ReadOutput(std::chrono::milliseconds wait);
    void CloseOutput();

    int m_Id = -1;
    int m_OutputDescriptor = -1;
    std::optional<int> m_ExitCode;
    std::string m_Output;
};

struct ProgramResult {
    std::optional<int> exitCode;  // nullopt: did not end in time (and was stopped)
    std::string output;
};

// Runs a program to its end.
ProgramResult RunProgram(const std::vector<std::string>& arguments,
                         std::chrono::milliseconds limit = 20s, const ChildOptions& options = {});

// Waits until the condition holds, asking again every few milliseconds; false at the limit.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 10s);

}  // namespace fixtures
