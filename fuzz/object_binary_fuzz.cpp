// Object records in their binary form: the first byte picks a concrete class, whose record the
// rest is read as; a record that reads is written and read back.

#include <cstdint>
#include <vector>

#include "foundation/files/memory_stream.h"
#include "foundation/files/open_flags.h"
#include "objects/files/object_binary_form.h"
#include "objects/files/object_file_buf.h"
#include "objects/read_policy.h"
#include "objects/reflection/class_info.h"
#include "objects/reflection/class_registration.h"
#include "objects/reflection/object.h"
#include "support/fuzz_input.h"
#include "support/fuzz_setup.h"

// Reads the input as the binary record of one concrete class, then writes the object to a second
// in-memory file and reads that into a new object of the same class. The class list is built on
// the first input and kept. A record that fails to read ends the run before the write.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::vector<const ClassInfo*> classes;
    static const bool started = [] {
        for (const ClassInfo* cls : BuildClassRecords())
            if (!cls->IsAbstract())
                classes.push_back(cls);
        return fuzzing::StartQuietProcess();
    }();
    (void)started;
    if (classes.empty())
        return 0;
    std::span<const uint8_t> bytes = fuzzing::AsBytes(data, size);
    // The remainder keeps the index inside the list: with 40 classes, a mode of 85 picks entry 5.
    // The list must not be empty here, or this would divide by zero.
    const ClassInfo& cls = *classes[fuzzing::TakeMode(bytes, 255) % classes.size()];
    std::unique_ptr<CObject> object = cls.CreateObject();
    if (!object)
        return 0;
    ReadPolicy policy(ReadPolicy::OnFault::kFailRead);
    ReadPolicyScope scope(policy);
    CObjectFileBuf file(true);
    if (!file.AttachStream(std::make_unique<MemoryStream>(), kOpenCreateWrite | kOpenRead))
        return 0;
    file.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    // Writing left the position at the end, so the read needs it back at the start.
    file.Seek(0);
    if (!CObject_ReadBin(*object, file))
        return 0;
    CObjectFileBuf copy(true);
    if (!copy.AttachStream(std::make_unique<MemoryStream>(), kOpenCreateWrite | kOpenRead))
        return 0;
    WriteBin(*object, copy);
    copy.Seek(0);
    std::unique_ptr<CObject> again = cls.CreateObject();
    (void)CObject_ReadBin(*again, copy);
    return 0;
}
