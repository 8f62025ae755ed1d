#include "props/interface/text_input_prop.h"

#include "app/gui/screen_window.h"
#include "app/gui/text_edit.h"
#include "frames/frame.h"
#include "objects/reflection/class_registration.h"
#include "props/playfield_hooks.h"
#include "props/playfield_stack.h"
#include "shapes/fonts/font.h"
#include "shapes/fonts/font_library.h"

PARVEL_REGISTER(CPropTextInput, 1.0f) {
    r.Category("UI");
    r.ListItem<&Self::m_Font>("Font", GetFontLibrary);
    r.Int<&Self::m_Height>("Height").Default(25);
    r.Int<&Self::m_Width>("Width").Default(200);
    r.Bool<&Self::m_UseWidthAsMaximum>("Use Width As Maximum").Default(false);
    r.Int<&Self::m_SpaceAroundText>("Space Around Text").Default(0);
    // Signed numbers carry no names: -1, no limit, is written as the number.
    r.Int<&Self::m_MaximumTextLength>("Maximum Text Length").Default(32).Units("Characters");
}

PARVEL_REGISTER(CExpressionTextInput, 1.0f) {
    r.String<&Self::m_PropName>("Text Input Prop Name");
}

PARVEL_REGISTER(CStatementClearTextInput, 1.0f) {
    r.String<&Self::m_PropName>("Text Input Prop Name");
}

namespace {

const ColorValue kEditorOutline(255, 255, 0, 128);
// Closer than this to a screen edge the prop shows its icon as well.
constexpr std::int32_t kIconEdge = 8;
// The editor finds the field this far around it.
constexpr std::int32_t kPickMargin = 4;
// The control goes where its left and top say, not where a placement would put it.
constexpr int kUnplacedGap = -1000;

CPropTextInput* FindTextInput(const DString& name) {
    CProp* prop = GetPlayfieldStack().FindPropByName(name.CStr());
    if (prop == nullptr || !prop->IsKindOf(CPropTextInput::SGetClassInfo()))
        return nullptr;
    return static_cast<CPropTextInput*>(prop);
}

}  // namespace

CPropTextInput::CPropTextInput() = default;

CPropTextInput::~CPropTextInput() {
    CloseEditControl();
}

void CPropTextInput::SetSize(std::int32_t width, std::int32_t height) {
    m_Width = width;
    m_Height = height;
}

std::int32_t CPropTextInput::GetControlMaxLength() const {
    // More than one byte holds would wrap to a short limit, or to none at all.
    if (m_MaximumTextLength < 0 || m_MaximumTextLength > kLongestText)
        return kLongestText;
    return m_MaximumTextLength;
}

void CPropTextInput::CreateEditControl() {
    CScreenWindow* root = CScreenWindow::Get();
    if (GetEditControl() != nullptr || root == nullptr)
        return;
    auto* edit = new CJTextEdit(root);
    CFontLibrary& fonts = GetFontLibrary();
    if (fonts.GetCount() > 0)
        edit->SetFont(fonts.GetByIndex(m_Font));
    const IPoint* own = GetPositionInt();
    edit->SetBounds(own->x, own->y, m_Width, m_Height);
    edit->SetTextMargin(m_SpaceAroundText);
    // The space goes round the text: beside it as well as above, so no letter touches the frame.
    edit->SetSideMargin(edit->GetTextMargin());
    edit->SetFitWidth(m_UseWidthAsMaximum);
    edit->SetMaxLength(GetControlMaxLength());
    root->AddChild(edit, Placement::None, nullptr, kUnplacedGap, kUnplacedGap, 0);
    m_Edit = edit;
}

void CPropTextInput::OnPlayfieldShown() {
    CreateEditControl();
    if (CJTextEdit* edit = GetEditControl())
        edit->SetInputEnabled(true);
}

void CPropTextInput::OnPlayfieldHidden() {
    CloseEditControl();
}

CJTextEdit* CPropTextInput::GetEditControl() const {
    // The root window owns the control and may have gone with it (at exit); only a control still
    // among its children is touched.
    CScreenWindow* root = CScreenWindow::Get();
    for (CJWindow* child = root != nullptr ? root->GetFirstChild() : nullptr; child != nullptr;
         child = child->GetNextSibling()) {
        if (child == m_Edit)
            return m_Edit;
    }
    return nullptr;
}

void CPropTextInput::CloseEditControl() {
    CJTextEdit* edit = GetEditControl();
    m_Edit = nullptr;
    if (edit == nullptr)
        return;
    edit->SetInputEnabled(false);
    // The root window deletes it in its next update.
    edit->RequestClose();
}

DString CPropTextInput::GetText() const {
    CJTextEdit* edit = GetEditControl();
    if (edit == nullptr)
        return DString();
    DString text(edit->GetTitle());
    if (edit->IsPassword())
        text = DString(std::string(static_cast<std::size_t>(text.GetLength()), '*'));
    return text;
}

void CPropTextInput::ClearText() {
    if (CJTextEdit* edit = GetEditControl()) {
        edit->SetTitle(DString());
        edit->SetSelection(0, 0);
    }
}

void CPropTextInput::DrawEditor() {
    CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame();
    if (screen == nullptr)
        return;
    const IPoint* own = GetPositionInt();
    screen->DrawRectOutlineLTRB(own->x, own->y, own->x + m_Width,
                                own->y + m_Height + m_SpaceAroundText, kEditorOutline);
    const auto width = static_cast<std::int32_t>(screen->GetWidth());
    const auto height = static_cast<std::int32_t>(screen->GetHeight());
    if (own->x < kIconEdge || own->x > width - kIconEdge || own->y < kIconEdge ||
        own->y > height - kIconEdge)
        CProp::DrawEditor();
}

bool CPropTextInput::HitTestEditorPoint(const IPoint& point) const {
    CFontLibrary& fonts = GetFontLibrary();
    const CFont* font = fonts.GetCount() > 0 ? fonts.GetByIndex(m_Font) : nullptr;
    const auto pointSize = font != nullptr ? static_cast<std::int32_t>(font->GetPointSize()) : 0;
    const IPoint* own = GetPositionInt();
    return point.x >= own->x - kPickMargin && point.x <= own->x + m_Width + kPickMargin &&
           point.y >= own->y - kPickMargin && point.y <= own->y + pointSize + kPickMargin;
}

void CExpressionTextInput::Evaluate(ScriptContext& /*context*/, CExpressionValue& out) {
    if (const CPropTextInput* input = FindTextInput(m_PropName))
        out.SetString(input->GetText());
}

void CStatementClearTextInput::Execute(ScriptContext& /*context*/) {
    if (CPropTextInput* input = FindTextInput(m_PropName))
        input->ClearText();
}
