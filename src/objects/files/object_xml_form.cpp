/*
 * Turns an object into tagged text by walking the property descriptors of its class. SaveXmlToFile
 * checks that the path is writable, then picks a route: a compressed file is written directly,
 * while a plain one is built in memory and handed over for comparison with the file on disk. Both
 * routes share WriteXml, which needs a stream that is already open and leaves closing it to the
 * caller.
 */
#include "objects/files/object_xml_form.h"

#include "foundation/files/file_open.h"
#include "foundation/files/memory_stream.h"
#include "objects/files/object_file_access.h"
#include "objects/files/object_file_buf.h"
#include "objects/reflection/object.h"

namespace {

// Characters that may not stand in a tag name.
bool IsTagBreaker(char c) {
    return c == ' ' || c == '?' || c == '&' || c == '\'';
}

// Replaces byte for byte, so the length and the loop bound stay fixed: "Big Door?" becomes
// "Big_Door_".
DString XmlTag(const char* name) {
    DString tag(name);
    for (int i = 0; i < tag.GetLength(); ++i) {
        if (IsTagBreaker(static_cast<char>(tag.GetByteAt(i))))
            tag.SetAt(i, '_');
    }
    return tag;
}

void WriteTagLine(CObjectFileBuf& stream, const char* opening, const DString& tag) {
    stream.WriteText(opening);
    stream.WriteText(tag);
    stream.WriteLine(">");
}

}  // namespace

void WriteXml(const CObject& object, CObjectFileBuf& stream) {
    const ClassInfo& cls = *object.GetClass();
    // Made once and used for both the opening and the closing tag, so the two match.
    DString tag = XmlTag(cls.GetClassName());
    WriteTagLine(stream, "<", tag);
    stream.Indent();
    for (uint32_t i = 0; i < cls.GetPropertyCount(); ++i) {
        const Property& descriptor = cls.GetProperty(i);
        // A property without a name is passed over before ShouldWrite is asked.
        if (descriptor.GetNameString().IsNotEmpty() && descriptor.ShouldWrite(&object))
            descriptor.WriteXml(&object, stream);
    }
    object.WriteCustomXml(stream);
    stream.Unindent();
    WriteTagLine(stream, "</", tag);
}

bool SaveXmlToFile(const CObject& object, std::string_view path, OpenFlags openFlags) {
    if (!IsDataPathWritable(path, openFlags))
        return false;
    if (openFlags & kOpenCompressed) {
        CObjectFileBuf file;
        if (!file.Open(path, openFlags | kOpenCreateWrite, ObjectIdMode::kNoIds))
            return false;
        WriteXml(object, file);
        // The result of Close becomes the answer, so a failure it reports reaches the caller.
        return file.Close();
    }
    CObjectFileBuf memory;
    if (!memory.OpenMemory(std::make_unique<MemoryStream>(), kOpenCreateWrite | kOpenRead,
                           ObjectIdMode::kNoIds))
        return false;
    WriteXml(object, memory);
    return WriteFileIfChanged(memory, path, openFlags);
}
