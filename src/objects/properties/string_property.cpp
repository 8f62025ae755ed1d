/*
 * Moves text values between object fields and their forms in text files, binary files and block
 * streams, for DString, LocalizedText and heap C string members. In StringProperty, values read
 * from a file or stream and defaults are stored directly, while SetText, CopyValue and SetDynamic
 * go through the setter when there is one. NeedsTransportForm and WriteValue must stay in step
 * with ReadLineBlock and SetValueFromText, as the one pair decides what the other can read back. A
 * value's memory has to pass through InitValue before use and DestroyValue before release.
 */
#include "objects/properties/string_property.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "foundation/files/file_buf.h"
#include "foundation/strings/narrow_text.h"
#include "objects/files/object_file_buf.h"
#include "objects/properties/dynamic_properties.h"
#include "objects/reflection/object.h"
#include "objects/reflection/property_visitor.h"
#include "objects/streams/block_stream.h"

namespace {

// The value of a text's first line that opens a block of lines.
constexpr const char* kMultiLineValue = "multi-line";
constexpr const char* kTransportMarker = "UNICODE-HEX<";

// Arrays made by AllocArray keep their count in front of the first value.
constexpr size_t kArrayHeader = alignof(std::max_align_t);

// The writer's check and the block reader share this test, so they agree on what ends a block.
// Blanks around the brace are ignored: "  } " closes a block just as "}" does.
bool IsClosingBraceLine(const DString& line) {
    DString trimmed(line);
    trimmed.TrimLeft();
    trimmed.TrimRight();
    return trimmed == "}";
}

// Whether the "multi-line" block (or the plain line) would read back as another text: the word
// that opens a block, a line that closes it, a leading empty line (the reader drops it) or a
// carriage return (the reader takes it for a line end).
bool NeedsTransportForm(const DString& text) {
    // Case is ignored because SetValueFromText also recognises the word without regard to case.
    if (text.CompareNoCase(kMultiLineValue) == 0 || text.FindChar('\r') >= 0)
        return true;
    // A text without a line feed is written as a plain line, so the checks below matter for the
    // block alone.
    if (text.FindChar('\n') < 0)
        return false;
    // ReadLineBlock adds a line feed only once it has some text, so "\nab" would come back as
    // "ab".
    if (text.GetAt(0) == '\n')
        return true;
    // The bound is inclusive so that the piece after the last line feed is looked at too. For
    // "a\n}" the first pass tests "a" and sets start to 2; the second finds no further line feed,
    // takes end as 3 and tests "}".
    for (int start = 0; start <= text.GetLength();) {
        int end = text.FindChar('\n', start);
        if (end < 0)
            end = text.GetLength();
        if (IsClosingBraceLine(text.Mid(start, end - start)))
            return true;
        start = end + 1;
    }
    return false;
}

// Every unit as four hexadecimal digits (its bytes in little-endian order) inside the marker, so
// the text reads back whole whatever it holds.
DString TransportForm(const DString& text) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    constexpr unsigned kByteBits = 8;
    constexpr unsigned kNibbleBits = 4;
    constexpr unsigned kNibbleMask = 0xF;
    constexpr unsigned kByteMask = 0xFF;
    DString out(kTransportMarker);
    for (int i = 0; i < text.GetLength(); ++i) {
        // The low byte goes first, and the high nibble first within each byte: 0x20AC gives "AC20"
        // and 0x0041 gives "4100". A unit may not exceed 0xFFFF, or the upper byte's nibble would
        // index past the digits.
        unsigned unit = text.GetAt(i);
        for (unsigned byte : {unit & kByteMask, unit >> kByteBits}) {
            out.AppendChar(kDigits[byte >> kNibbleBits]);
            out.AppendChar(kDigits[byte & kNibbleMask]);
        }
    }
    out.AppendChar('>');
    return out;
}

// The lines after "multi-line" up to the closing brace, joined by line feeds. Empty lines before
// the first text are dropped.
DString ReadLineBlock(CObjectFileBuf& stream) {
    DString text;
    DString line;
    if (!stream.ReadLine(line))  // the "{"
        return text;
    // The closing brace is consumed but not stored. If the file ends first, the lines gathered so
    // far are the result.
    while (stream.ReadLine(line) && !IsClosingBraceLine(line)) {
        // The separator depends on the text so far, not on the line: "", "a", "", "b" gives
        // "a\n\nb", keeping the inner empty line.
        if (text.IsNotEmpty())
            text.AppendChar('\n');
        text += line;
    }
    return text;
}

}  // namespace

// StringProperty.

StringProperty::StringProperty(const char* path, uint32_t offset, Visibility visibility,
                               const char* defaultText, SetterFn setter, Kind kind)
    : Property(path, nullptr, offset,
               kind == Kind::kLocalized ? sizeof(LocalizedText) : sizeof(DString), visibility),
      m_Kind(kind),
      m_Default(defaultText),
      m_Setter(setter) {}

// Copies the descriptor with its default text and setter; no object's value is involved.
std::unique_ptr<Property> StringProperty::Clone() const {
    return std::make_unique<StringProperty>(*this);
}

// A LocalizedText begins with its source text, which is what every form reads and writes.
DString& StringProperty::TextIn(void* object) const {
    // In this class StoreText alone writes through the returned reference, and then only for a
    // plain value. A localised value is changed through SetSource instead.
    void* at = ValueIn(object);
    if (IsLocalized())
        return const_cast<DString&>(static_cast<LocalizedText*>(at)->GetSource());
    return *static_cast<DString*>(at);
}

const DString& StringProperty::TextIn(const void* object) const {
    const void* at = ValueIn(object);
    if (IsLocalized())
        return static_cast<const LocalizedText*>(at)->GetSource();
    return *static_cast<const DString*>(at);
}

const DString& StringProperty::GetText(const void* object) const {
    return TextIn(object);
}

// Never calls m_Setter. The readers and SetDefault come here directly, so a setter's side effects
// do not occur while a value is loaded or reset.
void StringProperty::StoreText(void* object, const DString& text) const {
    if (IsLocalized())
        static_cast<LocalizedText*>(ValueIn(object))->SetSource(text);
    else
        TextIn(object) = text;
}

void StringProperty::SetText(void* object, const DString& text) const {
    if (m_Setter == nullptr) {
        StoreText(object, text);
        return;
    }
    // The argument may be the very field the setter is about to change, so the setter gets a text
    // that stays the same while it works.
    DString copy(text);
    m_Setter(object, copy);
    // Has to follow the setter, since the displayed text is derived from the source text the
    // setter leaves behind.
    if (IsLocalized())
        static_cast<LocalizedText*>(ValueIn(object))->Refresh();
}

// The result is a reference into the object's dynamic block or to m_Default, not a copy, so it
// must not be kept beyond the life of either.
const DString& StringProperty::GetDynamic(const CObject& object) const {
    const void* block = object.GetDynamicValue(*this);
    return block != nullptr ? TextIn(block) : m_Default;
}

// A setter receives the property's block in the dynamic store as its object here, not the CObject
// itself.
void StringProperty::SetDynamic(CObject& object, const DString& text) const {
    SetText(object.GetOrCreateDynamicPropertyStore().GetOrCreate(*this), text);
}

void StringProperty::SetDynamic(CObject& object, const char* text) const {
    SetDynamic(object, DString(text));
}

void StringProperty::CopyValue(void* destination, const void* source,
                               const Property& sourceDescriptor) const {
    // The cast is unchecked: the source descriptor must be a StringProperty. Its own offset and
    // kind locate the source text, so a localised text can be copied into a plain field.
    const auto& from = static_cast<const StringProperty&>(sourceDescriptor);
    SetText(destination, from.TextIn(source));
}

bool StringProperty::IsEqual(const void* objectA, const void* objectB,
                             const Property& descriptorOfB) const {
    // Compares source texts with regard to case; the displayed text of a localised value plays no
    // part.
    const auto& other = static_cast<const StringProperty&>(descriptorOfB);
    return TextIn(objectA).Compare(other.TextIn(objectB)) == 0;
}

// Constructs in raw memory. Calling it on a live value would lose what that value holds.
void StringProperty::InitValue(void* object) const {
    if (IsLocalized())
        new (ValueIn(object)) LocalizedText();
    else
        new (ValueIn(object)) DString();
}

void StringProperty::DestroyValue(void* object) const {
    if (IsLocalized())
        static_cast<LocalizedText*>(ValueIn(object))->~LocalizedText();
    else
        static_cast<DString*>(ValueIn(object))->~DString();
}

void StringProperty::SetDefault(void* object) const {
    StoreText(object, m_Default);
}

bool StringProperty::IsDefault(const void* object) const {
    return TextIn(object).Compare(m_Default) == 0;
}

// Emptiness decides, not equality with m_Default: a field holding "Untitled" is written even when
// that is its default.
bool StringProperty::ShouldWrite(const void* object) const {
    return ConsidersWhenDefault() || TextIn(object).IsNotEmpty();
}

void StringProperty::GetValueText(const void* object, DString& out) const {
    out = TextIn(object);
}

void StringProperty::SetValueFromText(void* object, const char* text,
                                      CObjectFileBuf* stream) const {
    // The word opens a block only if there is a stream to read the lines from; with a null stream
    // it is taken as the text itself.
    DString value = stream != nullptr && CompareNoCaseText(text, kMultiLineValue) == 0
                        ? ReadLineBlock(*stream)
                        : DString(text);
    // Decoding comes before the store, so that a localised value gets its real source text and not
    // the hexadecimal form.
    value.DecodeUnicodeHex();
    StoreText(object, value);
}

void StringProperty::WriteValue(const void* object, CObjectFileBuf& stream) const {
    const DString& text = TextIn(object);
    // Tested before the plain line and the block, because either of them can be the form that
    // would not read back.
    if (NeedsTransportForm(text)) {
        stream.WriteLine(TransportForm(text));
        return;
    }
    if (text.FindChar('\n') < 0) {
        stream.WriteEncodedLine(text);
        return;
    }
    // The block's lines start at column 0, so that the text keeps its own leading white space;
    // the closing brace is back at the property line's indentation.
    stream.WriteLine(kMultiLineValue);
    bool indenting = stream.IsIndenting();
    stream.SetIndenting(false);
    stream.WriteLine("{");
    stream.WriteEncodedText(text);
    stream.SetIndenting(indenting);
    // Ends the text's last line, so that the closing brace stands on a line of its own where
    // IsClosingBraceLine can recognise it.
    stream.WriteLine("");
    stream.WriteLine("}");
}

void StringProperty::WriteBinary(const void* object, CFileBuf& file) const {
    file.WriteCountedString(TextIn(object).ToEncoded8Bit().CStr());
}

bool StringProperty::ReadBinary(void* object, CFileBuf& file) const {
    std::unique_ptr<char[]> text;
    // A failed read returns before anything is stored, so the field keeps its old text.
    if (!file.ReadCountedStringAlloc(text))
        return false;
    DString value(text.get());
    value.DecodeUnicodeHex();
    StoreText(object, value);
    return true;
}

// The whole text is written; the reference value is not consulted.
void StringProperty::WriteToBlockStream(const void* object, CBlockStream& stream,
                                        const void*) const {
    stream.WriteDString(TextIn(object));
}

void StringProperty::ReadFromBlockStream(void* object, CBlockStream& stream) const {
    DString text;
    stream.ReadDString(text);
    StoreText(object, text);
}

void* StringProperty::AllocArray(uint32_t count) const {
    // The count sits at the start of the allocation and the values begin kArrayHeader bytes later,
    // which keeps the first one suitably aligned. The caller gets the address of the first value,
    // so the array must be released through FreeArray and not by std::free.
    auto* block = static_cast<char*>(std::malloc(kArrayHeader + size_t(count) * GetSize()));
    std::memcpy(block, &count, sizeof(count));
    char* first = block + kArrayHeader;
    for (uint32_t i = 0; i < count; ++i)
        InitValue(first + size_t(i) * GetSize() - GetOffset());
    return first;
}

void StringProperty::FreeArray(void* block) const {
    if (block == nullptr)
        return;
    char* first = static_cast<char*>(block);
    uint32_t count = 0;
    std::memcpy(&count, first - kArrayHeader, sizeof(count));
    // The count stored by AllocArray tells how many values to destroy. This must come before the
    // release, as the values may own memory of their own.
    for (uint32_t i = 0; i < count; ++i)
        DestroyValue(first + size_t(i) * GetSize() - GetOffset());
    std::free(first - kArrayHeader);
}

void StringProperty::Accept(PropertyVisitor& visitor) const {
    visitor.VisitString(*this);
}

// CStringProperty.

CStringProperty::CStringProperty(const char* path, uint32_t offset, Visibility visibility,
                                 const char* defaultText, SetterFn setter)
    : Property(path, nullptr, offset, sizeof(Value), visibility),
      m_Default(defaultText),
      m_Setter(setter) {}

std::unique_ptr<Property> CStringProperty::Clone() const {
    return std::make_unique<CStringProperty>(*this);
}

CStringProperty::Value& CStringProperty::ValueOf(void* object) const {
    return *static_cast<Value*>(ValueIn(object));
}

const CStringProperty::Value& CStringProperty::ValueOf(const void* object) const {
    return *static_cast<const Value*>(ValueIn(object));
}

// The field keeps ownership: the pointer is valid only until the text is replaced or the value
// destroyed.
const char* CStringProperty::GetText(const void* object) const {
    return ValueOf(object).get();
}

namespace {

// strcmp needs real strings, so null stands for "" here. A field without a string therefore equals
// an empty one.
const char* OrEmpty(const char* text) {
    return text != nullptr ? text : "";
}

// Frees the old string; a copy of a text that is not empty takes its place.
void StoreCopy(CStringProperty::Value& value, const char* text) {
    value.reset();
    // Null and "" both end up as a null pointer, which spares an allocation for an empty text.
    if (text == nullptr || text[0] == 0)
        return;
    size_t length = std::strlen(text);
    // One more than the length makes room for the terminating zero, which the copy includes: "abc"
    // takes 4 bytes.
    value = std::make_unique<char[]>(length + 1);
    std::memcpy(value.get(), text, length + 1);
}

}  // namespace

// A setter takes over the storing entirely; it gets the caller's pointer, not a copy as in
// StringProperty.
void CStringProperty::SetText(void* object, const char* text) const {
    if (m_Setter != nullptr)
        m_Setter(object, text);
    else
        StoreCopy(ValueOf(object), text);
}

void CStringProperty::CopyValue(void* destination, const void* source,
                                const Property& sourceDescriptor) const {
    SetText(destination, static_cast<const CStringProperty&>(sourceDescriptor).GetText(source));
}

bool CStringProperty::IsEqual(const void* objectA, const void* objectB,
                              const Property& descriptorOfB) const {
    const char* b = static_cast<const CStringProperty&>(descriptorOfB).GetText(objectB);
    return std::strcmp(OrEmpty(GetText(objectA)), OrEmpty(b)) == 0;
}

void CStringProperty::InitValue(void* object) const {
    new (ValueIn(object)) Value();
}

void CStringProperty::DestroyValue(void* object) const {
    ValueOf(object).~Value();
}

// Goes round the setter; a null default leaves the field without a string.
void CStringProperty::SetDefault(void* object) const {
    StoreCopy(ValueOf(object), m_Default);
}

bool CStringProperty::IsDefault(const void* object) const {
    return std::strcmp(OrEmpty(GetText(object)), OrEmpty(m_Default)) == 0;
}

void CStringProperty::GetValueText(const void* object, DString& out) const {
    out = OrEmpty(GetText(object));
}

// Unlike StringProperty, a value read from text does pass through the setter. The stream is
// unused, so "multi-line" has no special meaning here.
void CStringProperty::SetValueFromText(void* object, const char* text, CObjectFileBuf*) const {
    SetText(object, text);
}

void CStringProperty::WriteBinary(const void* object, CFileBuf& file) const {
    // A null string is written as an empty one; without a setter, reading that back gives null
    // again.
    file.WriteCountedString(OrEmpty(GetText(object)));
}

bool CStringProperty::ReadBinary(void* object, CFileBuf& file) const {
    std::unique_ptr<char[]> text;
    if (!file.ReadCountedStringAlloc(text))
        return false;
    SetText(object, text.get());
    return true;
}

void CStringProperty::WriteToBlockStream(const void* object, CBlockStream& stream,
                                         const void*) const {
    stream.WriteString(GetText(object));
}

void CStringProperty::ReadFromBlockStream(void* object, CBlockStream& stream) const {
    SetText(object, stream.ReadString());
}

void* CStringProperty::AllocArray(uint32_t count) const {
    // No count is kept in front, unlike StringProperty's arrays, so the result is the address
    // calloc returned.
    return std::calloc(count, sizeof(Value));
}

void CStringProperty::FreeArray(void* block) const {
    std::free(block);
}

void CStringProperty::Accept(PropertyVisitor& visitor) const {
    visitor.VisitCString(*this);
}
