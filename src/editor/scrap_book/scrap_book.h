#pragma once
// The scrap book keeps objects that a designer wants to reuse (props, scripts, whole
// selections: anything the object clipboard can hold). "Add" stores what the clipboard holds as
// the newest scrap, "Copy" (or a double click) puts a scrap back on the clipboard and "Delete"
// drops one. The scraps live in one object file in the program's folder, read when the window
// opens and written when it closes; only one window is open at a time, so two never overwrite
// each other's scraps. CScrapBookData is the file's object; the window owns it.

#include <memory>
#include <string>

#include "app/gui/dialog.h"
#include "objects/lists/dynamic_virtual_array.h"
#include "objects/properties/array_property.h"
#include "objects/reflection/object.h"

class CJButton;
class CJHeader;
class CJListBox;

class CScrapBookData : public CObject {
    PARVEL_CLASS(CScrapBookData, CObject);

public:
    // Scrap 0 is the newest.
    PropertyArray<std::unique_ptr<CObject>>& GetScraps() { return m_Scraps; }
    const PropertyArray<std::unique_ptr<CObject>>& GetScraps() const { return m_Scraps; }

private:
    PropertyArray<std::unique_ptr<CObject>> m_Scraps;
};

class CScrapBookWindow : public CJDialog {
public:
    static constexpr const char* kFileName = "Scrap Book.object.txt";
    static constexpr const char* kSettingsSection = "Scrap Book Window 2";

    // The open scrap book, brought to the front, or a new one attached to the parent. The file
    // is taken as given (against the current folder).
    static CScrapBookWindow* Open(CJWindow* parent, std::string path = kFileName);
    static CScrapBookWindow* GetOpen();
    ~CScrapBookWindow() override;

    void Draw(COffsetClippedProxyFrame& frame) override;
    void OnChildCommand(CJWindow* child, int code) override;
    void SetRect(const IRect& rect) override;

    void AddFromClipboard();
    void DeleteScrap();
    void CopyScrap();
    // What "Add" would add: the clipboard's text, or the description of its object.
    const DString& GetClipboardPreview();

    CScrapBookData& GetData() { return *m_Data; }
    CJListBox* GetList() const { return m_List; }
    const DynamicVirtualArray& GetRows() const { return m_Rows; }
    CJButton* GetAddButton() const { return m_AddButton; }
    CJButton* GetDeleteButton() const { return m_DeleteButton; }
    CJButton* GetCopyButton() const { return m_CopyButton; }

private:
    CScrapBookWindow(CJWindow* parent, std::string path);
    void Load();
    void Save();
    void FillRows();
    void Layout();
    int SelectedScrap() const;
    // The preview is worked out again only when the clipboard's content changed.
    void RefreshPreview();

    std::string m_Path;
    std::unique_ptr<CScrapBookData> m_Data;
    CJButton* m_AddButton = nullptr;
    CJHeader* m_Header = nullptr;
    DynamicVirtualArray m_Rows;
    CJListBox* m_List = nullptr;
    CJButton* m_DeleteButton = nullptr;
    CJButton* m_CopyButton = nullptr;
    bool m_LayoutReady = false;
    DString m_Preview;
    std::string m_PreviewSource;
    bool m_PreviewValid = false;
};
