#include "app/gui/option_registry.h"

#include <vector>

#include "app/gui/button.h"
#include "app/gui/command.h"
#include "app/gui/window.h"
#include "foundation/settings/settings_section.h"
#include "foundation/system/debug_overlay_text.h"

namespace {

constexpr const char* kDefaultGroup = "Default";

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
    void OnValueChanged() override { GetDebugOverlayText().SetLoadingMessagesOption(GetValue()); }
};

LoadingMessagesOption s_LoadingMessages;

}  // namespace

// --- COption ---------------------------------------------------------------------------------

COption::COption(const char* label, const char* key)
    : COption(label, key, DString(kDefaultGroup)) {}

COption::COption(const char* label, const char* key, const DString& group)
    : m_Group(group), m_Label(label), m_Key(key) {
    Registry().push_back(this);
}

COption::~COption() {
    std::erase(Registry(), this);
}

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

void CYesNoOption::Load() {
    if (GetKey())
        SetValue(ReadSetting(m_Value) != 0);
}

bool CYesNoOption::OnChildCommand(CJWindow* control, int code) {
    if (control == nullptr || control != m_CheckBox || code != NotifyCode::Activated)
        return false;
    SetValue(m_CheckBox->IsChecked() != 0);
    Save();
    return true;
}

void CYesNoOption::GetValueText(DString& out) const {
    out = m_Value ? "Yes" : "No";
}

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

// --- The registry ----------------------------------------------------------------------------

const std::vector<COption*>& GetOptionRegistry() {
    return Registry();
}

void CreateAllOptionControls(CJWindow& parent) {
    for (COption* option : Registry())
        option->CreateControls(parent);
}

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
