#include "editor/scrap_book/scrap_book.h"

#include "app/gui/button.h"
#include "app/gui/column_header.h"
#include "app/gui/list_box.h"
#include "app/gui/message_box.h"
#include "app/gui/screen_window.h"
#include "frames/proxies/proxy_frame.h"
#include "objects/clipboard/object_clipboard.h"
#include "objects/files/object_file_access.h"
#include "objects/properties/comment_property.h"
#include "objects/read_policy.h"
#include "objects/reflection/class_info.h"
#include "objects/reflection/class_registration.h"
#include "platform/clipboard.h"
#include "platform/file_system.h"
#include "shapes/fonts/font.h"

PARVEL_REGISTER(CScrapBookData, 1.0f) {
    r.Array<&Self::m_Scraps>("Scraps", "Scrap").SetMemberName("m_pScrapObjects");
}

namespace {

constexpr const char* kScrapsName = "Scraps";
constexpr int kWidth = 200;
constexpr int kHeight = 43;
constexpr int kLeft = 200;
constexpr int kBottom = 480;
constexpr int kHeaderWidth = 100;
constexpr int kListWidthUnits = 20;
constexpr int kVisibleRows = 5;
constexpr int kNumberColumnWidth = 20;
constexpr int kTextColumnWidth = 120;
constexpr int kShortestList = 10;  // pixels
constexpr std::uint32_t kEnterKey = 13;
constexpr int kMaxAsideNumber = 1000;

CScrapBookWindow* g_Open = nullptr;

const ArrayProperty& ScrapsDescriptor() {
    static const auto* descriptor = dynamic_cast<const ArrayProperty*>(
        CScrapBookData::SGetClassInfo()->FindProperty(kScrapsName));
    return *descriptor;
}

void ReportError(CJWindow* near, const DString& text) {
    CJWindow* root = CScreenWindow::Get();
    if (root == nullptr && near != nullptr)
        root = near->GetRootWindow();
    if (root != nullptr)
        (void)new CJMessageBox(root, "Error", text.CStr());
}

}  // namespace

CScrapBookWindow* CScrapBookWindow::GetOpen() {
    return g_Open;
}

CScrapBookWindow* CScrapBookWindow::Open(CJWindow* parent, std::string path) {
    if (g_Open != nullptr) {
        if (CJWindow* holder = g_Open->GetParent())
            holder->SetFocusWindow(g_Open);
        return g_Open;
    }
    auto* window = new CScrapBookWindow(parent, std::move(path));
    parent->AddChildOnTop(window);
    return window;
}

CScrapBookWindow::CScrapBookWindow(CJWindow* parent, std::string path)
    : CJDialog(parent, "Scrap Book"),
      m_Path(std::move(path)),
      m_Data(std::make_unique<CScrapBookData>()) {
    g_Open = this;
    Load();
    SetBounds(kLeft, kBottom - kHeight, kWidth, kHeight);
    SetBorderMargin(2 * GetFontUnit());
    AddCloseBox();
    AddTransparencyToggle();
    AddResizeControl();
    m_AddButton = new CJButton(this, "Add");
    m_AddButton->SetToolTip("Add the current contents of the clipboard to the scrap book", 0);
    m_AddButton->SetAction(std::make_unique<CJMethodCommand>([this] { AddFromClipboard(); }));
    AddChild(m_AddButton, Placement::TopLeft);
    m_Header = new CJHeader(this);
    m_Header->SetWidth(kHeaderWidth);
    m_Header->AddColumn("#", kNumberColumnWidth, nullptr, 0, 0, 0);
    m_Header->AddColumn("Contents", kTextColumnWidth, nullptr, 0, 1, 0);
    m_Header->AddColumn("Comment", kTextColumnWidth, nullptr, 0, 1, 0);
    m_Header->LayoutColumns();
    AddChild(m_Header, Placement::BelowPrev);
    m_List = new CJListBox(this, &m_Rows, nullptr, kListWidthUnits, 0);
    m_List->SetVisibleRowCount(kVisibleRows);
    m_List->AttachHeader(m_Header);
    AddChild(m_List, Placement::BelowPrev);
    FillRows();
    m_DeleteButton = new CJButton(this, "Delete");
    m_DeleteButton->SetToolTip("Delete the selected item from the scrap book", 0);
    m_DeleteButton->SetAction(std::make_unique<CJMethodCommand>([this] { DeleteScrap(); }));
    AddChild(m_DeleteButton, Placement::BelowPrev);
    m_CopyButton = new CJButton(this, "Copy");
    m_CopyButton->SetShortcutKey(kEnterKey);
    m_CopyButton->SetToolTip(
        "Copy the selected scrap to the clipboard (or just double click on item)", 0);
    m_CopyButton->SetAction(std::make_unique<CJMethodCommand>([this] { CopyScrap(); }));
    AddChild(m_CopyButton, Placement::RightOfPrev);
    LoadSettings(kSettingsSection, true);
    m_Header->LoadColumnWidths();
    Layout();
    m_LayoutReady = true;
}

CScrapBookWindow::~CScrapBookWindow() {
    if (m_Header != nullptr)
        m_Header->SaveColumnWidths();
    Save();
    SaveSettings(kSettingsSection, true);
    if (g_Open == this)
        g_Open = nullptr;
}

void CScrapBookWindow::Load() {
    if (!platform::IsFile(m_Path))
        return;
    // The book is the designer's own file, edited by hand at times: a fault fails the read
    // instead of ending the program.
    ReadPolicy lenient(ReadPolicy::OnFault::kFailRead);
    bool read = false;
    {
        ReadPolicyScope scope(lenient);
        read = LoadFromFile(*m_Data, m_Path, kOpenPathAsGiven) && !lenient.HasFailed();
    }
    if (read)
        return;
    // The scraps of a file that does not read are kept aside rather than overwritten empty when
    // the window closes.
    m_Data->ResetToDefaults();
    for (int number = 1; number < kMaxAsideNumber; ++number) {
        std::string aside = m_Path + ".unreadable";
        if (number > 1)
            aside += std::to_string(number);
        if (platform::MoveEntry(m_Path, aside))
            return;
    }
}

void CScrapBookWindow::Save() {
    if (!SaveToFile(*m_Data, m_Path, kOpenPathAsGiven)) {
        DString text("Could not save the scrap book to ");
        text += std::string_view(m_Path);
        ReportError(GetParent(), text);
    }
}

void CScrapBookWindow::FillRows() {
    m_Rows.Clear();
    auto& scraps = m_Data->GetScraps();
    for (std::uint32_t i = 0; i < scraps.Count(); ++i) {
        DString text;
        text.Format("%u\t", i + 1);
        if (const CObject* scrap = scraps[i].get()) {
            DString description;
            scrap->GetDescription(description);
            text += description;
            text += "\t";
            text += GetComment(*scrap);
        } else {
            text += "\t";
        }
        m_Rows.Add(text);
    }
    m_List->RefreshRows();
}

int CScrapBookWindow::SelectedScrap() const {
    const ListItemHandle item = m_List->GetRows().GetSelectedItem();
    if (item < 0 || static_cast<std::uint32_t>(item) >= m_Data->GetScraps().Count())
        return -1;
    return static_cast<int>(item);
}

void CScrapBookWindow::AddFromClipboard() {
    std::unique_ptr<CObject> object = GetClipboard().Paste(true);
    if (!object)
        return;
    const ArrayProperty& scraps = ScrapsDescriptor();
    scraps.SetCount(m_Data.get(), scraps.GetCount(m_Data.get()) + 1, 0);
    *static_cast<std::unique_ptr<CObject>*>(scraps.GetElement(m_Data.get(), 0)) = std::move(object);
    FillRows();
    m_List->SetSelectedRow(0, true);
    m_PreviewValid = false;
}

void CScrapBookWindow::DeleteScrap() {
    const int selected = SelectedScrap();
    if (selected < 0)
        return;
    ScrapsDescriptor().Remove(m_Data.get(), static_cast<std::uint32_t>(selected));
    FillRows();
}

void CScrapBookWindow::CopyScrap() {
    const int selected = SelectedScrap();
    if (selected < 0)
        return;
    if (const CObject* scrap = m_Data->GetScraps()[static_cast<std::uint32_t>(selected)].get())
        (void)GetClipboard().Copy(*scrap);
    m_PreviewValid = false;
}

void CScrapBookWindow::OnChildCommand(CJWindow* child, int code) {
    if (child == m_List && code == NotifyCode::Activated) {
        CopyScrap();
        return;
    }
    CJDialog::OnChildCommand(child, code);
}

void CScrapBookWindow::RefreshPreview() {
    platform::Clipboard* system = GetClipboard().GetSystemClipboard();
    std::string source;
    if (system != nullptr) {
        for (std::string_view format :
             {platform::Clipboard::kUnicodeTextFormat, platform::Clipboard::kTextFormat,
              std::string_view(CObjectClipboard::kObjectFormat)}) {
            if (auto bytes = system->GetData(format)) {
                source.assign(format);
                source.push_back('\0');
                source.append(reinterpret_cast<const char*>(bytes->data()), bytes->size());
                break;
            }
        }
    }
    if (m_PreviewValid && source == m_PreviewSource)
        return;
    // The clipboard changed: what it holds is read once here, not on every drawing.
    m_PreviewSource = std::move(source);
    m_PreviewValid = true;
    m_Preview = DString();
    std::unique_ptr<CObject> held = GetClipboard().Paste(true);
    if (!held)
        return;
    if (const auto* text = dynamic_cast<const CStringWrappedInAnObject*>(held.get()))
        m_Preview = text->GetString();
    else
        held->GetDescription(m_Preview);
}

const DString& CScrapBookWindow::GetClipboardPreview() {
    RefreshPreview();
    return m_Preview;
}

void CScrapBookWindow::Draw(COffsetClippedProxyFrame& frame) {
    CJDialog::Draw(frame);
    CFont* font = GetFont();
    const DString& preview = GetClipboardPreview();
    if (font == nullptr || preview.IsEmpty() || m_AddButton == nullptr)
        return;
    const IRect* add = m_AddButton->GetRect();
    font->DrawText(frame, add->right + GetBorderMargin(), add->top + m_AddButton->GetTextMargin(),
                   preview);
}

void CScrapBookWindow::SetRect(const IRect& rect) {
    CJDialog::SetRect(rect);
    if (m_LayoutReady)
        Layout();
}

void CScrapBookWindow::Layout() {
    const int margin = GetBorderMargin();
    const int buttonTop = GetClientHeight() - m_DeleteButton->GetHeight() - margin;
    m_DeleteButton->SetY(buttonTop);
    m_CopyButton->SetY(buttonTop);
    const int listHeight = buttonTop - margin - m_List->GetRect()->top;
    if (listHeight > kShortestList)
        m_List->SetHeight(listHeight);
    const int width = GetWidth() - m_List->GetRect()->left - margin;
    if (width > 0) {
        m_List->SetWidth(width);
        m_Header->SetWidth(width);
        m_Header->SetTotalWidth(width);
        m_Header->LayoutColumns();
    }
}
