#pragma once
// DString is the string type of the whole program: names, paths, property texts, messages, file
// lines. A DString is one pointer to a shared, reference-counted record in the small-block pool;
// copies share the record and every writing operation first makes it unique (copy on write).
// A record holds 8-bit characters (codes 0-255) or UTF-16 units; a string turns UTF-16 when a unit
// above 255 is stored, and travels through 8-bit channels as "UNICODE-HEX<...>". The record's
// length is not stored: it is counted to the terminator. Strings belong to the main thread.

#include <compare>
#include <cstdarg>
#include <cstdint>
#include <string_view>

struct DStringData;

class DString {
public:
    // Construction and release.
    DString();
    DString(const DString& other);
    DString(DString&& other) noexcept;
    DString(const char* text);  // null gives the shared empty record
    DString(const char* text, int count);
    DString(std::string_view text);
    DString(const char16_t* units);  // always a UTF-16 record, even when every unit fits 8 bits
    DString(const char16_t* units, int count);
    DString(std::u16string_view units);
    // Joins two character runs in one allocation.
    DString(const char* a, int lengthA, const char* b, int lengthB);
    DString(char16_t ch, int count);
    ~DString();

    DString& operator=(const DString& other);
    DString& operator=(DString&& other) noexcept;
    DString& operator=(const char* text);
    DString& operator=(std::string_view text);
    void Assign(const DString& other);
    void Assign(const char* text);
    void Assign(const char16_t* units);
    void Assign(const char16_t* units, int count);
    void AssignChars(const char* text, int count);
    void AssignLeft(const DString& other, int count);

    // Releases the record for the shared empty one.
    void Empty();
    // As Empty, but keeps the string untouched when it already holds the shared empty record.
    void ResetToEmpty();
    // A unique record keeps its capacity and is cut to nothing; a shared one is released.
    void Clear();

    // Copy on write. Every writing operation goes through one of these.
    // Makes the record unique with room for at least `count` characters, keeping the text.
    void MakeUnique(int count);
    // As MakeUnique, but the text is undefined afterwards unless the record was reused.
    void PrepareForOverwrite(int count);
    // Unshares only when the record is too small.
    void Reserve(int count);
    // A writable buffer of at least `count` characters; the caller leaves a terminator.
    char* GetBuffer(int count);
    char16_t* GetWideBuffer(int count);
    // As GetBuffer, but the text is undefined afterwards; null when the size would be 0.
    char* GetBufferForOverwrite(int count);
    // Shrinks a record whose capacity exceeds its length; a UTF-16 string stays UTF-16.
    void Compact();

    // Width.
    bool IsWide() const;
    void Widen();
    // Units above 255 become "*".
    void Narrow();
    // Keeps the low byte of every unit.
    void NarrowLowBytes();
    bool FitsIn8Bit() const;

    // Access and length. Lengths and positions count UTF-16 units for wide strings.
    const char* CStr() const;
    const char16_t* WStr() const;
    // The text of an 8-bit string.
    std::string_view View() const;
    std::u16string_view WideView() const;
    int GetLength() const;
    int GetByteLength() const;
    int GetByteSizeWithTerminator() const;
    // Characters that fit without growing, not counting the terminator.
    int GetCapacity() const;
    int GetSpareCapacity() const;
    bool HasSpareCapacity() const;
    bool IsEmpty() const;
    bool IsNotEmpty() const;
    char16_t GetAt(int index) const;
    char16_t GetAtOrZero(int index) const;
    char16_t GetAtChecked(int index) const;
    char16_t GetAtUnchecked(int index) const;
    uint8_t GetByteAt(int index) const;
    // Widens first for a unit above 255; storing 0 truncates. The capacity stays the same.
    void SetAt(int index, char16_t unit);

    // Sharing, for memory reports and tests.
    uint32_t GetReferenceCount() const;
    bool SharesRecordWith(const DString& other) const { return m_Data == other.m_Data; }

    // Comparison: negative, 0 or positive; the empty string sorts first; null counts as empty.
    // Two 8-bit texts fold A-Z to lower case when case is ignored; as soon as a UTF-16 text takes
    // part, a-z fold to upper case. The two orders differ for "_" and the other characters
    // between "Z" and "a", and sorted lists rely on whichever one built them.
    int Compare(const DString& other) const;
    int Compare(const char* other) const;
    int CompareNoCase(const DString& other) const;
    int CompareNoCase(const char* other) const;
    int CompareN(const DString& other, int count) const;
    int CompareN(const char* other, int count) const;
    // Folds a-z to upper case for every width.
    int CompareNoCaseN(const DString& other, int count) const;
    int CompareNoCaseN(const char* other, int count) const;

    // The 8-bit transport form of UTF-16 text and its decoding.
    DString ToEncoded8Bit() const;
    void DecodeUnicodeHex();

    // Substrings. The out forms write into `out`; a result equal to the whole text shares it.
    void Left(DString& out, int count) const;
    void Mid(DString& out, int start) const;
    void Mid(DString& out, int start, int count) const;
    void Right(DString& out, int count) const;
    DString Left(int count) const;
    DString Mid(int start) const;
    DString Mid(int start, int count) const;
    DString Right(int count) const;
    void SplitAtChar(char16_t ch, DString* before, DString* after) const;

    // Truncation; -1 keeps the text (after a buffer was written) but makes the record unique.
    void Truncate(int index = -1);

    // Appending. A record grows to exactly what the append needs.
    void AppendChars(const char* text, int count);
    void AppendCStr(const char* text);
    DString& operator+=(const char* text);  // null is ignored
    DString& operator+=(std::string_view text);
    DString& operator+=(const DString& other);
    void Append(const DString& other);
    void AppendN(const DString& other, int count);
    void AppendChar(char ch);
    void AppendWideChar(char16_t unit);
    void AppendWideChars(const char16_t* units, int count);
    void AppendRepeated(char16_t ch, int count);
    // Appends the separator only when both this string and the text are non-empty.
    void AppendWithSeparator(const char* separator, const char* text);
    void AppendWithSeparator(const char* separator, const DString& text);
    void AppendWithSeparator(const DString& separator, const DString& text);
    void AppendInt(int32_t value);
    void AppendUInt(uint32_t value);
    void AppendFloat(double value);

    // Inserting, replacing and removing.
    int InsertAt(int index, const char* text);
    void ReplaceRange(int start, int count, const DString& with);
    void RemoveRange(int start, int count);
    void Insert(int index, const DString& with);
    void InsertCharAt(int index, char16_t unit);
    bool ReplaceFirst(const char* find, const char* with, int start = 0);
    bool ReplaceFirst(const char* find, const DString& with, int start = 0);
    bool ReplaceFirst(const DString& find, const DString& with, int start = 0);
    // Each replaces every occurrence, never searching the inserted text again, and answers the
    // number of replacements.
    int ReplaceAll(const char* find, const DString& with, int start = 0);
    int ReplaceAll(const DString& find, const DString& with, int start = 0);
    int ReplaceAllNoCase(const char* find, const DString& with, int start = 0);
    int ReplaceAllNoCase(const DString& find, const DString& with, int start = 0);
    // Prefixes and suffixes match without regard to case.
    void StripPrefix(const char* prefix);
    void StripPrefix(const DString& prefix);
    bool StripSuffix(const char* suffix);
    bool StripSuffix(const DString& suffix);
    void KeepOnlyChars(const char* set);
    void RemoveWhitespace();
    void MakeUpper();
    void MakeLower();
    void ReplaceChar(char a, char b);
    void TrimRight();
    void TrimLeft();
    void CapitalizeFirst();

    // Searching: indices, -1 when absent; a start at or past the end gives -1.
    int FindChar(char16_t ch, int start = 0, bool forward = true) const;
    int CountChar(char16_t ch, int start = 0) const;
    int CountLines(int start = 0) const;
    int Find(const DString& pattern, int start = 0) const;
    int Find(const char* pattern, int start = 0) const;
    int FindNoCase(const DString& pattern, int start = 0) const;
    int FindNoCase(const char* pattern, int start = 0) const;
    bool IsWhitespaceAt(int index) const;
    int CountLeadingWhitespace() const;
    bool IsAllWhitespace() const;
    bool HasNonWhitespace() const;
    bool IsUpperCase() const;
    bool StartsWithUpper() const;

    // Numbers, read and written without the locale.
    int32_t ToInt() const;
    double ToFloat() const;
    void SetFromInt(int32_t value, int radix = 10);

    // Paths: "/" is the separator that is added; "\" is also accepted when splitting.
    void SetPath(const char* a, const char* b);
    void SetPath3(const char* a, const char* b, const char* c);
    void AppendPath(const DString& part);
    void AppendPath(const char* part);
    void SplitPath(DString* folder, DString* name) const;
    // The path of a file in an asset's source folder: "Data", "Frames/Hero", "Properties.txt"
    // give "Data/Frames/-Hero/Properties.txt".
    void BuildSourceFolderPath(const char* root, const DString& assetPath, const char* file,
                               const char* extension = nullptr);

    // Hexadecimal text of bytes.
    void SetHex(const void* bytes, int count);
    void DecodeHexTo(void* bytes, int maxBytes) const;

    // Formatting. The text is sized by the length estimate and formatted with a bound, so a
    // result longer than the estimate still fits. The result of Format is 8-bit.
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* format, va_list arguments);
    void AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void AppendFormatV(const char* format, va_list arguments);

    // Placeholder substitution into patterns.
    void UnescapePercent();
    void SubstituteString(const DString& text);
    bool ReplacePercentS(const DString& text);
    bool SubstituteInt(int32_t value, int zeroPad = 0, int width = 0);
    bool SubstituteFloat(float value, int zeroPad = 0, int width = 0, int precision = 0);
    bool ReplaceFirstWithInt(const char* find, int32_t value, int zeroPad = 0, int width = 0);
    int ReplaceAllNoCaseWithInt(const char* find, int32_t value, int start = 0);
    void AppendIntFormatted(int32_t value, int zeroPad = 0, int width = 0);
    void AppendFloatFormatted(float value, int zeroPad = 0, int width = 0, int precision = 0);

    // Number and time texts with the localised separators and suffixes.
    void FormatWithThousands(int32_t value);
    void FormatElapsedTime(float seconds);
    void FormatHoursMinutesSeconds(float seconds);
    void FormatMinutesSeconds(float seconds);
    // The format takes three integers: minutes, seconds and hundredths.
    void FormatMinutesSecondsHundredths(const char* format, float seconds);

    friend bool operator==(const DString& a, const DString& b) { return a.Compare(b) == 0; }
    friend bool operator==(const DString& a, const char* b) { return a.Compare(b) == 0; }
    friend bool operator==(const DString& a, std::string_view b) {
        return a.IsWide() ? a.Compare(DString(b)) == 0 : a.View() == b;
    }
    friend std::strong_ordering operator<=>(const DString& a, const DString& b) {
        return a.Compare(b) <=> 0;
    }

private:
    friend struct DStringAccess;

    DStringData* m_Data;
};

// The whitespace set of the text routines, "\t \r\n", as one shared string.
const DString& GetWhitespaceSet();

// Splits at the last "\" or "/": the folder without the separator and the name after it.
void SplitPath(const DString& path, DString* folder, DString* name);

// A count-prefixed block of empty strings in the small-block pool, and its release (last string
// first). Object libraries keep their type and item names so.
[[nodiscard]] DString* NewDStringArray(int count);
void DeleteDStringArray(DString* array);
// Assigns strings as a memory move does, so that overlapping ranges come out right.
void MoveDStrings(DString* destination, const DString* source, int count);
