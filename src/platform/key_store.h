#pragma once

// A small store of named values under a tree of keys, kept in a text file: where the program
// keeps settings that belong to the user or to the installation rather than to a game folder.
// Key paths take "\" or "/" and, like value names, match without regard to case. Every change is
// saved at once (atomically); a change that cannot be saved is undone and answers false.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class KeyValueType { String, StringList, Integer };

struct KeyValue {
    KeyValueType type = KeyValueType::String;
    std::string text;               // String
    std::vector<std::string> list;  // StringList
    std::uint32_t integer = 0;      // Integer
};

class KeyStore {
public:
    // Binds the store to a file and reads it; a missing file gives an empty store. False when the
    // file exists but cannot be read or is damaged: the store is then empty and refuses changes,
    // so that the file stays for someone to mend.
    [[nodiscard]] bool Load(std::string_view path);
    const std::string& GetPath() const { return m_Path; }

    [[nodiscard]] bool KeyExists(std::string_view key) const;
    [[nodiscard]] bool CreateKey(std::string_view key);
    // Removes a key with its values and sub-keys.
    [[nodiscard]] bool DeleteKey(std::string_view key);

    [[nodiscard]] const KeyValue* FindValue(std::string_view key, std::string_view name) const;
    // Only values of that type are found.
    [[nodiscard]] std::optional<std::string> GetString(std::string_view key,
                                                       std::string_view name) const;
    [[nodiscard]] std::optional<std::uint32_t> GetInteger(std::string_view key,
                                                          std::string_view name) const;

    // Create the key when needed and replace any value of that name.
    [[nodiscard]] bool SetString(std::string_view key, std::string_view name,
                                 std::string_view text);
    [[nodiscard]] bool SetStringList(std::string_view key, std::string_view name,
                                     std::vector<std::string> list);
    [[nodiscard]] bool SetInteger(std::string_view key, std::string_view name, std::uint32_t value);
    [[nodiscard]] bool DeleteValue(std::string_view key, std::string_view name);

    // The names of the key's direct sub-keys and of its values, in the spelling they were created
    // with, sorted without regard to case.
    [[nodiscard]] std::vector<std::string> GetSubKeys(std::string_view key) const;
    [[nodiscard]] std::vector<std::string> GetValueNames(std::string_view key) const;

private:
    struct Named {
        std::string name;  // as first written
        KeyValue value;
    };
    struct Key {
        std::string path;                     // as first written, "\" between the parts
        std::map<std::string, Named> values;  // by folded name
    };

    [[nodiscard]] bool Parse(std::string_view content);
    [[nodiscard]] bool SetValue(std::string_view key, std::string_view name, KeyValue value);
    [[nodiscard]] bool Save() const;
    Key* Find(std::string_view key);
    const Key* Find(std::string_view key) const;
    Key& Make(std::string_view key);

    std::string m_Path;
    bool m_Damaged = false;             // a damaged file is never overwritten
    std::map<std::string, Key> m_Keys;  // by folded path
};

// The two stores of the program: the user's and the installation's. Each is read from the module's
// folder on first use ("User Keys.txt", "Machine Keys.txt").
enum class KeyScope { User, Machine };
KeyStore& GetKeyStore(KeyScope scope);
// Forgets both stores, so that the next use reads them again (the module folder has changed).
void ResetKeyStores();

}  // namespace platform
