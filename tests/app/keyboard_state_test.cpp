// The keyboard state of the toolkit: key marks, the typed-key ring, hooks, the disabled flag and
// typed key sequences.

#include <gtest/gtest.h>

#include "app/window_manager.h"

namespace {

constexpr std::uint32_t kKeyA = 0x1E;
constexpr std::uint32_t kKeyB = 0x30;

int g_Fired = 0;
void CountFire() {
    ++g_Fired;
}

// Returning true claims the key.
bool TakeEverything(void*, std::uint32_t) {
    return true;
}

// The keyboard state is process-wide: each test starts with no key down, marked or typed, and
// leaves none behind.
class KeyboardState : public testing::Test {
protected:
    void SetUp() override {
        WindowManager::Get().ResetKeys(true);
        g_Fired = 0;
    }
    // TearDown runs after a failed test too, so a test that stops while input is disabled does not
    // leave it so for the next one.
    void TearDown() override {
        (void)WindowManager::SetInputDisabled(false);
        WindowManager::Get().ResetKeys(true);
    }
};

using KeySequences = KeyboardState;

}  // namespace

TEST_F(KeyboardState, TypedKeyRingKeepsTheLastNineOldestFirst) {
    WindowManager& keys = WindowManager::Get();
    // From a to k is eleven keys, so the ring of nine drops a and b.
    for (char c = 'a'; c <= 'k'; ++c)
        keys.QueueTypedKey(static_cast<std::uint32_t>(c));
    std::string popped;
    // An empty ring pops 0, which ends the loop.
    while (std::uint32_t code = keys.PopTypedKey())
        popped += static_cast<char>(code);
    EXPECT_EQ(popped, "cdefghijk");
}

// Consuming leaves the press mark in place while the key is held, whereas popping removes it. A
// repeated KeyDown without a KeyUp does not make a second press.
TEST_F(KeyboardState, HeldKeyConsumesEveryFrameButPopsOncePerPress) {
    WindowManager& keys = WindowManager::Get();
    keys.KeyDown(kKeyA);
    EXPECT_TRUE(keys.ConsumeKeyPress(kKeyA));
    EXPECT_TRUE(keys.ConsumeKeyPress(kKeyA));
    keys.KeyDown(kKeyA);  // auto-repeat
    EXPECT_EQ(keys.PopPressedKey(), kKeyA);
    EXPECT_EQ(keys.PopPressedKey(), 0u);
    EXPECT_TRUE(keys.IsKeyDown(kKeyA));
    keys.KeyUp(kKeyA);
    EXPECT_FALSE(keys.ConsumeKeyPress(kKeyA));
}

TEST_F(KeyboardState, AKeyTakenByAHookIsStillMarked) {
    WindowManager& keys = WindowManager::Get();
    keys.AddKeyDownHook(&TakeEverything, nullptr);
    keys.KeyDown(kKeyB);
    // The hook's claim does not keep the key out of the state table: both the down and the pressed
    // mark are set.
    EXPECT_EQ(keys.GetKeyState(kKeyB), WindowManager::kDown | WindowManager::kPressed);
}

TEST_F(KeyboardState, DisabledInputHidesPressesButNotStatesOrTypedKeys) {
    WindowManager& keys = WindowManager::Get();
    keys.KeyDown(kKeyA);
    keys.QueueTypedKey('a');
    // The call returns the previous setting, so it answers false here and true when input is
    // enabled again below.
    EXPECT_FALSE(WindowManager::SetInputDisabled(true));
    EXPECT_FALSE(keys.ConsumeKeyPress(kKeyA));
    EXPECT_EQ(keys.PopPressedKey(), 0u);
    EXPECT_TRUE(keys.IsKeyDown(kKeyA));
    EXPECT_EQ(keys.PopTypedKey(), static_cast<std::uint32_t>('a'));
    EXPECT_TRUE(WindowManager::SetInputDisabled(false));
    // The press made before input was disabled was only hidden, not dropped, so it can be popped
    // now.
    EXPECT_EQ(keys.PopPressedKey(), kKeyA);
}

TEST_F(KeyboardState, ComboNeedsAPressAndEveryModifierDown) {
    constexpr std::uint32_t kCtrl = 0x1D, kShift = 0x2A;
    WindowManager& keys = WindowManager::Get();
    keys.KeyDown(kCtrl);
    keys.KeyDown(kKeyA);
    // Shift is not down, so the combo fails, and a failed combo must leave the press unused for
    // the next call. A modifier given as 0 asks for nothing.
    EXPECT_FALSE(keys.ConsumeKeyCombo(kKeyA, kCtrl, kShift, 0));
    EXPECT_TRUE(keys.ConsumeKeyCombo(kKeyA, kCtrl, 0, 0));
    EXPECT_FALSE(keys.ConsumeKeyCombo(kKeyA, kCtrl, 0, 0));  // the press was used
    // Using up the press of A does not touch the down mark of Ctrl.
    EXPECT_TRUE(keys.IsModifierDown());
}

TEST_F(KeyboardState, PopPressedKeyExceptSkipsTheGivenKey) {
    WindowManager& keys = WindowManager::Get();
    keys.MarkKeyPressed(kKeyA);
    keys.MarkKeyPressed(kKeyB);
    EXPECT_EQ(keys.PopPressedKeyExcept(kKeyA), kKeyB);
    // The skipped key is not left waiting: after the call above its press can't be popped either.
    EXPECT_EQ(keys.PopPressedKey(), 0u);
}

TEST_F(KeyboardState, ResetClearsMarksAndRing) {
    WindowManager& keys = WindowManager::Get();
    keys.KeyDown(kKeyA);
    keys.QueueTypedKey('x');
    // Both kinds of record are filled first, the key marks and the typed ring, so the pops below
    // show that one reset empties the two.
    keys.ResetKeys(true);
    EXPECT_FALSE(keys.IsKeyDown(kKeyA));
    EXPECT_EQ(keys.PopActiveKey(), 0u);
    EXPECT_EQ(keys.PopTypedKey(), 0u);
    EXPECT_TRUE(keys.IsKeyDown(0));  // the pseudo key
}

TEST_F(KeySequences, AMismatchStartsOverWithoutRetryingTheKey) {
    KeySequenceList& sequences = KeySequenceList::Get();
    sequences.Add("abc", &CountFire);
    sequences.Enable();
    WindowManager& keys = WindowManager::Get();
    // The first A matches, the second is a mismatch and resets the progress. It is not tried again
    // as a first letter, so B and C find no word begun and nothing fires.
    for (char c : std::string_view("AABC"))
        keys.QueueTypedKey(static_cast<std::uint32_t>(c));
    EXPECT_EQ(g_Fired, 0);
    // The word was added in lower case, and mixed case still completes it.
    for (char c : std::string_view("aBc"))
        keys.QueueTypedKey(static_cast<std::uint32_t>(c));
    EXPECT_EQ(g_Fired, 1);
    // The typed keys still reach the ring.
    EXPECT_EQ(keys.GetTypedKeyCount(), 7u);

    // Disabling stops the matching, so the counter stays at 1. The list is shared by the process,
    // so this also keeps later tests from firing the word.
    sequences.Disable();
    for (char c : std::string_view("abc"))
        keys.QueueTypedKey(static_cast<std::uint32_t>(c));
    EXPECT_EQ(g_Fired, 1);
}

// Every start of the game adds its words again: a word typed after the second start still does
// its work once, not once per start.
TEST_F(KeySequences, AWordAddedAgainFiresOnce) {
    KeySequenceList& sequences = KeySequenceList::Get();
    sequences.Add("xyz", &CountFire);
    sequences.Add("xyz", &CountFire);
    sequences.Enable();
    for (char c : std::string_view("xyz"))
        WindowManager::Get().QueueTypedKey(static_cast<std::uint32_t>(c));
    EXPECT_EQ(g_Fired, 1);
    sequences.Disable();
}
