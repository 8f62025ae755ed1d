#pragma once
// CAssetDependencyBrowser answers two questions about one asset (one item of a registered
// list): which assets refer to it, and which assets it refers to. The designer picks a list and
// an item, jumps along a reference by activating a row, or opens the asset in the property
// window. References are found by visiting objects: every list-item descriptor reports the item
// it names. Owned by its parent like every window.

#include <cstdint>
#include <vector>

#include "app/gui/dialog.h"
#include "objects/lists/dynamic_virtual_array.h"
#include "objects/reflection/object_visitors.h"

class CJButton;
class CJComboBox;
class CJHeader;
class CJListBox;
class FlatListItemSource;
class ListItemSource;
class VirtualArray;

struct AssetReference {
    std::int32_t itemIndex = -1;
    VirtualArray* list = nullptr;
};

// The base of both scans: what they found, and one row text (four tab-separated columns) each.
class AssetReferenceVisitor : public ObjectVisitor {
public:
    void VisitObject(CObject&) override {}
    void Clear();

    std::vector<AssetReference> found;
    DynamicVirtualArray rows;

protected:
    void AddRow(VirtualArray& list, std::int32_t index, const Property& descriptor);
};

// The assets whose objects refer to the target item.
class AssetUsersVisitor : public AssetReferenceVisitor {
public:
    void OnReference(uint32_t itemIndex, const Property& descriptor, CObject& object) override;

    std::int32_t targetIndex = -1;
    VirtualArray* targetList = nullptr;
    std::int32_t currentIndex = -1;
    VirtualArray* currentList = nullptr;
};

// The registered assets an object refers to, once per reference.
class AssetUsesVisitor : public AssetReferenceVisitor {
public:
    void OnReference(uint32_t itemIndex, const Property& descriptor, CObject& object) override;
};

class CAssetDependencyBrowser : public CJDialog {
public:
    static constexpr const char* kTitle = "Asset Dependency Browser";

    explicit CAssetDependencyBrowser(CJWindow* parent);
    ~CAssetDependencyBrowser() override;

    // Selects the registered list and its item; the selection changes run the scans.
    void SetTarget(std::uint32_t listIndex, std::uint32_t itemIndex);

    bool OnKeyDown(std::uint32_t key) override;
    void OnChildCommand(CJWindow* child, int code) override;
    void SetRect(const IRect& rect) override;

    void ShowChosenList();
    void ScanChosenItem();
    void EditChosenItem();

    CJComboBox* GetListChooser() const { return m_ListChooser; }
    CJListBox* GetItemList() const { return m_ItemList; }
    CJListBox* GetUsersList() const { return m_UsersList; }
    CJListBox* GetUsesList() const { return m_UsesList; }
    CJButton* GetEditButton() const { return m_EditButton; }
    VirtualArray* GetChosenList() const { return m_ChosenList; }
    const AssetUsersVisitor& GetUsers() const { return m_UsersScan; }
    const AssetUsesVisitor& GetUses() const { return m_UsesScan; }

private:
    CJHeader* MakeHeader();
    void GoTo(const AssetReference& record);
    std::int32_t SelectedItem() const;

    CJHeader* m_UsersHeader = nullptr;
    CJListBox* m_UsersList = nullptr;
    CJHeader* m_UsesHeader = nullptr;
    CJListBox* m_UsesList = nullptr;
    CJComboBox* m_ListChooser = nullptr;
    CJListBox* m_ItemList = nullptr;
    CJButton* m_EditButton = nullptr;
    int m_MarginBelowUses = 0;
    int m_ButtonMarginBottom = 0;
    VirtualArray* m_ChosenList = nullptr;
    AssetUsersVisitor m_UsersScan;
    AssetUsesVisitor m_UsesScan;
    std::unique_ptr<FlatListItemSource> m_FlatSource;
    bool m_Scanning = false;
};

// Where a list shows its items: its folder tree, else the list itself through the flat source.
ListItemSource* ItemSourceOf(VirtualArray& list, FlatListItemSource& flat);
// Selects the registry row whose list name is the setting "Selected List" of the section (the
// first list without one) in the chooser; answers the list.
VirtualArray* SelectRememberedList(CJComboBox& chooser, const char* section);
// The list of the registry row selected in the chooser.
VirtualArray* ChosenRegisteredList(const CJComboBox& chooser);
void RememberChosenList(const CJComboBox& chooser, const char* section);
// The object of the item (loaded on demand), or null.
CObject* ObjectOfItem(VirtualArray& list, std::int32_t index);
