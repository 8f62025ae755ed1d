/*
 * Edits a text through a single text edit, for DString and C string descriptors alike. Create
 * shows the current text, HandleEvent stores the whole title again at each change, and Refresh
 * writes the stored text back. CurrentText and the StoreTyped overloads hide the difference
 * between the two descriptor types. m_Showing marks the titles that the field sets itself.
 */
#include "editor/fields/text_edit_field.h"

#include "app/gui/text_edit.h"
#include "foundation/localization/localization.h"
#include "objects/properties/string_property.h"

namespace {

// Widens an edit that shows a text.
constexpr const char* kWideSample = "Max Edit Field Width Example Text WWW";
// Sizes an empty edit, which is then cleared.
constexpr const char* kRoomSample = "Let's give them some room";
constexpr int kNoLengthLimit = 0;

// Switches the localisation table's check of texts off for the life of the guard: a typed text
// may hold anything, including an unclosed "[".
class TokenCheckOff {
public:
    // The earlier setting is remembered instead of assumed to be on, so guards can nest: an inner
    // one that finds the check off leaves it off.
    TokenCheckOff() : m_Was(IsLocalizationTokenCheckOn()) { SetLocalizationTokenCheck(false); }
    ~TokenCheckOff() { SetLocalizationTokenCheck(m_Was); }
    TokenCheckOff(const TokenCheckOff&) = delete;
    TokenCheckOff& operator=(const TokenCheckOff&) = delete;

private:
    bool m_Was;
};

void StoreTyped(const StringProperty& descriptor, void* object, const char* text) {
    descriptor.SetText(object, DString(text));
}

void StoreTyped(const CStringProperty& descriptor, void* object, const char* text) {
    descriptor.SetText(object, text);
}

}  // namespace

template <typename D>
TextEditField<D>::TextEditField(PropertyEditHost& host, void* object, const D& descriptor)
    : PropertyEditField(host, object, descriptor), m_Typed(descriptor) {}

template <typename D>
DString TextEditField<D>::CurrentText() const {
    if constexpr (std::is_same_v<D, StringProperty>)
        return m_Typed.GetText(GetObject());
    else
        return DString(m_Typed.GetText(GetObject()));
}

template <typename D>
void TextEditField<D>::Create(bool enabled) {
    CJWindow* row = GetGroupWindow();
    const DString text = CurrentText();
    if (!text.IsEmpty()) {
        m_Edit = new CJTextEdit(row, text);
        m_Edit->GrowWidthToText(kWideSample);
    } else {
        m_Edit = new CJTextEdit(row, DString(kRoomSample));
        m_Edit->GrowWidthToText(kRoomSample);
        // Clearing the sample is a change of title too; the flag keeps it from being stored as if
        // it had been typed.
        m_Showing = true;
        m_Edit->SetTitle(DString());
        m_Showing = false;
    }
    m_Edit->SetMaxLength(kNoLengthLimit);
    AddToRow(*row, m_Edit, Placement::RightOfPrev);
    SetEnabled(enabled);
}

template <typename D>
bool TextEditField<D>::HandleEvent(CJWindow* control, int code) {
    if (control == nullptr || control != m_Edit)
        return false;
    if (code == NotifyCode::Changed && !m_Showing) {
        // The guard lives to the end of the block, so the check is off during the notification as
        // well as during the store.
        TokenCheckOff off;
        StoreTyped(m_Typed, GetObject(), m_Edit->GetTitleText());
        NotifyIfAsked();
    }
    // Other codes, and changes made by the field itself, are ignored but still count as handled,
    // because the control is the field's own.
    return true;
}

template <typename D>
void TextEditField<D>::SetEnabled(bool enabled) {
    if (m_Edit)
        m_Edit->SetInputEnabled(enabled);
}

template <typename D>
void TextEditField<D>::Refresh() {
    if (!m_Edit)
        return;
    // Without the flag the text written here could come back as a change, be stored again and be
    // reported to the host.
    m_Showing = true;
    m_Edit->SetTitle(CurrentText());
    m_Showing = false;
}

template class TextEditField<StringProperty>;
template class TextEditField<CStringProperty>;
