#include "foundation/system/processes.h"

#include <string>
#include <vector>

#include "foundation/strings/narrow_text.h"
#include "foundation/system/game_window_hooks.h"

namespace {

// Raw arguments are split as a command line would be: at blanks, except inside double quotes,
// which are dropped.
void SplitRawArguments(std::string_view text, std::vector<std::string>& out) {
    std::string current;
    bool inWord = false;
    bool quoted = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (IsWhitespaceChar(c) && !quoted) {
            if (inWord)
                out.push_back(std::move(current));
            current.clear();
            inWord = false;
        } else {
            current += c;
            inWord = true;
        }
    }
    if (inWord)
        out.push_back(std::move(current));
}

// The length of the command line the program and its arguments would make: the program in
// quotes, then a blank and the arguments, quoted unless raw.
size_t CommandLineLength(std::string_view program, const char* arguments, bool rawArguments) {
    size_t length = program.size() + 2;
    if (arguments)
        length += 1 + std::string_view(arguments).size() + (rawArguments ? 0 : 2);
    return length;
}

}  // namespace

bool RunProcess(std::string_view program, const char* arguments, ProcessWindow window,
                platform::Process* process, const char* workingFolder, bool rawArguments) {
    if (CommandLineLength(program, arguments, rawArguments) >= kMaxCommandLine)
        return false;
    std::vector<std::string> argv{std::string(program)};
    if (arguments) {
        if (rawArguments)
            SplitRawArguments(arguments, argv);
        else
            argv.emplace_back(arguments);
    }
    platform::ProcessOptions options;
    if (workingFolder)
        options.workingFolder = workingFolder;
    options.hidden = window == ProcessWindow::Hidden;
    platform::Process started;
    if (!started.Start(argv, options))
        return false;
    if (process)
        *process = std::move(started);
    return true;
}

bool IsProcessRunning(platform::Process& process) {
    return process.IsRunning();
}

bool OpenUrlInBrowser(std::string_view address) {
    BringDesktopToFront();
    return platform::OpenUrl(address);
}

bool OpenWithShell(std::string_view path) {
    BringDesktopToFront();
    return platform::OpenWithDesktop(path);
}
