// Object files in their text form, as players' files reach the reader: a class-name line, then
// properties, nested objects and arrays, read under the lenient policy of players' files.

#include <cstdint>

#include "objects/files/object_file_access.h"
#include "objects/read_policy.h"
#include "objects/reflection/class_registration.h"
#include "objects/reflection/object.h"
#include "support/fuzz_setup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = [] {
        (void)BuildClassRecords();
        return fuzzing::StartQuietProcess();
    }();
    (void)started;
    ReadPolicy policy(size % 2 == 0 ? ReadPolicy::OnFault::kFailRead
                                    : ReadPolicy::OnFault::kUseDefault);
    ReadPolicyScope scope(policy);
    std::unique_ptr<CObject> object = CreateObjectFromMemory(data, static_cast<uint32_t>(size));
    if (object) {
        uint32_t written = 0;
        (void)WriteAsciiToMemory(*object, &written);
    }
    return 0;
}
