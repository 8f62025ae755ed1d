#include "editor/dialogs/new_asset_dialog.h"

#include <string_view>

#include "app/gui/button.h"
#include "app/gui/combo_box.h"
#include "app/gui/command.h"
#include "app/gui/message_box.h"
#include "app/gui/screen_window.h"
#include "app/gui/static_text.h"
#include "app/gui/text_edit.h"
#include "foundation/files/file_open.h"
#include "foundation/files/path_text.h"
#include "objects/libraries/new_asset_request.h"
#include "objects/libraries/object_file_names.h"
#include "objects/lists/virtual_array.h"
#include "objects/reflection/class_info.h"
#include "objects/reflection/class_registry.h"

namespace {

constexpr const char* kLongSample = "123456789012345678901234567890";
constexpr const char* kShortSample = "1234567890";
constexpr std::uint32_t kEnterKey = 13;
constexpr std::uint32_t kEscapeKey = 27;
constexpr const char* kError = "Error";

DString Trimmed(const DString& text) {
    std::string_view view = text.View();
    constexpr std::string_view kBlanks = "\t \r\n";
    const auto first = view.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return DString();
    const auto last = view.find_last_not_of(kBlanks);
    return DString(view.substr(first, last - first + 1));
}

CJTextEdit* MakeEdit(CJWindow* parent, const DString& text, const char* sample) {
    auto* edit = new CJTextEdit(parent, text);
    edit->GrowWidthToText(sample);
    return edit;
}

}  // namespace

bool IsSafeAssetLocation(const DString& location) {
    const std::string_view view = location.View();
    // Empty is the library's folder itself; a leading "." would make the file layer take the
    // location as given, outside the data folder.
    return view.empty() || (view.front() != '.' && IsContentPath(view));
}

CFileNameDialog::CFileNameDialog(CJWindow* parent, CNewAssetRequest& request,
                                 std::unique_ptr<CJCommand> done)
    : CJDialog(parent, request.title), m_Request(request), m_Done(std::move(done)) {
    AddCloseBox();
    AddLabel("Location:", true);
    m_LocationEdit = MakeEdit(this, request.subFolder, kLongSample);
    m_LocationEdit->SetForbiddenCharacters(kRefusedCharacters);
    AddChild(m_LocationEdit, Placement::RightOfPrev);
    AddLabel("Name:", false);
    m_NameEdit = MakeEdit(this, request.itemName, kLongSample);
    m_NameEdit->SetForbiddenCharacters("\\:;*?\"><|/");
    AddChild(m_NameEdit, Placement::RightOfPrev);
    AddLabel("Extension:", false);
    m_ExtensionEdit = MakeEdit(this, request.extension, kShortSample);
    m_ExtensionEdit->SetInputEnabled(false);
    AddChild(m_ExtensionEdit, Placement::RightOfPrev);
    // The buttons go on a row of their own, below the extension.
    m_SaveButton = new CJButton(this, "Save");
    AddChild(m_SaveButton, Placement::BelowRef, m_LastLabel);
    m_CancelButton = new CJButton(this, "Cancel");
    AddChild(m_CancelButton, Placement::RightOfPrev);
    m_SaveButton->MatchWidths(m_CancelButton, 0);
    m_CancelButton->SetX(m_SaveButton->GetRect()->right + GetChildSpacing());
    GrowToFitChild(m_CancelButton, kDefaultGap);
    SetFocusWindow(m_NameEdit);
}

CFileNameDialog::~CFileNameDialog() = default;

CJStaticText* CFileNameDialog::AddLabel(const char* text, bool first) {
    auto* label = new CJStaticText(this, text);
    if (first)
        AddChild(label, Placement::TopLeft);
    else
        AddChild(label, Placement::BelowRef, m_LastLabel);
    m_LastLabel = label;
    return label;
}

bool CFileNameDialog::OnKeyDown(std::uint32_t key) {
    if (key == kEnterKey) {
        (void)Save();
        return true;
    }
    if (key == kEscapeKey) {
        RequestClose();
        return true;
    }
    return CJDialog::OnKeyDown(key);
}

void CFileNameDialog::OnChildCommand(CJWindow* child, int code) {
    if (code == NotifyCode::Activated && child == m_SaveButton) {
        (void)Save();
        return;
    }
    if (code == NotifyCode::Activated && child == m_CancelButton) {
        RequestClose();
        return;
    }
    CJDialog::OnChildCommand(child, code);
}

void CFileNameDialog::ReadFields() {
    m_Request.subFolder = Trimmed(m_LocationEdit->GetTitle());
    m_Request.itemName = Trimmed(m_NameEdit->GetTitle());
    m_Request.extension = m_ExtensionEdit->GetTitle();
}

void CFileNameDialog::ShowError(const DString& text) {
    auto* box = new CJMessageBox(this, kError, text.CStr());
    (void)box;
}

bool CFileNameDialog::Save() {
    ReadFields();
    const DString name = m_Request.itemName;
    const DString location = m_Request.subFolder;
    if (name.IsEmpty()) {
        ShowError("You must specify a file name.");
        return false;
    }
    // The location is typed by the designer: it may not climb out of the library's folder,
    // where no existing-file test would see the file.
    if (!IsSafeAssetLocation(location) || !IsContentPath(name.View())) {
        ShowError("The location must lie inside the library's folder.");
        return false;
    }
    DString path = location;
    if (!path.IsEmpty() && !path.View().ends_with('/'))
        path += "/";
    path += name;
    path += m_Request.extension;
    DString fullPath = m_Request.location;
    fullPath.AppendPath(path);
    if (DataFileExists(fullPath.View(), 0)) {
        ShowError("Can not create file.  File with same name already exists.");
        return false;
    }
    DString folder = m_Request.location;
    if (!location.IsEmpty())
        folder.AppendPath(location);
    if (!DataFolderExists(folder.View(), 0)) {
        DString text("Folder does not exist.  Would you like to create a new folder named");
        text += " \"";
        text += location;
        text += "\"";
        const DString cancel("Cancel");
        auto* box = new CJMessageBox(this, DString(kError), text, this, &cancel, nullptr, false);
        box->AddButton(DString("Create Folder"),
                       std::make_unique<CJMethodCommand>([this] { CreateFolder(); }));
        return false;
    }
    // The item's name in its library: the path below the folder.
    m_Request.itemName = path;
    if (m_Done)
        m_Done->Run();
    RequestClose();
    return true;
}

void CFileNameDialog::CreateFolder() {
    ReadFields();
    DString folder = m_Request.location;
    if (!m_Request.subFolder.IsEmpty())
        folder.AppendPath(m_Request.subFolder);
    if (!IsSafeAssetLocation(m_Request.subFolder) || !EnsureDataFolderExists(folder.View(), 0)) {
        ShowError("Could not create folder");
        return;
    }
    (void)Save();
}

CClassChooserDialog::CClassChooserDialog(CJWindow* parent, CNewAssetOfClassRequest& request,
                                         std::unique_ptr<CJCommand> done)
    : CFileNameDialog(parent, request, std::move(done)), m_ClassRequest(request) {
    CClassRegistry& registry = GetClassRegistry();
    for (std::uint32_t i = 0; i < registry.GetCount(); ++i) {
        ClassInfo* cls = registry.GetClass(i);
        if (cls == nullptr || cls->IsAbstract() || !cls->IsKindOf(request.GetBaseClass()))
            continue;
        m_Choices.Add(DString(cls->GetDisplayName()), reinterpret_cast<uintptr_t>(cls));
    }
    if (m_Choices.GetCount() == 0)
        return;
    request.SetChosenClass(reinterpret_cast<ClassInfo*>(m_Choices.GetItemData(0)));
    constexpr std::uint32_t kChoiceForChooser = 2;
    if (m_Choices.GetCount() < kChoiceForChooser || request.GetTemplate() != nullptr)
        return;
    auto* label = new CJStaticText(this, "Class:");
    AddChild(label, Placement::BelowRef, GetLastLabel());
    constexpr std::uint32_t kChooserWidth = 30;  // font units
    m_Chooser = new CJComboBox(this, &m_Choices, kChooserWidth, nullptr);
    AddChild(m_Chooser, Placement::RightOfPrev);
    m_Chooser->SelectItemByData(0, true);
}

CClassChooserDialog::~CClassChooserDialog() = default;

void CClassChooserDialog::OnChildCommand(CJWindow* child, int code) {
    if (child == m_Chooser && m_Chooser != nullptr && code == NotifyCode::Changed) {
        const ListItemHandle item = m_Chooser->GetSelectedItem();
        if (item >= 0 && static_cast<std::uint32_t>(item) < m_Choices.GetCount())
            m_ClassRequest.SetChosenClass(
                reinterpret_cast<ClassInfo*>(m_Choices.GetItemData(static_cast<uint32_t>(item))));
        return;
    }
    CFileNameDialog::OnChildCommand(child, code);
}

int AddNewAssetAndSave(VirtualArray& list, CNewAssetRequest& request, CJWindow& near) {
    const int index = list.AddNewItem(request);
    if (index < 0) {
        (void)new CJMessageBox(&near, kError, "Can not create file.");
        return index;
    }
    // The library saved it as well, but without telling anyone when that failed.
    CObject* object = list.GetItemObject(static_cast<std::uint32_t>(index));
    if (object != nullptr && !SaveObject(*object)) {
        DString text("Could not save ");
        text += request.itemName;
        (void)new CJMessageBox(&near, kError, text.CStr());
    }
    return index;
}

CFileNameDialog* CreateNewAssetDialog(CJWindow* parent, CNewAssetRequest& request,
                                      std::unique_ptr<CJCommand> done) {
    if (auto* ofClass = dynamic_cast<CNewAssetOfClassRequest*>(&request))
        return new CClassChooserDialog(parent, *ofClass, std::move(done));
    return new CFileNameDialog(parent, request, std::move(done));
}

namespace {

// The command of a dialog opened for a request that nobody else keeps: it holds the request, so
// that the request lives exactly as long as the dialog that owns the command.
class CompleteNewAssetCommand : public CJCommand {
public:
    CompleteNewAssetCommand(std::unique_ptr<CNewAssetRequest> request,
                            std::function<void(CNewAssetRequest&)> done)
        : m_Request(std::move(request)), m_Done(std::move(done)) {}
    void Run() override {
        if (m_Done)
            m_Done(*m_Request);
    }
    CNewAssetRequest& GetRequest() { return *m_Request; }

private:
    std::unique_ptr<CNewAssetRequest> m_Request;
    std::function<void(CNewAssetRequest&)> m_Done;
};

}  // namespace

bool RequestNewAssetFromDesigner(std::unique_ptr<CNewAssetRequest> request,
                                 std::function<void(CNewAssetRequest&)> done) {
    CJWindow* root = CScreenWindow::Get();
    if (root == nullptr || request == nullptr)
        return false;
    auto command = std::make_unique<CompleteNewAssetCommand>(std::move(request), std::move(done));
    CNewAssetRequest& kept = command->GetRequest();
    CJWindow* dialog = CreateNewAssetDialog(root, kept, std::move(command));
    root->OpenModal(dialog, Placement::Centred);
    return true;
}
