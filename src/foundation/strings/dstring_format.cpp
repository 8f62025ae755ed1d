// Formatting and placeholder substitution of DString, with the number and time texts of the user
// interface.

#include <cmath>
#include <cstdio>
#include <utility>

#include "foundation/localization/localized_string.h"
#include "foundation/strings/dstring.h"
#include "foundation/strings/dstring_record.h"
#include "foundation/strings/narrow_text.h"
#include "foundation/strings/text_format.h"

namespace {

// These texts are appended or inserted whole and never serve as a format, so a translation may
// have any length and may contain "%".
const CLocalizedString g_HoursMinutesSeparator(":", "Hours:Minutes separator", 0);
const CLocalizedString g_MinutesSecondsSeparator(":", "Minutes:Seconds separator", 0);
const CLocalizedString g_DaysSuffix("d", "\"d\" is short for the days", 0);
const CLocalizedString g_MinutesSuffix("m", "suffix indicating minutes", 0);
const CLocalizedString g_SecondsSuffix("s", "suffix indicating seconds", 0);
const CLocalizedString g_ThousandsSeparator(",", "Thousands Separator", 0);

// Tells FormatAt whether an argument could point into the record being written. kNone suits a
// target that was only just created, since no argument can refer to it yet.
enum class Overlap : uint8_t { kCheck, kNone };

// Formats into the string's own record from `offset` on, growing it when the estimate was short.
// The record is written only when no text argument lies inside it.
void FormatAt(DString& s, int offset, const char* format, va_list arguments, Overlap overlap) {
    // Stays false on the kNone path, because the shorter estimate overload reports nothing about
    // ranges.
    bool textInRange = false;
    const char* begin = s.CStr();
    const int estimate =
        overlap == Overlap::kCheck
            ? int(EstimateFormattedLength(format, arguments, begin,
                                          begin + s.GetByteSizeWithTerminator(), &textInRange))
            : int(EstimateFormattedLength(format, arguments));
    // With s.Format("%s!", s.CStr()) the source would be overwritten, or its record replaced,
    // while it is still being read. The text is therefore built in a separate string first. A
    // UTF-16 target takes the same way, because the formatter writes 8-bit characters.
    if (textInRange || s.IsWide()) {
        DString aside;
        FormatAt(aside, 0, format, arguments, Overlap::kNone);
        if (offset == 0)
            s = std::move(aside);
        else
            s.Append(aside);
        return;
    }
    // At most a few passes are needed: the first uses the estimate, and a text that does not fit
    // reports its exact length for the next. With offset 5, room for 37 characters and a result of
    // 50, the second pass asks for 55.
    for (int room = offset + estimate;;) {
        // At offset 0 the old text is being replaced and need not survive. At any other offset the
        // characters before it are part of the result, so the record must be made writable with
        // them intact.
        if (offset == 0)
            s.PrepareForOverwrite(room);
        else
            s.MakeUnique(room);
        char* out = s.GetBuffer(0) + offset;
        // The capacity leaves out the terminator, hence the + 1. Capacity 40 with offset 8 gives
        // 33 bytes, which is 32 characters and the zero.
        const int length =
            FormatBoundedV(out, size_t(s.GetCapacity() - offset) + 1, format, arguments);
        // A negative length means the formatter failed. Ending the text at the offset keeps what
        // stood before it and discards any partial output.
        if (length < 0) {
            *out = 0;
            return;
        }
        if (offset + length <= s.GetCapacity())
            return;
        room = offset + length;
    }
}

}  // namespace

void DString::FormatV(const char* format, va_list arguments) {
    // Formatted text is 8-bit; a UTF-16 record is dropped first.
    if (IsWide())
        Empty();
    FormatAt(*this, 0, format, arguments, Overlap::kCheck);
}

void DString::Format(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    FormatV(format, arguments);
    va_end(arguments);
}

// The current length is the offset, so formatting starts on the old terminator. For a UTF-16
// string it only decides whether the separately built text is moved in or appended.
void DString::AppendFormatV(const char* format, va_list arguments) {
    FormatAt(*this, GetLength(), format, arguments, Overlap::kCheck);
}

void DString::AppendFormat(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    AppendFormatV(format, arguments);
    va_end(arguments);
}

// ---- Placeholder substitution

void DString::UnescapePercent() {
    // Drops one character of the first "%%", so "100%% of %d" becomes "100% of %d". Further pairs
    // are left for later calls.
    const int at = Find("%%");
    if (at >= 0)
        RemoveRange(at, 1);
}

// Unescaping comes before the insertion, so a "%%" inside the inserted text is not shortened by
// this call.
void DString::SubstituteString(const DString& text) {
    UnescapePercent();
    ReplacePercentS(text);
}

bool DString::ReplacePercentS(const DString& text) {
    return ReplaceFirst("%s", text);
}

namespace {

// "%d", or "%" + "0" for zero padding + the width + "d".
DString IntConversion(int zeroPad, int width) {
    DString conversion("%");
    // Only the value 1 asks for zeros. IntConversion(1, 2) gives "%02d", while IntConversion(0, 4)
    // gives "%4d", padded with spaces.
    if (zeroPad == 1)
        conversion.AppendChar('0');
    if (width != 0)
        conversion.AppendInt(width);
    conversion.AppendChar('d');
    return conversion;
}

// The sign counts towards the width: 7 with (1, 2) gives "07", and -5 with (1, 4) gives "-005".
// The temporary conversion string lives until the Format call ends, so its pointer stays valid.
DString FormattedInt(int32_t value, int zeroPad, int width) {
    DString text;
    text.Format(IntConversion(zeroPad, width).CStr(), value);
    return text;
}

// "%g" when all three are 0; otherwise a width below 0 gives a "g" conversion with an optional
// precision, and any other width an "f" conversion with that width and a precision (a bare "."
// stands for precision 0).
DString FloatConversion(int zeroPad, int width, int precision) {
    // Examples: (0, 0, 0) gives "%g", (1, 5, 2) gives "%05.2f", which prints 3.14159 as "03.14",
    // and (0, -1, 3) gives "%.3g".
    if (zeroPad == 0 && width == 0 && precision == 0)
        return DString("%g");
    DString conversion("%");
    if (zeroPad == 1)
        conversion.AppendChar('0');
    if (width >= 0) {
        conversion.AppendInt(width);
        // The dot is written even without a precision, because a plain "%f" would print six
        // decimals. "%3.f" prints 2.7 as "  3".
        conversion.AppendChar('.');
        if (precision != 0)
            conversion.AppendInt(precision);
        conversion.AppendChar('f');
    } else {
        if (precision != 0) {
            conversion.AppendChar('.');
            conversion.AppendInt(precision);
        }
        conversion.AppendChar('g');
    }
    return conversion;
}

}  // namespace

// Fills at most one placeholder and answers whether there was one. The order is by kind, not by
// position: in "%u of %d" the "%d" is filled first. A "%u" also receives the signed text, so -1
// appears as "-1".
bool DString::SubstituteInt(int32_t value, int zeroPad, int width) {
    UnescapePercent();
    const DString text = FormattedInt(value, zeroPad, width);
    return ReplaceFirst("%d", text) || ReplaceFirst("%u", text) || ReplaceFirst("%i", text);
}

// The placeholder only marks the place. Whether the number is printed in "f" or "g" style follows
// from width and precision, not from the letter found.
bool DString::SubstituteFloat(float value, int zeroPad, int width, int precision) {
    UnescapePercent();
    DString text;
    text.Format(FloatConversion(zeroPad, width, precision).CStr(), double(value));
    return ReplaceFirst("%f", text) || ReplaceFirst("%g", text);
}

bool DString::ReplaceFirstWithInt(const char* find, int32_t value, int zeroPad, int width) {
    UnescapePercent();
    return ReplaceFirst(find, FormattedInt(value, zeroPad, width));
}

// The plain decimal text is made once and used for every match. Unlike ReplaceFirstWithInt, this
// leaves "%%" alone.
int DString::ReplaceAllNoCaseWithInt(const char* find, int32_t value, int start) {
    DString text;
    text.AppendInt(value);
    return ReplaceAllNoCase(find, text, start);
}

void DString::AppendIntFormatted(int32_t value, int zeroPad, int width) {
    AppendCStr("%d");
    SubstituteInt(value, zeroPad, width);
}

void DString::AppendFloatFormatted(float value, int zeroPad, int width, int precision) {
    AppendCStr("%f");
    SubstituteFloat(value, zeroPad, width, precision);
}

// ---- Number and time texts

void DString::FormatWithThousands(int32_t value) {
    constexpr int kGroupDigits = 3;
    Empty();
    AppendInt(value);
    // A minus sign is not a digit, so the grouping must stop before the first digit behind it.
    const int firstDigit = GetAt(0) == '-' ? 1 : 0;
    const DString& separator = g_ThousandsSeparator;
    // Going from right to left keeps the remaining positions valid, since an insertion shifts only
    // what follows it. 1234567 is split at 4 and then at 1, giving "1,234,567". For -123456 the
    // loop stops at 1, so the result is "-123,456" and not "-,123,456".
    for (int at = GetLength() - kGroupDigits; at > firstDigit; at -= kGroupDigits)
        Insert(at, separator);
}

namespace {

constexpr float kSecondsPerMinute = 60;
constexpr float kSecondsPerHour = 3600;
constexpr float kSecondsPerDay = 86400;
constexpr int kTwoDigits = 2;

// The parts of a time, each truncated. Division keeps whole multiples exact, so that exactly an
// hour or a day is counted as one.
struct TimeParts {
    int days;
    int hours;
    int minutes;
    int seconds;
};

// Each step takes out the largest unit and passes the remainder on. 90061 seconds give 1 day, 1
// hour, 1 minute and 1 second when days are counted; otherwise days stays 0 and hours becomes 25.
TimeParts SplitTime(float seconds, bool countDays) {
    TimeParts parts{};
    float rest = seconds;
    if (countDays) {
        parts.days = int(rest / kSecondsPerDay);
        rest -= kSecondsPerDay * float(parts.days);
    }
    parts.hours = int(rest / kSecondsPerHour);
    rest -= kSecondsPerHour * float(parts.hours);
    parts.minutes = int(rest / kSecondsPerMinute);
    parts.seconds = int(rest - kSecondsPerMinute * float(parts.minutes));
    return parts;
}

// Two digits are a minimum: 7 becomes "07", but 123 stays "123".
void AppendNumber(DString& s, int value, bool twoDigits) {
    s.Append(FormattedInt(value, twoDigits ? 1 : 0, twoDigits ? kTwoDigits : 0));
}

}  // namespace

void DString::FormatElapsedTime(float seconds) {
    // The parts are appended one by one rather than substituted into a pattern, so that a
    // translated separator holding "%" cannot take a number's place.
    DString text;
    // From one day on the seconds are left out: with the default separators 90061 gives "1d
    // 1:01m".
    if (seconds >= kSecondsPerDay) {
        const TimeParts parts = SplitTime(seconds, true);
        AppendNumber(text, parts.days, false);
        text += g_DaysSuffix;
        text.AppendChar(' ');
        AppendNumber(text, parts.hours, false);
        text += g_HoursMinutesSeparator;
        AppendNumber(text, parts.minutes, true);
        text += g_MinutesSuffix;
    } else if (seconds >= kSecondsPerHour) {
        // Between an hour and a day all three parts appear, so 3661 gives "1:01:01s".
        const TimeParts parts = SplitTime(seconds, false);
        AppendNumber(text, parts.hours, false);
        text += g_HoursMinutesSeparator;
        AppendNumber(text, parts.minutes, true);
        text += g_MinutesSecondsSeparator;
        AppendNumber(text, parts.seconds, true);
        text += g_SecondsSuffix;
    } else {
        // Below an hour no suffix is added, and the minutes stay even when 0: 75 gives "1:15" and
        // 5 gives "0:05".
        const TimeParts parts = SplitTime(seconds, false);
        AppendNumber(text, parts.minutes, false);
        text += g_MinutesSecondsSeparator;
        AppendNumber(text, parts.seconds, true);
    }
    *this = std::move(text);
}

// All three fields are present and padded, so 45 gives "00:00:45". Hours do not roll over into
// days: 90000 gives "25:00:00".
void DString::FormatHoursMinutesSeconds(float seconds) {
    const TimeParts parts = SplitTime(seconds, false);
    DString text;
    AppendNumber(text, parts.hours, true);
    text += g_HoursMinutesSeparator;
    AppendNumber(text, parts.minutes, true);
    text += g_MinutesSecondsSeparator;
    AppendNumber(text, parts.seconds, true);
    *this = std::move(text);
}

void DString::FormatMinutesSeconds(float seconds) {
    // Minutes are not split into hours, so 3725 seconds give "62:05".
    const int minutes = int(seconds / kSecondsPerMinute);
    const int wholeSeconds = int(seconds - kSecondsPerMinute * float(minutes));
    DString text;
    AppendNumber(text, minutes, false);
    text += g_MinutesSecondsSeparator;
    AppendNumber(text, wholeSeconds, true);
    *this = std::move(text);
}

// The format must take three int arguments in the order minutes, seconds, hundredths. With
// "%d:%02d.%02d", 83.25 gives "1:23.25".
void DString::FormatMinutesSecondsHundredths(const char* format, float seconds) {
    constexpr float kHundredths = 100;
    const int minutes = int(seconds / kSecondsPerMinute);
    const float rest = seconds - kSecondsPerMinute * float(minutes);
    const int wholeSeconds = int(rest);
    // Truncated rather than rounded, so a fraction of 0.999 gives 99 and the field cannot reach
    // 100.
    const int hundredths = int((rest - float(wholeSeconds)) * kHundredths);
    Format(format, minutes, wholeSeconds, hundredths);
}
