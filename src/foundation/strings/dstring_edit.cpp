// The editing, searching, number and path operations of DString.

#include <algorithm>
#include <charconv>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>

#include "foundation/strings/dstring.h"
#include "foundation/strings/dstring_record.h"
#include "foundation/strings/hex_text.h"
#include "foundation/strings/narrow_text.h"

using namespace dstring_record;

namespace {

constexpr char16_t kLargestByte = 0xFF;

// Anywhere in the record counts, not only its text.
bool PointsInto(const DString& s, const void* pointer) {
    // The range runs to capacity + 1, taking in the terminator's slot. std::less gives a total
    // order even for pointers into unrelated objects, which plain < does not promise.
    const DStringData* data = DStringAccess::Data(s);
    const char* begin = Chars(data);
    const char* end = begin + data->capacity + 1;
    const auto* at = static_cast<const char*>(pointer);
    return !std::less<const char*>()(at, begin) && std::less<const char*>()(at, end);
}

bool IsWhitespaceCode(int code) {
    // Both tests must come before strchr. It finds the terminator when asked for 0, so 0 would
    // count as whitespace and scans that stop at the end of the text would run past it. It also
    // converts its argument to char, so 0x120 would be looked up as 0x20, a space.
    return code != 0 && code <= kLargestByte && std::strchr(kWhitespaceChars, code) != nullptr;
}

// Covers the 26 ASCII letters; accented letters count as neither lower nor upper case here.
bool IsLowerLetter(int code) {
    return code >= 'a' && code <= 'z';
}
bool IsUpperLetter(int code) {
    return code >= 'A' && code <= 'Z';
}

// A count below 0 counts as unlimited, as an unsigned count would.
int Clipped(int count, int available) {
    // With 5 available, a count of 3 stays 3, while 9 and -1 both become 5.
    return count < 0 || count > available ? available : count;
}

// The fold is applied to both sides, so one loop serves exact and caseless searches, and Code lets
// an 8-bit unit be compared with a 16-bit one.
template <typename Fold, typename A, typename B>
bool MatchesAt(const A* text, const B* pattern, int patternLength, Fold fold) {
    for (int i = 0; i < patternLength; ++i)
        if (fold(Code(text[i])) != fold(Code(pattern[i])) || text[i] == 0)
            return false;
    return true;
}

// The first match at or after `start` of a pattern of either width, or -1.
template <typename Fold, typename P>
int FindUnitsIn(const DString& s, const P* pattern, int start, Fold fold) {
    const int length = s.GetLength();
    // A start at the length is refused too, so an empty string has no match even for an empty
    // pattern. At a valid start an empty pattern matches right there.
    if (start < 0 || start >= length)
        return -1;
    int patternLength = 0;
    while (pattern[patternLength] != 0)
        ++patternLength;
    return WithUnits(s, [&](auto text) {
        // The bound keeps the whole pattern inside the text: for "bc" in "abc" i takes 0 and 1,
        // and the match is at 1.
        for (int i = start; i + patternLength <= length; ++i)
            if (MatchesAt(text + i, pattern, patternLength, fold))
                return i;
        return -1;
    });
}

template <typename Fold>
int FindIn(const DString& s, const DString& pattern, int start, Fold fold) {
    return WithUnits(pattern, [&](auto units) { return FindUnitsIn(s, units, start, fold); });
}

// Appends `count` units of either width; a UTF-16 source needs a UTF-16 string, an 8-bit string
// keeps the units' low bytes.
template <typename Unit>
void AppendUnits(DString& s, const Unit* units, int count, int length) {
    // This has to come before the record is fetched below, because making room may put another
    // record in its place.
    DStringAccess::MakeUnique(s, length + count, length);
    auto copy = [&](auto* out) {
        using Out = std::remove_pointer_t<decltype(out)>;
        if constexpr (sizeof(Out) == sizeof(Unit)) {
            // memcpy allows no overlap, so callers must not pass units from the record being
            // written. AppendChars and AppendWideChars copy such text first, and AppendN holds a
            // second reference to the source.
            std::memcpy(out, units, size_t(count) * sizeof(Unit));
        } else {
            for (int i = 0; i < count; ++i)
                out[i] = Out(Code(units[i]));
        }
        out[count] = 0;
    };
    DStringData* data = DStringAccess::Data(s);
    if (data->wide)
        copy(Units(data) + length);
    else
        copy(Chars(data) + length);
}

// Removes in place every character for which `drop` holds.
template <typename Drop>
void RemoveIf(DString& s, Drop drop) {
    if (s.IsEmpty())
        return;
    // The filter writes straight into the buffer, so a record shared with other strings must be
    // left first.
    s.MakeUnique(s.GetCapacity());
    // The write position never gets ahead of the read position, so no unread unit is overwritten.
    // Dropping spaces from "a b c" writes three letters and puts the new terminator at index 3.
    auto filter = [&](auto* units) {
        auto* out = units;
        for (auto* in = units; *in != 0; ++in)
            if (!drop(Code(*in)))
                *out++ = *in;
        *out = 0;
    };
    if (s.IsWide())
        filter(s.GetWideBuffer(0));
    else
        filter(s.GetBuffer(0));
}

// Maps every character in place, unsharing only when a character changes.
template <typename Map>
void MapChars(DString& s, Map map) {
    const int length = s.GetLength();
    for (int i = 0; i < length; ++i) {
        const char16_t unit = s.GetAtUnchecked(i);
        const char16_t mapped = char16_t(map(int(unit)));
        if (mapped != unit)
            s.SetAt(i, mapped);
    }
}

}  // namespace

// ---- Substrings

void DString::Mid(DString& out, int start, int count) const {
    const int length = GetLength();
    if (start < 0 || start >= length) {
        out.Empty();
        return;
    }
    // For "abcdef" and start 2, a count of 10 or -1 becomes 4.
    count = Clipped(count, length - start);
    // When the whole string is asked for, it is assigned as it stands, with no new text built from
    // its units.
    if (start == 0 && count == length) {
        out = *this;
        return;
    }
    // The result is complete before `out` is touched, so `out` may be this very string.
    DString result = IsWide() ? DString(WStr() + start, count) : DString(CStr() + start, count);
    out = std::move(result);
}

void DString::Mid(DString& out, int start) const {
    Mid(out, start, -1);
}
void DString::Left(DString& out, int count) const {
    Mid(out, 0, count);
}

void DString::Right(DString& out, int count) const {
    const int length = GetLength();
    // For "abcdef" a count of 2 starts at 4. A count of 0 starts at the length, which Mid turns
    // into an empty string.
    Mid(out, count < 0 || count >= length ? 0 : length - count);
}

DString DString::Left(int count) const {
    DString result;
    Left(result, count);
    return result;
}

DString DString::Mid(int start) const {
    DString result;
    Mid(result, start);
    return result;
}

DString DString::Mid(int start, int count) const {
    DString result;
    Mid(result, start, count);
    return result;
}

DString DString::Right(int count) const {
    DString result;
    Right(result, count);
    return result;
}

void DString::AssignLeft(const DString& other, int count) {
    other.Left(*this, count);
}

void DString::SplitAtChar(char16_t ch, DString* before, DString* after) const {
    const int at = FindChar(ch);
    // Without a match the whole text goes to `before` and `after` becomes empty. The character
    // itself lands in neither part: "key=val" split at "=" gives "key" and "val". Both parts are
    // built before either is stored, so an output may be this string.
    DString head = at < 0 ? *this : Left(at);
    DString tail = at < 0 ? DString() : Mid(at + 1);
    if (before != nullptr)
        *before = std::move(head);
    if (after != nullptr)
        *after = std::move(tail);
}

// ---- Assignment

void DString::Assign(const char* text) {
    if (text == nullptr) {
        Empty();
        return;
    }
    AssignChars(text, int(std::strlen(text)));
}

void DString::AssignChars(const char* text, int count) {
    if (text == nullptr || count <= 0) {
        Empty();
        return;
    }
    DStringData* data = DStringAccess::Data(*this);
    // The record is rewritten in place only when it is 8-bit, held by no other string and large
    // enough; otherwise a new one is filled.
    const bool reusable = !data->wide && data->references == 1 && GetCapacity() >= count;
    if (!reusable) {
        DStringData* fresh = NewRecord(false, count);
        char* out = Chars(fresh);
        int i = 0;
        // A zero inside the count ends the text, and the rest is cleared: for the five bytes "ab",
        // 0, "cd" the copy stops at 2 and indexes 2 to 5 become zero.
        for (; i < count && text[i] != 0; ++i)
            out[i] = text[i];
        std::memset(out + i, 0, size_t(count - i) + 1);
        // The new record is adopted after the copy, since `text` may point into the old one.
        DStringAccess::Adopt(*this, fresh);
        return;
    }
    // The text may lie inside this very record.
    char* out = Chars(data);
    // The end of the text is found before anything moves, because the move may overwrite the
    // source.
    const void* zero = std::memchr(text, 0, size_t(count));
    const size_t copied =
        zero != nullptr ? size_t(static_cast<const char*>(zero) - text) : size_t(count);
    // memmove, not memcpy, as source and target may overlap.
    std::memmove(out, text, copied);
    std::memset(out + copied, 0, size_t(count) - copied + 1);
}

void DString::Assign(const char16_t* units) {
    if (units == nullptr) {
        Empty();
        return;
    }
    Assign(units, int(WideStrLen(units)));
}

void DString::Assign(const char16_t* units, int count) {
    if (units == nullptr || count <= 0) {
        Empty();
        return;
    }
    *this = DString(units, count);
}

void DString::Clear() {
    // A sole holder keeps its record, and with it the room for later text, by zeroing the first
    // unit. The empty record is tested for separately because its reference count alone does not
    // rule it out, and it must not be written to.
    if (DStringAccess::Data(*this)->references == 1 && DStringAccess::Data(*this) != EmptyRecord())
        SetAt(0, 0);
    else
        Empty();
}

void DString::Truncate(int index) {
    const int length = GetLength();
    // An index out of range falls on the terminator, so the text stays as it was.
    if (index < 0 || index > length)
        index = length;
    SetAt(index, 0);
}

// ---- Appending

void DString::AppendChars(const char* text, int count) {
    if (count <= 0)
        return;
    // Making room may replace the record that `text` points into, so such text is copied first.
    if (PointsInto(*this, text)) {
        const DString copy(text, count);
        AppendChars(copy.CStr(), count);
        return;
    }
    const int length = GetLength();
    // Assigning instead of appending lets an empty wide string go back to an 8-bit record.
    if (length == 0) {
        AssignChars(text, count);
        return;
    }
    AppendUnits(*this, text, count, length);
}

// The text must not be null, as strlen reads it at once; operator+= does the null test for its
// callers.
void DString::AppendCStr(const char* text) {
    AppendChars(text, int(std::strlen(text)));
}

DString& DString::operator+=(const char* text) {
    if (text != nullptr)
        AppendCStr(text);
    return *this;
}

DString& DString::operator+=(std::string_view text) {
    AppendChars(text.data(), int(text.size()));
    return *this;
}

DString& DString::operator+=(const DString& other) {
    Append(other);
    return *this;
}

void DString::Append(const DString& other) {
    AppendN(other, other.GetLength());
}

void DString::AppendN(const DString& other, int count) {
    // Holding the other's record keeps it alive when it is this string's own.
    const DString source(other);
    count = Clipped(count, source.GetLength());
    if (count == 0)
        return;
    // Taking the left part of the source also takes over its width, so no widening is needed on
    // this path.
    if (IsEmpty()) {
        AssignLeft(source, count);
        return;
    }
    // Without this, AppendUnits would cut the source's units to their low bytes.
    if (source.IsWide())
        Widen();
    const int length = GetLength();
    WithUnits(source, [&](auto units) { AppendUnits(*this, units, count, length); });
}

void DString::AppendChar(char ch) {
    AppendChars(&ch, 1);
}

void DString::AppendWideChar(char16_t unit) {
    AppendWideChars(&unit, 1);
}

void DString::AppendWideChars(const char16_t* units, int count) {
    if (count <= 0)
        return;
    if (PointsInto(*this, units)) {
        const DString copy(units, count);
        AppendWideChars(copy.WStr(), count);
        return;
    }
    // An 8-bit string stays 8-bit while all the new units fit in a byte: 0xE9 is stored as it is,
    // but a single 0x20AC widens the whole string.
    const bool wide = IsWide() || std::any_of(units, units + count,
                                              [](char16_t unit) { return unit > kLargestByte; });
    if (wide)
        Widen();
    AppendUnits(*this, units, count, GetLength());
}

void DString::AppendRepeated(char16_t ch, int count) {
    if (count <= 0)
        return;
    if (ch > kLargestByte)
        Widen();
    const int length = GetLength();
    // The buffer pointers are taken after this call, as it may change the record.
    MakeUnique(length + count);
    if (IsWide()) {
        char16_t* out = GetWideBuffer(0) + length;
        std::fill(out, out + count, ch);
        out[count] = 0;
    } else {
        char* out = GetBuffer(0) + length;
        std::memset(out, char(ch), size_t(count));
        out[count] = 0;
    }
}

void DString::AppendWithSeparator(const char* separator, const char* text) {
    AppendWithSeparator(DString(separator), DString(text));
}

void DString::AppendWithSeparator(const char* separator, const DString& text) {
    AppendWithSeparator(DString(separator), text);
}

void DString::AppendWithSeparator(const DString& separator, const DString& text) {
    // The separator goes in only between two non-empty texts: "a" and "b" with ", " give "a, b",
    // while an empty side adds no separator.
    if (IsNotEmpty() && text.IsNotEmpty()) {
        Reserve(GetLength() + separator.GetLength() + text.GetLength());
        Append(separator);
    }
    Append(text);
}

namespace {

// Room for the fixed text of any double: 309 digits before the point, 6 after, sign and point.
constexpr size_t kFloatTextSize = 320;
constexpr int kFixedDecimals = 6;  // what "%f" writes

}  // namespace

void DString::AppendInt(int32_t value) {
    char text[kIntTextSize];
    AppendChars(text, IntToText(value, text));
}

void DString::AppendUInt(uint32_t value) {
    char text[kIntTextSize];
    // to_chars writes no terminator, so the length comes from the returned pointer; 1205 gives 4.
    const auto result = std::to_chars(text, text + kIntTextSize, value);
    AppendChars(text, int(result.ptr - text));
}

void DString::AppendFloat(double value) {
    char text[kFloatTextSize];
    // The longest result takes 309 + 1 + 6 + 1 = 317 characters, so the buffer cannot run out and
    // the error code is not looked at. 1.5 becomes "1.500000".
    const auto result =
        std::to_chars(text, text + kFloatTextSize, value, std::chars_format::fixed, kFixedDecimals);
    AppendChars(text, int(result.ptr - text));
}

// ---- Inserting, replacing and removing

int DString::InsertAt(int index, const char* text) {
    const int count = int(std::strlen(text));
    if (count == 0)
        return 0;
    // The temporary copy lives until the inner call has returned, so its text outlasts the
    // insertion.
    if (PointsInto(*this, text))
        return InsertAt(index, DString(text).CStr());
    const int length = GetLength();
    // A negative index inserts at the front and one past the end appends.
    index = std::clamp(index, 0, length);
    MakeUnique(length + count);
    if (IsWide()) {
        char16_t* units = GetWideBuffer(0);
        // The tail moves together with its terminator, hence the + 1. Inserting "cd" at 2 in
        // "abef" moves three units, "ef" and the zero, from 2 to 4.
        std::memmove(units + index + count, units + index,
                     size_t(length - index + 1) * sizeof(char16_t));
        for (int i = 0; i < count; ++i)
            units[index + i] = char16_t(Code(text[i]));
    } else {
        char* chars = GetBuffer(0);
        std::memmove(chars + index + count, chars + index, size_t(length - index + 1));
        std::memcpy(chars + index, text, size_t(count));
    }
    return count;
}

// Start and count are fitted to the text, and a negative count reaches to its end. The new text is
// assembled aside and assigned last, so `with` may be this string. Replacing 2 characters at 1 in
// "abcdef" with "X" gives "aXdef".
void DString::ReplaceRange(int start, int count, const DString& with) {
    const int length = GetLength();
    start = std::clamp(start, 0, length);
    count = Clipped(count, length - start);
    DString result;
    result.Reserve(length - count + with.GetLength());
    if (start > 0)
        result.AppendN(*this, start);
    result.Append(with);
    result.Append(Mid(start + count));
    *this = std::move(result);
}

void DString::RemoveRange(int start, int count) {
    // A count of 0 skips the rebuild; a negative count removes everything from `start` on.
    if (count != 0)
        ReplaceRange(start, count, DString());
}

void DString::Insert(int index, const DString& with) {
    ReplaceRange(index, 0, with);
}

void DString::InsertCharAt(int index, char16_t unit) {
    DString one;
    // Appending to an empty string picks the width that the unit needs.
    one.AppendWideChar(unit);
    Insert(index, one);
}

bool DString::ReplaceFirst(const char* find, const char* with, int start) {
    return ReplaceFirst(DString(find), DString(with), start);
}

bool DString::ReplaceFirst(const char* find, const DString& with, int start) {
    return ReplaceFirst(DString(find), with, start);
}

bool DString::ReplaceFirst(const DString& find, const DString& with, int start) {
    // Find reports an empty pattern as a match at `start`, which would turn the replacement into
    // an insertion.
    if (find.IsEmpty())
        return false;
    const int at = Find(find, start);
    if (at < 0)
        return false;
    ReplaceRange(at, find.GetLength(), with);
    return true;
}

namespace {

// Replaces every match, searching on after the inserted text; an empty pattern matches nothing,
// as it would otherwise match forever.
template <typename Fold>
int ReplaceEvery(DString& s, const DString& find, const DString& with, int start, Fold fold) {
    if (find.IsEmpty())
        return 0;
    int replaced = 0;
    // Stepping over the inserted text keeps it from being matched again: replacing "a" by "aa" in
    // "aaa" matches at 0, 2 and 4, then stops with six letters and a count of 3.
    for (int at = start; (at = FindIn(s, find, at, fold)) >= 0; at += with.GetLength()) {
        s.ReplaceRange(at, find.GetLength(), with);
        ++replaced;
    }
    return replaced;
}

}  // namespace

int DString::ReplaceAll(const char* find, const DString& with, int start) {
    return ReplaceAll(DString(find), with, start);
}

int DString::ReplaceAll(const DString& find, const DString& with, int start) {
    // Either argument may be this string, which changes with each replacement, so the loop works
    // on copies.
    const DString pattern(find);
    const DString replacement(with);
    return ReplaceEvery(*this, pattern, replacement, start, SameCase);
}

int DString::ReplaceAllNoCase(const char* find, const DString& with, int start) {
    return ReplaceAllNoCase(DString(find), with, start);
}

int DString::ReplaceAllNoCase(const DString& find, const DString& with, int start) {
    const DString pattern(find);
    const DString replacement(with);
    return ReplaceEvery(*this, pattern, replacement, start, UpperCase);
}

void DString::StripPrefix(const char* prefix) {
    StripPrefix(DString(prefix));
}

void DString::StripPrefix(const DString& prefix) {
    const int length = prefix.GetLength();
    // Case is ignored, so "data/" is stripped from "Data/x". The length test keeps an empty prefix
    // from counting as a match.
    if (length != 0 && CompareNoCaseN(prefix, length) == 0)
        RemoveRange(0, length);
}

bool DString::StripSuffix(const char* suffix) {
    return StripSuffix(DString(suffix));
}

bool DString::StripSuffix(const DString& suffix) {
    const int length = GetLength();
    const int suffixLength = suffix.GetLength();
    // A longer suffix would make the start passed to Mid negative.
    if (suffixLength == 0 || suffixLength > length)
        return false;
    if (Mid(length - suffixLength).CompareNoCaseN(suffix, suffixLength) != 0)
        return false;
    // For "photo.PNG" and ".png" the cut is at 9 - 4 = 5, leaving "photo".
    Truncate(length - suffixLength);
    return true;
}

// Codes above a byte are dropped before strchr sees them, as it would narrow them: 0x141 would
// pass for "A", which is 0x41.
void DString::KeepOnlyChars(const char* set) {
    RemoveIf(*this,
             [set](int code) { return code > kLargestByte || std::strchr(set, code) == nullptr; });
}

void DString::RemoveWhitespace() {
    RemoveIf(*this, IsWhitespaceCode);
}
void DString::MakeUpper() {
    MapChars(*this, UpperCase);
}
void DString::MakeLower() {
    MapChars(*this, LowerCase);
}

void DString::ReplaceChar(char a, char b) {
    // Code brings both characters to the same scale as the units that MapChars passes in.
    MapChars(*this, [a, b](int code) { return code == Code(a) ? Code(b) : code; });
}

void DString::TrimRight() {
    const int length = GetLength();
    int end = length;
    while (end > 0 && IsWhitespaceCode(GetAtUnchecked(end - 1)))
        --end;
    // Text with nothing to trim is not written to.
    if (end < length)
        Truncate(end);
}

void DString::TrimLeft() {
    const int leading = CountLeadingWhitespace();
    if (leading > 0)
        *this = Mid(leading);
}

void DString::CapitalizeFirst() {
    if (IsNotEmpty() && IsLowerLetter(GetAtUnchecked(0)))
        SetAt(0, char16_t(UpperCase(GetAtUnchecked(0))));
}

// ---- Searching

int DString::FindChar(char16_t ch, int start, bool forward) const {
    const int length = GetLength();
    // In a backward search `start` is the highest index looked at, so searching from the end takes
    // length - 1. In "a/b/c" going back from 4 finds the "/" at 3.
    if (start < 0 || start >= length)
        return -1;
    if (forward) {
        for (int i = start; i < length; ++i)
            if (GetAtUnchecked(i) == ch)
                return i;
    } else {
        for (int i = start; i >= 0; --i)
            if (GetAtUnchecked(i) == ch)
                return i;
    }
    return -1;
}

int DString::CountChar(char16_t ch, int start) const {
    int count = 0;
    for (int i = std::max(start, 0), length = GetLength(); i < length; ++i)
        count += GetAtUnchecked(i) == ch;
    return count;
}

int DString::CountLines(int start) const {
    // Each newline starts another line, so empty text has one line and "a\nb\n" has three.
    return CountChar('\n', start) + 1;
}

int DString::Find(const DString& pattern, int start) const {
    if (pattern.IsWide())
        return FindIn(*this, pattern, start, SameCase);
    // A pattern in 8 bits goes to the overload below, which can use strstr when this string is
    // 8-bit too.
    return Find(pattern.CStr(), start);
}

int DString::Find(const char* pattern, int start) const {
    if (pattern == nullptr)
        return -1;
    if (IsWide())
        return FindUnitsIn(*this, pattern, start, SameCase);
    // This must precede the pointer arithmetic, which would otherwise leave the text.
    if (start < 0 || start >= GetLength())
        return -1;
    const char* found = std::strstr(CStr() + start, pattern);
    // The result counts from the beginning of the string, not from `start`.
    return found == nullptr ? -1 : int(found - CStr());
}

int DString::FindNoCase(const DString& pattern, int start) const {
    return FindIn(*this, pattern, start, UpperCase);
}

int DString::FindNoCase(const char* pattern, int start) const {
    if (pattern == nullptr)
        return -1;
    return FindUnitsIn(*this, pattern, start, UpperCase);
}

bool DString::IsWhitespaceAt(int index) const {
    return IsWhitespaceCode(GetAtChecked(index));
}

int DString::CountLeadingWhitespace() const {
    int count = 0;
    // No bound is needed, since the terminator does not count as whitespace and ends the loop.
    while (IsWhitespaceCode(GetAtUnchecked(count)))
        ++count;
    return count;
}

bool DString::IsAllWhitespace() const {
    // The scan reaches the terminator only if nothing else stopped it, so an empty string also
    // qualifies.
    return GetAtUnchecked(CountLeadingWhitespace()) == 0;
}
bool DString::HasNonWhitespace() const {
    return !IsAllWhitespace();
}

// Looks for a reason to say no: text without a letter from a to z passes, so "A1-" and the empty
// string are both upper case.
bool DString::IsUpperCase() const {
    for (int i = 0, length = GetLength(); i < length; ++i)
        if (IsLowerLetter(GetAtUnchecked(i)))
            return false;
    return true;
}

bool DString::StartsWithUpper() const {
    return IsUpperLetter(GetAt(0));
}

// ---- Numbers

int32_t DString::ToInt() const {
    return IsWide() ? WideToInt(WStr()) : ParseIntPrefix(CStr());
}

double DString::ToFloat() const {
    return IsWide() ? WideToFloat(WStr()) : ParseFloatPrefix(CStr());
}

// For -1, radix 10 gives "-1", radix 16 gives "ffffffff" and radix 2 gives 32 ones.
void DString::SetFromInt(int32_t value, int radix) {
    constexpr int kDecimal = 10;
    constexpr int kSmallestRadix = 2;
    constexpr int kLargestRadix = 36;
    // 32 binary digits and a sign.
    constexpr size_t kSize = 34;
    char text[kSize];
    // to_chars accepts radixes from 2 to 36, so 1 is treated as 2 and 64 as 36.
    radix = std::clamp(radix, kSmallestRadix, kLargestRadix);
    // Other radixes than ten show the value's bits as an unsigned number.
    const auto result = radix == kDecimal
                            ? std::to_chars(text, text + kSize, value, radix)
                            : std::to_chars(text, text + kSize, uint32_t(value), radix);
    AssignChars(text, int(result.ptr - text));
}

// ---- Paths

namespace {

bool EndsWithSlash(const DString& s) {
    return s.IsNotEmpty() && s.GetAtUnchecked(s.GetLength() - 1) == '/';
}

// The position of the last "\" or "/", or -1.
int LastSeparator(const DString& path) {
    for (int i = path.GetLength(); i-- > 0;)
        if (path.GetAtUnchecked(i) == '/' || path.GetAtUnchecked(i) == '\\')
            return i;
    return -1;
}

}  // namespace

void DString::SetPath(const char* a, const char* b) {
    // Built aside, as either part may be this string's own text.
    DString result(a);
    // The extra 1 is for the slash. A null `b` counts as empty here, and += below skips it.
    result.Reserve(result.GetLength() + (b != nullptr ? int(std::strlen(b)) : 0) + 1);
    // An empty first part adds no slash, so a relative second part stays relative.
    if (result.IsNotEmpty() && !EndsWithSlash(result))
        result.AppendChar('/');
    result += b;
    *this = std::move(result);
}

void DString::SetPath3(const char* a, const char* b, const char* c) {
    // Copied before SetPath replaces the text that `c` may point into. It is joined without a
    // slash: "maps", "town" and ".dat" give "maps/town.dat".
    const DString tail(c);
    SetPath(a, b);
    Append(tail);
}

void DString::AppendPath(const DString& part) {
    // If the part is this string, the slash added below would change it before it was appended.
    const DString copy(part);
    // The slash does not depend on the part, so appending an empty part to "maps" gives "maps/".
    if (IsNotEmpty() && !EndsWithSlash(*this))
        AppendChar('/');
    Append(copy);
}

void DString::AppendPath(const char* part) {
    AppendPath(DString(part));
}

void DString::SplitPath(DString* folder, DString* name) const {
    ::SplitPath(*this, folder, name);
}

void SplitPath(const DString& path, DString* folder, DString* name) {
    const int separator = LastSeparator(path);
    // The separator goes to neither part: "maps/town.dat" gives "maps" and "town.dat". Both are
    // built before the outputs are written, so either output may be the path itself.
    DString folderPart = separator < 0 ? DString() : path.Left(separator);
    DString namePart = separator < 0 ? path : path.Mid(separator + 1);
    if (folder != nullptr)
        *folder = std::move(folderPart);
    if (name != nullptr)
        *name = std::move(namePart);
}

// Root "src", asset path "maps/town", file "a" and extension ".txt" give "src/maps/-town/a.txt".
// The result is assigned last, so the arguments may refer to this string.
void DString::BuildSourceFolderPath(const char* root, const DString& assetPath, const char* file,
                                    const char* extension) {
    // Source folders carry a leading "-", which keeps searches from descending into them.
    DString folder;
    DString name;
    assetPath.SplitPath(&folder, &name);
    DString result(root);
    result.AppendPath(folder);
    // After an empty folder AppendPath has already left a slash, and this test prevents a second
    // one.
    if (result.IsNotEmpty() && !EndsWithSlash(result))
        result.AppendChar('/');
    result.AppendChar('-');
    result.Append(name);
    result.AppendChar('/');
    result += file;
    result += extension;
    *this = std::move(result);
}

// ---- Hexadecimal

void DString::SetHex(const void* bytes, int count) {
    if (count <= 0) {
        Empty();
        return;
    }
    // The digits are written through the 8-bit buffer, so wide text is dropped first.
    if (IsWide())
        Empty();
    // Each byte takes two digits, so 3 bytes need 6 characters.
    PrepareForOverwrite(2 * count);
    HexEncode(GetBuffer(0), bytes, size_t(count));
}

void DString::DecodeHexTo(void* bytes, int maxBytes) const {
    // Narrowing changes the text, so it is done on a copy and this string stays as it was.
    DString text(*this);
    text.NarrowLowBytes();
    // A negative limit becomes 0; cast directly to size_t it would turn into a huge one.
    HexDecode(bytes, text.CStr(), size_t(std::max(maxBytes, 0)));
}

// ---- Whole-array helpers

const DString& GetWhitespaceSet() {
    // Built on first use and not destroyed, so the reference stays valid even while other static
    // objects are torn down at exit.
    static const DString* const set = new DString(kWhitespaceChars);
    return *set;
}
