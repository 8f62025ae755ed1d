/*
 * Keeps each string as one counted reference to a record and swaps whole records to change width,
 * size or owner. A writer calls MakeUnique, or builds a fresh record and hands it to
 * DStringAccess::Adopt, which takes over the reference it is given; a record that is kept
 * elsewhere too must first pass through Shared. Lengths are found by walking to the terminator, so
 * each writer has to leave one. Comparison works on character codes and lets 8-bit and UTF-16
 * texts meet without converting either. The transport form at the end carries UTF-16 text through
 * 8-bit channels and back.
 */
#include "foundation/strings/dstring.h"

#include <cassert>
#include <cstring>
#include <utility>

#include "foundation/memory/small_block_pool.h"
#include "foundation/strings/dstring_record.h"
#include "foundation/strings/hex_text.h"

using namespace dstring_record;

// ---- Records

DStringData* dstring_record::NewRecord(bool wide, int chars) {
    // Three characters give a capacity of 3 in an 8-bit record and of 7 in a UTF-16 one.
    // ReleaseRecord computes the block size from this stored figure again, so it must not change
    // while the record lives.
    const uint32_t capacity = wide ? 2 * uint32_t(chars) + 1 : uint32_t(chars);
    auto* data = static_cast<DStringData*>(SmallBlockAlloc(RecordBytes(capacity)));
    data->references = 1;
    data->capacity = capacity;
    data->wide = wide;
    // The first terminator makes the new record read as empty, the last one bounds it when it is
    // filled to capacity. The units between are not set here.
    if (wide) {
        Units(data)[0] = 0;
        Units(data)[chars] = 0;
    } else {
        Chars(data)[0] = 0;
        Chars(data)[chars] = 0;
    }
    return data;
}

// The storage is static and does not come from the pool. Zeroed bytes make it an 8-bit record of
// capacity 0, and the two after the header let it read as empty in either width.
DStringData* dstring_record::EmptyRecord() {
    // Its own reference keeps the count above 0, so the record is never freed.
    alignas(DStringData) static unsigned char storage[kHeaderBytes + sizeof(char16_t)] = {};
    static DStringData* const empty = [] {
        auto* data = reinterpret_cast<DStringData*>(storage);
        data->references = 1;
        return data;
    }();
    return empty;
}

// Gives up one reference; the last one returns the block to the pool. Null is ignored.
void dstring_record::ReleaseRecord(DStringData* data) {
    if (data == nullptr || --data->references != 0)
        return;
    if (data == EmptyRecord()) {
        // Holders beyond the count's range: keep the shared record alive.
        data->references = 1;
        return;
    }
    SmallBlockFree(data, RecordBytes(data->capacity));
}

namespace {

DStringData* Shared(DStringData* data) {
    ++data->references;
    return data;
}

DStringData* SharedEmpty() {
    return Shared(EmptyRecord());
}

// A new record of exactly `count` units copied from `units`, stopping at a zero unit.
template <typename Unit>
DStringData* CopyOf(const Unit* units, int count) {
    // The unit type alone decides the width, so UTF-16 input stays UTF-16 even when its codes
    // would fit 8 bits.
    constexpr bool kWide = sizeof(Unit) == 2;
    DStringData* data = NewRecord(kWide, count);
    auto* out = reinterpret_cast<Unit*>(Chars(data));
    int i = 0;
    for (; i < count && units[i] != 0; ++i)
        out[i] = units[i];
    // Everything from the stop up to and including the final terminator is zeroed. Five characters
    // "ab", 0, "cd" give the text "ab" in a record that still has room for five.
    for (; i <= count; ++i)
        out[i] = 0;
    return data;
}

template <typename Unit>
int LengthOf(const Unit* units) {
    if constexpr (sizeof(Unit) == 1)
        return int(std::strlen(units));
    else
        return int(WideStrLen(units));
}

// Answers the first difference of the folded codes. "ab" against "abc" differs at index 2, where 0
// - 99 is negative, so the shorter text sorts first. Neither text is read past its terminator: if
// only one ends, the codes differ, and if both end, the zero in `a` stops the loop. A count of 0
// or less makes the texts equal.
template <typename Fold, typename A, typename B>
int CompareCodes(const A* a, const B* b, int count, Fold fold) {
    for (int i = 0; i < count; ++i) {
        const int difference = fold(Code(a[i])) - fold(Code(b[i]));
        if (difference != 0 || a[i] == 0)
            return difference;
    }
    return 0;
}

int Sign(int value) {
    return (value > 0) - (value < 0);
}

constexpr int kUnlimited = 0x7FFFFFFF;

const char kTransportMarker[] = "UNICODE-HEX<";
constexpr int kTransportMarkerLength = sizeof(kTransportMarker) - 1;

}  // namespace

// ---- Construction and release

DString::DString() : m_Data(SharedEmpty()) {}

DString::DString(const DString& other) : m_Data(Shared(other.m_Data)) {}

// Takes the shared empty record first and then swaps, so the moved-from string still holds a valid
// record.
DString::DString(DString&& other) noexcept : m_Data(SharedEmpty()) {
    std::swap(m_Data, other.m_Data);
}

// An empty text that is not null gets a record of its own, so emptiness has to be tested on the
// text and not by comparing records.
DString::DString(const char* text)
    : m_Data(text == nullptr ? SharedEmpty() : CopyOf(text, int(std::strlen(text)))) {}

DString::DString(const char* text, int count)
    : m_Data(text == nullptr || count <= 0 ? SharedEmpty() : CopyOf(text, count)) {}

DString::DString(std::string_view text)
    : m_Data(text.empty() ? SharedEmpty() : CopyOf(text.data(), int(text.size()))) {}

DString::DString(const char16_t* units)
    : m_Data(units == nullptr ? SharedEmpty() : CopyOf(units, int(WideStrLen(units)))) {}

// Null or a count of 0 or less gives the shared empty record, which is 8-bit, so IsWide is then
// false.
DString::DString(const char16_t* units, int count)
    : m_Data(units == nullptr || count <= 0 ? SharedEmpty() : CopyOf(units, count)) {}

DString::DString(std::u16string_view units)
    : m_Data(units.empty() ? SharedEmpty() : CopyOf(units.data(), int(units.size()))) {}

// Copies exactly the given lengths without looking for terminators. Both must be 0 or more, and a
// zero byte inside either run ends the resulting text there.
DString::DString(const char* a, int lengthA, const char* b, int lengthB)
    : m_Data(NewRecord(false, lengthA + lengthB)) {
    char* out = Chars(m_Data);
    std::memcpy(out, a, size_t(lengthA));
    std::memcpy(out + lengthA, b, size_t(lengthB));
    out[lengthA + lengthB] = 0;
}

DString::DString(char16_t ch, int count) : m_Data(SharedEmpty()) {
    AppendRepeated(ch, count);
}

DString::~DString() {
    ReleaseRecord(m_Data);
    m_Data = nullptr;
}

DString& DString::operator=(const DString& other) {
    Assign(other);
    return *this;
}

DString& DString::operator=(DString&& other) noexcept {
    // The moved-from string is left empty rather than holding this one's old text.
    if (this != &other) {
        DStringAccess::Adopt(*this, other.m_Data);
        other.m_Data = SharedEmpty();
    }
    return *this;
}

DString& DString::operator=(const char* text) {
    Assign(text);
    return *this;
}

// The copy is made before the old record is released, so the view may point into this string's own
// text.
DString& DString::operator=(std::string_view text) {
    if (text.empty())
        Empty();
    else
        DStringAccess::Adopt(*this, CopyOf(text.data(), int(text.size())));
    return *this;
}

// The count is raised before the old record is given up, so two strings that already share a
// record never bring it down to 0.
void DString::Assign(const DString& other) {
    if (this == &other)
        return;
    DStringAccess::Adopt(*this, Shared(other.m_Data));
}

void DString::Empty() {
    DStringAccess::Adopt(*this, SharedEmpty());
}

void DString::ResetToEmpty() {
    if (m_Data != EmptyRecord())
        Empty();
}

// ---- Copy on write

void DString::MakeUnique(int count) {
    if (GetCapacity() >= count && m_Data->references <= 1)
        return;
    DStringAccess::MakeUnique(*this, count, GetLength());
}

// `length` is the text's length without its terminator, and `count` must not be below it: length +
// 1 units are copied into a record made for `count`. A UTF-16 text of 3 units copies 8 bytes.
void DStringAccess::MakeUnique(DString& s, int count, int length) {
    DStringData* data = s.m_Data;
    if (CharCapacity(data) >= count && data->references <= 1)
        return;
    DStringData* fresh = NewRecord(data->wide, count);
    const size_t unitBytes = data->wide ? sizeof(char16_t) : 1;
    std::memcpy(Chars(fresh), Chars(data), (size_t(length) + 1) * unitBytes);
    Adopt(s, fresh);
}

// A replaced record is released without copying its text; the new one keeps the width and reads as
// empty.
void DString::PrepareForOverwrite(int count) {
    if (GetCapacity() >= count && m_Data->references <= 1)
        return;
    DStringAccess::Adopt(*this, NewRecord(m_Data->wide, count));
}

// A shared record that is large enough stays shared, so this alone does not allow writing.
void DString::Reserve(int count) {
    if (GetCapacity() < count)
        MakeUnique(count);
}

char* DString::GetBuffer(int count) {
    // Asking for at least the present capacity keeps the whole text when a shared record is copied
    // for a small `count`.
    MakeUnique(std::max(count, GetCapacity()));
    return Chars(m_Data);
}

char16_t* DString::GetWideBuffer(int count) {
    if (!IsWide())
        Widen();
    MakeUnique(std::max(count, GetCapacity()));
    return Units(m_Data);
}

char* DString::GetBufferForOverwrite(int count) {
    const int size = std::max(count, GetCapacity());
    if (size == 0)
        return nullptr;
    PrepareForOverwrite(size);
    return Chars(m_Data);
}

void DString::Compact() {
    const int length = GetLength();
    if (length >= GetCapacity())
        return;
    if (IsWide())
        DStringAccess::Adopt(*this, CopyOf(WStr(), length));
    else
        DStringAccess::Adopt(*this, CopyOf(CStr(), length));
}

// ---- Width

bool DString::IsWide() const {
    return m_Data->wide != 0;
}

// The new record is sized to the length, so spare capacity is lost. Codes 128 to 255 keep their
// value as units.
void DString::Widen() {
    if (IsWide())
        return;
    const int length = GetLength();
    DStringData* fresh = NewRecord(true, length);
    const char* in = CStr();
    char16_t* out = Units(fresh);
    for (int i = 0; i <= length; ++i)
        out[i] = char16_t(Code(in[i]));
    DStringAccess::Adopt(*this, fresh);
}

namespace {

constexpr char16_t kLargestByte = 0xFF;

// The terminator goes through toByte as well, so toByte must turn 0 into 0.
template <typename ToByte>
void NarrowWith(DString& s, ToByte toByte) {
    if (!s.IsWide())
        return;
    const int length = s.GetLength();
    DStringData* fresh = NewRecord(false, length);
    const char16_t* in = s.WStr();
    char* out = Chars(fresh);
    for (int i = 0; i <= length; ++i)
        out[i] = toByte(in[i]);
    DStringAccess::Adopt(s, fresh);
}

}  // namespace

void DString::Narrow() {
    NarrowWith(*this, [](char16_t unit) { return unit <= kLargestByte ? char(unit) : '*'; });
}

// 0x2013 becomes 0x13. A unit whose low byte is 0, such as 0x4100, becomes a terminator and ends
// the text.
void DString::NarrowLowBytes() {
    NarrowWith(*this, [](char16_t unit) { return char(unit); });
}

bool DString::FitsIn8Bit() const {
    if (!IsWide())
        return true;
    for (const char16_t* at = WStr(); *at != 0; ++at)
        if (*at > kLargestByte)
            return false;
    return true;
}

// ---- Access and length

const char* DString::CStr() const {
    return Chars(m_Data);
}
const char16_t* DString::WStr() const {
    return Units(m_Data);
}
std::string_view DString::View() const {
    return {CStr(), size_t(GetLength())};
}
std::u16string_view DString::WideView() const {
    return {WStr(), size_t(GetLength())};
}
// Walks the text on each call, so loops should take the length once beforehand.
int DString::GetLength() const {
    return Length(m_Data);
}
int DString::GetByteLength() const {
    return IsWide() ? 2 * GetLength() : GetLength();
}
int DString::GetByteSizeWithTerminator() const {
    return GetByteLength() + (IsWide() ? int(sizeof(char16_t)) : 1);
}
int DString::GetCapacity() const {
    return CharCapacity(m_Data);
}
int DString::GetSpareCapacity() const {
    return GetCapacity() - GetLength();
}
bool DString::HasSpareCapacity() const {
    return GetLength() < GetCapacity();
}
// Looks at the first unit only, without the walk GetLength makes.
bool DString::IsEmpty() const {
    return GetAtUnchecked(0) == 0;
}
bool DString::IsNotEmpty() const {
    return !IsEmpty();
}

// Only the empty string is guarded; in any other the index must lie within the record.
// GetAtChecked tests it against the length.
char16_t DString::GetAt(int index) const {
    return IsEmpty() ? 0 : GetAtUnchecked(index);
}
char16_t DString::GetAtOrZero(int index) const {
    // Callers look ahead past a mark that may end the text.
    return GetAtChecked(index);
}
char16_t DString::GetAtChecked(int index) const {
    return index < 0 || index >= GetLength() ? 0 : GetAtUnchecked(index);
}
char16_t DString::GetAtUnchecked(int index) const {
    return IsWide() ? WStr()[index] : char16_t(Code(CStr()[index]));
}
uint8_t DString::GetByteAt(int index) const {
    return uint8_t(CStr()[index]);
}

// Widening comes first because it replaces the record by one with room for the length only, and
// the index is checked against that capacity. At the index equal to the capacity only the
// terminator may be stored.
void DString::SetAt(int index, char16_t unit) {
    if (unit > kLargestByte)
        Widen();
    assert(index >= 0 && index <= GetCapacity() && (index < GetCapacity() || unit == 0));
    MakeUnique(GetCapacity());
    if (IsWide())
        Units(m_Data)[index] = unit;
    else
        Chars(m_Data)[index] = char(unit);
}

uint32_t DString::GetReferenceCount() const {
    return m_Data->references;
}

// ---- Comparison

int DString::Compare(const DString& other) const {
    if (!IsWide() && !other.IsWide())
        return Sign(std::strcmp(CStr(), other.CStr()));
    return WithUnits(*this, [&](auto a) {
        return WithUnits(other, [&](auto b) { return CompareCodes(a, b, kUnlimited, SameCase); });
    });
}

int DString::Compare(const char* other) const {
    if (other == nullptr)
        other = "";
    if (IsWide())
        return CompareCodes(WStr(), other, kUnlimited, SameCase);
    return Sign(std::strcmp(CStr(), other));
}

// The folding decides where "_" (95) sorts: against "a" it gives 95 - 97 = -2 in lower case, but
// 95 - 65 = 30 in upper case. A list must therefore be searched with the folding that sorted it.
int DString::CompareNoCase(const DString& other) const {
    // Two 8-bit texts fold to lower case, as stricmp does; UTF-16 text folds to upper case.
    if (!IsWide() && !other.IsWide())
        return CompareCodes(CStr(), other.CStr(), kUnlimited, LowerCase);
    return WithUnits(*this, [&](auto a) {
        return WithUnits(other, [&](auto b) { return CompareCodes(a, b, kUnlimited, UpperCase); });
    });
}

int DString::CompareNoCase(const char* other) const {
    if (other == nullptr)
        other = "";
    if (IsWide())
        return CompareCodes(WStr(), other, kUnlimited, UpperCase);
    return CompareCodes(CStr(), other, kUnlimited, LowerCase);
}

int DString::CompareN(const DString& other, int count) const {
    if (!IsWide() && !other.IsWide())
        return Sign(CompareCodes(CStr(), other.CStr(), count, SameCase));
    return WithUnits(*this, [&](auto a) {
        return WithUnits(other, [&](auto b) { return CompareCodes(a, b, count, SameCase); });
    });
}

int DString::CompareN(const char* other, int count) const {
    if (other == nullptr)
        other = "";
    if (IsWide())
        return CompareCodes(WStr(), other, count, SameCase);
    return Sign(CompareCodes(CStr(), other, count, SameCase));
}

// Two 8-bit texts fold to upper case here too, so the order can differ from that of CompareNoCase.
int DString::CompareNoCaseN(const DString& other, int count) const {
    return WithUnits(*this, [&](auto a) {
        return WithUnits(other, [&](auto b) { return CompareCodes(a, b, count, UpperCase); });
    });
}

int DString::CompareNoCaseN(const char* other, int count) const {
    if (other == nullptr)
        other = "";
    return WithUnits(*this, [&](auto a) { return CompareCodes(a, other, count, UpperCase); });
}

// ---- The 8-bit transport form

DString DString::ToEncoded8Bit() const {
    if (!IsWide())
        return *this;
    DString encoded(*this);
    if (FitsIn8Bit()) {
        encoded.Narrow();
        return encoded;
    }
    // The units' bytes in little-endian order, two digits each.
    const int length = GetLength();
    constexpr int kDigitsPerUnit = 4;
    constexpr int kByteBits = 8;
    constexpr int kNibbleBits = 4;
    constexpr unsigned kNibbleMask = 0xF;
    DString result;
    // Room for the finished text at once: "A" followed by U+2013 becomes "UNICODE-HEX<41001320>",
    // 12 + 8 + 1 = 21 characters.
    result.Reserve(kTransportMarkerLength + kDigitsPerUnit * length + 1);
    result += kTransportMarker;
    for (const char16_t* at = WStr(); *at != 0; ++at) {
        for (unsigned byte : {unsigned(*at) & 0xFFu, unsigned(*at) >> kByteBits}) {
            result.AppendChar(kHexDigits[byte >> kNibbleBits]);
            result.AppendChar(kHexDigits[byte & kNibbleMask]);
        }
    }
    result.AppendChar('>');
    return result;
}

// Undoes ToEncoded8Bit for marked runs anywhere in the text and keeps what stands around them. A
// text without a marker stays 8-bit; one decoded run makes the whole string UTF-16.
void DString::DecodeUnicodeHex() {
    if (IsWide())
        return;
    // Every pass replaces a marked run by fewer units than its text, so the loop ends.
    for (int start; (start = Find(kTransportMarker)) >= 0;) {
        // A marker that is never closed ends the work and stays in the text as it stands; runs
        // decoded before it remain decoded.
        const int close = FindChar('>', start);
        if (close < 0)
            return;
        DString digits =
            Mid(start + kTransportMarkerLength, close - start - kTransportMarkerLength);
        // After the first pass this string is UTF-16, while HexDecode reads 8-bit digits.
        digits.NarrowLowBytes();
        // Digits that do not fill a whole unit are dropped: 10 digits make 5 bytes and 2 units.
        const int byteCount = digits.GetLength() / 2;
        const int unitCount = byteCount / 2;
        DString decoded;
        decoded.Widen();
        char16_t* units = decoded.GetWideBuffer(unitCount);
        for (int i = 0; i < unitCount; ++i) {
            uint8_t pair[2];
            HexDecode(pair, digits.CStr() + 4 * i, 2);
            // The low byte comes first, as it was written: "1320" gives 0x13 | 0x20 << 8 = 0x2013.
            units[i] = char16_t(pair[0] | pair[1] << 8);
        }
        units[unitCount] = 0;

        DString result = Left(start);
        result.Widen();
        result += decoded;
        result += Mid(close + 1);
        *this = std::move(result);
    }
}
