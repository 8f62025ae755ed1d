#pragma once
// CListChooserDialog: the base of the browsers that show the items of one registered list. It
// holds a chooser of the registered lists (the choice is remembered as "Selected List" under the
// dialog's title) and a list box of the chosen list's items, as folders when the list has a
// tree. Enter opens the selected item in the property window and Escape closes the dialog.
// Owned by its parent like every window.

#include <cstdint>
#include <memory>

#include "app/gui/dialog.h"

class CJComboBox;
class CJListBox;
class CObject;
class FlatListItemSource;
class ListItemSource;
class VirtualArray;

class CListChooserDialog : public CJDialog {
public:
    CListChooserDialog(CJWindow* parent, const char* title);
    ~CListChooserDialog() override;

    // Children first; then Enter edits the selected item and Escape closes.
    bool OnKeyDown(std::uint32_t key) override;

    // Opens the selected item's object in the property window, as its own owner.
    void EditChosenItem();

    CJComboBox* GetListChooser() const { return m_ListChooser; }
    CJListBox* GetItemList() const { return m_ItemList; }
    VirtualArray* GetChosenList() const { return m_ChosenList; }

protected:
    // The chooser, added below the previous child (at the top left for the first), showing the
    // remembered list.
    void AddListChooser();
    // The item list below the chooser, as wide as it.
    void AddItemList(int visibleRows);
    // The list chosen in the chooser goes into the item list.
    void ShowListItems();
    // Whether the child's notice is a change of the chooser, which is then remembered.
    bool IsListChange(CJWindow* child, int code);
    // The selected item's index in the chosen list; -1 for none or a folder.
    std::int32_t SelectedEntry() const;
    // The item list, and the chooser when wide enough, take the dialog's inner width; answers
    // it.
    int FitListsToWidth();

private:
    CJComboBox* m_ListChooser = nullptr;
    CJListBox* m_ItemList = nullptr;
    VirtualArray* m_ChosenList = nullptr;
    std::unique_ptr<FlatListItemSource> m_FlatSource;
};

// The object of the item (loaded on demand) when the list holds objects; null otherwise.
CObject* ObjectOfItem(VirtualArray& list, std::int32_t index);
