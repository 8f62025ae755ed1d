/*
 * Starts another program through setpriv, which then becomes that program under the same process
 * id, and follows it through m_Id and the read end of one pipe. No thread drains the pipe: output
 * is gathered while WaitForExit runs, which alternates between checking for the end and reading.
 * IsRunning is where the exit status is collected; it stores the code and clears m_Id, and Stop
 * and WaitForExit build on that.
 */
#include "support/e2e/child_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <thread>

extern char** environ;

namespace fixtures {
namespace {

constexpr int kPassedDescriptorNumber = 3;

std::vector<std::string> ChildEnvironment(const ChildOptions& options) {
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        // Splits at the first equals sign, so a value may hold more of them: "A=b=c" gives the
        // name "A" and the value "b=c".
        const std::size_t equals = text.find('=');
        if (equals != std::string::npos)
            variables[text.substr(0, equals)] = text.substr(equals + 1);
    }
    for (const auto& [name, value] : options.environment) {
        if (value)
            variables[name] = *value;
        else
            variables.erase(name);
    }
    std::vector<std::string> result;
    for (const auto& [name, value] : variables)
        result.push_back(name + "=" + value);
    return result;
}

// The pointers lead into the strings of texts, which must stay alive and unchanged while they are
// used. The closing null ends the array, as the spawn call requires.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

ChildProgram::~ChildProgram() {
    Stop();
    CloseOutput();
}

bool ChildProgram::Start(const std::vector<std::string>& arguments, const ChildOptions& options) {
    int output[2] = {-1, -1};
    // Close-on-exec keeps the pipe's own descriptors out of the child; the copies made by dup2
    // below stay open there.
    if (options.catchOutput && pipe2(output, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (options.catchOutput) {
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        if (options.catchErrors)
            posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
    }
    // Follows the output copies, since the pipe's write end may itself have the number 3 and would
    // be replaced here.
    if (options.passedDescriptor >= 0)
        posix_spawn_file_actions_adddup2(&actions, options.passedDescriptor,
                                         kPassedDescriptorNumber);

    // A child dies with the test: a display server left behind by a test that was stopped would
    // keep the test runner waiting on its output for ever.
    std::vector<std::string> argumentTexts = {"setpriv", "--pdeathsig", "KILL", "--"};
    argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environmentTexts = ChildEnvironment(options);
    std::vector<char*> argv = Pointers(argumentTexts);
    std::vector<char*> envp = Pointers(environmentTexts);
    pid_t id = -1;
    // Reports whether setpriv could be started. A program that setpriv cannot find shows up later,
    // as setpriv's own exit code.
    const int failed = posix_spawnp(&id, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // While this process held the write end, reading would never reach the end of the output.
    if (options.catchOutput)
        close(output[1]);
    if (failed != 0) {
        if (options.catchOutput)
            close(output[0]);
        return false;
    }
    m_Id = id;
    m_OutputDescriptor = options.catchOutput ? output[0] : -1;
    m_ExitCode.reset();
    m_Output.clear();
    return true;
}

bool ChildProgram::ReadOutput(std::chrono::milliseconds wait) {
    if (m_OutputDescriptor < 0) {
        // Without a pipe the wait is slept through, so that WaitForExit's loop does not spin.
        std::this_thread::sleep_for(wait);
        return false;
    }
    pollfd ready{m_OutputDescriptor, POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(wait.count())) <= 0)
        return false;
    char buffer[65536];
    const ssize_t got = read(m_OutputDescriptor, buffer, sizeof buffer);
    if (got <= 0) {
        CloseOutput();
        return false;
    }
    m_Output.append(buffer, static_cast<std::size_t>(got));
    return true;
}

void ChildProgram::CloseOutput() {
    if (m_OutputDescriptor >= 0)
        close(m_OutputDescriptor);
    m_OutputDescriptor = -1;
}

bool ChildProgram::IsRunning() {
    if (m_Id <= 0)
        return false;
    int status = 0;
    if (waitpid(m_Id, &status, WNOHANG) != m_Id)
        return true;
    // An exit with 3 gives 3; an end by SIGKILL, signal 9, gives 137.
    m_ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    m_Id = -1;
    return false;
}

std::optional<int> ChildProgram::WaitForExit(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Reading between the checks keeps the pipe from filling up, which would block a child that
    // writes a lot and never let it end.
    while (IsRunning() && std::chrono::steady_clock::now() < deadline)
        ReadOutput(5ms);
    // Whatever it wrote before it ended (a program it left running may hold the pipe open).
    if (!IsRunning()) {
        while (ReadOutput(100ms)) {
        }
    }
    return m_ExitCode;
}

void ChildProgram::Stop() {
    if (!IsRunning())
        return;
    kill(m_Id, SIGTERM);
    if (!WaitForExit(3s)) {
        kill(m_Id, SIGKILL);
        WaitForExit(3s);
    }
}

ProgramResult RunProgram(const std::vector<std::string>& arguments, std::chrono::milliseconds limit,
                         const ChildOptions& options) {
    ChildProgram child;
    if (!child.Start(arguments, options))
        return {std::nullopt, "cannot start " + arguments.front()};
    ProgramResult result;
    result.exitCode = child.WaitForExit(limit);
    // Does nothing when the program has ended. Otherwise exitCode, taken before this, stays empty
    // although the stopped child now has a code, and the output read while stopping is still
    // included.
    child.Stop();
    result.output = child.Output();
    return result;
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is asked before the clock, so it is tried at least once even with a limit of
    // zero, and once more after the last sleep.
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

}  // namespace fixtures
