#pragma once
// Routines on zero-terminated UTF-16 texts, the family of the 8-bit ones for wide strings. A name
// ending in Narrow takes an 8-bit second text, whose characters count as codes 0-255. Case
// folding maps a-z to A-Z only. Surrogate pairs are not combined: everything counts units.

#include <cstddef>
#include <cstdint>

constexpr char16_t FoldWideToUpper(char16_t c) {
    return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c;
}

size_t WideStrLen(const char16_t* text);
char16_t* WideStrCopy(char16_t* dest, const char16_t* source);
// Pads with zero units up to `count`.
char16_t* WideStrNCopy(char16_t* dest, const char16_t* source, size_t count);
char16_t* WideStrCat(char16_t* dest, const char16_t* source);
char16_t* WideStrCatNarrow(char16_t* dest, const char* source);
int WideStrCmp(const char16_t* a, const char16_t* b);
int WideStrCmpNarrow(const char16_t* a, const char* b);
int WideStrNCmp(const char16_t* a, const char16_t* b, size_t count);
int WideStrNCmpNarrow(const char16_t* a, const char* b, size_t count);
int WideStrICmp(const char16_t* a, const char16_t* b);
int WideStrICmpNarrow(const char16_t* a, const char* b);
int WideStrNICmp(const char16_t* a, const char16_t* b, size_t count);
int WideStrNICmpNarrow(const char16_t* a, const char* b, size_t count);
const char16_t* WideStrChr(const char16_t* text, char16_t c);
const char16_t* WideStrChrNarrow(const char16_t* text, char c);
const char16_t* WideStrRChr(const char16_t* text, char16_t c);
const char16_t* WideStrRChrNarrow(const char16_t* text, char c);
// An empty pattern gives the text itself.
const char16_t* WideStrStr(const char16_t* text, const char16_t* pattern);
const char16_t* WideStrStrNarrow(const char16_t* text, const char* pattern);
const char16_t* WideStrStrNoCase(const char16_t* text, const char16_t* pattern);
const char16_t* WideStrStrNarrowNoCase(const char16_t* text, const char* pattern);
bool WideIsAlpha(char16_t c);
bool WideIsUpper(char16_t c);
bool WideIsSpace(char16_t c);
// As strtol: whitespace, a sign, an optional "0x" for base 0 or 16, base 0 choosing 8 or 10; the
// accumulation stops at 32-bit overflow while the digits are still consumed. `end` receives the
// position after the last digit, or `text` when there was none.
int32_t WideStrToLong(const char16_t* text, const char16_t** end, int base);
int32_t WideToInt(const char16_t* text);
// Copies the low bytes of min(count, length) units; writes no terminator.
void WideToNarrowN(char* dest, const char16_t* source, size_t count);
double WideToFloat(const char16_t* text);
// Formats with 8-bit conversions ("%s" takes 8-bit text) into at most `capacity` units, the
// terminator included; answers the units written, or -1 when the format fails.
int WideSprintf(char16_t* dest, size_t capacity, const char16_t* format, ...);
