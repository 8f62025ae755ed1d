/*
 * Shows a list of level sets with their level counts and the levels the player has won, and lets
 * the user make one current, create one or delete one. Each row carries the library index of its
 * set, and selecting, sorting and deleting go through that index to the level set manager and the
 * info cache. The rows are rebuilt after a set is created or deleted, then the current set is
 * selected again. A second dialog turns a typed name into a new saved set and runs a callback that
 * refreshes the list. A script statement opens the window on the application's root window.
 */
#include "game/board/select_level_set_window.h"

#include <algorithm>
#include <vector>

#include "app/game_base.h"
#include "app/game_shell.h"
#include "app/gui/button.h"
#include "app/gui/column_header.h"
#include "app/gui/list_box.h"
#include "app/gui/message_box.h"
#include "app/gui/screen_window.h"
#include "app/gui/static_text.h"
#include "app/gui/text_edit.h"
#include "foundation/files/disk_queries.h"
#include "foundation/files/folder_operations.h"
#include "foundation/files/path_text.h"
#include "foundation/localization/localized_string.h"
#include "foundation/settings/settings_section.h"
#include "foundation/system/processes.h"
#include "game/board/level_set.h"
#include "game/board/level_set_info_cache.h"
#include "game/rules/game_manager.h"
#include "objects/libraries/object_file_names.h"
#include "objects/reflection/class_registration.h"
#include "platform/file_system.h"
#include "player/player_profile_set.h"
#include "script/system/environment_expressions.h"
#include "shapes/fonts/font.h"

namespace {

const CLocalizedString kTitle("Select Level Set", "", 0);
const CLocalizedString kSelectText("Select", "", 0);
const CLocalizedString kNewText("New", "", 0);
const CLocalizedString kDeleteText("Delete", "", 0);
const CLocalizedString kCancelText("Cancel", "", 0);
const CLocalizedString kDownloadText("Download", "", 0);
const CLocalizedString kNewToolTip("Create your own set of levels", "", 0);
const CLocalizedString kNameLabel("Name", "", 0);
const CLocalizedString kLevelsLabel("Levels", "", 0);
const CLocalizedString kCompletedLabel("Completed", "", 0);
const CLocalizedString kNewSetTitle("New Level Set", "", 0);
const CLocalizedString kDeleteConfirmation("Delete Confirmation", "", 0);
const CLocalizedString kDeleteQuestion(
    "Are you sure you want to permanently delete the \"%s[FileName]\" level set?  There is no way "
    "to undo this operation. All the levels in %s[FileName] will be erased.",
    "", 0);
const CLocalizedString kCannotDelete("The %s[FileName] level set cannot be deleted.", "", 0);
const CLocalizedString kErrorTitle("Error", "", 0);
const CLocalizedString kAlreadyExists("Can not create file.  File with same name already exists.",
                                      "", 0);
const CLocalizedString kNoFileName("You must specify a file name.", "", 0);
const CLocalizedString kNotSaved("The level set could not be saved.", "", 0);
const CLocalizedString kDownloadToolTip(
    "Visit the game's web site, where you can download more level sets.", "", 0);
const CLocalizedString kNameFieldLabel("Name:", "", 0);
const CLocalizedString kSaveText("Save", "", 0);

constexpr const char* kButtonNameKey = "Additional Levels Button Name";
constexpr const char* kButtonToolTipKey = "Additional Levels Button Tool Tip";
constexpr const char* kAddressKey = "Additional Levels URL";
constexpr const char* kFileNameMarker = "%s[FileName]";
constexpr const char* kLevelSetExtension = ".VantrelKSR";
// Characters a file name of the players' folder may not hold.
constexpr const char* kRefusedNameCharacters = "/\\:;*?\"><|";
// The name field holds this many digits.
constexpr const char* kNameFieldSample = "123456789012345678901234567890";

constexpr int kListWidth = 500;
constexpr int kListHeight = 200;
constexpr int kNameColumnWidth = 260;
constexpr int kLevelsColumnWidth = 90;
constexpr int kCompletedColumnWidth = 120;
constexpr int kSortAsNumbers = 0;
constexpr int kSortAsText = 1;
constexpr int kAscending = 0;
// CompareRows tests the header's sort direction against a literal 1, which has to stay equal to
// this value.
constexpr int kDescending = 1;
constexpr std::uint32_t kKeyEnter = 13;
constexpr std::uint32_t kKeyEscape = 27;

// The window whose rows the comparison sorts: the list box's comparison is a plain function.
CSelectLevelSetWindow* g_OpenWindow = nullptr;

// Cuts after the later of the two kinds of slash: in "a/b\c" they stand at 1 and 3, so the result
// is "c". A path with neither comes back whole.
DString FileNamePart(const DString& path) {
    const int slash = std::max(path.FindChar('/', path.GetLength() - 1, false),
                               path.FindChar('\\', path.GetLength() - 1, false));
    return slash < 0 ? path : path.Mid(slash + 1);
}

// The marker has to match the texts above letter for letter. Every occurrence is replaced, because
// the delete question names the set twice.
DString WithFileName(const CLocalizedString& text, const DString& fileName) {
    DString out = text.Get();
    out.ReplaceAll(kFileNameMarker, fileName);
    return out;
}

// Row numbers and library indices differ because FillList skips sets: row 0 may hold library index
// 3. The result is -1 for no selection or a row past the end, so callers can test the sign alone.
std::int32_t LibraryIndexOfRow(const DynamicVirtualArray& rows, std::intptr_t item) {
    if (item < 0 || static_cast<std::uint32_t>(item) >= rows.GetCount())
        return -1;
    return static_cast<std::int32_t>(rows.GetItemData(static_cast<std::uint32_t>(item)));
}

// Refuses control characters (codes below 32) and the listed marks. Letters outside ASCII pass
// this test.
bool IsFileNameCharacter(char16_t character) {
    if (character < ' ')
        return false;
    for (const char* refused = kRefusedNameCharacters; *refused; ++refused)
        if (character == static_cast<unsigned char>(*refused))
            return false;
    return true;
}

// Opens the window modal in front of the opener, where the opener's parent holds it, with the
// keyboard.
void OpenInFront(CJWindow& opener, CJWindow* window) {
    // The parent is asked for only after OpenModal, since opening settles which window holds the
    // new one and so which one must pass it the keyboard.
    opener.OpenModal(window, Placement::Centred);
    if (CJWindow* host = window->GetParent())
        host->SetFocusWindow(window);
}

}  // namespace

// Returns the path without the extension, or an empty string for a name that is refused. The
// second trim matters when a space stands before a typed extension: "Mine " plus the extension
// first becomes "Mine " and then "Mine".
DString UserLevelSetPathForName(const DString& typedName) {
    DString name = typedName;
    name.TrimLeft();
    name.TrimRight();
    (void)name.StripSuffix(kLevelSetExtension);
    name.TrimRight();
    // Starts true so that an empty name, for which the loop never runs, is refused in the same way
    // as "..".
    bool onlyDots = true;
    for (int i = 0; i < name.GetLength(); ++i) {
        if (!IsFileNameCharacter(name.GetAtOrZero(i)))
            return {};
        onlyDots = onlyDots && name.GetAtOrZero(i) == '.';
    }
    // The name becomes a file of the players' folder, so it must stay there; a name of dots
    // alone would also be hidden from the next listing of the folder.
    if (onlyDots || !IsContentPath(name.View()))
        return {};
    DString path(LevelSetManager::kUserFolder);
    path += "/";
    path += name;
    return path;
}

// --- The window ---------------------------------------------------------------------------------

CSelectLevelSetWindow::CSelectLevelSetWindow(CJWindow* parent, bool editorMode)
    : CJHostDialog(parent, kTitle.Get()), m_EditorMode(editorMode) {
    // The order of these steps matters. FillList sorts the rows, and the comparison reaches the
    // header through g_OpenWindow, so the pointer, the header and the list must be in place first.
    // The channel texts come before BuildButtons, which leaves out the download button when the
    // address is empty, and the buttons are laid out against the finished list.
    g_OpenWindow = this;
    ReadChannelTexts();
    BuildColumns();
    m_List = new CJListBox(this, static_cast<VirtualArray*>(&m_RowSource), nullptr,
                           CJListBox::kUnboundedWidth, ListRows::kSorted);
    m_List->AttachHeader(m_Header);
    m_List->SetCompareFunction(&CSelectLevelSetWindow::CompareRows);
    m_List->SetRowsFollowHeight(true);
    m_List->SetSize(kListWidth, kListHeight);
    AddChild(m_List, Placement::BelowPrev, nullptr, kDefaultGap, 0);
    FillList();
    SelectCurrentLevelSet();
    BuildButtons();
}

CSelectLevelSetWindow::~CSelectLevelSetWindow() {
    // A window opened later may have taken over the pointer; closing the earlier one must not
    // clear it.
    if (g_OpenWindow == this)
        g_OpenWindow = nullptr;
}

void CSelectLevelSetWindow::ReadChannelTexts() {
    SettingsSection& channel = GetChannelDataSettings();
    // The built-in text is put in place before the settings are asked for their own.
    m_DownloadLabel = kDownloadText.Get();
    channel.GetString(kButtonNameKey, m_DownloadLabel);
    m_DownloadToolTip = kDownloadToolTip.Get();
    channel.GetString(kButtonToolTipKey, m_DownloadToolTip);
    // The address is the installation's; none is built in.
    channel.GetString(kAddressKey, m_DownloadAddress);
}

void CSelectLevelSetWindow::BuildColumns() {
    m_Header = new CJHeader(this);
    // The columns stand in the order of the tab-separated parts that FillList writes into each
    // row: name, levels, completed. A change to one needs the same change to the other.
    m_Header->AddColumn(kNameLabel.Get(), kNameColumnWidth, nullptr, kAlignLeft, kSortAsText,
                        kAscending);
    m_Header->AddColumn(kLevelsLabel.Get(), kLevelsColumnWidth, nullptr, kAlignRight,
                        kSortAsNumbers, kDescending);
    m_Header->AddColumn(kCompletedLabel.Get(), kCompletedColumnWidth, nullptr, kAlignRight,
                        kSortAsNumbers, kDescending);
    m_Header->SetColumnFlag(kCompletedColumn, false);
    m_Header->SetTotalWidth(kListWidth);
    m_Header->LayoutColumns();
    m_Header->SetSize(kListWidth, m_Header->GetHeight());
    AddChild(m_Header, Placement::TopLeft);
}

// Each button is first placed directly below the list, so they share one spot until BuildButtons
// spreads them out.
CJButton* CSelectLevelSetWindow::AddButton(const DString& label,
                                           void (CSelectLevelSetWindow::*action)()) {
    auto* button = new CJButton(this, label);
    button->SetAction(std::make_unique<CJMethodCommand>(this, action));
    AddChild(button, Placement::BelowRef, m_List);
    return button;
}

void CSelectLevelSetWindow::BuildButtons() {
    std::vector<CJButton*> row;
    // The order of insertion into the row is the order on screen, from left to right.
    row.push_back(m_Select = AddButton(kSelectText.Get(), &CSelectLevelSetWindow::OnSelect));
    if (m_EditorMode) {
        row.push_back(m_New = AddButton(kNewText.Get(), &CSelectLevelSetWindow::OnNew));
        m_New->SetToolTip(kNewToolTip.Get(), -1, 0, 0);
    }
    row.push_back(m_Delete = AddButton(kDeleteText.Get(), &CSelectLevelSetWindow::OnDelete));
    // Without an address there is nowhere to download from, so the button is left out.
    if (!m_DownloadAddress.IsEmpty()) {
        row.push_back(m_Download = AddButton(m_DownloadLabel, &CSelectLevelSetWindow::OnDownload));
        m_Download->SetToolTip(m_DownloadToolTip, -1, 0, 0);
    }
    row.push_back(m_Cancel = AddButton(kCancelText.Get(), &CSelectLevelSetWindow::OnCancel));
    SetDefaultButton(m_Select);
    SetCancelButton(m_Cancel);

    // One row of equal widths, centred under the list.
    int widest = 0;
    for (CJButton* button : row)
        widest = std::max(widest, button->GetWidth());
    const int gap = GetChildSpacing();
    // The gap after the last button is taken off again. Four buttons 80 wide with a gap of 10 need
    // 4 x 90 - 10 = 350, so under a list 500 wide the row starts 75 from the list's left edge.
    const int total = static_cast<int>(row.size()) * (widest + gap) - gap;
    const IRect& list = *m_List->GetRect();
    int x = list.left + (list.Width() - total) / 2;
    const int top = row.front()->GetRect()->top;
    for (CJButton* button : row) {
        button->SetRect(IRect{x, top, x + widest, top + button->GetHeight()});
        x += widest + gap;
    }
    // This comes after the buttons have moved, so that the window grows to their final places.
    GrowToFitChild(row.back(), kDefaultGap);
}

void CSelectLevelSetWindow::OnChildCommand(CJWindow* child, int code) {
    // Activating a row does the same as pressing Select; every other notice goes on to the base
    // class.
    if (child == m_List && code == NotifyCode::Activated) {
        OnSelect();
        return;
    }
    CJHostDialog::OnChildCommand(child, code);
}

// Counts a level once, however often it was won. The statistics are looked up by the set's library
// entry name, not its display name, and by level number from 0. Successes of 3, 0 and 1 on three
// levels give 2; a level without statistics adds nothing, and without a current player the count
// is 0.
std::uint32_t CSelectLevelSetWindow::CountLevelsWon(const char* entryName,
                                                    std::uint32_t levelCount) {
    const CPlayerProfile* player = GetCurrentPlayerProfile();
    if (player == nullptr)
        return 0;
    const DString set(entryName);
    std::uint32_t won = 0;
    for (std::uint32_t level = 0; level < levelCount; ++level) {
        const CPlayerLevelStats* stats = player->FindLevelStats(set, level);
        won += stats != nullptr && stats->successes > 0 ? 1 : 0;
    }
    return won;
}

// Clearing first keeps a refill from doubling the rows. A set without cached info gets no row.
void CSelectLevelSetWindow::FillList() {
    m_RowSource.Clear();
    LevelSetManager& library = GetLevelSetManager();
    CLevelSetInfoCache& cache = GetLevelSetInfoCache();
    // Starts at 1, in keeping with CompareRows, which also treats library index 0 as no set.
    for (std::uint32_t index = 1; index < library.GetCount(); ++index) {
        CLevelSetInfoCacheItem* info = cache.GetInfo(index);
        if (info == nullptr)
            continue;
        // The two modes filter differently: the editor lists the sets that lie outside the
        // archives, and play mode the ones IsOfferedToPlayers accepts.
        if (m_EditorMode && !library.IsEntryOutsideArchives(index))
            continue;
        if (!m_EditorMode && !IsOfferedToPlayers(index))
            continue;
        // A deleted set keeps its library entry and is only marked on its object, so it has to be
        // skipped here. The loaded test comes first, so this check does not fetch a set just to
        // read the mark.
        if (library.IsItemLoaded(index)) {
            const CPropParvelLevelSet* set = library.GetByIndex(index);
            if (set != nullptr && set->IsDeleted())
                continue;
        }
        // A set "Mine" with 12 levels, 2 of them won, becomes "Mine", tab, "12", tab, "2". The
        // library index goes along as the row's data.
        DString text = info->displayName;
        text += "\t";
        text.AppendUInt(info->totalLevelsInSet);
        text += "\t";
        text.AppendUInt(CountLevelsWon(library.GetName(index), info->totalLevelsInSet));
        (void)m_RowSource.Add(text, index);
    }
    m_List->SetDataSource(&m_RowSource, nullptr);
    // The rows went into the source in library order, so they are sorted once all of them are
    // there.
    m_List->SortAllRows();
}

bool CSelectLevelSetWindow::IsOfferedToPlayers(std::uint32_t index) {
    // The game's own sets are played from the map and the template only serves to make sets, so
    // a player is offered the sets of their own, which the level sets' screen plays.
    LevelSetManager& library = GetLevelSetManager();
    // Tested first, so that the set's object is fetched only for the players' own sets.
    if (!library.IsUserLevelSet(index))
        return false;
    const CPropParvelLevelSet* set = library.GetByIndex(index);
    return set != nullptr && set->IsUserMade();
}

// Falls back to the file name when there is no info or its display name is empty, so that a
// message does not show a blank.
DString CSelectLevelSetWindow::SetNameOf(std::uint32_t index, const DString& fileName) {
    const CLevelSetInfoCacheItem* info = GetLevelSetInfoCache().GetInfo(index);
    return info != nullptr && !info->displayName.IsEmpty() ? info->displayName : fileName;
}

void CSelectLevelSetWindow::SelectCurrentLevelSet() {
    const std::int32_t current = CParvelGameManager::Get().GetCurrentLevelSetIndex();
    // Looks for the row that carries the current library index. A current set that the filters
    // left out has no row, and the selection is then not touched. The list is given the row number
    // found, not the library index.
    const int entry = m_RowSource.IndexOfData(static_cast<std::uintptr_t>(current));
    if (entry >= 0)
        m_List->SelectItemByData(entry, true);
}

std::int32_t CSelectLevelSetWindow::GetSelectedLevelSet() const {
    return LibraryIndexOfRow(m_RowSource, m_List->GetSelectedItem());
}

// Orders two rows by the sets' rank first, whichever column is sorted, and only within one rank by
// the column's text. Being static, it gets the rows from the source and the header from the open
// window; when either is missing, the steps that need it are skipped and the plain text comparison
// remains.
int CSelectLevelSetWindow::CompareRows(int column, const DString& a, const DString& b,
                                       ListItemSource* source, std::intptr_t itemA,
                                       std::intptr_t itemB) {
    const auto* rows =
        source != nullptr ? dynamic_cast<DynamicVirtualArray*>(source->GetList()) : nullptr;
    CJHeader* header = g_OpenWindow != nullptr ? g_OpenWindow->GetHeader() : nullptr;
    if (rows != nullptr) {
        CLevelSetInfoCache& cache = GetLevelSetInfoCache();
        const std::int32_t setA = LibraryIndexOfRow(*rows, itemA);
        const std::int32_t setB = LibraryIndexOfRow(*rows, itemB);
        const CLevelSetInfoCacheItem* infoA =
            setA > 0 ? cache.GetInfo(static_cast<std::uint32_t>(setA)) : nullptr;
        const CLevelSetInfoCacheItem* infoB =
            setB > 0 ? cache.GetInfo(static_cast<std::uint32_t>(setB)) : nullptr;
        if (infoA != nullptr && infoB != nullptr && infoA->sortRank != infoB->sortRank) {
            const int byRank = infoA->sortRank < infoB->sortRank ? -1 : 1;
            // The list turns a descending result round again, so the lower rank stays first.
            const bool descending = header != nullptr && header->GetSortDirection(column) == 1;
            // With ranks 1 and 2, an ascending sort returns -1. A descending one returns 1, which
            // the list turns into -1, so rank 1 leads both times.
            return descending ? -byRank : byRank;
        }
    }
    if (header != nullptr && header->IsNumericColumn(column)) {
        // As numbers 9 comes before 10, while as text "10" would come before "9". Comparing
        // instead of subtracting also rules out overflow.
        const std::int32_t numberA = a.ToInt();
        const std::int32_t numberB = b.ToInt();
        return numberA < numberB ? -1 : (numberA > numberB ? 1 : 0);
    }
    return a.Compare(b);
}

// Without a valid selection nothing happens and the window stays open. When a done callback is
// set, closing the window is left to it.
void CSelectLevelSetWindow::OnSelect() {
    const std::int32_t index = GetSelectedLevelSet();
    if (index < 0 || static_cast<std::uint32_t>(index) >= GetLevelSetManager().GetCount())
        return;
    CParvelGameManager::Get().SetCurrentLevelSetIndex(index);
    if (m_DoneCallback)
        m_DoneCallback->Run();
    else
        RequestClose();
}

void CSelectLevelSetWindow::OnNew() {
    // The command points back to this window, so the window must outlive the dialog.
    auto* dialog = new CNewLevelSetDialog(
        this, std::make_unique<CJMethodCommand>(this, &CSelectLevelSetWindow::OnNewSetCreated));
    OpenInFront(*this, dialog);
}

// The new set gets its row, but the selection goes to the set that is current in the game, which
// creating a set does not change.
void CSelectLevelSetWindow::OnNewSetCreated() {
    FillList();
    SelectCurrentLevelSet();
}

void CSelectLevelSetWindow::ShowMessage(const DString& title, const DString& text) {
    auto* box = new CJMessageBox(this, title, text, nullptr, nullptr, nullptr, false);
    OpenInFront(*this, box);
}

void CSelectLevelSetWindow::OnDelete() {
    const std::int32_t index = GetSelectedLevelSet();
    if (index < 0)
        return;
    DString path;
    GetLevelSetManager().GetItemFilePath(static_cast<std::uint32_t>(index), path);
    // The player knows a set by its name, not by its file.
    const DString name = SetNameOf(static_cast<std::uint32_t>(index), FileNamePart(path));
    // The first character of the file path decides: a set whose path does not start with a dot
    // gets the refusal. So does an empty path, for which GetAtOrZero gives 0.
    if (path.GetAtOrZero(0) != '.') {
        ShowMessage(kDeleteText.Get(), WithFileName(kCannotDelete, name));
        return;
    }
    // Enter and Escape answer the first button, which keeps the set; deleting takes a click.
    const DString keep = kCancelText.Get();
    auto* box = new CJMessageBox(this, kDeleteText.Get(), WithFileName(kDeleteQuestion, name),
                                 nullptr, &keep, nullptr, false);
    (void)box->AddButton(kDeleteText.Get(), std::make_unique<CJMethodCommand>(
                                                this, &CSelectLevelSetWindow::OnDeleteConfirmed));
    OpenInFront(*this, box);
}

void CSelectLevelSetWindow::OnDeleteConfirmed() {
    // The message box does not carry the index, so the selection is read again when the answer
    // comes.
    const std::int32_t index = GetSelectedLevelSet();
    if (index < 0)
        return;
    LevelSetManager& library = GetLevelSetManager();
    const auto entry = static_cast<std::uint32_t>(index);
    CPropParvelLevelSet* set = library.GetByIndex(entry);
    if (set == nullptr)
        return;
    DString path;
    library.GetItemFilePath(entry, path);
    // The file goes before the set is marked, so a failed deletion leaves the set listed and
    // usable. A set that has no file yet is no failure and is simply marked.
    if (platform::Exists(path.View()) && !platform::DeleteFile(path.View())) {
        ShowMessage(kErrorTitle.Get(),
                    WithFileName(kCannotDelete, SetNameOf(entry, FileNamePart(path))));
        return;
    }
    // The entry is marked and not removed here. The user list and the cached info are dropped
    // before FillList, which reads both the mark and the cache.
    set->SetDeleted(true);
    library.ForgetUserList();
    GetLevelSetInfoCache().Forget(library.GetName(entry));
    FillList();
    SelectCurrentLevelSet();
}

void CSelectLevelSetWindow::OnDownload() {
    // Only a web address is handed to the browser; the game ends once the browser has it.
    if (!m_DownloadAddress.IsEmpty() && OpenUrlInBrowser(m_DownloadAddress.View())) {
        // This is the window's own RequestClose; the global function of the same name called next
        // is the one that ends the game.
        RequestClose();
        ::RequestClose();
        return;
    }
    // Reached when there is no address or the browser did not take it; the tool tip's text then
    // serves as the message.
    ShowMessage(m_DownloadLabel, m_DownloadToolTip);
}

void CSelectLevelSetWindow::OnCancel() {
    RequestClose();
}

// --- The name dialog ----------------------------------------------------------------------------

CNewLevelSetDialog::CNewLevelSetDialog(CJWindow* parent, std::unique_ptr<CJCommand> doneCallback)
    : CJDialog(parent, kNewSetTitle.Get()), m_DoneCallback(std::move(doneCallback)) {
    AddChild(new CJStaticText(this, kNameFieldLabel.Get()), Placement::TopLeft);
    m_NameEdit = new CJTextEdit(this, DString(kNameFieldSample));
    // The field holds back these characters while typing; UserLevelSetPathForName tests them
    // again, together with control characters and names made of dots.
    m_NameEdit->SetForbiddenCharacters(kRefusedNameCharacters);
    AddChild(m_NameEdit, Placement::RightOfPrev);
    // The field was created with the sample digits but must start empty, because OnSave reads its
    // title as the name.
    m_NameEdit->SetTitle(DString());
    m_Save = new CJButton(this, kSaveText.Get());
    m_Save->SetAction(std::make_unique<CJMethodCommand>([this] { (void)OnSave(); }));
    AddChild(m_Save, Placement::BelowRef, m_NameEdit);
    m_Cancel = new CJButton(this, kCancelText.Get());
    // Closing this way does not run the done callback, so the list behind the dialog is not
    // rebuilt.
    m_Cancel->SetAction(std::make_unique<CJMethodCommand>([this] { RequestClose(); }));
    AddChild(m_Cancel, Placement::RightOfPrev);
    // The two buttons centred under the dialog's contents, as wide as each other.
    const int width = std::max(m_Save->GetWidth(), m_Cancel->GetWidth());
    const int gap = GetChildSpacing();
    // In a dialog 300 wide, two buttons of 80 with a gap of 10 start at (300 - 160 - 10) / 2 = 65,
    // and the second one at 65 + 90 = 155.
    int x = (GetWidth() - 2 * width - gap) / 2;
    const int top = m_Save->GetRect()->top;
    for (CJButton* button : {m_Save, m_Cancel}) {
        button->SetRect(IRect{x, top, x + width, top + button->GetHeight()});
        x += width + gap;
    }
    GrowToFitChild(m_Cancel, kDefaultGap);
    SetFocusWindow(m_NameEdit);
}

CNewLevelSetDialog::~CNewLevelSetDialog() = default;

// Enter counts as handled even when saving fails; the dialog then stays open under the error box.
bool CNewLevelSetDialog::OnKeyDown(std::uint32_t key) {
    if (key == kKeyEnter) {
        (void)OnSave();
        return true;
    }
    if (key == kKeyEscape) {
        RequestClose();
        return true;
    }
    return CJDialog::OnKeyDown(key);
}

void CNewLevelSetDialog::ShowError(const DString& text) {
    auto* box = new CJMessageBox(this, kErrorTitle.Get(), text, nullptr, nullptr, nullptr, false);
    OpenInFront(*this, box);
}

// Returns true only when the set has been created and the dialog asked to close. Every failure
// shows an error and leaves the dialog open with the typed name, so the user can correct it.
bool CNewLevelSetDialog::OnSave() {
    const DString path = UserLevelSetPathForName(m_NameEdit->GetTitle());
    // An empty name, a forbidden character and a name of dots all come back as an empty path and
    // so share this message.
    if (path.IsEmpty()) {
        ShowError(kNoFileName.Get());
        return false;
    }
    if (!FileExists(LevelSetManager::kUserFolder))
        (void)CreateFolderTree(LevelSetManager::kUserFolder);
    // The set's file carries the extension; a set of this name may also be known to the library
    // without a file yet. Either way it stays as it is.
    DString file = path;
    file += kLevelSetExtension;
    LevelSetManager& library = GetLevelSetManager();
    const int entry = library.Find(path.CStr());
    // A name whose entry is loaded and marked as deleted counts as free, so a set can be made
    // again under the name of one just deleted. The mark is read only from a loaded entry.
    const bool known =
        entry >= 0 && !(library.IsItemLoaded(static_cast<std::uint32_t>(entry)) &&
                        library.GetByIndex(static_cast<std::uint32_t>(entry))->IsDeleted());
    if (known || platform::Exists(file.View())) {
        ShowError(kAlreadyExists.Get());
        return false;
    }
    // The display name gets the same trimming as the path, so "  Mine " is shown as "Mine" and its
    // path ends in "/Mine".
    DString name = m_NameEdit->GetTitle();
    name.TrimLeft();
    name.TrimRight();
    (void)name.StripSuffix(kLevelSetExtension);
    name.TrimRight();
    if (!CreateLevelSet(path, name)) {
        ShowError(kNotSaved.Get());
        return false;
    }
    // The callback rebuilds the list from the library and the cache, so it runs only after
    // CreateLevelSet has filled both.
    if (m_DoneCallback)
        m_DoneCallback->Run();
    RequestClose();
    return true;
}

// Adds the set to the library, saves it and refreshes its cached info, in that order. False means
// that no usable set was left behind: either it was not added, or it was marked as deleted again
// after a failed save.
bool CNewLevelSetDialog::CreateLevelSet(const DString& path, const DString& name) {
    auto set = std::make_unique<CPropParvelLevelSetUserMade>();
    set->ResetToDefaults();
    set->SetName(name.CStr());
    DString entryName = path;
    (void)entryName.StripSuffix(kLevelSetExtension);
    // Ownership moves to the library in AddEntry, so this plain pointer is kept for saving and for
    // the cache.
    CPropParvelLevelSet* made = set.get();
    LevelSetManager& library = GetLevelSetManager();
    if (library.AddEntry(std::move(set), entryName.CStr()) < 0)
        return false;
    if (!SaveObject(*made)) {
        // Hidden again, so that the name stays free for another try.
        made->SetDeleted(true);
        library.ForgetUserList();
        return false;
    }
    // FillList leaves out sets without cached info, so the cache must know the new set before the
    // list is rebuilt.
    GetLevelSetInfoCache().Refresh(entryName.CStr(), *made);
    return true;
}

// --- The statement ------------------------------------------------------------------------------

PARVEL_REGISTER(CStatementOpenSelectLevelSetWindow, 1.0f) {
    r.Category("Parvel");
    r.Bool<&Self::m_EditorMode>("Editor Mode").Default(true);
}

// Does nothing when the application has no root window yet.
void CStatementOpenSelectLevelSetWindow::Execute(ScriptContext&) {
    CJWindow* root = GetApplicationRootWindow();
    if (root == nullptr)
        return;
    // Built under the skin theme, which its boxes and dialogs then take from it; without the
    // theme the window keeps the classic look.
    CJThemedWindow skin(kSelectLevelSetSkin);
    auto* window = new CSelectLevelSetWindow(&skin, m_EditorMode);
    // The skin is a local that ends with this call, so it serves only while the window is built;
    // the window is then opened on the root, which also gives it the keyboard.
    root->OpenPopup(window, Placement::Centred);
    root->SetFocusWindow(window);
}
