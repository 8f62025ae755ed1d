#include "objects/properties/binary_blob_property.h"

#include <cstring>
#include <new>

#include "foundation/strings/narrow_text.h"
#include "objects/files/object_file_buf.h"
#include "objects/properties/property_reading.h"
#include "objects/reflection/property_visitor.h"
#include "objects/streams/block_stream.h"

namespace {

// The escape character and the characters that follow it for the bytes that may not appear
// as themselves. Control characters and the space go as the escape and byte + kControlShift.
constexpr char kEscape = '!';
constexpr char kEscapedEscape = '"';
constexpr char kEscapedOpenBrace = '$';
constexpr char kEscapedCloseBrace = '%';
constexpr char kEscapedFF = '#';
constexpr uint8_t kLastControlByte = ' ';
constexpr uint8_t kControlShift = 38;  // '&' for 0 up to 'F' for the space
// Bytes on one line of the text form: the writer breaks the line before the next byte once
// this many are written, which keeps lines short for editors.
constexpr uint32_t kBytesPerLine = 81;

// Writes the text form of one byte at out, one character or an escape pair; answers the end.
char* EncodeByte(uint8_t byte, char* out) {
    switch (byte) {
    case uint8_t(kEscape):
        *out++ = kEscape;
        *out++ = kEscapedEscape;
        return out;
    case uint8_t('{'):
        *out++ = kEscape;
        *out++ = kEscapedOpenBrace;
        return out;
    case uint8_t('}'):
        *out++ = kEscape;
        *out++ = kEscapedCloseBrace;
        return out;
    case 0xFF:
        *out++ = kEscape;
        *out++ = kEscapedFF;
        return out;
    default:
        if (byte <= kLastControlByte) {
            *out++ = kEscape;
            *out++ = char(byte + kControlShift);
        } else {
            *out++ = char(byte);
        }
        return out;
    }
}

uint8_t DecodeEscaped(char code) {
    switch (code) {
    case kEscapedEscape:
        return uint8_t(kEscape);
    case kEscapedFF:
        return 0xFF;
    case kEscapedOpenBrace:
        return uint8_t('{');
    case kEscapedCloseBrace:
        return uint8_t('}');
    default:
        return uint8_t(uint8_t(code) - kControlShift);
    }
}

// Decodes the characters of one line into the bytes from `filled` on; answers the new count.
// An escape at the end of the line stands for nothing.
uint32_t DecodeLine(const char* text, uint8_t* bytes, uint32_t filled, uint32_t count) {
    for (const char* p = text; *p != 0 && filled < count; ++p) {
        if (*p != kEscape) {
            bytes[filled++] = uint8_t(*p);
        } else if (p[1] != 0) {
            bytes[filled++] = DecodeEscaped(*++p);
        }
    }
    return filled;
}

bool StartsWith(const DString& line, char ch) {
    return SkipWhitespace(line.CStr())[0] == ch;
}

}  // namespace

void BinaryBlob::Resize(uint32_t count) {
    m_Bytes = count != 0 ? std::make_unique<uint8_t[]>(count) : nullptr;
    m_Count = count;
}

void BinaryBlob::Assign(std::span<const uint8_t> bytes) {
    Resize(static_cast<uint32_t>(bytes.size()));
    if (!bytes.empty())
        std::memcpy(m_Bytes.get(), bytes.data(), bytes.size());
}

bool BinaryBlobProperty::IsEqual(const void* objectA, const void* objectB,
                                 const Property& descriptorOfB) const {
    std::span<const uint8_t> a = BlobIn(objectA).Bytes();
    std::span<const uint8_t> b =
        static_cast<const BinaryBlobProperty&>(descriptorOfB).BlobIn(objectB).Bytes();
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

bool BinaryBlobProperty::IsDefault(const void* object) const {
    return BlobIn(object).Count() == 0;
}

void BinaryBlobProperty::WriteValue(const void* object, CObjectFileBuf& stream) const {
    const BinaryBlob& blob = BlobIn(object);
    DString header;
    header.Format("%d bytes of binary in ASCII esc", static_cast<int>(blob.Count()));
    stream.WriteLine(header);
    if (blob.Count() == 0)
        return;
    stream.WriteLine("{");
    stream.Indent();
    std::span<const uint8_t> bytes = blob.Bytes();
    // A line is encoded in place and written at once: a recording runs to a hundred thousand
    // bytes, and a library writes its items back after every read. No byte encodes as a zero.
    char line[2 * kBytesPerLine + 1];
    for (size_t start = 0; start < bytes.size(); start += kBytesPerLine) {
        char* end = line;
        for (uint8_t byte :
             bytes.subspan(start, std::min<size_t>(kBytesPerLine, bytes.size() - start)))
            end = EncodeByte(byte, end);
        *end = 0;
        stream.WriteLine(line);
    }
    stream.Unindent();
    stream.WriteLine("}");
}

void BinaryBlobProperty::SetValueFromText(void* object, const char* text,
                                          CObjectFileBuf* stream) const {
    BinaryBlob& blob = BlobIn(object);
    int32_t declared = ParseIntPrefix(text);
    // A count the file cannot mean (negative, or beyond any recording) reads as an empty blob.
    bool refused = declared < 0 || uint32_t(declared) > kMaxByteCount;
    blob.Resize(refused ? 0 : uint32_t(declared));
    if (stream == nullptr || declared == 0)
        return;
    if (refused) {
        SkipBraceBlock(*stream);
        return;
    }
    DString line;
    if (!stream->ReadLine(line))  // the "{"
        return;
    uint32_t filled = 0;
    while (filled < blob.Count() && stream->ReadLine(line)) {
        if (StartsWith(line, '}'))
            return;  // ended early: the rest stays zero
        filled = DecodeLine(SkipWhitespace(line.CStr()), blob.Data(), filled, blob.Count());
    }
    if (filled == blob.Count())
        (void)stream->ReadLine(line);  // the "}"
}

void BinaryBlobProperty::WriteBinary(const void*, CFileBuf&) const {}

bool BinaryBlobProperty::ReadBinary(void*, CFileBuf&) const {
    return false;
}

void BinaryBlobProperty::WriteToBlockStream(const void* object, CBlockStream& stream,
                                            const void*) const {
    std::span<const uint8_t> bytes = BlobIn(object).Bytes();
    stream.WriteU32(static_cast<uint32_t>(bytes.size()));
    stream.WriteBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

void BinaryBlobProperty::ReadFromBlockStream(void* object, CBlockStream& stream) const {
    BinaryBlob& blob = BlobIn(object);
    uint32_t count = 0;
    if (!stream.ReadU32(count) || count > kMaxByteCount || !stream.HasBytes(count)) {
        blob.Resize(0);
        return;
    }
    blob.Resize(count);
    if (count != 0 && !stream.ReadBytes(blob.Data(), count))
        blob.Resize(0);
}

void BinaryBlobProperty::Accept(PropertyVisitor& visitor) const {
    visitor.VisitBinaryBlob(*this);
}
