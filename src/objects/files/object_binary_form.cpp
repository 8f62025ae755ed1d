#include "objects/files/object_binary_form.h"

#include "foundation/profiling/profile_zone.h"
#include "objects/files/object_file_buf.h"
#include "objects/files/object_text_file.h"
#include "objects/reflection/object.h"

namespace {

// A format whose files without IDs carried one more word after the version, read as the next
// format.
constexpr float kFormatWithExtraWord = 24.0f;
constexpr float kFormatAfterExtraWord = 25.0f;
// Records older than this carry no class version at all.
constexpr float kOldestFormatWithClassVersion = 4.0f;

ProfileZone& ReadZone() {
    static ProfileZone zone("CObject_ReadBin");
    return zone;
}

bool IsPropertyInBinary(const Property& descriptor, bool usesIds) {
    return descriptor.IsSavedBinary() &&
           (usesIds ? descriptor.IsSavedWithIds() : descriptor.IsSavedWithoutIds());
}

bool UsesIds(const CObjectFileBuf* objectFile) {
    return objectFile != nullptr && objectFile->UsesObjectIds();
}

// The object's number, and before the file's first object the reference list's position.
bool ReadIdentity(CObject& object, CObjectFileBuf& file) {
    ObjectIdTable& table = file.GetIdTable();
    if (!table.HasPlaceholder() && !table.ReadBinaryReferenceList())
        return false;
    uint32_t id = 0;
    if (file.Tell() + sizeof(id) > file.GetSize())
        return false;
    file.ReadU32(id);
    table.RegisterObject(id, object);
    return true;
}

bool ReadRecord(CObject& object, CFileBuf& file, CObjectFileBuf* objectFile) {
    float format = 0;
    file.ReadFloat(format);
    bool usesIds = UsesIds(objectFile);
    if (usesIds) {
        if (!ReadIdentity(object, *objectFile))
            return false;
    } else if (format == kFormatWithExtraWord) {
        uint32_t skipped = 0;
        file.ReadU32(skipped);
        format = kFormatAfterExtraWord;
    }
    if (format < kOldestFormatWithClassVersion)
        return false;
    float classVersion = 0;
    file.ReadFloat(classVersion);
    const ClassInfo& cls = *object.GetClass();
    if (format != kBinaryObjectFormatVersion || classVersion != cls.GetVersion())
        return false;
    for (uint32_t i = 0; i < cls.GetPropertyCount(); ++i) {
        const Property& descriptor = cls.GetProperty(i);
        if (!IsPropertyInBinary(descriptor, usesIds))
            continue;
        // Every binary value takes at least a byte, and value readers keep the old value on a
        // short read: a record cut short ends here rather than passing as whole.
        if (file.Tell() >= file.GetSize() || !descriptor.ReadBinary(&object, file))
            return false;
    }
    return object.ReadCustomPropBin(file);
}

}  // namespace

void WriteBin(const CObject& object, CFileBuf& file) {
    file.WriteFloat(kBinaryObjectFormatVersion);
    CObjectFileBuf* objectFile = AsObjectFile(file);
    bool usesIds = UsesIds(objectFile);
    if (usesIds) {
        ObjectIdTable& table = objectFile->GetIdTable();
        table.WriteBinaryPlaceholder();
        table.NoteSaved(object);
        file.WriteU32(table.GetIdOf(&object));
    }
    const ClassInfo& cls = *object.GetClass();
    file.WriteFloat(cls.GetVersion());
    for (uint32_t i = 0; i < cls.GetPropertyCount(); ++i) {
        const Property& descriptor = cls.GetProperty(i);
        if (IsPropertyInBinary(descriptor, usesIds))
            descriptor.WriteBinary(&object, file);
    }
    object.WriteCustomPropBin(file);
}

bool CObject_ReadBin(CObject& object, CFileBuf& file) {
    ProfileZoneScope zone(ReadZone());
    CallObjectReadHook();
    CObjectFileBuf* objectFile = AsObjectFile(file);
    if (objectFile != nullptr && !objectFile->EnterObject())
        return false;
    bool result =
        ReadRecord(object, file, objectFile) && (objectFile == nullptr || !objectFile->IsTooDeep());
    if (objectFile != nullptr)
        objectFile->LeaveObject();
    return result;
}
