// The small host services: messages, processor, libraries, module path and system names.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cpu_id.h"
#include "platform/message_box.h"
#include "platform/module_path.h"
#include "platform/shared_library.h"
#include "platform/system_info.h"
#include "support/game_folder.h"

using namespace platform;

TEST(MessageBox, GoesToStderrAndToTheHandler) {
    std::vector<std::string> seen;
    // Title and text are joined with a bar so that one comparison checks both and the order of the
    // calls. The answer depends on the buttons, which shows that the handler's answer is what the
    // caller gets.
    SetMessageBoxHandler([&](const MessageRequest& request) {
        seen.push_back(std::string(request.title) + "|" + std::string(request.text));
        return request.buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
    });
    testing::internal::CaptureStderr();
    const MessageAnswer ok = ShowMessageBox({"Error", "Executable path is not writable."});
    const MessageAnswer yes =
        ShowMessageBox({"Question", "Delete it?", MessageButtons::YesNo, MessageKind::Warning});
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ok, MessageAnswer::Ok);
    EXPECT_EQ(yes, MessageAnswer::Yes);
    EXPECT_EQ(seen, (std::vector<std::string>{"Error|Executable path is not writable.",
                                              "Question|Delete it?"}));
    EXPECT_EQ(written, "Error: Executable path is not writable.\nQuestion: Delete it?\n");
    // The handler holds a reference to the local vector, so it has to go before the test returns;
    // a later message would write into a dead object.
    SetMessageBoxHandler({});
}

TEST(MessageBox, AnswersTheDefaultWhenNobodyCanBeAsked) {
    SetMessageBoxHandler({});
    // The last argument lets 1 replace a value CI may already have. With no handler either, a
    // yes/no question is answered No and a plain message Ok, and both still reach stderr.
    setenv("CI", "1", 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(ShowMessageBox({"Sure?", "Quit", MessageButtons::YesNo}), MessageAnswer::No);
    EXPECT_EQ(ShowMessageBox({"Note", "Saved"}), MessageAnswer::Ok);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Sure?: Quit\nNote: Saved\n");
}

TEST(CpuId, IdentifiesThisProcessor) {
    const CpuId& id = GetCpuId();
    EXPECT_EQ(&id, &GetCpuId());
#if defined(__x86_64__)
    ASSERT_TRUE(id.identified);
    // CPUID returns the vendor in three registers of four characters each, 3 * 4 = 12.
    EXPECT_EQ(id.vendor.size(), 12u);
    EXPECT_TRUE(id.is64Bit);
    // Every 64-bit x86 processor has these.
    EXPECT_TRUE(id.Has(CpuFeature::Mmx));
    EXPECT_TRUE(id.Has(CpuFeature::Sse2));
    EXPECT_GE(id.family, 6u);
    // The extended family is added to the base family when that is 15, as in 15 + 8 = 23, so the
    // displayed one is never smaller.
    EXPECT_GE(id.displayFamily, id.family);
    if (id.Has(CpuFeature::Avx2)) {
        EXPECT_TRUE(id.Has(CpuFeature::Avx));
    }
#else
    EXPECT_EQ(id.is64Bit, sizeof(void*) == 8);
#endif
}

TEST(SharedLibrary, LoadsLibrariesAndFindsTheirSymbols) {
    SharedLibrary library;
    ASSERT_TRUE(library.Open("libm.so.6")) << library.GetError();
    using Function = double (*)(double);
    auto squareRoot = reinterpret_cast<Function>(library.FindSymbol("sqrt"));
    ASSERT_NE(squareRoot, nullptr);
    EXPECT_EQ(squareRoot(81.0), 9.0);
    EXPECT_EQ(library.FindSymbol("NoSuchSymbolHere"), nullptr);
    library.Close();
    // Once closed, the library answers null for a name it found before; squareRoot must not be
    // called from here on.
    EXPECT_EQ(library.FindSymbol("sqrt"), nullptr);

    EXPECT_FALSE(library.Open("Plugins/Missing.so"));
    EXPECT_FALSE(library.GetError().empty());
    ASSERT_TRUE(fixtures::WriteGameFile("Plugins/Broken.so", "not a library"));
    EXPECT_FALSE(library.Open("plugins/broken.SO"));
}

TEST(ModulePath, IsTheGameFolderJoinedWithTheModuleName) {
    EXPECT_EQ(GetModulePath(), fixtures::GetGameFolder() + "Parvel");
    EXPECT_EQ(GetModuleFolder(), fixtures::GetGameFolder());
    // The module path is process-wide: the tests after this one expect it back.
    const std::string saved = GetModulePath();
    // The relative path is joined to the game folder and its backslash becomes a slash; the module
    // folder is what remains up to and including the last slash.
    SetModulePath("Sub\\Game");
    EXPECT_EQ(GetModulePath(), fixtures::GetGameFolder() + "Sub/Game");
    EXPECT_EQ(GetModuleFolder(), fixtures::GetGameFolder() + "Sub/");
    SetModulePath(saved);
}

TEST(SystemInfo, NamesTheUserTheComputerAndTheMemory) {
    // An absent name and an empty one both end up as an empty string here, so either fails.
    EXPECT_FALSE(GetUserName().value_or("").empty());
    EXPECT_FALSE(GetComputerName().value_or("").empty());
    const std::optional<MemoryStatus> memory = GetMemoryStatus();
    ASSERT_TRUE(memory.has_value());
    EXPECT_GT(memory->totalPhysical, 0u);
    EXPECT_LE(memory->availablePhysical, memory->totalPhysical);
    testing::internal::CaptureStderr();
    WriteDebugOutput("Loading...");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Loading...");
}
