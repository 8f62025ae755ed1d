#include "foundation/settings/ini_file.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "foundation/strings/dstring.h"
#include "foundation/strings/narrow_text.h"
#include "platform/atomic_file_writer.h"
#include "platform/file_system.h"

namespace {

constexpr char kMarker = 0x01;
constexpr size_t kFloatTextSize = 20;  // the buffer a float is read into
constexpr int kFloatDigits = 6;        // "%g"
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kConfigSubfolder = "parvel/";

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsWhitespaceChar(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsWhitespaceChar(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string_view TrimLeading(std::string_view text) {
    while (!text.empty() && IsWhitespaceChar(text.front()))
        text.remove_prefix(1);
    return text;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CompareNoCaseTextN(a.data(), b.data(), a.size()) == 0;
}

std::string WithoutMarkers(std::string_view text) {
    std::string out(text);
    std::erase(out, kMarker);
    return out;
}

// An ini file as its lines, with the lookups and the one edit that the routines need.
class IniDocument {
public:
    explicit IniDocument(std::string_view file) : m_Path(ResolveIniPath(file)) {
        std::string contents;
        if (!platform::ReadFileContents(m_Path, contents))
            return;
        std::string_view rest = contents;
        while (!rest.empty()) {
            const size_t end = rest.find('\n');
            std::string_view line = rest.substr(0, end);
            if (line.ends_with('\r'))
                line.remove_suffix(1);
            m_Lines.emplace_back(line);
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        }
    }

    std::optional<std::string> Find(std::string_view section, std::string_view key) const {
        const std::optional<size_t> line = FindKey(section, key);
        if (!line)
            return std::nullopt;
        const std::string& text = m_Lines[*line];
        return std::string(Trim(std::string_view(text).substr(text.find('=') + 1)));
    }

    void Set(std::string_view section, std::string_view key, std::string_view value) {
        std::string line = std::string(key) + "=" + std::string(value);
        if (const std::optional<size_t> at = FindKey(section, key)) {
            m_Lines[*at] = std::move(line);
            return;
        }
        if (const std::optional<size_t> header = FindSection(section)) {
            m_Lines.insert(m_Lines.begin() + static_cast<ptrdiff_t>(LastLineOf(*header) + 1),
                           std::move(line));
            return;
        }
        m_Lines.push_back("[" + std::string(section) + "]");
        m_Lines.push_back(std::move(line));
    }

    bool Save() const {
        std::string contents;
        for (const std::string& line : m_Lines) {
            contents += line;
            contents += kLineEnd;
        }
        if (!EnsureFolderOf(m_Path))
            return false;
        if (platform::IsReadOnly(m_Path) && !platform::SetReadOnly(m_Path, false))
            return false;
        return platform::ReplaceFileContents(
            m_Path, {reinterpret_cast<const uint8_t*>(contents.data()), contents.size()});
    }

private:
    static std::optional<std::string_view> SectionNameOf(std::string_view line) {
        line = Trim(line);
        if (!line.starts_with('['))
            return std::nullopt;
        const size_t close = line.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        return Trim(line.substr(1, close - 1));
    }

    std::optional<size_t> FindSection(std::string_view section) const {
        for (size_t k = 0; k < m_Lines.size(); ++k) {
            const std::optional<std::string_view> name = SectionNameOf(m_Lines[k]);
            if (name && EqualNoCase(*name, section))
                return k;
        }
        return std::nullopt;
    }

    // The last line of a section that is not blank, or its header.
    size_t LastLineOf(size_t header) const {
        size_t last = header;
        for (size_t k = header + 1; k < m_Lines.size() && !SectionNameOf(m_Lines[k]); ++k)
            if (!Trim(m_Lines[k]).empty())
                last = k;
        return last;
    }

    std::optional<size_t> FindKey(std::string_view section, std::string_view key) const {
        const std::optional<size_t> header = FindSection(section);
        if (!header)
            return std::nullopt;
        for (size_t k = *header + 1; k < m_Lines.size() && !SectionNameOf(m_Lines[k]); ++k) {
            const std::string_view line = m_Lines[k];
            const size_t equals = line.find('=');
            if (equals != std::string_view::npos && EqualNoCase(Trim(line.substr(0, equals)), key))
                return k;
        }
        return std::nullopt;
    }

    // The user's configuration folder may not exist yet on a fresh account.
    static bool EnsureFolderOf(const std::string& path) {
        const size_t slash = path.find_last_of("/\\");
        if (slash == std::string::npos || slash == 0)
            return true;
        const std::string folder = path.substr(0, slash);
        if (platform::IsFolder(folder))
            return true;
        return EnsureFolderOf(folder) &&
               (platform::CreateFolder(folder) || platform::IsFolder(folder));
    }

    std::string m_Path;
    std::vector<std::string> m_Lines;
};

// A value, section or key that would end its line or open another entry cannot be written: it
// would read back as something else and spoil the lines after it.
bool IsWritable(std::string_view section, std::string_view key, std::string_view value) {
    const auto breaksLine = [](std::string_view text) {
        return text.find_first_of("\r\n") != std::string_view::npos;
    };
    return !breaksLine(section) && !breaksLine(key) && !breaksLine(value) &&
           section.find(']') == std::string_view::npos && !Trim(key).empty() &&
           key.find('=') == std::string_view::npos && !Trim(key).starts_with('[');
}

std::string ReadText(std::string_view file, std::string_view section, std::string_view key,
                     std::string_view fallback) {
    const std::optional<std::string> value =
        IniDocument(file).Find(TrimLeading(WithoutMarkers(section)), Trim(WithoutMarkers(key)));
    return value ? *value : std::string(fallback);
}

void WriteText(std::string_view file, std::string_view section, std::string_view key,
               std::string_view text) {
    const std::string cleanSection(TrimLeading(WithoutMarkers(section)));
    const std::string cleanKey = WithoutMarkers(key);
    const std::string cleanText = WithoutMarkers(text);
    if (!IsWritable(cleanSection, cleanKey, cleanText))
        return;
    IniDocument document(file);
    document.Set(cleanSection, Trim(cleanKey), cleanText);
    (void)document.Save();  // a write that cannot be made is lost without a report
}

std::string FormatFloat(float value) {
    char text[kFloatTextSize * 2];
    const std::to_chars_result result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, kFloatDigits);
    return std::string(text, result.ptr);
}

}  // namespace

int GetIniInt(std::string_view file, std::string_view section, std::string_view key, int fallback) {
    const std::optional<std::string> value =
        IniDocument(file).Find(TrimLeading(WithoutMarkers(section)), Trim(WithoutMarkers(key)));
    return value ? ParseIntPrefix(value->c_str()) : fallback;
}

bool GetIniBool(std::string_view file, std::string_view section, std::string_view key,
                bool fallback) {
    return GetIniInt(file, section, key, fallback ? 1 : 0) > 0;
}

float GetIniFloat(std::string_view file, std::string_view section, std::string_view key,
                  float fallback) {
    std::string text = ReadText(file, section, key, FormatFloat(fallback));
    text.resize(std::min(text.size(), kFloatTextSize - 1));
    return static_cast<float>(ParseFloatPrefix(text.c_str()));
}

void GetIniString(std::string_view file, std::string_view section, std::string_view key,
                  char* buffer, size_t size) {
    if (size == 0)
        return;
    const std::string_view fallback(buffer, strnlen(buffer, size));
    const bool marked = fallback.find(kMarker) != std::string_view::npos;
    std::string value = ReadText(file, section, key, WithoutMarkers(fallback));
    value.resize(std::min(value.size(), size - 1));
    std::string out;
    for (char c : value) {
        if (marked)
            out += kMarker;
        out += c;
    }
    out.resize(std::min(out.size(), size - 1));
    std::memcpy(buffer, out.data(), out.size());
    buffer[out.size()] = 0;
}

void WriteIniInt(std::string_view file, std::string_view section, std::string_view key, int value) {
    char text[kIntTextSize];
    IntToText(value, text);
    WriteText(file, section, key, text);
}

void WriteIniBool(std::string_view file, std::string_view section, std::string_view key,
                  bool value) {
    WriteIniInt(file, section, key, value ? 1 : 0);
}

void WriteIniFloat(std::string_view file, std::string_view section, std::string_view key,
                   float value) {
    WriteText(file, section, key, FormatFloat(value));
}

void WriteIniString(std::string_view file, std::string_view section, std::string_view key,
                    std::string_view text) {
    WriteText(file, section, key, text);
}

std::string GetDefaultConfigFileName() {
    return ".\\Config.INI";
}

std::string MakeConfigFileName(std::string_view name, bool inGameFolder) {
    // Two backslashes after the dot, which name the current folder all the same.
    const char* format = inGameFolder ? ".\\\\%s.CFG" : "%sCD.INI";
    DString path;
    path.Format(format, std::string(name).c_str());
    return std::string(path.View());
}

std::string GetUserConfigFolder() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    if (configHome && configHome[0] == '/')
        return std::string(configHome) + "/" + std::string(kConfigSubfolder);
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.config/" + std::string(kConfigSubfolder);
}

std::string ResolveIniPath(std::string_view file) {
    if (file.find_first_of("/\\") == std::string_view::npos)
        return GetUserConfigFolder() + std::string(file);
    return std::string(file);
}
