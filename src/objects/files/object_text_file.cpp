/*
 * Writes one object as named lines and reads such lines back, both guided by the property
 * descriptors of the object's class. WriteAscii puts out the ID lines, the described properties
 * and then the object's custom ones. A read goes through Object_ReadAsciiNoReset, which guards the
 * nesting depth, checks the opening lines and lets a BlockReader hand each line to a descriptor,
 * the stream's ID table or the object itself. ReadAscii wraps this in the reset before and the
 * AfterRead step after it. The ID line has to come before the properties, since the reader
 * recognises it only there.
 */
#include "objects/files/object_text_file.h"

#include <cstring>
#include <string>

#include "foundation/profiling/profile_zone.h"
#include "foundation/strings/narrow_text.h"
#include "foundation/system/app_exiting.h"
#include "objects/files/object_file_buf.h"
#include "objects/lists/referrer_name.h"
#include "objects/read_policy.h"
#include "objects/reflection/class_registry.h"
#include "objects/reflection/object.h"
#include "objects/reflection/object_visitors.h"

namespace {

// One hook for the whole program; null means that none is set.
ObjectReadHook s_ReadHook = nullptr;

ProfileZone& ReadZone() {
    static ProfileZone zone("Object_ReadAsciiNoReset");
    return zone;
}

// Lines that only separate groups of properties for the human reader.
constexpr const char* kSeparator = "----------";
// Only this many characters are compared, so a longer row of hyphens is skipped too.
constexpr size_t kSeparatorLength = 10;

// The file's ID mode selects which of two descriptor flags counts. ShouldWrite, which looks at the
// object itself, is asked last and only for descriptors that pass the rest.
bool IsPropertyWritten(const Property& descriptor, const CObject& object, bool usesIds) {
    return descriptor.IsSaved() &&
           (usesIds ? descriptor.IsSavedWithIds() : descriptor.IsSavedWithoutIds()) &&
           descriptor.GetNameString().IsNotEmpty() && descriptor.ShouldWrite(&object);
}

void WriteIdLines(const CObject& object, CObjectFileBuf& stream) {
    ObjectIdTable& table = stream.GetIdTable();
    // Called for every object, but only the first call in a file writes. The placeholder may stand
    // before the ID line because the reader does not count it as the block's first entry.
    table.WriteTextPlaceholder();
    table.NoteSaved(object);
    DString line;
    line.Format("%s=0x%08X", ObjectIdTable::kObjectIdName, table.GetIdOf(&object));
    stream.WriteLine(line);
}

void WriteProperties(const CObject& object, CObjectFileBuf& stream) {
    const ClassInfo& cls = *object.GetClass();
    bool usesIds = stream.UsesObjectIds();
    bool forced = usesIds || stream.WritesDefaults();
    // While the application exits, values go out whatever they hold, so that a file saved on the
    // way out does not depend on defaults that the next version may change.
    bool exiting = IsAppExiting();
    for (uint32_t i = 0; i < cls.GetPropertyCount(); ++i) {
        const Property& descriptor = cls.GetProperty(i);
        if (!IsPropertyWritten(descriptor, object, usesIds))
            continue;
        bool isForced = forced || descriptor.IsForceWrite();
        if (descriptor.IsDefault(&object) && !(exiting && !isForced))
            continue;
        descriptor.WriteName(&object, stream);
        descriptor.WriteValue(&object, stream);
    }
}

// The class line of a top-level block must name the object's class or one of its ancestors.
bool IsClassLineFor(const CObject& object, const char* text) {
    // An unknown class name gives null and so a refusal. Accepting ancestors lets a block headed
    // by a base class be read into an object of a derived one.
    ClassInfo* named = GetClassRegistry().FindClass(text);
    return named != nullptr && object.IsKindOf(named);
}

// The brace must be the whole text of its line. On failure the stream stays behind the lines
// already taken.
bool ReadBlockStart(CObject& object, CObjectFileBuf& stream) {
    DString line;
    const char* text = nullptr;
    if (!stream.ReadObjectLine(line, text))
        return false;
    if (std::strcmp(text, "{") == 0)
        return true;
    if (!IsClassLineFor(object, text))
        return false;
    return stream.ReadObjectLine(line, text) && std::strcmp(text, "{") == 0;
}

// A block that belongs to a property is consumed by whoever reads that property, so a brace that
// reaches the line loop has no owner.
void ReportUnexpectedBrace(const CObject& object) {
    DString text;
    text.Format(
        "Found unexpected '{' while parsing class \"%s\" in file \"%s\".  ReadCustomProperties "
        "was likely overridden without calling through to the base class for unhandled "
        "properties.",
        object.GetClass()->GetClassName(), CurrentReferrerName().CStr());
    CurrentReadPolicy().ReportFault("Fatal Error", text);
}

// The lines of one block. Answers through `result` and whether the block ended.
class BlockReader {
public:
    // A reader serves a single block: its first-line flag, first descriptor and fault count
    // describe that block's progress and are not reset.
    BlockReader(CObject& object, CObjectFileBuf& stream, bool embedded)
        : m_Object(object), m_Class(*object.GetClass()), m_Stream(stream), m_Embedded(embedded) {}

    // Answers true only when the block ended as it should; the end of the stream, a fault or too
    // deep a nesting gives false.
    bool Read() {
        for (;;) {
            // Noted before the line is read, so that a line belonging to the enclosing block can
            // be given back.
            uint32_t lineStart = m_Stream.Tell();
            const char* text = nullptr;
            if (!m_Stream.ReadObjectLine(m_Line, text))
                return false;  // the block never closed
            if (std::strncmp(text, kSeparator, kSeparatorLength) == 0)
                continue;
            if (text[0] == '}') {
                if (!m_Embedded)
                    return std::strcmp(text, "}") == 0;
                // The brace closes the enclosing block, whose reader must still see it.
                m_Stream.Seek(lineStart);
                return true;
            }
            if (text[0] == '{') {
                ReportUnexpectedBrace(m_Object);
                if (CurrentReadPolicy().GetOnFault() != ReadPolicy::OnFault::kUseDefault)
                    return false;
                // With a policy of using defaults, the stray block is dropped whole and reading
                // goes on behind its closing brace.
                SkipRestOfBlock();
                continue;
            }
            const char* equals = std::strchr(text, '=');
            if (equals == nullptr)
                continue;
            // The first '=' divides the line, so "A=1=2" gives the name "A" and the value "1=2".
            // The name is copied to get a terminated string of its own.
            m_Name.assign(text, static_cast<size_t>(equals - text));
            switch (ReadProperty(equals + 1, lineStart)) {
            case Outcome::kNext:
                break;
            case Outcome::kBlockEnds:
                m_Stream.Seek(lineStart);
                return true;
            }
            // A failure noted before this block began does not stop it; only a count above the one
            // taken at construction does. With 2 faults at the start, a third ends the read.
            if (m_Stream.IsTooDeep() ||
                (CurrentReadPolicy().HasFailed() && CurrentReadPolicy().GetFaultCount() > m_Faults))
                return false;
        }
    }

private:
    // kNext means the line was used up; kBlockEnds means it belongs to the enclosing block and
    // must be given back.
    enum class Outcome { kNext, kBlockEnds };

    // The lines up to the brace that closes the block just opened, nested blocks included.
    void SkipRestOfBlock() {
        const char* text = nullptr;
        // Depth starts at 1 for the brace already read: "{" makes it 2, and two "}" bring it to 0.
        // The lines overwrite m_Line, so the caller's text pointer is not to be used afterwards.
        for (int depth = 1; depth > 0 && m_Stream.ReadObjectLine(m_Line, text);) {
            if (text[0] == '{')
                ++depth;
            else if (text[0] == '}')
                --depth;
        }
    }

    // Tries the meanings of a name in a fixed order: object ID, descriptor, scoped name, list
    // placeholder and last the object's own handling. A descriptor thus wins over the later ones.
    Outcome ReadProperty(const char* value, uint32_t lineStart) {
        const char* name = m_Name.c_str();
        if (m_First && CompareNoCaseText(name, ObjectIdTable::kObjectIdName) == 0) {
            uint32_t id = 0;
            if (ParseUnsignedNumber(value, id))
                m_Stream.GetIdTable().RegisterObject(id, m_Object);
            // The line is used up even when its number does not parse; the object then stays
            // unregistered.
            m_First = false;
            return Outcome::kNext;
        }
        Property* descriptor = m_Class.FindProperty(name);
        // Asked only when the direct lookup fails, so a property's own name takes precedence over
        // another that also answers to it.
        if (descriptor == nullptr)
            descriptor = m_Class.FindPropertyAnsweringTo(name);
        if (descriptor != nullptr) {
            // In an embedded block a descriptor met again begins the next element of an array.
            if (m_Embedded) {
                // Only the first descriptor of the block counts. With lines X, Y, Y, X the second
                // Y is simply read again, and the second X ends the element.
                if (descriptor == m_FirstDescriptor)
                    return Outcome::kBlockEnds;
                if (m_FirstDescriptor == nullptr)
                    m_FirstDescriptor = descriptor;
            }
            descriptor->ReadValue(&m_Object, name, value, m_Stream, lineStart);
            m_First = false;
            return Outcome::kNext;
        }
        if (const char* scope = std::strstr(name, "::")) {
            // "Base::Speed" is looked up as "Speed". If that is not described either, the
            // shortened name is what the tests below and ReadCustomProperties receive.
            const char* member = scope + 2;
            if (Property* described = m_Class.FindProperty(member)) {
                described->SetValueFromText(&m_Object, value, &m_Stream);
                m_First = false;
                return Outcome::kNext;
            }
            name = member;
        }
        if (CompareNoCaseText(name, ObjectIdTable::kPlaceholderName) == 0) {
            m_Stream.GetIdTable().ReadTextReferenceList(value);
            // m_First stays set here, because the object's ID line follows the placeholder.
            return Outcome::kNext;
        }
        // An embedded object does not get to handle unknown names itself; such a line is taken as
        // the next one of the enclosing block.
        if (m_Embedded)
            return Outcome::kBlockEnds;
        m_Object.ReadCustomProperties(name, value, m_Stream);
        m_First = false;
        return Outcome::kNext;
    }

    CObject& m_Object;
    const ClassInfo& m_Class;
    CObjectFileBuf& m_Stream;
    bool m_Embedded;
    bool m_First = true;
    const Property* m_FirstDescriptor = nullptr;
    // Taken before the first line is read, as the base for telling this block's faults from
    // earlier ones.
    uint32_t m_Faults = CurrentReadPolicy().GetFaultCount();
    DString m_Line;
    std::string m_Name;
};

}  // namespace

void WriteAscii(const CObject& object, CObjectFileBuf& stream, bool withHeader) {
    // BeforeWrite lets an object bring derived fields up to date before they are written; it
    // changes nothing that the object's value consists of.
    const_cast<CObject&>(object).BeforeWrite();
    // Remembered because an object may switch defaults on for itself and what is nested in it; the
    // last line puts the stream's setting back for the objects after it.
    bool writesDefaults = stream.WritesDefaults();
    if (object.WritesDefaultValues())
        stream.SetWritesDefaults(true);
    if (withHeader) {
        stream.WriteLine(object.GetClass()->GetClassName());
        stream.WriteLine("{");
        stream.Indent();
    }
    if (stream.UsesObjectIds())
        WriteIdLines(object, stream);
    WriteProperties(object, stream);
    object.WriteCustomProperties(stream);
    if (withHeader) {
        stream.Unindent();
        stream.WriteLine("}");
    }
    stream.SetWritesDefaults(writesDefaults);
}

bool Object_ReadAsciiNoReset(CObject& object, CObjectFileBuf& stream, bool embedded) {
    ProfileZoneScope zone(ReadZone());
    CallObjectReadHook();
    // A refused entry returns without LeaveObject; every entry that succeeds is paired with the
    // one below, as nothing returns in between.
    if (!stream.EnterObject())
        return false;
    // An embedded object has no class line or opening brace to check. The depth is asked once more
    // because Read answers true at a closing line without looking at it.
    bool result = (embedded || ReadBlockStart(object, stream)) &&
                  BlockReader(object, stream, embedded).Read() && !stream.IsTooDeep();
    stream.LeaveObject();
    return result;
}

bool ReadAscii(CObject& object, CObjectFileBuf& stream) {
    object.BeforeRead();
    // Lines are left out for properties at their default, so without the reset the object would
    // keep old values for them.
    object.ResetToDefaults();
    // On failure the object keeps whatever was read so far and AfterRead does not run, so the
    // caller should not use it as a loaded one.
    if (!Object_ReadAsciiNoReset(object, stream, false))
        return false;
    object.AfterRead(stream.UsesObjectIds() ? nullptr : &GetFixUpVisitor());
    return true;
}

void SetObjectReadHook(ObjectReadHook hook) {
    s_ReadHook = hook;
}

ObjectReadHook GetObjectReadHook() {
    return s_ReadHook;
}

void CallObjectReadHook() {
    if (s_ReadHook != nullptr)
        s_ReadHook();
}
