#include "foundation/system/command_line.h"

#include <string>

#include "foundation/strings/dstring.h"
#include "foundation/strings/narrow_text.h"

namespace {

std::string& StoredLine() {
    static std::string line;
    return line;
}

// The position of the first occurrence of the token without regard to case, or npos.
size_t FindToken(std::string_view token) {
    if (token.empty())
        return std::string_view::npos;
    const std::string& line = StoredLine();
    const char* found = StrStrNoCase(line.c_str(), std::string(token).c_str());
    return found ? static_cast<size_t>(found - line.c_str()) : std::string_view::npos;
}

// The value after the token, or false when there is none.
bool FindValue(std::string_view token, std::string_view* value) {
    const std::string_view line = StoredLine();
    size_t at = FindToken(token);
    if (at == std::string_view::npos)
        return false;
    at += token.size();
    while (at < line.size() && IsWhitespaceChar(line[at]))
        ++at;
    if (at == line.size())
        return false;
    if (line[at] == '"') {
        const size_t closing = line.find('"', at + 1);
        if (closing != std::string_view::npos) {
            *value = line.substr(at + 1, closing - at - 1);
            return true;
        }
        ++at;  // no closing quote: the rest of the word
    }
    size_t end = at;
    while (end < line.size() && !IsWhitespaceChar(line[end]))
        ++end;
    *value = line.substr(at, end - at);
    return true;
}

}  // namespace

void StoreCommandLine(std::string_view text) {
    StoredLine() = text;
}

const char* GetStoredCommandLine() {
    return StoredLine().c_str();
}

bool HasCommandLineToken(std::string_view token) {
    const std::string_view line = StoredLine();
    const size_t at = FindToken(token);
    if (at == std::string_view::npos)
        return false;
    const size_t after = at + token.size();
    return after == line.size() || IsWhitespaceChar(line[after]);
}

bool GetCommandLineValue(std::string_view token, DString& value) {
    std::string_view found;
    if (!FindValue(token, &found))
        return false;
    value = found;
    return true;
}

int GetCommandLineInt(std::string_view token, int fallback) {
    std::string_view found;
    if (!FindValue(token, &found))
        return fallback;
    return ParseIntPrefix(std::string(found).c_str());
}
