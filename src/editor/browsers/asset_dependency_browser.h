#pragma once
// CAssetDependencyBrowser answers two questions about one asset (one item of a registered
// list): which assets refer to it, and which assets it refers to. The designer picks a list and
// an item, jumps along a reference by activating a row, or opens the asset in the property
// window. References are found by visiting objects: every list-item descriptor reports the item
// it names. Owned by its parent like every window.

#include <cstdint>
#include <vector>

#include "editor/browsers/list_chooser_dialog.h"
#include "objects/lists/dynamic_virtual_array.h"
#include "objects/reflection/object_visitors.h"

class CJButton;
class CJHeader;
class CJListBox;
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

class CAssetDependencyBrowser : public CListChooserDialog {
public:
    static constexpr const char* kTitle = "Asset Dependency Browser";

    explicit CAssetDependencyBrowser(CJWindow* parent);
    ~CAssetDependencyBrowser() override;

    // Selects the registered list and its item; the selection changes run the scans.
    void SetTarget(std::uint32_t listIndex, std::uint32_t itemIndex);

    void OnChildCommand(CJWindow* child, int code) override;
    void SetRect(const IRect& rect) override;

    void ShowChosenList();
    void ScanChosenItem();

    CJListBox* GetUsersList() const { return m_UsersList; }
    CJListBox* GetUsesList() const { return m_UsesList; }
    CJButton* GetEditButton() const { return m_EditButton; }
    const AssetUsersVisitor& GetUsers() const { return m_UsersScan; }
    const AssetUsesVisitor& GetUses() const { return m_UsesScan; }

private:
    CJHeader* MakeHeader();
    void GoTo(const AssetReference& record);

    CJHeader* m_UsersHeader = nullptr;
    CJListBox* m_UsersList = nullptr;
    CJHeader* m_UsesHeader = nullptr;
    CJListBox* m_UsesList = nullptr;
    CJButton* m_EditButton = nullptr;
    int m_MarginBelowUses = 0;
    int m_ButtonMarginBottom = 0;
    AssetUsersVisitor m_UsersScan;
    AssetUsesVisitor m_UsesScan;
    bool m_Scanning = false;
};
