#pragma once
// The command line the program was started with, kept so that start-up code can ask for its
// switches at any time, and the queries over it. The shell stores it first thing.

#include <string_view>

class DString;

void StoreCommandLine(std::string_view text);
// The stored text; empty before StoreCommandLine, never null.
const char* GetStoredCommandLine();

// True when the first occurrence of the token, found without regard to case, is followed by the
// end of the line or white space. What precedes it is not tested.
bool HasCommandLineToken(std::string_view token);
// The word after the first occurrence of the token and the white space after it: up to the next
// white space, or, when it starts with a double quote, up to the closing one (without the quotes;
// to the end of the word when there is none). False when the token is missing or nothing follows.
[[nodiscard]] bool GetCommandLineValue(std::string_view token, DString& value);
// The value read as a decimal integer the way atoi reads it, or fallback when there is no value.
int GetCommandLineInt(std::string_view token, int fallback);
