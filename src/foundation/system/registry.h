#pragma once
// Named settings that belong to the user or to the installation rather than to a game folder,
// kept in the platform's two key stores: the user's, and the machine's. Reads try the user's store
// first; writes go to the machine's, falling back to the user's. Key paths are relative to the
// store and take "\" between their parts. No routine shows anything; failure is in the result.

#include <cstdint>
#include <string_view>
#include <vector>

class DString;

// A text value, from the user's store, else the machine's; empty when neither has one. found,
// when given, tells whether a value was read.
DString ReadRegistryString(std::string_view key, std::string_view name, bool* found = nullptr);
[[nodiscard]] bool WriteRegistryString(std::string_view key, std::string_view name,
                                       std::string_view text);
// An integer value; the machine's value wins when both stores hold one. 0 when neither does.
uint32_t ReadRegistryDword(std::string_view key, std::string_view name, bool* found = nullptr);
[[nodiscard]] bool WriteRegistryDword(std::string_view key, std::string_view name, uint32_t value);

[[nodiscard]] bool RegistryKeyExists(std::string_view key);
[[nodiscard]] bool CreateRegistryKey(std::string_view key);

// A text or text-list value of the machine's store only; a list becomes its texts each followed
// by a blank. False, and text empty, when there is none.
[[nodiscard]] bool ReadMachineRegistryString(std::string_view key, std::string_view name,
                                             DString& text);

// Walks a key of the machine's store and all its sub-keys depth first and collects every text or
// text-list value whose name equals the pattern (exact: case-sensitive) or contains it (else:
// without regard to case). Sub-keys are visited as key + "\" + sub-key.
void FindRegistryValues(std::string_view key, std::string_view pattern, bool exact,
                        std::vector<DString>& names, std::vector<DString>& values);
