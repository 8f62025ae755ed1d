#include "foundation/localization/localization.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/files/file_buf.h"
#include "foundation/files/file_open.h"
#include "foundation/system/fatal_error.h"

namespace {

constexpr std::string_view kEnglishPrefix = "ENGLISH: ";
constexpr std::string_view kLocalizedPrefix = "LOCALIZED: ";
constexpr std::string_view kEndMarker = "[END]";
constexpr char16_t kPseudoMarker = 1;
// Texts whose first character lies below this code carry pseudo-localisation markers.
constexpr char16_t kPseudoMarkerLimit = 4;
constexpr std::string_view kLineBreakTag = "<br>";

constexpr std::string_view kReportTitle = "Error in localization text";
constexpr std::string_view kMessageNewEntryTooSoon =
    "Found the begining of a new line before the previous line was properly terminated.  The "
    "previous line is mising a proper \"[END]\".";
constexpr std::string_view kMessageNoEnglishEnd =
    "Could not find the \"[END]\" in the english version of the string\"";
constexpr std::string_view kMessageNoLocalizedEnd =
    "Could not find the \"[END]\" in the localized version of the string\"";

bool g_PseudoLocalising = false;
bool g_TokenCheck = true;

bool StartsWithNoCase(const DString& line, std::string_view prefix) {
    return line.GetLength() >= static_cast<int>(prefix.size()) &&
           line.CompareNoCaseN(DString(prefix), static_cast<int>(prefix.size())) == 0;
}

bool StartsAnEntry(const DString& line) {
    return StartsWithNoCase(line, kEnglishPrefix) || StartsWithNoCase(line, kLocalizedPrefix);
}

int FindEnd(const DString& text) {
    return text.Find(DString(kEndMarker));
}

DString FormattedComment(const char* comment) {
    DString formatted;
    formatted.Format(" (%s)", comment);
    return formatted;
}

bool HasComment(const char* comment) {
    return comment && comment[0];
}

// The extent of the formatting token at a '%', or 0 when there is none there. Sets unclosed for
// a bracketed token without its ']'.
int TokenLength(const DString& text, int at, bool* unclosed) {
    *unclosed = false;
    if (text.GetAtOrZero(at + 2) == '[') {
        const int close = text.FindChar(']', at + 3);
        if (close < 0) {
            *unclosed = true;
            return 0;
        }
        return close - at + 1;
    }
    const char16_t next = text.GetAtOrZero(at + 1);
    if (next == ' ' || next == ',' || next == '.')
        return 0;
    return std::min(2, text.GetLength() - at);
}

bool IsLineBreakTagAt(const DString& text, int at) {
    return text.Mid(at, static_cast<int>(kLineBreakTag.size()))
               .CompareNoCase(DString(kLineBreakTag)) == 0;
}

}  // namespace

CLocalization& CLocalization::Get() {
    static CLocalization table;
    return table;
}

bool IsPseudoLocalising() {
    return g_PseudoLocalising;
}

bool IsPseudoLocalisedText(const DString& text) {
    return text.IsNotEmpty() && text.GetAt(0) < kPseudoMarkerLimit;
}

void SetLocalizationTokenCheck(bool on) {
    g_TokenCheck = on;
}

bool IsLocalizationTokenCheckOn() {
    return g_TokenCheck;
}

DString CLocalization::MakeKey(const DString& text, const char* comment) {
    if (!HasComment(comment))
        return text;
    DString key = text;
    key += kEndMarker;
    key += FormattedComment(comment);
    return key;
}

void CLocalization::ReportError(std::string_view message, int line, const DString& english) {
    m_ErrorFlag = true;
    DString text;
    text.Format("Error in localization text at line %d.  ", line);
    text += message;
    if (english.IsNotEmpty()) {
        text += "  The problem occured in the line with english text of \"";
        text += english;
        text += "\"";
    }
    ShowFatalError(kReportTitle, text.ToEncoded8Bit().View());
}

void CLocalization::CheckTokens(int line, const DString& english, const DString& localized) {
    if (!g_TokenCheck)
        return;
    for (int at = english.FindChar('%'); at >= 0; at = english.FindChar('%', at)) {
        bool unclosed = false;
        const int length = TokenLength(english, at, &unclosed);
        if (unclosed)
            ReportError("Bad string to be localized.  No closing ]", line, english);
        if (length > 0) {
            const DString token = english.Mid(at, length);
            if (localized.Find(token) < 0) {
                DString message(
                    "Bad Localization.  Localized version of the string is missing the \"");
                message += token;
                message += "\" token";
                ReportError(message.ToEncoded8Bit().View(), line, english);
            }
        }
        at += std::max(length, 1);
    }
}

bool CLocalization::OpenForReading(CFileBuf& file) {
    if (CFile_Open(file, m_Path, kOpenRead | kOpenPathAsGiven | kOpenIntoMemory)) {
        m_FoundAsGiven = false;
        return true;
    }
    if (CFile_Open(file, m_Path, kOpenRead)) {
        m_FoundAsGiven = true;
        return true;
    }
    return false;
}

namespace {

// Appends continuation lines while the text has no end marker; false at the end of the file.
void ReadContinuation(CFileBuf& file, DString& text,
                      const std::function<void(std::string_view)>& report) {
    DString more;
    while (FindEnd(text) < 0) {
        if (!file.ReadLine(more))
            return;
        if (StartsAnEntry(more))
            report(kMessageNewEntryTooSoon);
        text += "\n";
        text += more;
    }
}

}  // namespace

void CLocalization::ReadEntries(CFileBuf& file) {
    DString line;
    while (file.ReadLine(line)) {
        if (!StartsWithNoCase(line, kEnglishPrefix)) {
            if (line.HasNonWhitespace()) {
                DString message("Was expecting to find a line starting with \"");
                message += kEnglishPrefix;
                message += "\" but instead found \"";
                message += line;
                message += "\".  ";
                ReportError(message.ToEncoded8Bit().View(), static_cast<int>(file.GetLineCount()),
                            DString());
            }
            continue;
        }
        DString english = line.Mid(static_cast<int>(kEnglishPrefix.size()));
        const auto reportEnglish = [&](std::string_view message) {
            ReportError(message, static_cast<int>(file.GetLineCount()), english);
        };
        ReadContinuation(file, english, reportEnglish);
        const int englishEnd = FindEnd(english);
        if (englishEnd < 0)
            reportEnglish(kMessageNoEnglishEnd);
        else if (englishEnd + static_cast<int>(kEndMarker.size()) == english.GetLength())
            english.Truncate(englishEnd);

        DString next;
        (void)file.ReadLine(next);
        if (!StartsWithNoCase(next, kLocalizedPrefix)) {
            DString message("Was expecting to find a line starting with \"");
            message += kLocalizedPrefix;
            message += "\" but instead found \"";
            message += next;
            message += "\".  ";
            reportEnglish(message.ToEncoded8Bit().View());
        }
        DString localized = next.Mid(static_cast<int>(kLocalizedPrefix.size()));
        ReadContinuation(file, localized, reportEnglish);
        if (const int localizedEnd = FindEnd(localized); localizedEnd < 0)
            reportEnglish(kMessageNoLocalizedEnd);
        else
            localized.Truncate(localizedEnd);

        const int tokenEnd = FindEnd(english);
        CheckTokens(static_cast<int>(file.GetLineCount()),
                    tokenEnd < 0 ? english : english.Left(tokenEnd), localized);
        m_Pairs.push_back({english, localized});
    }
}

bool CLocalization::Load(std::string_view path, bool pseudoLocalise) {
    m_ErrorFlag = false;
    m_Path = path;
    CFileBuf file;
    if (!OpenForReading(file)) {
        LocalizeAllRegistered();
        return false;
    }
    g_PseudoLocalising = pseudoLocalise;
    m_WideFile = file.IsWideText();
    m_Pairs.clear();
    m_Pairs.reserve(kInitialCapacity);
    m_HasTable = true;
    ReadEntries(file);
    // Every error has been shown by now; the player fixes the file before playing on.
    if (m_ErrorFlag)
        std::exit(kFatalExitCode);
    Sort();
    file.Close();
    LocalizeAllRegistered();
    return true;
}

void CLocalization::Sort() {
    std::sort(m_Pairs.begin(), m_Pairs.end(),
              [](const Pair& a, const Pair& b) { return a.english.Compare(b.english) < 0; });
}

void CLocalization::Clear() {
    m_Pairs.clear();
    m_HasTable = false;
    g_PseudoLocalising = false;
    for (const LocalizableText& record : GetLocalizableTexts())
        *record.text = record.english;
}

namespace {

// True when an entry written for the text reads back as the same key and translation, and no
// later start fails on it. Texts of downloaded levels go through here too.
bool ReadsBackCleanly(const DString& text, const char* comment, bool wideFile) {
    if (!wideFile && !text.FitsIn8Bit())
        return false;
    if (FindEnd(text) >= 0 || text.FindChar('\r') >= 0)
        return false;
    if (HasComment(comment)) {
        const DString formatted(comment);
        if (FindEnd(formatted) >= 0 || formatted.FindChar('\n') >= 0 ||
            formatted.FindChar('\r') >= 0)
            return false;
    }
    for (int at = text.FindChar('\n'); at >= 0; at = text.FindChar('\n', at + 1))
        if (StartsAnEntry(text.Mid(at + 1)))
            return false;
    for (int at = text.FindChar('%'); at >= 0; at = text.FindChar('%', at + 1)) {
        bool unclosed = false;
        TokenLength(text, at, &unclosed);
        if (unclosed)
            return false;
    }
    return true;
}

}  // namespace

void CLocalization::AppendEntry(const DString& text, const char* comment) {
    if (!ReadsBackCleanly(text, comment, m_WideFile))
        return;
    CFileBuf file;
    const OpenFlags where = m_FoundAsGiven ? OpenFlags{0} : OpenFlags{kOpenPathAsGiven};
    if (!CFile_Open(file, m_Path, kOpenWrite | kOpenAppend | where))
        return;
    DString english(kEnglishPrefix);
    english += text;
    english += kEndMarker;
    if (HasComment(comment))
        english += FormattedComment(comment);
    DString localized(kLocalizedPrefix);
    localized += text;
    localized += kEndMarker;
    file.WriteLine(english);
    file.WriteLine(localized);
    file.WriteLine("");
    file.Close();
}

void CLocalization::Learn(const DString& key, const DString& text, const char* comment) {
    m_Pairs.push_back({key, text});
    Sort();
    AppendEntry(text, comment);
}

void CLocalization::Translate(DString& text, const char* comment, uint32_t flags) {
    if (text.IsEmpty())
        return;
    if (m_HasTable) {
        const DString key = MakeKey(text, comment);
        const auto found = std::lower_bound(
            m_Pairs.begin(), m_Pairs.end(), key,
            [](const Pair& pair, const DString& k) { return pair.english.Compare(k) < 0; });
        if (found != m_Pairs.end() && found->english.Compare(key) == 0)
            text = found->localized;
        else
            Learn(key, text, comment);
    }
    if (g_PseudoLocalising && flags == 0)
        PseudoLocalise(text);
    if (m_TranslateHook)
        m_TranslateHook(text);
}

void CLocalization::Localize(DString& text, const char* comment, uint32_t flags) {
    const DString before = text;
    Translate(text, comment, flags);
    CheckTokens(-1, before, text);
}

void CLocalization::LocalizeAllRegistered() {
    for (const LocalizableText& record : GetLocalizableTexts()) {
        *record.text = record.english;
        Localize(*record.text, record.comment, record.flags);
    }
}

void CLocalization::PseudoLocalise(DString& text) {
    DString marked;
    marked.Reserve(text.GetLength() * 2);
    const int length = text.GetLength();
    for (int at = 0; at < length;) {
        const char16_t c = text.GetAt(at);
        int run = 1;  // characters copied after the marker
        if (c == '%' && text.GetAtOrZero(at + 2) == '[') {
            const int close = text.FindChar(']', at + 3);
            run = (close < 0 ? length : close + 1) - at;
        } else if (c == '<' && IsLineBreakTagAt(text, at)) {
            run = static_cast<int>(kLineBreakTag.size());
        }
        if (at == 0 || text.GetAt(at - 1) != '%')
            marked.AppendWideChar(kPseudoMarker);
        for (int k = 0; k < run; ++k)
            marked.AppendWideChar(text.GetAt(at + k));
        at += run;
    }
    text = marked;
}
