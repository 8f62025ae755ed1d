/*
 * Lets the user fill, empty, replace or convert the object that a property holds. Create first
 * builds two parallel lists of class choices, then controls that depend on whether an object is
 * held and shown inline. Choosing a class, converting, pasting and deleting all end in Replace,
 * which stores the new object and asks the host to rebuild its rows. Only the "more" / "less"
 * button exchanges the controls within the existing row. Combo items carry list indices as their
 * data, so lists and handlers must count alike.
 */
#include "editor/fields/object_edit_field.h"

#include "app/gui/button.h"
#include "app/gui/combo_box.h"
#include "app/gui/static_text.h"
#include "foundation/containers/object_converter.h"
#include "objects/clipboard/object_clipboard.h"
#include "objects/files/folder_tree.h"
#include "objects/properties/comment_property.h"
#include "objects/properties/object_property.h"
#include "objects/reflection/class_info.h"
#include "objects/reflection/class_registry.h"
#include "objects/reflection/object.h"

namespace {

constexpr const char* kNoneEntry = "(none)";
// Item 0 of the conversion list, a prompt that OnConversionChosen ignores.
constexpr const char* kConvertEntry = ".Convert to...";
// Size the held object's button and its comment.
constexpr const char* kButtonSample = "Max Button Width Example Text. Testing, testing, 123";
constexpr const char* kCommentSample = "Max Button Width Example Text";

// Takes the control out of the row; it is freed once the running dispatch is over.
template <typename Control>
void DestroyControl(Control*& control) {
    if (control == nullptr)
        return;
    control->Destroy();
    // Nulled through the reference, so that SetEnabled and Refresh skip the control and
    // HandleEvent no longer matches it.
    control = nullptr;
}

// Both calls take the same sample, so the width follows the sample and not the length of an
// object's description or comment.
void SizeByText(CJWindow& window, const char* sample) {
    window.GrowWidthToText(sample);
    window.LimitWidthToText(sample);
}

}  // namespace

// The descriptor is kept by reference and must outlive the field; its two flags are read once,
// here.
ObjectEditField::ObjectEditField(PropertyEditHost& host, void* object,
                                 const ObjectProperty& descriptor)
    : PropertyEditField(host, object, descriptor),
      m_Typed(descriptor),
      m_MayBeEmpty(descriptor.MayBeEmpty()),
      m_Editable(descriptor.IsEditable()) {}

// Defined here because the header only forward-declares FolderTree, and the unique_ptr needs the
// complete type to delete it.
ObjectEditField::~ObjectEditField() = default;

// With kAlways the answer is true even when nothing is held, so callers still have to test the
// held object. With kWhenConstant an empty property is not inline.
bool ObjectEditField::ShowsInline(const ObjectProperty& descriptor, const void* object) {
    switch (descriptor.GetExpansion()) {
    case ObjectProperty::Expansion::kAlways:
        return true;
    case ObjectProperty::Expansion::kWhenConstant: {
        const CObject* held = descriptor.GetHeld(object);
        return held != nullptr && held->IsConstantValue();
    }
    case ObjectProperty::Expansion::kNever:
        break;
    }
    return false;
}

void ObjectEditField::AddRows(PropertyEditHost& host, void* object,
                              const ObjectProperty& descriptor, const char* label) {
    if (!ShowsInline(descriptor, object)) {
        host.AddPropertyRow(std::make_unique<ObjectEditField>(host, object, descriptor), label);
        return;
    }
    // Inline, the label serves twice: a property labelled "Sound" gets a row "Sound Type" for the
    // class choice, and "Sound" is passed on for the rows of the held object.
    DString typeLabel(label);
    typeLabel += " Type";
    host.AddPropertyRow(std::make_unique<ObjectEditField>(host, object, descriptor),
                        typeLabel.CStr());
    if (CObject* held = descriptor.GetHeld(object))
        AddRowsOfObject(host, *held, label);
}

CObject* ObjectEditField::Held() const {
    return m_Typed.GetHeld(GetObject());
}

bool ObjectEditField::IsInline() const {
    return ShowsInline(m_Typed, GetObject());
}

// Fills both lists in one pass, so that an index means the same class in each, and records the
// held object's index in m_Chosen. That stays -1 when the held class is not listed, or when
// nothing is held and "(none)" is not offered.
void ObjectEditField::BuildLists() {
    m_DisplayNames.Clear();
    m_ClassNames.Clear();
    m_Chosen = -1;
    if (m_MayBeEmpty) {
        m_DisplayNames.AddCStr(kNoneEntry, 0);
        m_ClassNames.AddCStr(kNoneEntry, 0);
    }
    const ClassInfo* base = m_Typed.GetBaseClass();
    // The short list applies until the user widens the choice. Names are still shortened against
    // the base class, so a class reads the same in both lists.
    const ClassInfo* listing =
        m_Typed.GetShortListClass() != nullptr && !m_Widened ? m_Typed.GetShortListClass() : base;
    // The tree combo box takes paths: category "Effects" and name "Echo" give "Effects/Echo". The
    // inline combo box is flat and shows the name alone.
    const bool categorised = !IsInline();
    const CObject* held = Held();
    CClassRegistry& registry = GetClassRegistry();
    for (uint32_t i = 0; i < registry.GetCount(); ++i) {
        const ClassInfo* cls = registry.GetClass(i);
        if (cls == nullptr || cls->IsAbstract() || !cls->IsKindOf(listing))
            continue;
        DString name;
        cls->GetFriendlyName(name, base->GetDisplayName());
        DString shown;
        if (categorised) {
            shown = cls->GetCategory();
            shown.AppendWithSeparator("/", name);
        } else {
            shown = name;
        }
        // The item's data is the count before the addition, its own index: after "(none)" at 0 the
        // first class gets 1. SelectItemByData finds the item by this number.
        const int index =
            m_DisplayNames.Add(shown, static_cast<uintptr_t>(m_DisplayNames.GetCount()));
        // Every display name needs its entry here, or OnClassChosen would look up the wrong class.
        m_ClassNames.AddCStr(cls->GetClassName(), 0);
        if (!cls->GetDescription().IsEmpty()) {
            DString note(cls->GetDisplayName());
            note += ": ";
            note += cls->GetDescription();
            m_DisplayNames.SetItemNote(static_cast<uint32_t>(index), note);
        }
        // Only the exact class matches; a listed parent of the held object's class is not marked
        // as chosen.
        if (held != nullptr && held->GetClass() == cls)
            m_Chosen = index;
    }
    if (held == nullptr && m_MayBeEmpty)
        m_Chosen = 0;
}

void ObjectEditField::Create(bool enabled) {
    // Remembered for ToggleWidened, which builds the controls again without a caller to pass the
    // state.
    m_Enabled = enabled;
    BuildLists();
    BuildControls(enabled && m_Editable);
}

// Makes one of two rows: a class combo box when nothing is held or the object is shown inline,
// otherwise the held object's button with its companions. Members of the row not made stay null.
void ObjectEditField::BuildControls(bool enabled) {
    CJWindow* row = GetGroupWindow();
    CObject* held = Held();
    if (held == nullptr || IsInline()) {
        if (IsInline()) {
            m_ClassCombo = new CJComboBox(row, static_cast<VirtualArray*>(&m_DisplayNames),
                                          kComboWidthUnits, nullptr);
        } else {
            // Rebuilt in place: a combo box of the row built before may still be waiting to be
            // freed, and it points at the tree.
            if (m_Tree)
                m_Tree->Rebuild(m_DisplayNames);
            else
                m_Tree = std::make_unique<FolderTree>(m_DisplayNames);
            m_ClassCombo = new CJComboBox(row, m_Tree.get(), kComboWidthUnits, nullptr);
        }
        m_ClassCombo->SelectItemByData(m_Chosen, true);
        AddToRow(*row, m_ClassCombo, Placement::RightOfPrev);
        if (m_Typed.GetShortListClass() != nullptr) {
            m_MoreButton = new CJButton(row, m_Widened ? "less" : "more");
            row->AddChild(m_MoreButton, Placement::RightCentredRef, m_ClassCombo);
        }
    } else {
        DString description;
        held->GetDescription(description);
        m_DescriptionButton = new CJButton(row, description);
        // Descriptions are free text, in which an ampersand is to appear as a character and not
        // mark a shortcut key.
        m_DescriptionButton->SetParseAmpersand(false);
        SizeByText(*m_DescriptionButton, kButtonSample);
        AddToRow(*row, m_DescriptionButton, Placement::RightOfPrev);
        if (m_MayBeEmpty && m_Editable) {
            m_DeleteButton = new CJButton(row, "Delete");
            AddToRow(*row, m_DeleteButton, Placement::RightOfPrev);
        }
        const DString comment = GetComment(*held);
        if (!comment.IsEmpty()) {
            m_CommentText = new CJStaticText(row);
            m_CommentText->SetParseAmpersand(false);
            m_CommentText->SetTitle(comment);
            SizeByText(*m_CommentText, kCommentSample);
            AddToRow(*row, m_CommentText, Placement::RightOfPrev);
        }
        // Kept beside the combo box because OnConversionChosen turns the chosen item back into a
        // converter by position.
        m_Converters = ApplicableConverters();
        if (!m_Converters.empty()) {
            m_Conversions.Clear();
            m_Conversions.AddCStr(kConvertEntry, 0);
            // The prompt holds item 0, so converter i becomes item i + 1: two converters get the
            // data 1 and 2.
            for (const ObjectConverter* converter : m_Converters)
                m_Conversions.AddCStr(converter->GetChoiceText(), m_Conversions.GetCount());
            m_ConversionCombo = new CJListComboBox(row, static_cast<VirtualArray*>(&m_Conversions),
                                                   kComboWidthUnits, nullptr);
            m_ConversionCombo->SelectItemByData(0, true);
            AddToRow(*row, m_ConversionCombo, Placement::RightOfPrev);
        }
    }
    SetEnabled(enabled);
}

// The lists and m_Tree are left alone, since a destroyed combo box may still point at them until
// it is freed.
void ObjectEditField::DestroyControls() {
    DestroyControl(m_ClassCombo);
    DestroyControl(m_MoreButton);
    DestroyControl(m_DescriptionButton);
    DestroyControl(m_DeleteButton);
    DestroyControl(m_CommentText);
    DestroyControl(m_ConversionCombo);
}

std::vector<const ObjectConverter*> ObjectEditField::ApplicableConverters() const {
    std::vector<const ObjectConverter*> found;
    const CObject* held = Held();
    if (held == nullptr)
        return found;
    for (const ObjectConverter* converter = GetObjectConverterListHead(); converter != nullptr;
         converter = converter->GetNext()) {
        // Whether a converter applies is found by running it on the held object. The result is
        // thrown away, and a null or one outside the base class rules the converter out.
        std::unique_ptr<CObject> trial(converter->Convert(*held));
        if (trial && trial->IsKindOf(m_Typed.GetBaseClass()))
            found.push_back(converter);
    }
    return found;
}

bool ObjectEditField::HandleEvent(CJWindow* control, int code) {
    // Several control members are null in either form of the row, and a null control would match
    // the first of them.
    if (control == nullptr)
        return false;
    if (control == m_ClassCombo) {
        if (code == NotifyCode::Changed)
            OnClassChosen();
        return true;
    }
    if (control == m_MoreButton) {
        if (code == NotifyCode::Activated)
            ToggleWidened();
        return true;
    }
    if (control == m_DescriptionButton) {
        if (code == NotifyCode::Activated && Held() != nullptr)
            GetHost().OpenPropertyWindow(*Held(), nullptr);
        return true;
    }
    if (control == m_DeleteButton) {
        // The result is dropped because a refused deletion changes nothing, and the event is
        // handled either way.
        if (code == NotifyCode::Activated)
            (void)Delete(false);
        return true;
    }
    if (control == m_ConversionCombo) {
        if (code == NotifyCode::Changed)
            OnConversionChosen();
        return true;
    }
    // The comment has no action of its own, but its events still belong to this field.
    return control == m_CommentText;
}

void ObjectEditField::OnClassChosen() {
    const ListItemHandle item = m_ClassCombo->GetSelectedItem();
    if (item < 0 || static_cast<uintptr_t>(item) >= m_ClassNames.GetCount())
        return;  // a folder of the tree, or nothing
    const auto index = static_cast<uint32_t>(item);
    if (m_MayBeEmpty && index == 0) {
        if (Held() != nullptr)
            (void)Delete(false);
        return;
    }
    // The name is resolved again and checked against the base class, not the short list, so a
    // class from the widened list is accepted too.
    const ClassInfo* cls = GetClassRegistry().FindClass(m_ClassNames.GetName(index));
    if (cls == nullptr || cls->IsAbstract() || !cls->IsKindOf(m_Typed.GetBaseClass()))
        return;
    // Choosing the class already held keeps the object; making a new one would lose its field
    // values.
    if (Held() != nullptr && Held()->GetClass() == cls)
        return;
    std::unique_ptr<CObject> created =
        GetClassRegistry().CreateObjectByName(cls->GetClassName(), false);
    if (!created)
        return;
    created->ResetToDefaults();
    Replace(std::move(created));
}

void ObjectEditField::OnConversionChosen() {
    const ListItemHandle item = m_ConversionCombo->GetSelectedItem();
    // Item 0 is the prompt, so the upper bound is inclusive: with two converters, items 1 and 2
    // pass and use converters 0 and 1, while 3 is refused.
    if (item <= 0 || static_cast<size_t>(item) > m_Converters.size() || Held() == nullptr)
        return;
    std::unique_ptr<CObject> converted(
        m_Converters[static_cast<size_t>(item) - 1]->Convert(*Held()));
    // This is a fresh conversion, not the trial made for the list, so its result is tested again.
    if (!converted || !converted->IsKindOf(m_Typed.GetBaseClass()))
        return;
    Replace(std::move(converted));
}

void ObjectEditField::Replace(std::unique_ptr<CObject> held) {
    // The host has to hear of the old object while it is still held; after SetValue the reference
    // may no longer be valid.
    if (CObject* old = Held())
        GetHost().ForgetObject(*old);
    m_Typed.SetValue(GetObject(), std::move(held));
    AfterChange();
}

void ObjectEditField::AfterChange() {
    // Inline rows belong to the object held before; the window builds every row again once the
    // running handler has returned.
    GetHost().RequestRebuild();
    // IsInline judges the object held now, after the change: with kWhenConstant and a property
    // just emptied it is false, and only NotifiesChanges decides.
    if (NotifiesChanges() || IsInline())
        NotifyChanged();
}

void ObjectEditField::ToggleWidened() {
    m_Widened = !m_Widened;
    // The old controls must go first, because BuildControls overwrites the pointers and would
    // leave them in the row with nothing referring to them. The held object is untouched, so
    // nobody is notified.
    DestroyControls();
    BuildLists();
    BuildControls(m_Enabled && m_Editable);
}

// Copying needs only a held object, so it also works for a descriptor that is not editable.
bool ObjectEditField::Copy(bool testOnly) {
    CObject* held = Held();
    if (held == nullptr)
        return false;
    if (testOnly)
        return true;
    return GetClipboard().Copy(*held);
}

bool ObjectEditField::Paste(bool testOnly) {
    if (!m_Editable || !GetClipboard().ContainsKindOf(m_Typed.GetBaseClass()))
        return false;
    // The test looks only at the kind of object on the clipboard; the real paste can still fail
    // below and then leaves the held object in place.
    if (testOnly)
        return true;
    std::unique_ptr<CObject> pasted = GetClipboard().Paste(false);
    if (!pasted || !pasted->IsKindOf(m_Typed.GetBaseClass()))
        return false;
    Replace(std::move(pasted));
    return true;
}

bool ObjectEditField::Delete(bool testOnly) {
    if (!m_Editable || Held() == nullptr)
        return false;
    if (testOnly)
        return true;
    Replace(nullptr);
    return true;
}

bool ObjectEditField::Cut(bool testOnly) {
    // Copying comes first, so that a failed copy leaves the object held. In a test neither call
    // changes anything.
    if (!Copy(testOnly))
        return false;
    return Delete(testOnly);
}

void ObjectEditField::SetEnabled(bool enabled) {
    // A descriptor that is not editable overrides the caller and keeps these controls disabled.
    const bool usable = enabled && m_Editable;
    // The braced list needs a single element type, hence the cast of each pointer to the common
    // base.
    for (CJWindow* control :
         {static_cast<CJWindow*>(m_ClassCombo), static_cast<CJWindow*>(m_MoreButton),
          static_cast<CJWindow*>(m_DescriptionButton), static_cast<CJWindow*>(m_DeleteButton),
          static_cast<CJWindow*>(m_ConversionCombo)}) {
        if (control != nullptr)
            control->SetInputEnabled(usable);
    }
}

void ObjectEditField::Refresh() {
    // Returns the combo box to the class recorded by the last BuildLists, for instance after the
    // user has selected a folder.
    if (m_ClassCombo)
        m_ClassCombo->SelectItemByData(m_Chosen, true);
    // The description can change while the same object stays held, as when its fields are edited
    // in the window the button opens, so it is read anew.
    if (m_DescriptionButton && Held() != nullptr) {
        DString description;
        Held()->GetDescription(description);
        m_DescriptionButton->SetTitle(description);
    }
}
