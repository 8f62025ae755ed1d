/*
 * Tests how messages get their type ids and how a broadcast reaches the listeners. A listener
 * joins the process-wide list by being constructed and leaves it by being destroyed, so the scope
 * of each test's objects decides who hears its messages. Scripted listeners write their names to a
 * shared log, whose order is then compared with the order of the calls. The member-function
 * listener is instead called directly, which checks its type filter without the list.
 */
#include "foundation/messages/message_listener.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A listener whose answer and side effect the test chooses.
class ScriptedListener : public CMessageListener {
public:
    ScriptedListener(std::vector<std::string>* log, std::string name, bool answer)
        : m_Log(log), m_Name(std::move(name)), m_Answer(answer) {}
    // The name is logged before the side effect runs, so the log shows this listener ahead of any
    // that the side effect creates. The answer is returned whatever the side effect did.
    bool OnMessage(CMessage&) override {
        m_Log->push_back(m_Name);
        if (m_Then)
            m_Then();
        return m_Answer;
    }
    void Then(std::function<void()> then) { m_Then = std::move(then); }

private:
    // Not owned: the log is declared before the listeners in each test, so it outlives them.
    std::vector<std::string>* m_Log;
    std::string m_Name;
    bool m_Answer;
    // Empty unless Then was called, and tested before use because calling an empty std::function
    // throws.
    std::function<void()> m_Then;
};

TEST(InputMessageRegistry, NamesKeepTheirIdsAndNewNamesGetTheNext) {
    const uint32_t mouseDown = InputMessageRegistry::GetTypeId("CMouseDownMessage");
    EXPECT_EQ(InputMessageRegistry::GetTypeId("CMouseDownMessage"), mouseDown);
    EXPECT_EQ(CMouseDownMessage::TypeId(), mouseDown);
    const uint32_t count = InputMessageRegistry::GetTypeCount();
    // Asking for an unknown name registers it. Ids count up from 0, so the number of types before
    // the call is the id that the new name receives.
    EXPECT_EQ(InputMessageRegistry::GetTypeId("CSomethingNewMessage"), count);
    EXPECT_EQ(InputMessageRegistry::GetTypeName(count), "CSomethingNewMessage");
    EXPECT_EQ(InputMessageRegistry::GetTypeName(count + 1), "");
}

TEST(Messages, EveryTypeHasItsOwnIdAndCarriesItsFields) {
    const uint32_t ids[] = {CKeyDownMessage::TypeId(),
                            CKeyUpMessage::TypeId(),
                            CMouseDownMessage::TypeId(),
                            CMouseUpMessage::TypeId(),
                            CMouseMovedMessage::TypeId(),
                            CMouseWheelMovedMessage::TypeId(),
                            CMouseDoubleClickedMessage::TypeId(),
                            CCharacterTypedMessage::TypeId(),
                            CDoIdleProcessingMessage::TypeId(),
                            CPlaySoundMessage::TypeId()};
    // Each pair is compared once, since b starts after a.
    for (size_t a = 0; a < std::size(ids); ++a)
        for (size_t b = a + 1; b < std::size(ids); ++b)
            EXPECT_NE(ids[a], ids[b]);
    const CMouseWheelMovedMessage wheel(2, -3, {10, 20});
    EXPECT_TRUE(wheel.IsOfType(CMouseWheelMovedMessage::TypeId()));
    EXPECT_EQ(wheel.GetMouseIndex(), 2u);
    EXPECT_EQ(wheel.GetNotches(), -3);
    EXPECT_EQ(wheel.GetPoint(), (IntPoint{10, 20}));
    EXPECT_EQ(wheel.GetHandled(), 0u);
    const CMouseMovedMessage moved(0, {5, 6}, {-1, 2});
    EXPECT_EQ(moved.GetMotion(), (IntPoint{-1, 2}));
    EXPECT_EQ(CPlaySoundMessage("UI/Button Action.wav").GetName(), "UI/Button Action.wav");
    // The two button flags are separate bits that combine to 5, binary 101.
    EXPECT_EQ(CMouseDownMessage(0, kMouseLeft | kMouseMiddle, {}).GetButtons(), 5u);
}

TEST(MessageListenerList, BroadcastCallsEveryoneAndOrsTheAnswers) {
    CCharacterTypedMessage message('a');
    EXPECT_FALSE(CMessageListenerList::Get().Broadcast(message));  // nobody listens
    std::vector<std::string> log;
    ScriptedListener first(&log, "first", true), second(&log, "second", true),
        third(&log, "third", false);
    // The first listener already answers true, yet the other two are still called. The result is
    // true if at least one answer is, even though the last one is false.
    EXPECT_TRUE(CMessageListenerList::Get().Broadcast(message));
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "third"}));
    // The answers go into the return value only; the message's own handled count is left alone.
    EXPECT_EQ(message.GetHandled(), 0u);
}

TEST(MessageListenerList, ListenersComeAndGoDuringABroadcast) {
    std::vector<std::string> log;
    // Construction order is call order, so the killer has its turn before the listener it
    // destroys.
    ScriptedListener killer(&log, "killer", false);
    auto doomed = std::make_unique<ScriptedListener>(&log, "doomed", false);
    ScriptedListener last(&log, "last", false);
    std::unique_ptr<ScriptedListener> late;
    // The side effect runs in both broadcasts. The second time doomed is already empty, so reset
    // does nothing, and the check on late keeps a second newcomer from joining.
    killer.Then([&] {
        doomed.reset();
        if (!late)
            late = std::make_unique<ScriptedListener>(&log, "late", false);
    });
    CDoIdleProcessingMessage message;
    CMessageListenerList::Get().Broadcast(message);
    // The destroyed listener is not called and skips nobody; the new one joins at the end.
    EXPECT_EQ(log, (std::vector<std::string>{"killer", "last", "late"}));
    // The count is back at three: doomed has left and late has joined.
    EXPECT_EQ(CMessageListenerList::Get().GetCount(), 3u);
    log.clear();
    CMessageListenerList::Get().Broadcast(message);
    EXPECT_EQ(log, (std::vector<std::string>{"killer", "last", "late"}));
}

class Owner {
public:
    bool Take(CMessage& message) {
        seen.push_back(message.GetTypeId());
        // Always true, so a false from OnMessage can come only from the type filter.
        return true;
    }
    std::vector<uint32_t> seen;
};

TEST(CMemberMessageListener, FiltersByTypeOrTakesEverything) {
    Owner owner;
    // The third argument limits the listener to one type id; the one below leaves it out and takes
    // every message.
    CMemberMessageListener<Owner> keys(&owner, &Owner::Take, CKeyDownMessage::TypeId());
    CMemberMessageListener<Owner> all(&owner, &Owner::Take);
    CKeyDownMessage key(30);
    CKeyUpMessage up(30);
    EXPECT_TRUE(keys.OnMessage(key));
    EXPECT_FALSE(keys.OnMessage(up));
    EXPECT_TRUE(all.OnMessage(up));
    // Two entries for three calls: the key-up message that the filter turned down never reached
    // Take.
    EXPECT_EQ(owner.seen,
              (std::vector<uint32_t>{CKeyDownMessage::TypeId(), CKeyUpMessage::TypeId()}));
}

}  // namespace
