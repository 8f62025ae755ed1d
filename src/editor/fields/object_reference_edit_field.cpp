/*
 * Builds and runs the row of an object reference, asking the descriptor for the target each time
 * instead of keeping a pointer to it. Create lays out the text, the two buttons and, for a target
 * with a comment, one more text. HandleEvent then passes a button press to the host or to Delete,
 * which clears the reference, redraws the row and reports the change. The control pointers are
 * null until Create has run, so the other methods have to cope with null.
 */
#include "editor/fields/object_reference_edit_field.h"

#include "app/gui/button.h"
#include "app/gui/static_text.h"
#include "objects/clipboard/object_clipboard.h"
#include "objects/properties/comment_property.h"
#include "objects/properties/object_reference_property.h"
#include "objects/reflection/class_info.h"
#include "objects/reflection/object.h"

namespace {

constexpr const char* kNoTarget = "(none)";
// Handed to GrowWidthToText only and never set as a title, so that a longer description still has
// room when Refresh changes the text.
constexpr const char* kTargetSample = "Max Button Width Example Text. Testing, testing, 123";

// With the display name "Lamp" and the description "red" the row reads "Lamp: red"; an empty
// reference reads "(none)".
DString TargetText(const CObject* target) {
    if (target == nullptr)
        return DString(kNoTarget);
    DString text(target->GetClass()->GetDisplayName());
    DString description;
    target->GetDescription(description);
    text.AppendWithSeparator(": ", description);
    return text;
}

DString CommentOf(const CObject* target) {
    return target != nullptr ? GetComment(*target) : DString();
}

}  // namespace

ObjectReferenceEditField::ObjectReferenceEditField(PropertyEditHost& host, void* object,
                                                   const ObjectReferenceProperty& descriptor)
    : PropertyEditField(host, object, descriptor), m_Typed(descriptor) {}

CObject* ObjectReferenceEditField::Target() const {
    return m_Typed.GetTarget(GetObject());
}

void ObjectReferenceEditField::Create(bool enabled) {
    CJWindow* row = GetGroupWindow();
    // Descriptions and comments are shown as they are: an "&" marks no shortcut.
    m_TargetText = new CJStaticText(row);
    m_TargetText->SetParseAmpersand(false);
    m_TargetText->SetTitle(TargetText(Target()));
    m_TargetText->GrowWidthToText(kTargetSample);
    AddToRow(*row, m_TargetText, Placement::RightOfPrev);
    m_EditButton = new CJButton(row, "Edit");
    AddToRow(*row, m_EditButton, Placement::RightOfPrev);
    m_DeleteButton = new CJButton(row, "Delete");
    AddToRow(*row, m_DeleteButton, Placement::RightOfPrev);
    // The comment takes a row of its own, under the target's text.
    const DString comment = CommentOf(Target());
    if (!comment.IsEmpty()) {
        m_CommentText = new CJStaticText(row);
        m_CommentText->SetParseAmpersand(false);
        m_CommentText->SetTitle(comment);
        row->AddChild(m_CommentText, Placement::BelowRef, m_TargetText);
    }
    // Comes after both buttons are made, because SetEnabled passes over a button that is still
    // null.
    SetEnabled(enabled);
}

bool ObjectReferenceEditField::HandleEvent(CJWindow* control, int code) {
    // Null has to be turned away first: m_CommentText stays null for a target without a comment,
    // and the comparison at the end would then claim the event.
    if (control == nullptr)
        return false;
    if (control == m_EditButton) {
        if (code == NotifyCode::Activated && Target() != nullptr)
            GetHost().OpenPropertyWindow(*Target(), nullptr);
        return true;
    }
    if (control == m_DeleteButton) {
        if (code == NotifyCode::Activated)
            (void)Delete(false);
        return true;
    }
    return control == m_TargetText || control == m_CommentText;
}

bool ObjectReferenceEditField::Copy(bool testOnly) {
    CObject* target = Target();
    if (target == nullptr)
        return false;
    // A test stops before the clipboard is touched, so asking whether copying is possible leaves
    // its content as it was.
    return testOnly || GetClipboard().Copy(*target);
}

bool ObjectReferenceEditField::Paste(bool /*testOnly*/) {
    return false;
}

bool ObjectReferenceEditField::Delete(bool testOnly) {
    if (Target() == nullptr)
        return false;
    if (testOnly)
        return true;
    // The store comes first, so that Refresh reads the cleared reference and shows "(none)", and
    // the host hears of the change last. The target itself is not deleted.
    m_Typed.SetTarget(GetObject(), nullptr);
    Refresh();
    NotifyChanged();
    return true;
}

bool ObjectReferenceEditField::Cut(bool testOnly) {
    // A copy that fails ends the cut here, so the reference is cleared only once its target is on
    // the clipboard.
    if (!Copy(testOnly))
        return false;
    return Delete(testOnly);
}

void ObjectReferenceEditField::SetEnabled(bool enabled) {
    if (m_EditButton)
        m_EditButton->SetInputEnabled(enabled);
    if (m_DeleteButton)
        m_DeleteButton->SetInputEnabled(enabled);
}

void ObjectReferenceEditField::Refresh() {
    if (m_TargetText)
        m_TargetText->SetTitle(TargetText(Target()));
}
