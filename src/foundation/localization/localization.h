#pragma once
// The table of (English, localised) text pairs from "Local.txt", loaded once at start-up. From
// then on any text is translated by exact lookup; registered global texts are translated in
// place when the table loads. A text the table does not know is learned: added to the table and
// appended to the file with itself as its translation, so the file collects every text shown. A
// pseudo-localisation mode marks every translated text with invisible characters, and a token
// check makes sure that a translation keeps every formatting token of its English text.
//
// A text whose comment is not empty is keyed as text + "[END]" + " (comment)", so one English
// text can have a translation per comment.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/strings/dstring.h"

class CFileBuf;

// The table that start-up loads.
inline constexpr const char* kLocalizationFileName = "Local.txt";

class CLocalization {
public:
    using TranslateHook = void (*)(DString& text);

    static constexpr uint32_t kInitialCapacity = 10;
    static constexpr uint32_t kCapacityStep = 10;

    // The one table.
    static CLocalization& Get();

    // Loads the table and translates every registered text. False when the file cannot be
    // opened (registered texts then go through translation with the table they have). Format
    // errors are reported one by one as fatal reports; after the whole file, the program ends.
    bool Load(std::string_view path, bool pseudoLocalise);

    // Translate, then the token check of the text before against the result.
    void Localize(DString& text, const char* comment, uint32_t flags);
    // Lookup, replacement, learning of new texts, pseudo-localisation and the hook.
    void Translate(DString& text, const char* comment, uint32_t flags);
    void LocalizeAllRegistered();
    void SetTranslateHook(TranslateHook hook) { m_TranslateHook = hook; }
    bool HasTable() const { return m_HasTable; }
    uint32_t GetCount() const { return static_cast<uint32_t>(m_Pairs.size()); }
    bool HasError() const { return m_ErrorFlag; }

    // Reports every token of english that localized lacks; line is -1 after loading.
    void CheckTokens(int line, const DString& english, const DString& localized);

    // The key under which a text is kept.
    static DString MakeKey(const DString& text, const char* comment);
    // Marks every character with code 1, except formatting tokens and line-break tags.
    static void PseudoLocalise(DString& text);

    // Frees the table and ends pseudo-localisation, so that texts stay English and nothing is
    // learned; the registered texts are English again.
    void Clear();

private:
    struct Pair {
        DString english;
        DString localized;
    };

    bool OpenForReading(CFileBuf& file);
    void ReadEntries(CFileBuf& file);
    void Learn(const DString& key, const DString& text, const char* comment);
    void AppendEntry(const DString& text, const char* comment);
    void ReportError(std::string_view message, int line, const DString& english);
    void Sort();

    std::string m_Path;
    bool m_FoundAsGiven = false;  // found through the data folders rather than as given
    bool m_WideFile = false;      // the file holds UTF-16 text
    bool m_HasTable = false;
    std::vector<Pair> m_Pairs;
    bool m_ErrorFlag = false;
    TranslateHook m_TranslateHook = nullptr;
};

bool IsPseudoLocalising();
// The first character's code is below 4.
bool IsPseudoLocalisedText(const DString& text);

// The token check, on by default; text fields switch it off around their own translations.
void SetLocalizationTokenCheck(bool on);
bool IsLocalizationTokenCheckOn();

// One registered global text.
struct LocalizableText {
    DString* text;
    const char* english;
    const char* comment;
    uint32_t flags;
};
const std::vector<LocalizableText>& GetLocalizableTexts();
