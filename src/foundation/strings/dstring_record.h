#pragma once
// The record behind DString and the helpers that the files building DString's operations share.
// Callers use DString only.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "foundation/strings/dstring.h"
#include "foundation/strings/wide_text.h"

struct DStringData {
    uint32_t references;
    // 8-bit: the characters that fit; UTF-16: 2 x units + 1. Either way the record takes
    // kHeaderBytes + capacity + 1 bytes, the terminator included.
    uint32_t capacity;
    uint8_t wide;
};

namespace dstring_record {

// The characters follow the header, aligned for UTF-16 units.
constexpr size_t kHeaderBytes = 12;
static_assert(sizeof(DStringData) <= kHeaderBytes);

inline size_t RecordBytes(uint32_t capacity) {
    return kHeaderBytes + capacity + 1;
}

inline char* Chars(DStringData* data) {
    return reinterpret_cast<char*>(data) + kHeaderBytes;
}
inline const char* Chars(const DStringData* data) {
    return reinterpret_cast<const char*>(data) + kHeaderBytes;
}
inline char16_t* Units(DStringData* data) {
    return reinterpret_cast<char16_t*>(Chars(data));
}
inline const char16_t* Units(const DStringData* data) {
    return reinterpret_cast<const char16_t*>(Chars(data));
}

inline int CharCapacity(const DStringData* data) {
    return int(data->wide ? data->capacity >> 1 : data->capacity);
}

inline int Length(const DStringData* data) {
    return int(data->wide ? WideStrLen(Units(data)) : std::strlen(Chars(data)));
}

// A new record holding one reference, with an empty text and a terminator at `chars`.
DStringData* NewRecord(bool wide, int chars);
DStringData* EmptyRecord();
void ReleaseRecord(DStringData* data);

// The code value of a unit of either width.
inline int Code(char c) {
    return static_cast<unsigned char>(c);
}
inline int Code(char16_t c) {
    return c;
}

inline int SameCase(int code) {
    return code;
}
inline int LowerCase(int code) {
    return code >= 'A' && code <= 'Z' ? code - 'A' + 'a' : code;
}
inline int UpperCase(int code) {
    return code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code;
}

// Runs `f` with the characters of `s` as `const char*` or `const char16_t*`.
template <typename F>
decltype(auto) WithUnits(const DString& s, F&& f) {
    if (s.IsWide())
        return f(s.WStr());
    return f(s.CStr());
}

}  // namespace dstring_record

struct DStringAccess {
    static DStringData* Data(const DString& s) { return s.m_Data; }
    // DString::MakeUnique for a caller that knows the length already.
    static void MakeUnique(DString& s, int count, int length);
    // Replaces the record by a new one that already holds its reference.
    static void Adopt(DString& s, DStringData* fresh) {
        DStringData* old = s.m_Data;
        s.m_Data = fresh;
        dstring_record::ReleaseRecord(old);
    }
};
