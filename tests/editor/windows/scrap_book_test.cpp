// The scrap book: objects go from the clipboard into it and back, survive closing and reopening,
// an unreadable book is kept aside instead of being overwritten, and only one window is open.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/gui/button.h"
#include "app/gui/list_box.h"
#include "editor/scrap_book/scrap_book.h"
#include "objects/clipboard/object_clipboard.h"
#include "objects/properties/comment_property.h"
#include "platform/backend.h"
#include "platform/clipboard.h"
#include "support/editor/editor_window_fixture.h"
#include "support/game_folder.h"

namespace {

// Every test starts without a book on disk, because SetUp deletes whatever an earlier test left at
// m_Path. The windows opened here all work on that one file, so closing and reopening goes through
// the disk.
class ScrapBookTest : public fixtures::EditorWindowTest {
protected:
    void SetUp() override {
        EditorWindowTest::SetUp();
        m_Path = fixtures::GetGamePath("Scrap Book.object.txt");
        std::error_code error;
        // The error_code overload keeps a missing file, the usual case, from throwing.
        std::filesystem::remove(m_Path, error);
    }
    CScrapBookWindow* Open() {
        CScrapBookWindow* book = CScrapBookWindow::Open(m_Screen.get(), m_Path);
        Step();
        return book;
    }
    // Settle must run before GetOpen is asked, since the request alone is not expected to have
    // closed the window. The caller's pointer is dead afterwards and has to be replaced through
    // Open.
    void CloseBook(CScrapBookWindow* book) {
        book->RequestClose();
        Settle();
        EXPECT_EQ(CScrapBookWindow::GetOpen(), nullptr);
    }
    // An ASSERT in here ends only this helper, so a failed copy is reported but the calling test
    // carries on.
    static void CopyPart(int size) {
        CKindsPart part;
        part.ResetToDefaults();
        part.m_Size = size;
        ASSERT_TRUE(GetClipboard().Copy(part));
    }
    std::string m_Path;
};

TEST_F(ScrapBookTest, ScrapsComeFromTheClipboardNewestFirstAndGoBackToIt) {
    CScrapBookWindow* book = Open();
    EXPECT_EQ(book->GetClipboardPreview(), "");
    Click(Centre(*book->GetAddButton()));
    EXPECT_EQ(book->GetRows().GetCount(), 0u);  // an empty clipboard adds nothing

    for (int size : {1, 2, 3}) {
        CopyPart(size);
        Click(Centre(*book->GetAddButton()));
    }
    ASSERT_EQ(book->GetRows().GetCount(), 3u);
    // This reference follows the live list: after each Add, scraps[0] is the newest scrap. It must
    // not be used once the book is closed.
    auto& scraps = book->GetData().GetScraps();
    EXPECT_EQ(static_cast<CKindsPart*>(scraps[0].get())->m_Size, 3);
    // The row text is split into columns by tabs, and the first column counts from 1, so row 0
    // starts with "1" and a tab.
    EXPECT_EQ(std::string(book->GetRows().GetName(0)).substr(0, 2), "1\t");

    // Plain text from another program is previewed as itself and kept as a text object.
    ASSERT_TRUE(platform::GetBackend().GetClipboard().SetData(
        platform::Clipboard::kTextFormat, std::as_bytes(std::span("Hello", 5))));
    EXPECT_EQ(book->GetClipboardPreview(), "Hello");
    Click(Centre(*book->GetAddButton()));
    ASSERT_EQ(book->GetRows().GetCount(), 4u);
    EXPECT_NE(dynamic_cast<CStringWrappedInAnObject*>(scraps[0].get()), nullptr);

    // Copy puts the selected scrap back; the scrap stays.
    book->GetList()->SetSelectedRow(2, true);
    // The rows are now text, 3, 2, 1, so the selected row 2 holds the part of size 2.
    Click(Centre(*book->GetCopyButton()));
    std::unique_ptr<CObject> pasted = GetClipboard().Paste(false);
    ASSERT_NE(dynamic_cast<CKindsPart*>(pasted.get()), nullptr);
    EXPECT_EQ(static_cast<CKindsPart*>(pasted.get())->m_Size, 2);
    EXPECT_EQ(book->GetRows().GetCount(), 4u);
    EXPECT_NE(book->GetClipboardPreview(), "Hello");

    // Row 0 is the text scrap. Removing it leaves 3, 2, 1, which is why the first scrap after
    // reopening must have size 3.
    book->GetList()->SetSelectedRow(0, true);
    Click(Centre(*book->GetDeleteButton()));
    EXPECT_EQ(book->GetRows().GetCount(), 3u);

    // Closed and opened again, the book holds the same scraps.
    CloseBook(book);
    book = Open();
    ASSERT_EQ(book->GetData().GetScraps().Count(), 3u);
    EXPECT_EQ(static_cast<CKindsPart*>(book->GetData().GetScraps()[0].get())->m_Size, 3);
}

TEST_F(ScrapBookTest, AScrapsCommentFillsItsColumnAndStaysWithIt) {
    // The property has to be registered before a comment can be set on the part below.
    RegisterCommentProperty();
    CScrapBookWindow* book = Open();
    CKindsPart part;
    part.ResetToDefaults();
    CommentProperty().SetDynamic(part, "Door of level 3");
    ASSERT_TRUE(GetClipboard().Copy(part));
    Click(Centre(*book->GetAddButton()));
    CopyPart(2);
    Click(Centre(*book->GetAddButton()));
    ASSERT_EQ(book->GetRows().GetCount(), 2u);
    // The comment is the last column, so it is whatever follows the final tab. The lambda captures
    // the variable book by reference, which lets it read the reopened window after book is
    // reassigned.
    const auto commentColumn = [&](std::uint32_t row) {
        const std::string text = book->GetRows().GetName(row);
        return text.substr(text.rfind('\t') + 1);
    };
    EXPECT_EQ(commentColumn(0), "");
    EXPECT_EQ(commentColumn(1), "Door of level 3");

    CloseBook(book);
    book = Open();
    ASSERT_EQ(book->GetRows().GetCount(), 2u);
    EXPECT_EQ(commentColumn(1), "Door of level 3");
}

TEST_F(ScrapBookTest, OnlyOneBookIsOpenAndAnUnreadableOneIsKeptAside) {
    CScrapBookWindow* book = Open();
    EXPECT_EQ(CScrapBookWindow::Open(m_Screen.get(), m_Path), book);
    CloseBook(book);

    // The text names an unknown class and stops before its braces close, so it cannot be loaded as
    // a book.
    const std::string damaged = "CScrapBookData\r\n{\r\n\tScraps=\r\n\t{\r\n\t\tCNoSuchClass\r\n";
    ASSERT_TRUE(fixtures::WriteGameFile("Scrap Book.object.txt", damaged));
    book = Open();
    EXPECT_EQ(book->GetRows().GetCount(), 0u);
    CopyPart(5);
    Click(Centre(*book->GetAddButton()));
    // Closing saves the new scrap under the normal name. The damaged bytes must by then sit
    // unchanged in the ".unreadable" file, or this save would have destroyed them.
    CloseBook(book);
    EXPECT_EQ(fixtures::ReadGameFile("Scrap Book.object.txt.unreadable"), damaged);
    book = Open();
    EXPECT_EQ(book->GetRows().GetCount(), 1u);
}

}  // namespace
