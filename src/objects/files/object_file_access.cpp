#include "objects/files/object_file_access.h"

#include "foundation/files/file_open.h"
#include "foundation/files/memory_stream.h"
#include "objects/files/object_file_buf.h"
#include "objects/files/object_text_file.h"
#include "objects/lists/referrer_name.h"
#include "objects/read_policy.h"
#include "objects/reflection/class_registry.h"
#include "objects/reflection/object.h"

namespace {

// The bits of a caller's flags that say how to write, which a read of the same path drops.
constexpr OpenFlags kWriteOnlyFlags = kOpenCreate | kOpenWrite | kOpenAppend | kOpenCompressed;

ObjectIdMode ModeOf(bool useIds) {
    return useIds ? ObjectIdMode::kUsesIds : ObjectIdMode::kNoIds;
}

// Faults that the read policy recorded during one read, which then fails under kFailRead.
class PolicyWatch {
public:
    PolicyWatch() : m_Faults(CurrentReadPolicy().GetFaultCount()) {}
    bool Failed() const {
        const ReadPolicy& policy = CurrentReadPolicy();
        return policy.HasFailed() && policy.GetFaultCount() > m_Faults;
    }

private:
    uint32_t m_Faults;
};

bool OpenMemoryFile(CObjectFileBuf& file, ObjectIdMode mode) {
    return file.OpenMemory(std::make_unique<MemoryStream>(), kOpenCreateWrite | kOpenRead, mode);
}

// The object named by the next class line, read from the stream; on failure whatever the read
// registered with the ID table is forgotten before the object goes.
std::unique_ptr<CObject> ReadNamedObject(CObjectFileBuf& stream, CObject** out,
                                         bool fatalIfMissing) {
    DString line;
    const char* className = nullptr;
    if (!stream.ReadObjectLine(line, className))
        return nullptr;
    PolicyWatch watch;
    std::unique_ptr<CObject> object =
        GetClassRegistry().CreateObjectByName(className, fatalIfMissing);
    if (object == nullptr)
        return nullptr;
    if (out != nullptr)
        *out = object.get();
    ObjectIdTable::Mark mark = stream.GetIdTable().GetMark();
    if (!ReadAscii(*object, stream) || watch.Failed()) {
        stream.GetIdTable().RollBackTo(mark);
        if (out != nullptr)
            *out = nullptr;
        return nullptr;
    }
    return object;
}

bool WriteTextForm(const CObject& object, CObjectFileBuf& file) {
    file.SetIndenting(object.UsesIndentation());
    WriteAscii(object, file, true);
    return file.FinishReferences();
}

}  // namespace

bool WriteFileIfChanged(CFileBuf& content, std::string_view path, OpenFlags openFlags,
                        bool compareFirst) {
    if (compareFirst) {
        CFileBuf existing;
        if (CFile_Open(existing, path, (openFlags & ~kWriteOnlyFlags) | kOpenRead)) {
            content.Seek(0);
            if (existing.CompareContents(content))
                return true;
        }
    }
    CFileBuf target;
    if (!CFile_Open(target, path, (openFlags & ~kOpenRead) | kOpenCreateWrite))
        return false;
    content.Seek(0);
    bool copied = content.CopyTo(target);
    return target.Close() && copied;
}

bool LoadFromFile(CObject& object, std::string_view path, OpenFlags openFlags) {
    CObjectFileBuf file;
    // Whole into memory: lines read quickly, and UTF-16 files read by lines only so.
    if (!file.Open(path, openFlags | kOpenRead | kOpenIntoMemory, ObjectIdMode::kNoIds)) {
        object.ResetToDefaults();
        return false;
    }
    ReferrerNameScope referrer{DString(path)};
    PolicyWatch watch;
    bool result = ReadAscii(object, file);
    file.Close();
    return result && !watch.Failed();
}

bool SaveToFile(const CObject& object, std::string_view path, OpenFlags openFlags) {
    OpenFlags flags = openFlags | object.GetSaveFlags();
    if (!(flags & kOpenCreateFolders) && !IsDataPathWritable(path, flags))
        return false;
    bool useIds = object.UsesObjectIds();
    if (flags & kOpenCompressed) {
        // The container is packed when the file closes; an ID file's list must be patched into
        // the text before that, which the packed form does not allow.
        if (useIds)
            return false;
        CObjectFileBuf file;
        if (!file.Open(path, flags | kOpenCreateWrite, ObjectIdMode::kNoIds))
            return false;
        file.SetIndenting(object.UsesIndentation());
        WriteAscii(object, file, true);
        return file.Close();
    }
    CObjectFileBuf memory;
    if (!OpenMemoryFile(memory, ModeOf(useIds)) || !WriteTextForm(object, memory))
        return false;
    // Object numbers count from 1 in writing order, so a file with IDs is as comparable as one
    // without.
    return WriteFileIfChanged(memory, path, flags);
}

std::unique_ptr<CObject> CreateObjectFromFile(const DString& path, OpenFlags openFlags,
                                              bool rewrite, CObject** out, bool useIds) {
    if (out != nullptr)
        *out = nullptr;
    CObjectFileBuf file;
    if (!file.Open(path.View(), openFlags | kOpenRead | kOpenIntoMemory, ModeOf(useIds)))
        return nullptr;
    ReferrerNameScope referrer(path);
    std::unique_ptr<CObject> object = ReadNamedObject(file, out, true);
    file.Close();
    if (object != nullptr && rewrite)
        (void)SaveToFile(*object, path.View(), 0);
    return object;
}

std::unique_ptr<CObject> CreateObjectFromStream(CObjectFileBuf& stream) {
    return ReadNamedObject(stream, nullptr, true);
}

std::unique_ptr<CObject> CreateObjectFromMemory(const void* data, uint32_t size) {
    auto bytes = std::make_unique<uint8_t[]>(size);
    if (size > 0)
        std::memcpy(bytes.get(), data, size);
    CObjectFileBuf file;
    if (!file.OpenMemory(std::make_unique<MemoryStream>(std::move(bytes), size), kOpenRead,
                         ObjectIdMode::kUsesIds))
        return nullptr;
    std::unique_ptr<CObject> object = CreateObjectFromStream(file);
    file.Close();
    return object;
}

ClassInfo* GetClassOfMemoryObject(const void* data, uint32_t size) {
    std::unique_ptr<CObject> object = CreateObjectFromMemory(data, size);
    return object != nullptr ? object->GetClass() : nullptr;
}

std::unique_ptr<CObject> CreateObjectFromMemoryStream(std::unique_ptr<MemoryStream>& stream,
                                                      OpenFlags openFlags, CObject** out,
                                                      bool useIds, bool closeStream,
                                                      bool fatalIfMissing) {
    if (out != nullptr)
        *out = nullptr;
    if (stream == nullptr)
        return nullptr;
    MemoryStream* memory = stream.get();
    uint32_t position = memory->Tell();
    CObjectFileBuf file;
    if (!file.OpenMemory(std::move(stream), openFlags | kOpenRead, ModeOf(useIds)))
        return nullptr;
    file.Seek(position);
    std::unique_ptr<CObject> object = ReadNamedObject(file, out, fatalIfMissing);
    file.FinishReferences();
    if (!closeStream)
        stream.reset(static_cast<MemoryStream*>(file.DetachStream().release()));
    file.Close();
    return object;
}

std::unique_ptr<uint8_t[]> WriteAsciiToMemory(const CObject& object, uint32_t* outSize) {
    CObjectFileBuf file;
    if (!OpenMemoryFile(file, ObjectIdMode::kUsesIds))
        return nullptr;
    WriteAscii(object, file, true);
    file.FinishReferences();
    uint32_t size = file.GetSize();
    if (outSize != nullptr)
        *outSize = size;
    file.Seek(0);
    return file.DetachBuffer();
}
