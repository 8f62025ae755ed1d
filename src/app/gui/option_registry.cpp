/*
 * Keeps a list of live options and gives each kind its controls, its stored setting and its
 * reaction to input. An option enters the list in the COption constructor and leaves it in the
 * destructor, so the functions at the end can create controls, load values or offer a command by
 * walking the list. A command goes to each option in turn until one recognises its own control and
 * code. Yes/no and choice options then take the new value and save it, while an action option runs
 * its command.
 */
#include "app/gui/option_registry.h"

#include <vector>

#include "app/gui/button.h"
#include "app/gui/combo_box.h"
#include "app/gui/command.h"
#include "app/gui/static_text.h"
#include "app/gui/window.h"
#include "foundation/settings/settings_section.h"
#include "foundation/system/debug_overlay_text.h"
#include "objects/lists/virtual_array.h"

namespace {

constexpr const char* kDefaultGroup = "Default";
// The choice's combo box grows with its entries.
constexpr std::uint32_t kChoiceWidthUnits = 999999;

// A function-local static exists as soon as the first option registers, whatever order the static
// objects of different source files are built in. It is also complete before that option's
// constructor ends, so it outlives static options and their destructors can still erase
// themselves.
std::vector<COption*>& Registry() {
    static std::vector<COption*> registry;
    return registry;
}

// Keeps the loading-message overlay in step with its option.
class LoadingMessagesOption final : public CYesNoOption {
public:
    LoadingMessagesOption()
        : CYesNoOption("Enable Loading Messages", "Enable Loading Messages", DString("Debug"),
                       false) {}

protected:
    // Runs from SetValue, so loading the setting and clicking the check box both update the
    // overlay. The constructor stores its value directly and does not come through here.
    void OnValueChanged() override { GetDebugOverlayText().SetLoadingMessagesOption(GetValue()); }
};

LoadingMessagesOption s_LoadingMessages;

}  // namespace

// --- COption ---------------------------------------------------------------------------------

COption::COption(const char* label, const char* key)
    : COption(label, key, DString(kDefaultGroup)) {}

COption::COption(const char* label, const char* key, const DString& group)
    : m_Group(group), m_Label(label), m_Key(key) {
    // Only the address is stored, and the list does not own the option. Registration order is also
    // the order in which controls are created and commands are offered.
    Registry().push_back(this);
}

COption::~COption() {
    std::erase(Registry(), this);
}

// Neither this nor WriteSetting tests the key; the callers do so first, because an option without
// a key has nothing stored. The fallback is returned when the section has no value.
int COption::ReadSetting(int fallback) const {
    return GetOptionsSection().GetInt(m_Key, fallback);
}

void COption::WriteSetting(int value) const {
    GetOptionsSection().SetInt(m_Key, value);
}

// --- CYesNoOption ----------------------------------------------------------------------------

CYesNoOption::CYesNoOption(const char* label, const char* key, bool value)
    : COption(label, key), m_Value(value) {}

CYesNoOption::CYesNoOption(const char* label, const char* key, const DString& group, bool value)
    : COption(label, key, group), m_Value(value) {}

void CYesNoOption::CreateControls(CJWindow& parent) {
    DString label;
    GetLabel(label);
    m_CheckBox = new CJCheckBox(&parent, label);
    parent.AddChild(m_CheckBox, Placement::BelowPrev);
    m_CheckBox->SetChecked(m_Value);
}

// The current value serves as the fallback, and any stored number except 0 counts as yes. SetValue
// is used rather than a plain assignment so that OnValueChanged runs even if the value stays the
// same.
void CYesNoOption::Load() {
    if (GetKey())
        SetValue(ReadSetting(m_Value) != 0);
}

bool CYesNoOption::OnChildCommand(CJWindow* control, int code) {
    // The null test keeps a null control from matching a check box pointer that is itself null. A
    // false result lets the dispatch go on to the next option.
    if (control == nullptr || control != m_CheckBox || code != NotifyCode::Activated)
        return false;
    SetValue(m_CheckBox->IsChecked() != 0);
    Save();
    return true;
}

void CYesNoOption::GetValueText(DString& out) const {
    out = m_Value ? "Yes" : "No";
}

// The value is stored before the hook runs, because an override reads it through GetValue. Saving
// is a separate step.
void CYesNoOption::SetValue(bool value) {
    m_Value = value;
    OnValueChanged();
}

void CYesNoOption::Save() const {
    if (GetKey())
        WriteSetting(m_Value ? 1 : 0);
}

// --- CActionOption ---------------------------------------------------------------------------

CActionOption::CActionOption(const char* label, CJCommand* action)
    : COption(label, nullptr), m_Action(action) {}

CActionOption::CActionOption(const char* label, const DString& group, CJCommand* action)
    : COption(label, nullptr, group), m_Action(action) {}

void CActionOption::CreateControls(CJWindow& parent) {
    DString label;
    GetLabel(label);
    m_Button = new CJButton(&parent, label);
    parent.AddChild(m_Button, Placement::BelowPrev);
}

bool CActionOption::OnChildCommand(CJWindow* control, int code) {
    if (control == nullptr || control != m_Button || code != NotifyCode::Activated)
        return false;
    Activate();
    return true;
}

void CActionOption::Activate() {
    if (m_Action)
        m_Action->Run();
}

// --- CChoiceOption ---------------------------------------------------------------------------

CChoiceOption::CChoiceOption(const char* label, const char* key, VirtualArray* source,
                             std::uint32_t value)
    : COption(label, key), m_Value(value), m_Source(source) {}

CChoiceOption::CChoiceOption(const char* label, const char* key, const DString& group,
                             VirtualArray* source, std::uint32_t value)
    : COption(label, key, group), m_Value(value), m_Source(source) {}

// A missing source counts as an empty list, so the methods that check against Count never touch a
// null m_Source.
std::uint32_t CChoiceOption::Count() const {
    return m_Source ? m_Source->GetCount() : 0;
}

void CChoiceOption::CreateControls(CJWindow& parent) {
    DString label;
    GetLabel(label);
    m_LabelText = new CJStaticText(&parent, label);
    // The label goes in first because the combo box is placed to the right of the previous child.
    parent.AddChild(m_LabelText, Placement::BelowPrev);
    m_ComboBox = new CJComboBox(&parent, m_Source, kChoiceWidthUnits, nullptr);
    parent.AddChild(m_ComboBox, Placement::RightOfPrev);
    m_ComboBox->SetTitleInt(static_cast<int>(m_Value));
    // The box shows the current choice, not only the number in its title.
    m_ComboBox->SelectItemByData(static_cast<ListItemHandle>(m_Value), true);
}

void CChoiceOption::Load() {
    if (GetKey())
        m_Value = static_cast<std::uint32_t>(ReadSetting(static_cast<int>(m_Value)));
}

bool CChoiceOption::OnChildCommand(CJWindow* control, int code) {
    if (control == nullptr || control != m_ComboBox || code != NotifyCode::Changed)
        return false;
    const ListItemHandle chosen = m_ComboBox->GetSelectedItem();
    // A negative handle means nothing is selected: the old value stays and nothing is saved, yet
    // the command still counts as handled.
    if (chosen >= 0) {
        m_Value = static_cast<std::uint32_t>(chosen);
        Save();
    }
    return true;
}

void CChoiceOption::GetValueText(DString& out) const {
    // A loaded value is not checked against the list, so it may lie past the end: 5 in a list of 3
    // gives an empty text.
    if (m_Value < Count())
        m_Source->GetNameString(out, m_Value);
    else
        out.Empty();
}

// Wraps to the first entry: with 3 entries, 2 becomes 3 and then 0. An empty list also ends at 0.
// Only m_Value changes here; Save writes it.
void CChoiceOption::Next() {
    ++m_Value;
    if (m_Value >= Count())
        m_Value = 0;
}

void CChoiceOption::Previous() {
    // Without this early return, an empty list would take the unsigned 0 down to its largest
    // value.
    if (Count() == 0) {
        m_Value = 0;
        return;
    }
    // Stepping back from the first entry goes to the last: with 3 entries, 0 becomes 3 and then 2.
    if (m_Value == 0)
        m_Value = Count();
    --m_Value;
}

void CChoiceOption::Save() const {
    if (GetKey())
        WriteSetting(static_cast<int>(m_Value));
}

// --- The registry ----------------------------------------------------------------------------

const std::vector<COption*>& GetOptionRegistry() {
    return Registry();
}

// Options must not be created or destroyed during this walk, since changing the vector would
// invalidate the loop's iterators; the same holds for LoadAllOptions.
void CreateAllOptionControls(CJWindow& parent) {
    for (COption* option : Registry())
        option->CreateControls(parent);
}

// The first option that accepts the command ends the search; false tells the caller that the
// control belongs to no option.
bool DispatchOptionCommand(CJWindow* control, int code) {
    for (COption* option : Registry())
        if (option->OnChildCommand(control, code))
            return true;
    return false;
}

void LoadAllOptions() {
    for (COption* option : Registry())
        option->Load();
}

CYesNoOption& GetLoadingMessagesOption() {
    return s_LoadingMessages;
}
