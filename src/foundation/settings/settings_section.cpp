/*
 * Turns reads and writes by key into ini-file calls that carry a path and a section name. No value
 * is kept here, so a new path or section name counts from the next call on. Strings leave in the
 * 8-bit transport form of DString and are decoded on the way in.
 */
#include "foundation/settings/settings_section.h"

#include "foundation/settings/ini_file.h"
#include "foundation/strings/dstring.h"

namespace {
constexpr std::string_view kOptionsSection = "Options";

bool IsFileNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ';
}
}  // namespace

SettingsSection::SettingsSection()
    : m_FilePath(GetDefaultConfigFileName()), m_SectionName(kOptionsSection) {}

SettingsSection::SettingsSection(std::string_view filePath, std::string_view sectionName)
    : m_FilePath(filePath), m_SectionName(sectionName) {}

// The default passes through the buffer in 8-bit form, so it is cut and decoded just as a stored
// value is. In escaped form 60 units fit: 12 characters of marker, 240 digits and the closing ">"
// make 253 of the 255.
void SettingsSection::GetString(std::string_view key, DString& text) const {
    char buffer[kMaxStringLength + 1] = {};
    const DString fallback = text.ToEncoded8Bit();
    // The copy adds no terminator; the zeroed buffer, one longer than the longest text, supplies
    // it.
    fallback.View().substr(0, kMaxStringLength).copy(buffer, kMaxStringLength);
    GetIniString(m_FilePath, m_SectionName, key, buffer, sizeof buffer);
    text = buffer;
    text.DecodeUnicodeHex();
}

void SettingsSection::SetString(std::string_view key, const DString& text) const {
    SetString(m_SectionName, key, text);
}

void SettingsSection::SetString(std::string_view key, const char* text) const {
    WriteIniString(m_FilePath, m_SectionName, key, text ? text : "");
}

void SettingsSection::SetString(std::string_view section, std::string_view key,
                                const DString& text) const {
    const DString stored = text.IsWide() ? text.ToEncoded8Bit() : text;
    WriteIniString(m_FilePath, section, key, stored.View());
}

int SettingsSection::GetInt(std::string_view key, int fallback) const {
    return GetIniInt(m_FilePath, m_SectionName, key, fallback);
}

void SettingsSection::SetInt(std::string_view key, int value) const {
    WriteIniInt(m_FilePath, m_SectionName, key, value);
}

float SettingsSection::GetFloat(std::string_view key, float fallback) const {
    return GetIniFloat(m_FilePath, m_SectionName, key, fallback);
}

void SettingsSection::SetFloat(std::string_view key, float value) const {
    WriteIniFloat(m_FilePath, m_SectionName, key, value);
}

// Any integer but 0 counts as true, so -1 does too, unlike in GetIniBool.
bool SettingsSection::GetBool(std::string_view key, bool fallback) const {
    return GetInt(key, fallback ? 1 : 0) != 0;
}

void SettingsSection::SetBool(std::string_view key, bool value) const {
    SetInt(key, value ? 1 : 0);
}

SettingsSection& GetOptionsSection() {
    static SettingsSection options;
    return options;
}

// "Moon: Part 2!" gives "Moon Part 2". Dots and slashes go as well, so a title cannot add a folder
// or an extension.
std::string MakeOptionsFileName(std::string_view gameTitle, bool inGameFolder) {
    std::string name;
    for (char c : gameTitle)
        if (IsFileNameChar(c))
            name += c;
    return MakeConfigFileName(name, inGameFolder);
}
