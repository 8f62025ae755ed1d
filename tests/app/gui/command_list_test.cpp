/*
 * Checks that a command list runs its commands in the order they were added, owns them and deletes
 * them last to first, and combines their enabled states.
 */
#include "app/gui/command_list.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Records its runs and its destruction in one shared text.
class Recorder : public CJCommand {
public:
    Recorder(std::string* log, char name) : m_Log(log), m_Name(name) {}
    ~Recorder() override { *m_Log += std::string("~") + m_Name; }
    void Run() override { *m_Log += m_Name; }

private:
    // Not owned. The destructor writes to it too, so the text must outlive the list.
    std::string* m_Log;
    char m_Name;
};

}  // namespace

TEST(CommandList, RunsInOrderAndDeletesFromTheLast) {
    // The inner scope destroys the list while the text is still there to be read.
    std::string log;
    {
        CJCommandList list(new Recorder(&log, 'a'));
        list.Add(new Recorder(&log, 'b'));
        list.Run();
        EXPECT_EQ(log, "ab");
    }
    EXPECT_EQ(log, "ab~b~a");
}

TEST(CommandList, EnabledWhenAllAreAndHasAStateWhenOneHas) {
    CJCommandList empty;
    EXPECT_TRUE(empty.IsEnabled());
    EXPECT_FALSE(empty.HasEnabledState());

    int runs = 0;
    CJCommandList list(new CJMethodCommand([&runs] { ++runs; }));
    list.Add(new CJMethodCommand([&runs] { ++runs; }, [] { return false; }));
    EXPECT_FALSE(list.IsEnabled());
    EXPECT_TRUE(list.HasEnabledState());
    // Run does not ask IsEnabled: the disabled command runs as well, giving 2.
    list.Run();
    EXPECT_EQ(runs, 2);
}
