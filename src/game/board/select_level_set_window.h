#pragma once
// The window in which the player picks the level set to play: one row per set with its name, its
// number of levels and how many of them the current player has won, sorted by the sets' sort
// rank and then by the column clicked. For players it lists the sets of their own, which are
// played from the level sets' screen; in the editor's mode it lists the sets on plain disk
// and lets the player make new sets of their own ("New", through CNewLevelSetDialog) and delete
// them. The window belongs to the window tree like any dialog; the name dialog and the message
// boxes it opens are modal children that close themselves.

#include <cstdint>
#include <memory>

#include "app/gui/command.h"
#include "app/gui/dialog.h"
#include "app/gui/host_dialog.h"
#include "app/gui/list_rows.h"
#include "objects/lists/dynamic_virtual_array.h"
#include "script/statement.h"

class CJButton;
class CJHeader;
class CJListBox;
class CJTextEdit;

class CSelectLevelSetWindow : public CJHostDialog {
public:
    // The columns of the rows.
    enum Column : int { kNameColumn = 0, kLevelsColumn = 1, kCompletedColumn = 2 };

    CSelectLevelSetWindow(CJWindow* parent, bool editorMode);
    ~CSelectLevelSetWindow() override;

    // A double click on a row (the list's notification) chooses it.
    void OnChildCommand(CJWindow* child, int code) override;

    // The rows afresh from the level-set library and its cache; the selection is left to the
    // caller.
    void FillList();
    // Selects the row of the game manager's current level set, when it is listed.
    void SelectCurrentLevelSet();
    // The list box's comparison: the lower sort rank first whatever the direction, then the
    // clicked column's cells.
    static int CompareRows(int column, const DString& a, const DString& b, ListItemSource* source,
                           std::intptr_t itemA, std::intptr_t itemB);

    // The buttons' actions.
    void OnSelect();
    void OnNew();
    void OnNewSetCreated();
    void OnDelete();
    void OnDeleteConfirmed();
    void OnDownload();
    void OnCancel();

    // Runs after Select in place of closing; owned.
    void SetDoneCallback(std::unique_ptr<CJCommand> callback) {
        m_DoneCallback = std::move(callback);
    }

    bool IsEditorMode() const { return m_EditorMode; }
    CJListBox* GetListBox() const { return m_List; }
    CJHeader* GetHeader() const { return m_Header; }
    const DynamicVirtualArray& GetRowSource() const { return m_RowSource; }
    // The library index of the selected row, -1 without one.
    std::int32_t GetSelectedLevelSet() const;
    CJButton* GetSelectButton() const { return m_Select; }
    CJButton* GetNewButton() const { return m_New; }
    CJButton* GetDeleteButton() const { return m_Delete; }
    // Null while the installation names no address to download from.
    CJButton* GetDownloadButton() const { return m_Download; }
    CJButton* GetCancelButton() const { return m_Cancel; }
    const DString& GetDownloadAddress() const { return m_DownloadAddress; }

private:
    void ReadChannelTexts();
    void BuildColumns();
    void BuildButtons();
    CJButton* AddButton(const DString& label, void (CSelectLevelSetWindow::*action)());
    // Whether the player's mode of the window lists the entry.
    static bool IsOfferedToPlayers(std::uint32_t index);
    // The set's name as the rows show it; the file name when it has none.
    static DString SetNameOf(std::uint32_t index, const DString& fileName);
    // Levels of the set that the current player has won; 0 without a player.
    static std::uint32_t CountLevelsWon(const char* entryName, std::uint32_t levelCount);
    void ShowMessage(const DString& title, const DString& text);

    DynamicVirtualArray m_RowSource;  // row text and library index
    CJHeader* m_Header = nullptr;
    CJListBox* m_List = nullptr;
    DString m_DownloadLabel;
    DString m_DownloadToolTip;
    DString m_DownloadAddress;
    CJButton* m_Select = nullptr;
    CJButton* m_New = nullptr;  // editor mode only
    CJButton* m_Delete = nullptr;
    CJButton* m_Download = nullptr;  // only with an address
    CJButton* m_Cancel = nullptr;
    std::unique_ptr<CJCommand> m_DoneCallback;
    bool m_EditorMode;
};

// Asks for the name of a new level set of the player's and makes it below "./Levels". The name
// is kept inside that folder: it may not hold a separator or a character that files refuse,
// "Mine" and "Mine.VantrelKSR" name the same set, and a set whose file exists already (in any
// letter case) is never overwritten.
class CNewLevelSetDialog : public CJDialog {
public:
    // The callback runs once a set was made; owned.
    CNewLevelSetDialog(CJWindow* parent, std::unique_ptr<CJCommand> doneCallback);
    ~CNewLevelSetDialog() override;

    bool OnKeyDown(std::uint32_t key) override;

    // Makes the set under the library entry path and saves its file; false when the file could
    // not be written (the set is then left out again).
    virtual bool CreateLevelSet(const DString& path, const DString& name);
    // Checks the name, makes the set and closes; false (the dialog stays, the player is told)
    // when the name is refused or the set could not be made.
    virtual bool OnSave();

    CJTextEdit* GetNameEdit() const { return m_NameEdit; }
    CJButton* GetSaveButton() const { return m_Save; }
    CJButton* GetCancelButton() const { return m_Cancel; }

private:
    void ShowError(const DString& text);

    CJTextEdit* m_NameEdit = nullptr;
    CJButton* m_Save = nullptr;
    CJButton* m_Cancel = nullptr;
    std::unique_ptr<CJCommand> m_DoneCallback;
};

// The skin theme the select-level-set window wears.
inline constexpr const char* kSelectLevelSetSkin = "Tablet";

// Opens the select-level-set window over the game's screen, in its skin theme.
class CStatementOpenSelectLevelSetWindow : public CStatement {
    PARVEL_CLASS(CStatementOpenSelectLevelSetWindow, CStatement);

public:
    void Execute(ScriptContext& context) override;

private:
    bool m_EditorMode = true;
};

// The entry path of a player's set of the typed name ("./Levels/<name>", the level-set extension
// dropped); empty when the name is no file name of that folder.
DString UserLevelSetPathForName(const DString& typedName);
