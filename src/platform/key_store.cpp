/*
 * Keeps a tree of keys with typed values in memory and mirrors it in a text file. Load parses the
 * whole file or nothing, and lookups then work from memory. A change copies the keys, edits them,
 * and calls Save, which rewrites the entire file; if that fails the copy is put back, so memory
 * does not run ahead of the disk. Keys and names are looked up in folded case, while the spelling
 * to show is stored beside them. The two shared stores are loaded together on first use.
 */
#include "platform/key_store.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "platform/atomic_file_writer.h"
#include "platform/file_system.h"
#include "platform/module_path.h"

// The file holds one block per key: a line "[Part/Part]" and then a line per value,
//     "name" = string "text"  |  "name" = integer 42  |  "name" = list "a" "b"
// Quoted texts escape '"', '\' and control bytes ("\x0A"); everything else is stored as it is.

namespace platform {
namespace {

// Begins with ';', so Parse skips it as a comment.
constexpr std::string_view kHeader = "; Parvel key store\n";

// Folds ASCII letters only, whatever the locale; bytes of UTF-8 sequences pass unchanged, and the
// length stays the same, which GetSubKeys relies on.
char FoldCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Folded(std::string_view text) {
    std::string folded(text);
    std::transform(folded.begin(), folded.end(), folded.begin(), FoldCase);
    return folded;
}

bool HasControlBytes(std::string_view text) {
    // Without the cast, bytes above 127 would be negative where char is signed and would count as
    // control bytes.
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < ' ' || c == 0x7f; });
}

// "a/b\\c" gives "a\b\c"; empty when the path has no parts or a part holds a control byte.
std::string NormalKey(std::string_view key) {
    std::string normal;
    std::size_t start = 0;
    while (start <= key.size()) {
        std::size_t end = key.find_first_of("/\\", start);
        if (end == std::string_view::npos)
            end = key.size();
        // An empty part, from a leading, trailing or doubled separator, is dropped.
        if (end > start) {
            if (!normal.empty())
                normal += '\\';
            normal += key.substr(start, end - start);
        }
        start = end + 1;
    }
    // Keys are written without escapes on their bracket line, so a line break inside one would
    // split that line when read back.
    return HasControlBytes(normal) ? std::string() : normal;
}

// True for keys below the parent, not for the parent itself. The separator test keeps "a\bc" from
// counting as within "a\b".
bool IsWithin(std::string_view folded, std::string_view foldedParent) {
    return folded.size() > foldedParent.size() && folded.starts_with(foldedParent) &&
           folded[foldedParent.size()] == '\\';
}

void AppendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < ' ' || byte == 0x7f) {
            // Room for the backslash, the x, two digits and the closing zero: a line feed becomes
            // \x0A.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
}

// Reads the file's lines; every malformed line makes the whole file unusable.
class Reader {
public:
    // Holds only a view, so the line must outlive the reader. The methods move m_At forward and
    // skip blanks before each item.
    explicit Reader(std::string_view line) : m_Line(line) {}

    void SkipBlanks() {
        while (m_At < m_Line.size() && (m_Line[m_At] == ' ' || m_Line[m_At] == '\t'))
            ++m_At;
    }
    bool AtEnd() {
        SkipBlanks();
        return m_At == m_Line.size();
    }
    // On a mismatch only the blanks are consumed, and the unexpected character stays next in line.
    bool Expect(char c) {
        SkipBlanks();
        if (m_At >= m_Line.size() || m_Line[m_At] != c)
            return false;
        ++m_At;
        return true;
    }
    bool Word(std::string& out) {
        SkipBlanks();
        const std::size_t start = m_At;
        while (m_At < m_Line.size() && m_Line[m_At] >= 'a' && m_Line[m_At] <= 'z')
            ++m_At;
        out.assign(m_Line.substr(start, m_At - start));
        return !out.empty();
    }
    bool Number(std::uint32_t& out) {
        SkipBlanks();
        const char* first = m_Line.data() + m_At;
        const char* last = m_Line.data() + m_Line.size();
        // Takes decimal digits without a sign. 4294967295 still fits, while 4294967296 is out of
        // range and fails.
        const auto [end, error] = std::from_chars(first, last, out);
        if (error != std::errc() || end == first)
            return false;
        m_At += static_cast<std::size_t>(end - first);
        return true;
    }
    // Undoes AppendQuoted. On success the position is just behind the closing quote; on failure
    // out may hold part of the text.
    bool Quoted(std::string& out) {
        out.clear();
        if (!Expect('"'))
            return false;
        while (m_At < m_Line.size()) {
            const char c = m_Line[m_At++];
            if (c == '"')
                return true;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (m_At >= m_Line.size())
                return false;
            const char escaped = m_Line[m_At++];
            if (escaped == '"' || escaped == '\\') {
                out += escaped;
            } else if (escaped == 'x' && m_At + 2 <= m_Line.size()) {
                unsigned value = 0;
                const char* first = m_Line.data() + m_At;
                const auto [end, error] = std::from_chars(first, first + 2, value, 16);
                // Both digits must be used: "\x4g" parses as 4 but stops after one character, so
                // it is refused.
                if (error != std::errc() || end != first + 2)
                    return false;
                out += static_cast<char>(value);
                m_At += 2;
            } else {
                return false;
            }
        }
        // The line ended before the closing quote.
        return false;
    }

private:
    std::string_view m_Line;
    std::size_t m_At = 0;
};

// Reads one line of the form name, '=', type word, data. When it returns false, name and value may
// be half filled and must not be used.
bool ParseValue(std::string_view line, std::string& name, KeyValue& value) {
    Reader reader(line);
    std::string type;
    if (!reader.Quoted(name) || !reader.Expect('=') || !reader.Word(type))
        return false;
    value = KeyValue();
    if (type == "string") {
        value.type = KeyValueType::String;
        if (!reader.Quoted(value.text))
            return false;
    } else if (type == "integer") {
        value.type = KeyValueType::Integer;
        if (!reader.Number(value.integer))
            return false;
    } else if (type == "list") {
        value.type = KeyValueType::StringList;
        std::string item;
        // No items at all is a valid, empty list.
        while (!reader.AtEnd()) {
            if (!reader.Quoted(item))
                return false;
            value.list.push_back(item);
        }
    } else {
        return false;
    }
    // Anything left over after the value makes the line malformed.
    return reader.AtEnd();
}

}  // namespace

bool KeyStore::Load(std::string_view path) {
    m_Path = ResolvePath(path);
    m_Keys.clear();
    m_Damaged = false;
    // A missing file is an empty store, not a failure; the path is kept, so the first Save can
    // create the file.
    if (!Exists(m_Path))
        return true;
    std::string content;
    if (!ReadFileContents(m_Path, content) || !Parse(content)) {
        // Parse may have stored keys before it met the bad line; none of them are kept. The
        // damaged mark then makes Save refuse, which protects the file from being overwritten.
        m_Keys.clear();
        m_Damaged = true;
        std::fprintf(stderr, "The key store \"%s\" is damaged; it is left as it is.\n",
                     m_Path.c_str());
        return false;
    }
    return true;
}

bool KeyStore::Parse(std::string_view content) {
    Key* current = nullptr;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string_view::npos)
            end = content.size();
        std::string_view line = content.substr(start, end - start);
        start = end + 1;
        // Accepts files with CR LF line ends.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            if (line.size() < 2 || line.back() != ']')
                return false;
            const std::string key = NormalKey(line.substr(1, line.size() - 2));
            if (key.empty())
                return false;
            // A repeated block goes on filling the key that is already there.
            current = &Make(key);
            continue;
        }
        std::string name;
        KeyValue value;
        // A value line before the first bracket line belongs to no key and fails the file.
        if (current == nullptr || !ParseValue(line, name, value))
            return false;
        // Of two names that differ only in case, the later line wins, with its value and its
        // spelling.
        current->values[Folded(name)] = Named{name, std::move(value)};
    }
    return true;
}

// Builds the whole text in memory before the file is touched. Fails without writing when no path
// was loaded or the file was found damaged, and through it every changing method fails then too.
bool KeyStore::Save() const {
    if (m_Path.empty() || m_Damaged)
        return false;
    std::string out(kHeader);
    for (const auto& [folded, key] : m_Keys) {
        out += '[';
        std::string shown = key.path;
        // Paths use '\' in memory and '/' in the file; NormalKey accepts both and turns them back
        // on loading.
        std::replace(shown.begin(), shown.end(), '\\', '/');
        out += shown;
        out += "]\n";
        for (const auto& [foldedName, named] : key.values) {
            AppendQuoted(out, named.name);
            switch (named.value.type) {
            case KeyValueType::String:
                out += " = string ";
                AppendQuoted(out, named.value.text);
                break;
            case KeyValueType::Integer:
                out += " = integer " + std::to_string(named.value.integer);
                break;
            case KeyValueType::StringList:
                out += " = list";
                for (const std::string& item : named.value.list) {
                    out += ' ';
                    AppendQuoted(out, item);
                }
                break;
            }
            out += '\n';
        }
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(out.data());
    return ReplaceFileContents(m_Path, std::span(bytes, out.size()));
}

// Takes any spelling of the path: "A//b/" finds the key "a\B". Null means that the path is
// unusable or the key is absent.
KeyStore::Key* KeyStore::Find(std::string_view key) {
    const std::string normal = NormalKey(key);
    if (normal.empty())
        return nullptr;
    auto found = m_Keys.find(Folded(normal));
    return found == m_Keys.end() ? nullptr : &found->second;
}

const KeyStore::Key* KeyStore::Find(std::string_view key) const {
    // Casting const away is harmless because the other Find only searches and changes nothing.
    return const_cast<KeyStore*>(this)->Find(key);
}

// Expects a path that has been through NormalKey and is not empty. "A\B\C" visits "A", "A\B" and
// "A\B\C", adds those that are missing and returns the last.
KeyStore::Key& KeyStore::Make(std::string_view normalKey) {
    // Every parent of a key exists as well.
    std::size_t at = 0;
    for (;;) {
        const std::size_t end = normalKey.find('\\', at);
        const std::string_view prefix = normalKey.substr(0, end);
        Key& key = m_Keys[Folded(prefix)];
        // An empty path marks an entry that was just added. A key that exists keeps the spelling
        // it was first made with.
        if (key.path.empty())
            key.path = prefix;
        if (end == std::string_view::npos)
            return key;
        at = end + 1;
    }
}

bool KeyStore::KeyExists(std::string_view key) const {
    return Find(key) != nullptr;
}

bool KeyStore::CreateKey(std::string_view key) {
    const std::string normal = NormalKey(key);
    if (normal.empty())
        return false;
    // An existing key is a success and causes no write.
    if (Find(normal) != nullptr)
        return true;
    // A full copy, because Make may add several parents and a failed save has to take them all
    // back.
    const auto before = m_Keys;
    Make(normal);
    if (Save())
        return true;
    m_Keys = before;
    return false;
}

bool KeyStore::DeleteKey(std::string_view key) {
    const std::string normal = NormalKey(key);
    if (normal.empty() || Find(normal) == nullptr)
        return false;
    const auto before = m_Keys;
    const std::string folded = Folded(normal);
    // The keys below go as well, or they would be left without a parent.
    std::erase_if(m_Keys, [&](const auto& entry) {
        return entry.first == folded || IsWithin(entry.first, folded);
    });
    if (Save())
        return true;
    m_Keys = before;
    return false;
}

// The pointer leads into the store itself, so it must not be kept across a change to the store.
const KeyValue* KeyStore::FindValue(std::string_view key, std::string_view name) const {
    const Key* found = Find(key);
    if (found == nullptr)
        return nullptr;
    auto value = found->values.find(Folded(name));
    return value == found->values.end() ? nullptr : &value->second.value;
}

std::optional<std::string> KeyStore::GetString(std::string_view key, std::string_view name) const {
    const KeyValue* value = FindValue(key, name);
    // Types are not converted: an integer 42 asked for as a string gives nothing, just as a
    // missing value does.
    if (value == nullptr || value->type != KeyValueType::String)
        return std::nullopt;
    return value->text;
}

std::optional<std::uint32_t> KeyStore::GetInteger(std::string_view key,
                                                  std::string_view name) const {
    const KeyValue* value = FindValue(key, name);
    if (value == nullptr || value->type != KeyValueType::Integer)
        return std::nullopt;
    return value->integer;
}

// Creates the key and its parents if needed, and replaces a value of the same folded name whatever
// its type was. A failed save undoes the new keys along with the value.
bool KeyStore::SetValue(std::string_view key, std::string_view name, KeyValue value) {
    const std::string normal = NormalKey(key);
    if (normal.empty())
        return false;
    const auto before = m_Keys;
    Make(normal).values[Folded(name)] = Named{std::string(name), std::move(value)};
    if (Save())
        return true;
    m_Keys = before;
    return false;
}

bool KeyStore::SetString(std::string_view key, std::string_view name, std::string_view text) {
    KeyValue value;
    value.type = KeyValueType::String;
    value.text = text;
    return SetValue(key, name, std::move(value));
}

bool KeyStore::SetStringList(std::string_view key, std::string_view name,
                             std::vector<std::string> list) {
    KeyValue value;
    value.type = KeyValueType::StringList;
    value.list = std::move(list);
    return SetValue(key, name, std::move(value));
}

bool KeyStore::SetInteger(std::string_view key, std::string_view name, std::uint32_t integer) {
    KeyValue value;
    value.type = KeyValueType::Integer;
    value.integer = integer;
    return SetValue(key, name, std::move(value));
}

bool KeyStore::DeleteValue(std::string_view key, std::string_view name) {
    Key* found = Find(key);
    // A missing key or value gives false without a write, unlike CreateKey, which accepts that
    // there is nothing to do.
    if (found == nullptr || found->values.count(Folded(name)) == 0)
        return false;
    const auto before = m_Keys;
    Find(key)->values.erase(Folded(name));
    if (Save())
        return true;
    m_Keys = before;
    return false;
}

// Gives the last part of each direct child's path. An empty path finds no parent and so gives an
// empty list.
std::vector<std::string> KeyStore::GetSubKeys(std::string_view key) const {
    std::vector<std::string> names;
    const Key* parent = Find(key);
    if (parent == nullptr)
        return names;
    const std::string folded = Folded(parent->path);
    for (const auto& [foldedPath, child] : m_Keys) {
        // The search starts behind the parent's separator. Below "a", the key "a\b" has no further
        // '\' and is listed; "a\b\c" has one and is passed over.
        if (IsWithin(foldedPath, folded) &&
            foldedPath.find('\\', folded.size() + 1) == std::string::npos)
            names.push_back(child.path.substr(parent->path.size() + 1));
    }
    return names;
}

std::vector<std::string> KeyStore::GetValueNames(std::string_view key) const {
    std::vector<std::string> names;
    if (const Key* found = Find(key)) {
        // The map is keyed by folded names, so the spelling comes from the stored value.
        for (const auto& [folded, named] : found->values)
            names.push_back(named.name);
    }
    return names;
}

namespace {

struct KeyStores {
    KeyStore user;
    KeyStore machine;
    bool loaded = false;
};

KeyStores& GetStores() {
    // Constructed on the first call, so it is ready however early that call comes.
    static KeyStores stores;
    return stores;
}

}  // namespace

KeyStore& GetKeyStore(KeyScope scope) {
    KeyStores& stores = GetStores();
    if (!stores.loaded) {
        // The file names are appended as they are; no separator is put in between.
        const std::string folder = GetModuleFolder();
        (void)stores.user.Load(folder + "User Keys.txt");
        (void)stores.machine.Load(folder + "Machine Keys.txt");
        // Set even when a load failed, so a damaged file is reported once and not read again at
        // each call.
        stores.loaded = true;
    }
    return scope == KeyScope::User ? stores.user : stores.machine;
}

// Forgets both stores without saving, since each change was written when it was made. The objects
// are assigned in place, so references from GetKeyStore stay valid, but they see empty stores
// until the next GetKeyStore call loads the files again.
void ResetKeyStores() {
    KeyStores& stores = GetStores();
    stores.user = KeyStore();
    stores.machine = KeyStore();
    stores.loaded = false;
}

}  // namespace platform
