/*
 * Builds the dialog's class list and controls and turns the chosen entry into a prop. The
 * constructor fills m_Classes, then builds the tree from it; a chooser selection is a position in
 * that list, and the data stored there is the class's index in the registry. OK and Enter both end
 * in Insert, while Cancel requests closing and nothing else. Insert needs a current layer in the
 * edited layout and adds nothing without one.
 */
#include "editor/level_editor/insert_prop_dialog.h"

#include <memory>

#include "app/gui/button.h"
#include "app/gui/combo_box.h"
#include "app/gui/static_text.h"
#include "app/gui/text_edit.h"
#include "app/input_state.h"
#include "editor/level_editor/level_editor_window.h"
#include "objects/reflection/class_info.h"
#include "objects/reflection/class_registry.h"
#include "props/playfield_layer.h"
#include "props/playfield_layout.h"
#include "props/prop.h"

namespace {

constexpr std::uint32_t kKeyEnter = 13;
constexpr std::uint32_t kChooserWidthUnits = 200;
constexpr int kNameWidth = 200;

// "Category/Friendly Name", either part alone, or the class name.
DString EntryText(const ClassInfo& cls) {
    DString friendly;
    cls.GetFriendlyName(friendly, CProp::SGetClassInfo()->GetDisplayName());
    const DString& category = cls.GetCategory();
    if (category.IsEmpty() && friendly.IsEmpty())
        return DString(cls.GetClassName());
    DString text = category;
    if (category.IsNotEmpty() && friendly.IsNotEmpty())
        text.AppendChar('/');
    text.Append(friendly);
    return text;
}

}  // namespace

CInsertPropDialog::CInsertPropDialog(CJWindow* editor, IntPoint at) : CJDialog(editor), m_At(at) {
    SetSize(kWidth, GetHeight());
    FillClassList();
    // The tree is built from the list, so the list has to be filled first.
    m_Tree.Rebuild(m_Classes);
    AddChild(new CJStaticText(this, "Prop Type To Insert:"), Placement::TopLeft);
    m_ClassChooser = new CJListComboBox(this, &m_Tree, kChooserWidthUnits, nullptr);
    AddChild(m_ClassChooser, Placement::BelowPrev);
    // Looks up the entry for registry index 0, not "(none)", whose data is kNoClass. If that class
    // was left out of the list, the result is negative and nothing is preselected.
    const int first = m_Classes.IndexOfData(0);
    if (first >= 0)
        m_ClassChooser->SelectItemByData(first, true);
    AddChild(new CJStaticText(this, "Name:"), Placement::BelowPrev);
    m_NameEdit = new CJTextEdit(this, DString(kDefaultName));
    m_NameEdit->SetSize(kNameWidth, m_NameEdit->GetHeight());
    AddChild(m_NameEdit, Placement::RightOfPrev);
    m_CancelButton = new CJButton(this, "Cancel");
    AddChild(m_CancelButton, Placement::BelowRightAlignedPrev);
    m_OkButton = new CJButton(this, "OK");
    AddChild(m_OkButton, Placement::LeftOfPrev);
}

// Each entry's data is the registry index, because positions drift from it: if classes 0 and 2 are
// usable props and 1 is abstract, positions 1 and 2 hold 0 and 2, with "(none)" at position 0.
void CInsertPropDialog::FillClassList() {
    (void)m_Classes.AddCStr("(none)", kNoClass);
    const CClassRegistry& registry = GetClassRegistry();
    const ClassInfo* propClass = CProp::SGetClassInfo();
    for (std::uint32_t i = 0; i < registry.GetCount(); ++i) {
        const ClassInfo* cls = registry.GetClass(i);
        if (cls == nullptr || cls->IsAbstract() || !cls->IsKindOf(propClass))
            continue;
        (void)m_Classes.Add(EntryText(*cls), i);
    }
}

bool CInsertPropDialog::OnKeyDown(std::uint32_t key) {
    if (key == kKeyEnter) {
        Insert();
        return true;
    }
    return CJDialog::OnKeyDown(key);
}

void CInsertPropDialog::OnChildCommand(CJWindow* child, int code) {
    if (child == m_OkButton && code == NotifyCode::Activated) {
        Insert();
        return;
    }
    if (child == m_CancelButton && code == NotifyCode::Activated) {
        RequestClose();
        return;
    }
    CJDialog::OnChildCommand(child, code);
}

void CInsertPropDialog::Insert() {
    // Closing is requested first so that the early returns below close the dialog too. The chooser
    // and the name field are still read afterwards, so the dialog must outlive this call.
    RequestClose();
    const ListItemHandle chosen = m_ClassChooser->GetSelectedItem();
    if (chosen < 0 || static_cast<std::uint32_t>(chosen) >= m_Classes.GetCount())
        return;
    const std::uintptr_t classIndex = m_Classes.GetItemData(static_cast<std::uint32_t>(chosen));
    if (classIndex == kNoClass)
        return;
    std::unique_ptr<CObject> made =
        GetClassRegistry().CreateObject(static_cast<std::uint32_t>(classIndex));
    // The cast only looks at the object; made keeps owning it, so the early return below destroys
    // a prop that has no layer to go to.
    auto* prop = dynamic_cast<CProp*>(made.get());
    CPlayfieldLayout* layout = GetEditedLayout();
    const std::int32_t current = layout != nullptr ? layout->GetLastSelectedLayer() : -1;
    CPlayfieldLayer* layer =
        current >= 0 ? layout->GetLayer(static_cast<std::uint32_t>(current)) : nullptr;
    if (prop == nullptr || layer == nullptr)
        return;
    (void)made.release();
    std::unique_ptr<CProp> owned(prop);
    // Defaults come before position and name, which a later reset could overwrite.
    prop->ResetToDefaults();
    prop->SetPositionInt(m_At);
    prop->SetName(m_NameEdit->GetTitle());
    layer->AddProp(std::move(owned));
}

CInsertPropDialog* OpenInsertPropDialog(CLevelEditorWindow& editor) {
    // The position is taken now, as the pointer will have moved to the dialog's buttons by the
    // time Insert runs.
    auto* dialog = new CInsertPropDialog(&editor, CInputState::Get().GetMousePosition());
    editor.AddChildOnTop(dialog, Placement::AtMouse);
    return dialog;
}
