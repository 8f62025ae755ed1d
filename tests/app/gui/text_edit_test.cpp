/*
 * Drives a CJTextEdit by calling its key, mouse and clipboard methods directly, then checks the
 * text, the caret and selection anchor, the notifications that reached the parent and the sounds
 * played. Each test builds its field through MakeEdit, which attaches it to the fixture's root
 * window and empties that window's command log, so counts start from zero. Insert mode and the
 * held Shift key outlive a single field, so the tests that change them put them back.
 */
#include "app/gui/text_edit.h"

#include <gtest/gtest.h>

#include "app/gui/clipboard.h"
#include "platform/keyboard.h"
#include "support/app/gui/control_fixture.h"

namespace {

// OnKeyDown takes editing keys and typed characters in one argument; these codes lie below the
// space character (32), so they cannot clash with printable text.
constexpr std::uint32_t kLeft = 11;
constexpr std::uint32_t kEnd = 14;
constexpr std::uint32_t kInsert = 16;
constexpr std::uint32_t kDelete = 17;

class TextEditTest : public fixtures::ControlTest {
protected:
    CJTextEdit& MakeEdit(const char* text) {
        auto* edit = new CJTextEdit(m_Root.get(), DString(text));
        m_Root->AddChild(edit);
        // Drops whatever building and attaching the field reported, so later counts cover the
        // test's own edits.
        m_Root->commands.clear();
        return *edit;
    }
    // Sends one key per character and ignores the results, so a refused character does not stop
    // the rest. The cast keeps characters above 127 from widening to huge values.
    static void Type(CJTextEdit& edit, const char* text) {
        for (const char* c = text; *c; ++c)
            edit.OnKeyDown(static_cast<unsigned char>(*c));
    }
};

TEST_F(TextEditTest, AValueOutsideTheRangeIsUndoneWithOneErrorAndNoNotification) {
    CJTextEdit& edit = MakeEdit("10");
    edit.SetRange(0, 100);
    // Ends the initial selection. Otherwise the 5 would replace "10" and give a valid 5 instead of
    // 105, which is over the maximum.
    edit.OnKeyDown(kEnd);
    EXPECT_TRUE(edit.OnKeyDown('5'));
    EXPECT_EQ(edit.GetTitle(), "10");
    EXPECT_EQ(edit.GetCaret(), 2u);
    EXPECT_TRUE(m_Root->commands.empty());
    EXPECT_EQ(m_Sounds.sounds, std::vector<std::string>{kRefusedInputSound});

    // The caret moves between the digits, so the point gives "1.0", which is in range and is the
    // first change notified.
    edit.OnKeyDown(kLeft);
    Type(edit, ".");
    EXPECT_EQ(edit.GetTitle(), "1.0");
    EXPECT_EQ(m_Root->CountCode(NotifyCode::Changed), 1);
}

TEST_F(TextEditTest, NumericOnlyRefusesLettersAndTakesSignAndPoint) {
    CJTextEdit& edit = MakeEdit("");
    edit.SetNumericOnly(true);
    // A refused letter comes back as not handled, unlike a digit undone for its range, which
    // returns true.
    EXPECT_FALSE(edit.OnKeyDown('a'));
    EXPECT_EQ(m_Sounds.sounds.size(), 1u);
    Type(edit, "-1.5");
    EXPECT_EQ(edit.GetTitle(), "-1.5");
    // Each keystroke notifies, so the unfinished "-" and "-1." are accepted on the way to "-1.5".
    EXPECT_EQ(m_Root->CountCode(NotifyCode::Changed), 4);
}

TEST_F(TextEditTest, TypingReplacesTheSelectionAndOverwriteInsertsAtTheEnd) {
    CJTextEdit& edit = MakeEdit("abc");  // all selected when built
    Type(edit, "x");
    EXPECT_EQ(edit.GetTitle(), "x");
    CJTextEdit::SetInsertMode(false);
    edit.OnKeyDown(5);  // Home
    // The y overwrites the x; the z finds nothing left to overwrite and is appended. Insert mode
    // would have given "yzx".
    Type(edit, "yz");
    // The mode is static and shared by all fields, so it is restored before the check.
    CJTextEdit::SetInsertMode(true);
    EXPECT_EQ(edit.GetTitle(), "yz");
}

TEST_F(TextEditTest, BackspaceAndDeleteRemoveOneCharacterOrTheSelection) {
    CJTextEdit& edit = MakeEdit("abcd");
    edit.SetSelection(0, 0);
    // With nothing to the left the key still counts as handled, but no change is notified.
    EXPECT_TRUE(edit.OnKeyDown(EditKey::Backspace));
    EXPECT_EQ(edit.GetTitle(), "abcd");
    EXPECT_TRUE(m_Root->commands.empty());

    // Covers "bc". Removing both counts as one change, and deleting the "d" afterwards is the
    // second.
    edit.SetSelection(1, 3);
    edit.OnKeyDown(EditKey::Backspace);
    EXPECT_EQ(edit.GetTitle(), "ad");
    EXPECT_EQ(edit.GetCaret(), 1u);
    edit.OnKeyDown(kDelete);
    EXPECT_EQ(edit.GetTitle(), "a");
    edit.OnKeyDown(kDelete);  // at the end: nothing
    EXPECT_EQ(m_Root->CountCode(NotifyCode::Changed), 2);
}

TEST_F(TextEditTest, ADeletionThatLeavesTheRangeIsUndoneWithTheCaretAndNotNotified) {
    CJTextEdit& edit = MakeEdit("50");
    edit.SetRange(10, 100);
    edit.SetSelection(1, 1);
    edit.OnKeyDown(kDelete);  // "5" is below the minimum
    EXPECT_EQ(edit.GetTitle(), "50");
    EXPECT_EQ(edit.GetCaret(), 1u);
    EXPECT_EQ(edit.GetSelectionAnchor(), 1u);
    EXPECT_TRUE(m_Root->commands.empty());
}

TEST_F(TextEditTest, ShiftExtendsTheSelectionAndShiftInsertIsLeftToTheScreenWhenEditable) {
    CJTextEdit& edit = MakeEdit("abc");
    edit.SetSelection(3, 3);
    HoldKey(platform::scan::kLeftShift, true);
    // The anchor stays at 3 while two steps take the caret to 1.
    edit.OnKeyDown(kLeft);
    edit.OnKeyDown(kLeft);
    EXPECT_EQ(edit.GetSelectionAnchor(), 3u);
    EXPECT_EQ(edit.GetCaret(), 1u);
    EXPECT_FALSE(edit.OnKeyDown(kInsert));
    edit.SetEditable(false);
    EXPECT_TRUE(edit.OnKeyDown(kInsert));
    HoldKey(platform::scan::kLeftShift, false);
}

TEST_F(TextEditTest, PasteDropsControlCodesAndCopyTakesTheRealTextOfAPassword) {
    CJTextEdit& edit = MakeEdit("secret");
    edit.SetPassword(true);
    edit.SetSelection(0, 3);
    ASSERT_TRUE(edit.Copy(true));
    DString copied;
    ASSERT_TRUE(CClipboard::Get().GetText(copied));
    EXPECT_EQ(copied, "sec");

    // The backspace and the code 1 are dropped, leaving "xyz" to go in at the end, position 6.
    m_Backend->GetHeadlessClipboard().CopyFromOtherProgram("x\by\x01z");
    edit.SetSelection(6, 6);
    ASSERT_TRUE(edit.Paste(true));
    EXPECT_EQ(edit.GetTitle(), "secretxyz");

    edit.SetSelection(2, 2);
    EXPECT_FALSE(edit.Copy(true));  // nothing selected
    // With the clipboard barred, Cut fails even though text is selected, and must not delete it.
    edit.SetClipboardAllowed(false);
    edit.SetSelection(0, 2);
    EXPECT_FALSE(edit.Cut(true));
    EXPECT_EQ(edit.GetTitle(), "secretxyz");
}

TEST_F(TextEditTest, TheMousePutsTheCaretByTheWidthsOfTheShownCharacters) {
    CJTextEdit& edit = MakeEdit("abcdef");
    // Every box-font character is 5 pixels wide; the answer is the largest n whose width less
    // 2 lies left of x.
    struct Case {
        int x;
        std::uint32_t caret;
    };
    // For x = 14, three characters give 15 - 2 = 13, left of 14, while four give 18, so the answer
    // is 3. For x = 3, one character gives 3, which is not left of it, so the answer is 0.
    for (const Case& c : {Case{0, 0u}, Case{3, 0u}, Case{4, 1u}, Case{14, 3u}, Case{200, 0u}}) {
        EXPECT_EQ(edit.CharacterAt(c.x), c.caret) << c.x;
    }
    edit.OnMouseDown(MouseButton::Left, {edit.GetScreenRect().left + 9, 2});
    EXPECT_EQ(edit.GetCaret(), 2u);
    EXPECT_EQ(edit.GetSelectionAnchor(), 2u);
}

// With room beside the text, the letters stand that far in from the frame: a fitted field takes
// only what fits between the two margins, and the mouse finds the characters where they stand.
TEST_F(TextEditTest, TheSideMarginKeepsTheTextInFromTheFrame) {
    CJTextEdit& edit = MakeEdit("");
    edit.SetWidth(34);  // 30 pixels inside, less two margins of 5: four characters of 5 pixels
    edit.SetFitWidth(true);
    edit.SetSideMargin(5);
    // A fifth character would need 25 pixels where 20 are free, so the "e" is refused with a
    // sound.
    Type(edit, "abcde");
    EXPECT_EQ(edit.GetTitle(), "abcd");
    EXPECT_EQ(m_Sounds.sounds, std::vector<std::string>{kRefusedInputSound});
    // Without the margin the same field takes six.
    edit.SetSideMargin(0);
    Type(edit, "ef");
    EXPECT_EQ(edit.GetTitle(), "abcdef");
    edit.SetSideMargin(5);
    EXPECT_EQ(edit.CharacterAt(4), 0u);
    // The margin is taken off first: 9 - 5 = 4, and one character's 5 - 2 = 3 lies left of that.
    EXPECT_EQ(edit.CharacterAt(9), 1u);
}

}  // namespace
