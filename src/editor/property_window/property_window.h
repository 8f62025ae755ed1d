#pragma once
// CJPropertyWindow: the editor's inspector. It shows one row per shown property of a reflected
// object, grouped by property group into tabs, lets the designer change the values in place and
// saves the object's file (its owner's) when it closes. At most one exists; OpenPropertyWindow
// replaces the open one. A history of the objects shown (the last hundred) gives it a "Back"
// button. It is the PropertyEditHost of its rows and owns them and its preview rows; the
// controls belong to the window tree.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/gui/dialog.h"
#include "editor/fields/property_edit_field.h"
#include "props/pointer_to_be_nulled.h"

class CJButton;
class CJMenuBar;
class CJStaticText;
class CJTabControl;
class CJPropertyPage;
class PreviewRow;

// One tab of the window: the properties of one group.
struct PropertyCategory {
    DString name;  // "General" for an empty group path
    CJPropertyPage* page = nullptr;
    CJWindow* lastRow = nullptr;  // the newest row window of the page
};

// One object shown and the page and scroll position it was left at. Not every object tells the
// window when it dies, so the entry's pointers clear themselves and a cleared entry is passed over.
struct PropertyHistoryEntry {
    PropertyHistoryEntry(CObject& shown, CObject& savedWith)
        : object(std::make_unique<PropPointer>(&shown)),
          owner(std::make_unique<PropPointer>(&savedWith)) {}
    CObject* GetObject() const { return object->Get(); }
    CObject* GetOwner() const { return owner->Get(); }
    bool IsCleared() const { return GetObject() == nullptr || GetOwner() == nullptr; }

    std::unique_ptr<PropPointer> object;
    std::unique_ptr<PropPointer> owner;
    std::uint32_t tabIndex = 0;
    std::uint32_t scrollY = 0;
};

class CJPropertyWindow : public CJDialog, public PropertyEditHost {
public:
    static constexpr std::size_t kHistoryCapacity = 100;
    static constexpr const char* kSettingsSection = "Property Window";

    // Builds the whole window; the caller attaches it (OpenPropertyWindow does).
    CJPropertyWindow(CJWindow* parent, CObject& object, CObject& owner);
    ~CJPropertyWindow() override;

    // --- Window -----------------------------------------------------------------------------
    // Carries out a requested rebuild first (the window is then gone), else updates and tells
    // the rows when the focus moved to another row.
    void Update(float seconds) override;
    void OnChildCommand(CJWindow* child, int code) override;
    bool OnKeyDown(std::uint32_t key) override;
    bool OnMouseDown(int button, IntPoint point) override;
    void SetRect(const IRect& rect) override;
    // The focused control first, then the focused row (which answers with testOnly).
    bool Cut(bool perform) override;
    bool Copy(bool perform) override;
    bool Paste(bool perform) override;
    bool Delete(bool perform) override;

    // --- PropertyEditHost -------------------------------------------------------------------
    PropertyEditField* AddPropertyRow(std::unique_ptr<PropertyEditField> field,
                                      const char* label) override;
    void NotifyValueChanged() override;
    void RequestRebuild() override;
    void ForgetObject(CObject& object) override;
    PropertyEditField* GetCurrentField() const override;
    bool FocusRowOf(const void* object, const Property& descriptor) override;
    void OpenPropertyWindow(CObject& object, CObject* forObject) override;
    CJWindow* OpenListBrowser(VirtualArray& list, const DString& title, uint32_t selected,
                              std::unique_ptr<CJCommand> onSelect, CJWindow& root) override;
    intptr_t GetBrowserSelection(CJWindow& browser) override;
    bool OpenNewAssetDialog(CNewAssetRequest& request, CJWindow& parent,
                            std::unique_ptr<CJCommand> onDone) override;

    // --- Rows -------------------------------------------------------------------------------
    // Keeps the preview row and lets it place its controls on its tab.
    void AddCustomRow(std::unique_ptr<PreviewRow> row);
    // The page of the group path ("General" when empty), made when missing.
    CJPropertyPage* GetPage(const DString& groupPath);
    // The n-th row (from 0) that edits the descriptor of the object; null when fewer.
    PropertyEditField* FindRow(const void* object, const Property& descriptor, int n) const;
    // Selects the row's tab and focuses its first control.
    void FocusRow(PropertyEditField& field);
    // Builds the window again for the same object once the running handler has returned.
    void Reopen() { RequestRebuild(); }
    // The newest history entry goes; the window is rebuilt for the newest one before it whose
    // object still lives.
    void GoBack();
    bool CanGoBack() const;

    CObject* GetObject() const { return m_Object.Get(); }
    CObject* GetOwner() const { return m_Owner.Get(); }
    bool IsEditable() const { return m_Editable; }
    CJMenuBar* GetMenuBar() const { return m_MenuBar; }
    CJTabControl* GetTabControl() const { return m_TabControl; }
    CJButton* GetBackButton() const { return m_BackButton; }
    int GetRowCount() const { return static_cast<int>(m_Rows.size()); }
    PropertyEditField* GetRow(int index) const { return m_Rows[index].field.get(); }
    CJWindow* GetRowWindow(int index) const { return m_Rows[index].window; }
    CJStaticText* GetRowLabel(int index) const { return m_Rows[index].label; }
    int GetCustomRowCount() const { return static_cast<int>(m_CustomRows.size()); }
    PreviewRow* GetCustomRow(int index) const { return m_CustomRows[index].get(); }
    const std::vector<std::unique_ptr<PropertyCategory>>& GetCategories() const {
        return m_Categories;
    }
    // The row window that holds the window (a control of a row), or null.
    int RowIndexOfWindow(const CJWindow* window) const;
    bool IsRebuildPending() const { return m_RebuildPending; }
    // Keeps the shown page and its scroll position in the object's history entry; once only.
    void StoreHistoryPosition();

private:
    struct Row {
        std::unique_ptr<PropertyEditField> field;
        CJWindow* window = nullptr;  // the row window, a child of the page
        CJStaticText* label = nullptr;
    };

    void BuildMenu();
    void PlaceBackButton();
    void BuildRows();
    void AlignLabels();
    void AddPagesToTabs(std::uint32_t tabIndex, std::uint32_t scrollY);
    void SetTitleFromOwner();
    void SaveOwner();
    void OpenDependencyBrowser();
    void InsertDynamicProperty(const Property& descriptor);
    PropertyCategory& FindOrAddCategory(const DString& path);
    void Rebuild();
    // The object or its owner died unannounced: the window goes without saving a dead owner.
    void CloseForDeadObject();

    CJMenuBar* m_MenuBar = nullptr;
    PropPointer m_Object;
    PropPointer m_Owner;
    bool m_Editable = false;
    std::vector<Row> m_Rows;
    std::vector<std::unique_ptr<PreviewRow>> m_CustomRows;
    PropertyEditField* m_LastFocusedRow = nullptr;
    std::vector<std::unique_ptr<PropertyCategory>> m_Categories;
    CJButton* m_BackButton = nullptr;
    CJTabControl* m_TabControl = nullptr;
    bool m_Building = true;
    bool m_RebuildPending = false;
    bool m_OwnerDying = false;
    bool m_HistoryStored = false;
    // A rebuild shows the newest live history entry instead of the object, after Back.
    bool m_GoingBack = false;
    // The value whose row takes the focus after a rebuild.
    const void* m_FocusObject = nullptr;
    const Property* m_FocusDescriptor = nullptr;
};

// A tab of the property window: it marks the band of the focused row and gives the focus to the
// row under a press that no control took.
class CJPropertyPage : public CJHandlerWindow {
public:
    CJPropertyPage(CJPropertyWindow& window, const DString& title);
    void Draw(COffsetClippedProxyFrame& frame) override;
    bool OnMouseDown(int button, IntPoint point) override;
    void OnChildCommand(CJWindow* child, int code) override;

private:
    CJPropertyWindow& m_Window;
};

// Closes the open property window (which saves its owner) and opens one on the object, on top
// of the level editor's window when the editor is open, else on the root window.
CJPropertyWindow* OpenPropertyWindow(CObject& object, CObject& owner);
// The open property window, or null.
CJPropertyWindow* GetPropertyWindow();
// The n-th row of the open window that edits the descriptor of the object.
PropertyEditField* FindPropertyRow(const void* object, const Property& descriptor, int n);
// The object dies: the open window closes when it shows or saves it, and the history lets go.
void ForgetObjectInPropertyWindows(CObject& object);

// The objects shown, oldest first; entries whose object died may still be among them.
std::vector<PropertyHistoryEntry>& GetPropertyWindowHistory();

// Where the editor's windows open: the level editor installs its window; null means the root.
void SetEditorWindowParent(CJWindow* window);
CJWindow* GetEditorWindowParent();
