/*
 * Connects a path stored inside an object to the object file, binary record and block stream
 * formats. Each writer formats the path into a temporary string, and each reader hands the text to
 * ReadText, which replaces the path in place. Numbers carry "%g" precision, so 1234.5678 is
 * written as 1234.57 and a reloaded path may not equal the one saved.
 */
#include "shapes/paths/shape2d_path_property.h"

#include "objects/files/object_file_buf.h"
#include "objects/streams/block_stream.h"

bool Shape2DPathProperty::IsEqual(const void* objectA, const void* objectB,
                                  const Property& descriptorOfB) const {
    // B's value is found through its own descriptor, which must describe a Shape2DPath too,
    // because the cast is unchecked.
    return PathIn(objectA) == *static_cast<const Shape2DPath*>(descriptorOfB.ValueIn(objectB));
}

bool Shape2DPathProperty::IsDefault(const void* object) const {
    const Shape2DPath& path = PathIn(object);
    // Without a default path, only an empty one counts as default, whatever its fill rule.
    return m_Default ? path == *m_Default
                     : path.GetCommandCount() == 0 && path.GetPointCount() == 0;
}

void Shape2DPathProperty::SetValueFromText(void* object, const char* text, CObjectFileBuf*) const {
    PathIn(object).ReadText(text);
}

void Shape2DPathProperty::WriteValue(const void* object, CObjectFileBuf& stream) const {
    DString text;
    PathIn(object).FormatText(text);
    stream.WriteLine(text);
}

// Binary records and block streams carry the path in its text form too, so that a path survives
// every way an object travels.
void Shape2DPathProperty::WriteBinary(const void* object, CFileBuf& file) const {
    DString text;
    PathIn(object).FormatText(text);
    file.WriteCountedString(text.CStr());
}

bool Shape2DPathProperty::ReadBinary(void* object, CFileBuf& file) const {
    std::unique_ptr<char[]> text;
    // A failed read leaves the path untouched; malformed text still returns true, since ReadText
    // skips bad tokens.
    if (!file.ReadCountedStringAlloc(text))
        return false;
    PathIn(object).ReadText(text.get());
    return true;
}

void Shape2DPathProperty::WriteToBlockStream(const void* object, CBlockStream& stream,
                                             const void*) const {
    DString text;
    PathIn(object).FormatText(text);
    stream.WriteDString(text);
}

void Shape2DPathProperty::ReadFromBlockStream(void* object, CBlockStream& stream) const {
    DString text;
    stream.ReadDString(text);
    PathIn(object).ReadText(text.CStr());
}
