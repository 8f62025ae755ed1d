/*
 * Reads and writes named values in two key stores, the user's and the machine's, with a preference
 * that depends on the routine. Text reads stop at the first store that answers, beginning with the
 * user's, while integer reads consult both. Writes and key creation turn to the user's store only
 * when the machine's fails. The single-value list reader and the recursive search use the
 * machine's store alone.
 */
#include "foundation/system/registry.h"

#include <optional>
#include <string>

#include "foundation/strings/dstring.h"
#include "foundation/strings/narrow_text.h"
#include "platform/key_store.h"

namespace {

using platform::KeyScope;
using platform::KeyStore;
using platform::KeyValue;
using platform::KeyValueType;

KeyStore& Store(KeyScope scope) {
    return platform::GetKeyStore(scope);
}

// A text list reads as its texts, each followed by a blank.
std::string JoinList(const std::vector<std::string>& list) {
    std::string text;
    for (const std::string& item : list) {
        text += item;
        text += ' ';
    }
    return text;
}

bool IsText(const KeyValue& value) {
    return value.type == KeyValueType::String || value.type == KeyValueType::StringList;
}

std::string TextOf(const KeyValue& value) {
    return value.type == KeyValueType::String ? value.text : JoinList(value.list);
}

bool NameMatches(const std::string& name, std::string_view pattern, bool exact) {
    if (exact)
        return name == pattern;
    // An empty pattern matches every name here, whereas an exact search with it matches only the
    // empty name. The pattern is copied into a string because a view need not end with the zero
    // that a C string needs.
    return pattern.empty() || StrStrNoCase(name.c_str(), std::string(pattern).c_str()) != nullptr;
}

// Appends to both vectors in step, so the same index gives a name and its value, and entries
// already there stay. A key's own values come before those of its sub-keys.
void CollectValues(const KeyStore& store, const std::string& key, std::string_view pattern,
                   bool exact, std::vector<DString>& names, std::vector<DString>& values) {
    for (const std::string& name : store.GetValueNames(key)) {
        const KeyValue* value = store.FindValue(key, name);
        if (value && IsText(*value) && NameMatches(name, pattern, exact)) {
            names.emplace_back(std::string_view(name));
            values.emplace_back(std::string_view(TextOf(*value)));
        }
    }
    for (const std::string& sub : store.GetSubKeys(key))
        CollectValues(store, key + "\\" + sub, pattern, exact, names, values);
}

}  // namespace

DString ReadRegistryString(std::string_view key, std::string_view name, bool* found) {
    for (KeyScope scope : {KeyScope::User, KeyScope::Machine}) {
        // A stored empty text still counts as found and ends the search.
        if (std::optional<std::string> text = Store(scope).GetString(key, name)) {
            if (found)
                *found = true;
            return DString(std::string_view(*text));
        }
    }
    if (found)
        *found = false;
    return DString();
}

bool WriteRegistryString(std::string_view key, std::string_view name, std::string_view text) {
    // The second store is tried only after the first write fails, so a successful write touches
    // one store.
    return Store(KeyScope::Machine).SetString(key, name, text) ||
           Store(KeyScope::User).SetString(key, name, text);
}

uint32_t ReadRegistryDword(std::string_view key, std::string_view name, bool* found) {
    std::optional<uint32_t> value = Store(KeyScope::User).GetInteger(key, name);
    // The installation's value wins over the user's.
    if (std::optional<uint32_t> machine = Store(KeyScope::Machine).GetInteger(key, name))
        value = machine;
    // This tells a stored 0 from a missing value, since both return 0.
    if (found)
        *found = value.has_value();
    return value.value_or(0);
}

bool WriteRegistryDword(std::string_view key, std::string_view name, uint32_t value) {
    return Store(KeyScope::Machine).SetInteger(key, name, value) ||
           Store(KeyScope::User).SetInteger(key, name, value);
}

bool RegistryKeyExists(std::string_view key) {
    return Store(KeyScope::User).KeyExists(key) || Store(KeyScope::Machine).KeyExists(key);
}

bool CreateRegistryKey(std::string_view key) {
    return Store(KeyScope::Machine).CreateKey(key) || Store(KeyScope::User).CreateKey(key);
}

bool ReadMachineRegistryString(std::string_view key, std::string_view name, DString& text) {
    // Cleared before the lookup, so that a false result does not leave an old text behind.
    text.Empty();
    const KeyValue* value = Store(KeyScope::Machine).FindValue(key, name);
    if (!value || !IsText(*value))
        return false;
    text = std::string_view(TextOf(*value));
    return true;
}

void FindRegistryValues(std::string_view key, std::string_view pattern, bool exact,
                        std::vector<DString>& names, std::vector<DString>& values) {
    const KeyStore& store = Store(KeyScope::Machine);
    // A missing key leaves both vectors as they were.
    if (store.KeyExists(key))
        CollectValues(store, std::string(key), pattern, exact, names, values);
}
