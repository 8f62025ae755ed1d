// "Local.txt", the table of translations: pairs of ENGLISH and LOCALIZED lines with their tokens.
// A table with faults ends the program once every fault is shown (the translator mends it before
// playing on), so this target is fuzzed with -fork and -ignore_crashes: only a crash, hang or
// exhausted memory inside the reader is a finding. A table that loads translates and learns
// texts, which appends to the file.

#include <cstdint>
#include <string>

#include "foundation/localization/localization.h"
#include "foundation/strings/dstring.h"
#include "support/fuzz_setup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = fuzzing::StartQuietProcess();
    (void)started;
    const std::string path = fuzzing::WriteScratchFile(kLocalizationFileName, {data, size});
    if (path.empty())
        return 0;
    CLocalization& table = CLocalization::Get();
    if (!table.Load(path, size % 2 == 0))
        return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    for (const std::string& text :
         {std::string("Play"), std::string("%d points"), input.substr(0, input.find('\n'))}) {
        DString translated(text.c_str());
        table.Translate(translated, "Fuzz", 0);
        DString localized(text.c_str());
        table.Localize(localized, nullptr, 0);
    }
    return 0;
}
