#include "foundation/profiling/build_info.h"

#include <array>
#include <cstring>

#include "foundation/localization/localized_string.h"
#include "foundation/strings/dstring.h"
#include "foundation/strings/narrow_text.h"

namespace {

constexpr const char* kVersionNumber = "1.0";
constexpr int kBuildNumber = 1;
constexpr const char kMonths[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
constexpr int kMonthNameLength = 3;
constexpr int kMonthsPerYear = 12;
constexpr int kCalendarYearBase = 1900;

// The build tools' date ("Mmm dd yyyy") and time ("hh:mm:ss").
constexpr const char kBuildDate[] = __DATE__;
constexpr const char kBuildTime[] = __TIME__;

// Date, a blank, time and the terminator; the two sizes count one terminator each.
constexpr std::array<char, sizeof kBuildDate + sizeof kBuildTime> kBuildDateText = [] {
    std::array<char, sizeof kBuildDate + sizeof kBuildTime> text{};
    size_t at = 0;
    for (size_t k = 0; k + 1 < sizeof kBuildDate; ++k)
        text[at++] = kBuildDate[k];
    text[at++] = ' ';
    for (size_t k = 0; k + 1 < sizeof kBuildTime; ++k)
        text[at++] = kBuildTime[k];
    return text;
}();

CLocalizedString g_BuildWord("Build", "", 0);

// Reads the number at a position, skipping blanks first.
int ReadNumber(const char* text) {
    return ParseIntPrefix(text);
}

}  // namespace

const char* GetBuildDateText() {
    return kBuildDateText.data();
}

std::time_t GetBuildTime() {
    std::tm calendar{};
    for (int month = 0; month < kMonthsPerYear; ++month)
        if (std::strncmp(kBuildDate, kMonths + month * kMonthNameLength, kMonthNameLength) == 0)
            calendar.tm_mon = month;
    calendar.tm_mday = ReadNumber(kBuildDate + 4);
    calendar.tm_year = ReadNumber(kBuildDate + 6) - kCalendarYearBase;
    calendar.tm_hour = ReadNumber(kBuildTime);
    calendar.tm_min = ReadNumber(kBuildTime + 3);
    calendar.tm_sec = ReadNumber(kBuildTime + 6);
    calendar.tm_isdst = 0;
    return std::mktime(&calendar);
}

DString GetVersionText() {
    DString text;
    text.Format("%s %s %d", kVersionNumber, g_BuildWord.CStr(), kBuildNumber);
    return text;
}
