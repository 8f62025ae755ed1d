/*
 * A dialog that lists the levels of the current level set and lets the designer reorder, insert,
 * delete, copy and paste them, or pick one to play and edit. The set holds the data; the list rows
 * are a copy that RefreshRows rebuilds after each change, with the level's index as row data.
 * Clicks reach their methods through a table of buttons and actions, while Shift with an arrow key
 * calls the move methods directly. Changes that shift levels also correct the set's current index,
 * so that it keeps pointing at the same level. Closing the dialog writes the set, unless the
 * program is quitting.
 */
#include "editor/level_sets/level_set_editor_window.h"

#include <memory>
#include <string>

#include "app/gui/button.h"
#include "app/gui/column_header.h"
#include "app/gui/list_box.h"
#include "app/gui/screen_window.h"
#include "app/window_manager.h"
#include "editor/level_editor/level_editor_window.h"
#include "foundation/localization/localized_string.h"
#include "foundation/system/app_exiting.h"
#include "game/board/level_set.h"
#include "game/board/level_style_sheet.h"
#include "game/rules/game_manager.h"
#include "objects/clipboard/object_clipboard.h"
#include "objects/editor_hooks.h"
#include "objects/libraries/object_file_names.h"
#include "objects/reflection/class_registration.h"

namespace {

// These are key codes as OnKeyDown receives them; the Shift values below are scan codes for
// WindowManager::IsKeyDown. The two numberings must not be mixed.
constexpr std::uint32_t kKeyUp = 6, kKeyDown = 10;
constexpr std::uint32_t kLeftShiftScan = 0x2A, kRightShiftScan = 0x36;
constexpr int kHeaderWidth = 650;
// With the scroll bar the list is 30 + 190 + 15 = 235 wide, much narrower than the header's 650.
constexpr int kNumberWidth = 30, kNameWidth = 190;
constexpr int kScrollBarWidth = 15;
constexpr int kAlignRight = 2, kAlignLeft = 0;
constexpr std::uint32_t kMoveUpShortcut = 'U';
constexpr std::uint32_t kMoveDownShortcut = 'd';
// The marker must match the text in the labels below exactly, percent sign included, or the arrow
// is not put in.
constexpr const char* kUpArrowMarker = "%s[UpArrow]";
constexpr const char* kDownArrowMarker = "%s[DownArrow]";
constexpr const char16_t kUpArrow[] = u"\u25B2";
constexpr const char16_t kDownArrow[] = u"\u25BC";

const CLocalizedString kTitleText(CLevelSetEditorWindow::kTitle, "", 0);
const CLocalizedString kNumberText("#", "Number sign used for level number or Level number", 0);
const CLocalizedString kNameText("Name", "", 0);
const CLocalizedString kEditText("Edit", "", 0);
const CLocalizedString kMoveUpText("%s[UpArrow] Move Up %s[UpArrow]", "", 0);
const CLocalizedString kMoveDownText("%s[DownArrow] Move Down %s[DownArrow]", "", 0);
const CLocalizedString kInsertText("Insert", "", 0);
const CLocalizedString kDeleteText("Delete", "", 0);
const CLocalizedString kCopyText("Copy", "", 0);
const CLocalizedString kCopyAllText("Copy All", "", 0);
const CLocalizedString kPasteText("Paste", "", 0);
const CLocalizedString kSaveFailedText("The level set could not be saved.", "", 0);

// Fetched anew by each method rather than kept in the window. It can be null, so callers check it.
CPropParvelLevelSet* CurrentSet() {
    return GetLevelSetManager().GetCurrentLevelSet();
}

bool IsShiftHeld() {
    const WindowManager& keys = WindowManager::Get();
    return keys.IsKeyDown(kLeftShiftScan) || keys.IsKeyDown(kRightShiftScan);
}

// The label with each arrow marker replaced by the arrow.
// The arrow is a UTF-16 character: the label widens, so that the font draws the arrow itself
// rather than its UTF-8 bytes as Latin-1 characters.
DString ArrowLabel(const CLocalizedString& text, const char* marker, const char16_t* arrow) {
    DString label = text.Get();
    // Both ends of a label carry the marker, so "%s[UpArrow] Move Up %s[UpArrow]" becomes the
    // arrow, " Move Up " and the arrow again.
    label.ReplaceAll(marker, DString(arrow));
    return label;
}

}  // namespace

CLevelSetEditorWindow::CLevelSetEditorWindow(CJWindow* parent)
    : CJDialog(parent, kTitleText.Get()) {
    AddCloseBox();
    CPropParvelLevelSet* set = CurrentSet();
    // Decided once, when the dialog opens. Moving, inserting, deleting and pasting check it;
    // picking a level and copying do not, since they leave the list of levels as it is.
    m_Editable = set != nullptr && CanSaveObject(*set);
    m_Header = new CJHeader(this);
    m_Header->SetSize(kHeaderWidth, m_Header->GetHeight());
    (void)m_Header->AddColumn(kNumberText.Get(), kNumberWidth, nullptr, kAlignRight, 0, 0);
    (void)m_Header->AddColumn(kNameText.Get(), kNameWidth, nullptr, kAlignLeft, 0, 0);
    m_Header->SetColumnFlag(1, true);
    AddChild(m_Header, Placement::TopLeft);
    m_List = new CJListBox(this, &m_Rows, nullptr, 0, 0);
    m_List->AttachHeader(m_Header);
    // As wide as its two columns; the buttons stand beside it.
    m_List->SetWidth(kNumberWidth + kNameWidth + kScrollBarWidth);
    AddChild(m_List, Placement::BelowPrev);
    RefreshRows();
    // Must follow RefreshRows, which leaves no row selected. The dialog thus opens with the
    // current level picked.
    if (set != nullptr)
        SelectRow(set->GetCurrentLevelIndex());
    AddButton(m_EditButton, kEditText, &CLevelSetEditorWindow::EditLevel, true);
    AddButton(m_MoveUpButton, ArrowLabel(kMoveUpText, kUpArrowMarker, kUpArrow),
              &CLevelSetEditorWindow::MoveUp, false);
    m_MoveUpButton->SetShortcutLetter(kMoveUpShortcut);
    AddButton(m_MoveDownButton, ArrowLabel(kMoveDownText, kDownArrowMarker, kDownArrow),
              &CLevelSetEditorWindow::MoveDown, false);
    m_MoveDownButton->SetShortcutLetter(kMoveDownShortcut);
    AddButton(m_InsertButton, kInsertText, &CLevelSetEditorWindow::InsertLevel, false);
    AddButton(m_DeleteButton, kDeleteText, &CLevelSetEditorWindow::DeleteLevel, false);
    AddButton(m_CopyButton, kCopyText, &CLevelSetEditorWindow::CopyLevel, false);
    AddButton(m_CopyAllButton, kCopyAllText, &CLevelSetEditorWindow::CopyAll, false);
    AddButton(m_PasteButton, kPasteText, &CLevelSetEditorWindow::PasteLevels, false);
    m_EditButton->MatchWidths(m_PasteButton, 0);
    // As many rows as fit beside the column of buttons.
    m_List->SetHeight(m_PasteButton->GetRect()->bottom - m_List->GetRect()->top);
    GrowToFitChild(m_List, kDefaultGap);
    LoadSettings(kTitle, false);
    m_Header->LoadColumnWidths();
}

CLevelSetEditorWindow::~CLevelSetEditorWindow() {
    // Done before the early return below, so the column widths are kept even when the program is
    // quitting.
    if (m_Header != nullptr)
        m_Header->SaveColumnWidths();
    // Quitting saves nothing; otherwise the designer hears of a save that did not happen.
    CPropParvelLevelSet* set = CurrentSet();
    if (IsAppExiting() || set == nullptr)
        return;
    if (!GetEditorHooks().SaveObject(*set))
        ShowEditorError(kSaveFailedText.CStr());
}

// The button is passed by reference so that the caller's member receives it. The entry in the
// table is what makes a click run the action; OnChildCommand looks it up there.
void CLevelSetEditorWindow::AddButton(CJButton*& button, const DString& label,
                                      void (CLevelSetEditorWindow::*run)(), bool first) {
    button = new CJButton(this, label);
    m_ButtonActions.push_back({button, run});
    // The first beside the list, the others in a column below it.
    AddChild(button, first ? Placement::RightOfPrev : Placement::BelowPrev);
}

// Answers the level index stored with the row by RefreshRows, or -1 when no row is selected.
std::int32_t CLevelSetEditorWindow::GetSelectedRow() const {
    const int row = m_List->GetSelectedRow();
    if (row < 0)
        return -1;
    return static_cast<std::int32_t>(m_List->GetRowItem(row));
}

// The row is matched by its stored level index. An index outside the list leaves the selection as
// it was.
void CLevelSetEditorWindow::SelectRow(std::int32_t row) {
    if (row >= 0 && static_cast<std::uint32_t>(row) < m_Rows.GetCount())
        m_List->SelectItemByData(row, true);
}

// A level without an object still gets a row, with an empty name, so that row and level indices
// stay equal. Numbers shown start at 1: index 0 named Start gives "1", a tab, "Start" and a tab.
// The selection is dropped at the end, so a caller that wants one must call SelectRow afterwards.
void CLevelSetEditorWindow::RefreshRows() {
    m_Rows.Clear();
    if (CPropParvelLevelSet* set = CurrentSet()) {
        for (std::uint32_t i = 0; i < set->GetLevelCount(); ++i) {
            const CPropParvelLevelStyleSheet* level = set->GetLevel(static_cast<std::int32_t>(i));
            std::string text = std::to_string(i + 1) + "\t";
            if (level != nullptr)
                text += level->GetName().CStr();
            text += "\t";
            (void)m_Rows.AddCStr(text.c_str(), i);
        }
    }
    m_List->RefreshRows();
    m_List->SetSelectedRow(-1, true);
}

// Picking the level that is already current only closes the dialog; play is reset only for a
// different one. The row is read before the close is requested, and nothing after that request
// uses the window's members.
void CLevelSetEditorWindow::EditLevel() {
    const std::int32_t sel = GetSelectedRow();
    CPropParvelLevelSet* set = CurrentSet();
    if (sel < 0 || sel > kLastEditableRow || set == nullptr)
        return;
    RequestClose();
    if (sel != set->GetCurrentLevelIndex()) {
        set->SetCurrentLevelIndex(sel);
        CParvelGameManager::Get().ResetPlay();
    }
}

void CLevelSetEditorWindow::SwapLevels(std::uint32_t a, std::uint32_t b) {
    CPropParvelLevelSet* set = CurrentSet();
    if (set == nullptr)
        return;
    set->SwapLevels(a, b);
    // The current index follows its level. If level 3 is current and trades places with 2, the
    // index becomes 2; a swap of two other levels leaves it alone.
    const std::int32_t current = set->GetCurrentLevelIndex();
    if (current == static_cast<std::int32_t>(a))
        set->SetCurrentLevelIndex(static_cast<std::int32_t>(b));
    else if (current == static_cast<std::int32_t>(b))
        set->SetCurrentLevelIndex(static_cast<std::int32_t>(a));
    RefreshRows();
    // A move may have been started from a button, so the focus is put back on the list.
    SetFocusWindow(m_List);
}

void CLevelSetEditorWindow::MoveUp() {
    const std::int32_t sel = GetSelectedRow();
    if (!m_Editable || sel <= 0)
        return;
    SwapLevels(static_cast<std::uint32_t>(sel), static_cast<std::uint32_t>(sel - 1));
    // The swap rebuilt the rows and dropped the selection. Selecting the new place lets the next
    // move carry the same level on.
    SelectRow(sel - 1);
}

void CLevelSetEditorWindow::MoveDown() {
    const std::int32_t sel = GetSelectedRow();
    // The last row cannot move down: with 5 rows, row 4 gives 4 + 1 >= 5 and nothing happens.
    if (!m_Editable || sel < 0 || static_cast<std::uint32_t>(sel) + 1 >= m_Rows.GetCount())
        return;
    SwapLevels(static_cast<std::uint32_t>(sel), static_cast<std::uint32_t>(sel + 1));
    SelectRow(sel + 1);
}

// New levels go in front of the selected row, or at the end when none is selected.
std::uint32_t CLevelSetEditorWindow::InsertionIndex() const {
    const std::int32_t sel = GetSelectedRow();
    return sel >= 0 ? static_cast<std::uint32_t>(sel) : m_Rows.GetCount();
}

// Call it after the levels are in, with the index where the first one went. With level 4 current,
// two levels put in at 1 make it 6, while two put in at 5 leave it at 4. Without a set the current
// index counts as -1, which is below any index passed here, so the null set is not touched.
void CLevelSetEditorWindow::ShiftCurrentLevel(std::uint32_t index, std::uint32_t count) {
    CPropParvelLevelSet* set = CurrentSet();
    const std::int32_t current = set != nullptr ? set->GetCurrentLevelIndex() : -1;
    // A level put in at the current row pushes the current level down with the rest.
    if (current >= static_cast<std::int32_t>(index))
        set->SetCurrentLevelIndex(current + static_cast<std::int32_t>(count));
}

void CLevelSetEditorWindow::InsertLevel() {
    CPropParvelLevelSet* set = CurrentSet();
    if (!m_Editable || set == nullptr)
        return;
    const std::uint32_t index = InsertionIndex();
    const std::uint32_t before = set->GetLevelCount();
    set->InsertLevel(index, nullptr);
    // The count shows whether the set really took a level in; if it did not grow, the current
    // index must stay.
    if (set->GetLevelCount() > before)
        ShiftCurrentLevel(index, 1);
    RefreshRows();
}

void CLevelSetEditorWindow::DeleteLevel() {
    CPropParvelLevelSet* set = CurrentSet();
    const std::int32_t sel = GetSelectedRow();
    // The last remaining level and the current level cannot be deleted, so the current index never
    // loses its level here.
    if (!m_Editable || set == nullptr || sel < 0 || m_Rows.GetCount() < 2 ||
        sel == set->GetCurrentLevelIndex())
        return;
    set->RemoveLevel(static_cast<std::uint32_t>(sel));
    const std::int32_t current = set->GetCurrentLevelIndex();
    // Levels behind the deleted one move up by one: with 5 current, deleting 2 makes it 4.
    if (current > sel)
        set->SetCurrentLevelIndex(current - 1);
    RefreshRows();
}

void CLevelSetEditorWindow::CopyLevel() {
    CPropParvelLevelSet* set = CurrentSet();
    const std::int32_t sel = GetSelectedRow();
    if (set == nullptr || sel < 0 || static_cast<std::uint32_t>(sel) >= set->GetLevelCount())
        return;
    if (const CPropParvelLevelStyleSheet* level = set->GetLevel(sel))
        (void)GetClipboard().Copy(*level);
}

void CLevelSetEditorWindow::CopyAll() {
    if (CPropParvelLevelSet* set = CurrentSet())
        (void)GetClipboard().Copy(*set);
}

// Takes either a single level or a whole set from the clipboard, the two kinds that CopyLevel and
// CopyAll put there. The count of levels put in then drives the shift of the current index; at
// zero nothing has changed and the rows are left alone.
void CLevelSetEditorWindow::PasteLevels() {
    CPropParvelLevelSet* set = CurrentSet();
    if (!m_Editable || set == nullptr)
        return;
    const std::uint32_t index = InsertionIndex();
    std::uint32_t pasted = 0;
    CObjectClipboard& clipboard = GetClipboard();
    if (clipboard.ContainsKindOf(CPropParvelLevelStyleSheet::SGetClassInfo())) {
        std::unique_ptr<CObject> read = clipboard.Paste(false);
        // Ownership is let go only after the cast succeeds; an object of another type stays with
        // its pointer and is deleted.
        if (auto* level = dynamic_cast<CPropParvelLevelStyleSheet*>(read.get())) {
            (void)read.release();
            set->InsertLevel(index, std::unique_ptr<CPropParvelLevelStyleSheet>(level));
            pasted = 1;
        }
    } else if (clipboard.ContainsKindOf(CPropParvelLevelSet::SGetClassInfo())) {
        std::unique_ptr<CObject> read = clipboard.Paste(false);
        if (auto* source = dynamic_cast<CPropParvelLevelSet*>(read.get())) {
            for (std::uint32_t i = 0; i < source->GetLevelCount(); ++i) {
                const CPropParvelLevelStyleSheet* level =
                    source->GetLevel(static_cast<std::int32_t>(i));
                // The pasted set still owns its levels and is deleted at the end of this block, so
                // each level is cloned for the current set.
                std::unique_ptr<CObject> copy = level != nullptr ? level->Clone() : nullptr;
                auto* cloned = dynamic_cast<CPropParvelLevelStyleSheet*>(copy.get());
                if (cloned == nullptr)
                    continue;
                (void)copy.release();
                // Counting only the levels put in leaves no gaps and keeps their order. From three
                // levels with the second one null, pasted at 4, the others land at 4 and 5.
                set->InsertLevel(index + pasted,
                                 std::unique_ptr<CPropParvelLevelStyleSheet>(cloned));
                ++pasted;
            }
        }
    }
    if (pasted == 0)
        return;
    ShiftCurrentLevel(index, pasted);
    RefreshRows();
}

// Only Shift with an arrow moves a level; plain arrows and other keys go on to the dialog.
bool CLevelSetEditorWindow::OnKeyDown(std::uint32_t key) {
    if (IsShiftHeld() && key == kKeyUp) {
        MoveUp();
        return true;
    }
    if (IsShiftHeld() && key == kKeyDown) {
        MoveDown();
        return true;
    }
    return CJDialog::OnKeyDown(key);
}

// Activating a list row does the same as the Edit button. Commands that match neither the list nor
// a button in the table go to the base class.
void CLevelSetEditorWindow::OnChildCommand(CJWindow* child, int code) {
    if (child == m_List && code == NotifyCode::Activated) {
        EditLevel();
        return;
    }
    if (code == NotifyCode::Activated)
        for (const ButtonAction& action : m_ButtonActions)
            if (action.button == child) {
                (this->*action.run)();
                // Leaves the loop at once, since the action may have asked the dialog to close.
                return;
            }
    CJDialog::OnChildCommand(child, code);
}

PARVEL_REGISTER(CStatementOpenLevelSetEditorWindow, 1.0f) {
    r.Category("Parvel Editor");
}

void CStatementOpenLevelSetEditorWindow::Execute(ScriptContext& /*context*/) {
    CJWindow* root = CScreenWindow::Get();
    // Without a screen window there is nothing to open the dialog over, so the statement does
    // nothing.
    if (root == nullptr)
        return;
    root->OpenModal(new CLevelSetEditorWindow(root), Placement::Centred);
}
