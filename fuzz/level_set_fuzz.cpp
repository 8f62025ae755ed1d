// Level sets that players make or download: object text with object ids, read under the policy
// of players' sets, which refuses unknown classes and statements a set has no business running.
// A set that reads is written out again, as the editor would save it.

#include <cstdint>

#include "game/board/level_set.h"
#include "objects/files/object_file_access.h"
#include "objects/read_policy.h"
#include "props/prop.h"
#include "support/fuzz_drawing.h"
#include "support/fuzz_setup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = [] {
        fuzzing::StartFrameClasses(32);
        RegisterPropProperties();
        return fuzzing::StartQuietProcess();
    }();
    (void)started;
    LevelSetReadPolicy policy;
    ReadPolicyScope scope(policy);
    std::unique_ptr<CObject> set = CreateObjectFromMemory(data, static_cast<uint32_t>(size));
    if (set && !policy.HasFailed()) {
        uint32_t written = 0;
        (void)WriteAsciiToMemory(*set, &written);
    }
    return 0;
}
