#pragma once
// One section of one ini file, read and written by key. One global instance, the "Options"
// section of the options file, holds the user's settings; windows keep their placement in
// sections of their own, and other files (the distribution-channel settings) get instances of
// their own. Values are plain text: integers decimal, floats "%g", strings 8-bit, with characters
// that 8 bits cannot hold in the escaped transport form.

#include <string>
#include <string_view>

#include "foundation/settings/option_keys.h"

class DString;

class SettingsSection {
public:
    static constexpr size_t kMaxStringLength = 255;  // longer values are cut when read

    // The options file until start-up names one, section "Options".
    SettingsSection();
    SettingsSection(std::string_view filePath, std::string_view sectionName);

    void SetFilePath(std::string_view path) { m_FilePath = path; }
    void SetSectionName(std::string_view name) { m_SectionName = name; }
    const std::string& GetFilePath() const { return m_FilePath; }
    const std::string& GetSectionName() const { return m_SectionName; }

    // text holds the default on entry and the value on return.
    void GetString(std::string_view key, DString& text) const;
    // A string of 16-bit characters is written in the escaped 8-bit form.
    void SetString(std::string_view key, const DString& text) const;
    // Written unchanged.
    void SetString(std::string_view key, const char* text) const;
    // The same in another section of the file.
    void SetString(std::string_view section, std::string_view key, const DString& text) const;

    int GetInt(std::string_view key, int fallback) const;
    int Get(const options::IntOption& option) const { return GetInt(option.key, option.fallback); }
    float Get(const options::FloatOption& option) const {
        return GetFloat(option.key, option.fallback);
    }
    void SetInt(std::string_view key, int value) const;
    float GetFloat(std::string_view key, float fallback) const;
    void SetFloat(std::string_view key, float value) const;
    // True when the stored integer is not 0.
    bool GetBool(std::string_view key, bool fallback) const;
    void SetBool(std::string_view key, bool value) const;

private:
    std::string m_FilePath;
    std::string m_SectionName;
};

// The global "Options" section.
SettingsSection& GetOptionsSection();

// The options file of a game title: the title keeps only its letters, digits and blanks, and the
// file lies in the game folder when that can be written, else in the user's configuration folder.
std::string MakeOptionsFileName(std::string_view gameTitle, bool inGameFolder);
