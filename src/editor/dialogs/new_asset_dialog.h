#pragma once
// The dialogs in which the designer names a new asset: CFileNameDialog asks for the sub-folder
// ("Location:") and the name, checks them, offers to create a missing folder and then runs the
// caller's command; CClassChooserDialog adds a chooser of the classes the request allows. The
// request belongs to the caller and must outlive the dialog; the dialog owns the command.

#include <functional>
#include <memory>

#include "app/gui/dialog.h"
#include "objects/lists/dynamic_virtual_array.h"

class CJButton;
class CJCommand;
class CJComboBox;
class CJStaticText;
class CJTextEdit;
class CNewAssetOfClassRequest;
class CNewAssetRequest;
class VirtualArray;

class CFileNameDialog : public CJDialog {
public:
    // Refused in the location; the name refuses the slash as well.
    static constexpr const char* kRefusedCharacters = "\\:;*?\"><|";

    CFileNameDialog(CJWindow* parent, CNewAssetRequest& request, std::unique_ptr<CJCommand> done);
    ~CFileNameDialog() override;

    bool OnKeyDown(std::uint32_t key) override;
    void OnChildCommand(CJWindow* child, int code) override;

    // The request takes the edits' texts, blanks around them removed.
    virtual void ReadFields();
    // True when the file may be made and the command ran (the dialog then closes).
    virtual bool Save();
    virtual void CreateFolder();

    CJTextEdit* GetLocationEdit() const { return m_LocationEdit; }
    CJTextEdit* GetNameEdit() const { return m_NameEdit; }
    CJTextEdit* GetExtensionEdit() const { return m_ExtensionEdit; }
    CJButton* GetSaveButton() const { return m_SaveButton; }
    CJButton* GetCancelButton() const { return m_CancelButton; }

protected:
    CJStaticText* GetLastLabel() const { return m_LastLabel; }
    CNewAssetRequest& GetRequest() const { return m_Request; }

private:
    CJStaticText* AddLabel(const char* text, bool first);
    void ShowError(const DString& text);

    CNewAssetRequest& m_Request;
    std::unique_ptr<CJCommand> m_Done;
    CJTextEdit* m_LocationEdit = nullptr;
    CJTextEdit* m_NameEdit = nullptr;
    CJTextEdit* m_ExtensionEdit = nullptr;
    CJButton* m_SaveButton = nullptr;
    CJButton* m_CancelButton = nullptr;
    CJStaticText* m_LastLabel = nullptr;
};

class CClassChooserDialog : public CFileNameDialog {
public:
    CClassChooserDialog(CJWindow* parent, CNewAssetOfClassRequest& request,
                        std::unique_ptr<CJCommand> done);
    ~CClassChooserDialog() override;
    void OnChildCommand(CJWindow* child, int code) override;

    const DynamicVirtualArray& GetChoices() const { return m_Choices; }
    CJComboBox* GetClassChooser() const { return m_Chooser; }

private:
    CNewAssetOfClassRequest& m_ClassRequest;
    DynamicVirtualArray m_Choices;  // display names, data the class records
    CJComboBox* m_Chooser = nullptr;
};

// The dialog of the request, not yet attached: a class chooser for a request of a class.
CFileNameDialog* CreateNewAssetDialog(CJWindow* parent, CNewAssetRequest& request,
                                      std::unique_ptr<CJCommand> done);
// Opens the request's dialog modal on the root window; once the designer confirms a valid new
// name, done runs with the filled request. The dialog keeps the request and frees it when it
// closes. False without a root window.
bool RequestNewAssetFromDesigner(std::unique_ptr<CNewAssetRequest> request,
                                 std::function<void(CNewAssetRequest&)> done);
// Makes the request's asset in the list and writes its file; a file that could not be written
// is reported in a message box over the window. Answers the new item's index, or -1.
int AddNewAssetAndSave(VirtualArray& list, CNewAssetRequest& request, CJWindow& near);
// Whether a location typed by the designer stays inside the library's folder: no "..", and no
// leading "." or "/".
[[nodiscard]] bool IsSafeAssetLocation(const DString& location);
