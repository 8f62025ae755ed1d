#pragma once

// The option registry: named options of static lifetime that register themselves in construction
// order. Each knows its label, its key in the options file's "Options" section, its value, how to
// load and save it and how to build the control that edits it inside a parent window. The
// registry holds plain pointers and owns nothing; the controls belong to their parent window.

#include <cstdint>
#include <vector>

#include "foundation/strings/dstring.h"

class CJWindow;
class CJCheckBox;
class CJButton;
class CJCommand;
class CJComboBox;
class CJStaticText;
class VirtualArray;

class COption {
public:
    // Label and key are kept by pointer; a null key is never loaded or saved.
    COption(const char* label, const char* key);
    COption(const char* label, const char* key, const DString& group);
    // Leaves the registry, so that no pointer to it stays behind.
    virtual ~COption();
    COption(const COption&) = delete;
    COption& operator=(const COption&) = delete;

    virtual void CreateControls(CJWindow& parent) = 0;
    virtual void Load() = 0;
    // Answers true when the control is this option's and the code was its to take.
    virtual bool OnChildCommand(CJWindow* control, int code) = 0;
    virtual void GetLabel(DString& out) const { out = m_Label; }
    virtual void GetValueText(DString& out) const { out.Empty(); }
    virtual void Next() {}
    virtual void Previous() {}

    void SetGroup(const DString& group) { m_Group = group; }
    [[nodiscard]] const DString& GetGroup() const { return m_Group; }
    [[nodiscard]] const char* GetKey() const { return m_Key; }

protected:
    [[nodiscard]] int ReadSetting(int fallback) const;
    void WriteSetting(int value) const;

private:
    DString m_Group;
    const char* m_Label;
    const char* m_Key;
};

class CYesNoOption : public COption {
public:
    CYesNoOption(const char* label, const char* key, bool value);
    CYesNoOption(const char* label, const char* key, const DString& group, bool value);

    void CreateControls(CJWindow& parent) override;
    // Any stored number but 0 loads as Yes.
    void Load() override;
    bool OnChildCommand(CJWindow* control, int code) override;
    void GetValueText(DString& out) const override;
    void Next() override { SetValue(!m_Value); }
    void Previous() override { SetValue(!m_Value); }
    void SetValue(bool value);
    // Writes 0 or 1 when the option has a key.
    void Save() const;
    [[nodiscard]] bool GetValue() const { return m_Value; }

protected:
    // Told after every change of the value.
    virtual void OnValueChanged() {}

private:
    bool m_Value;
    CJCheckBox* m_CheckBox = nullptr;  // owned by the parent window
};

class CActionOption : public COption {
public:
    // The action is not owned and may be null.
    CActionOption(const char* label, CJCommand* action);
    CActionOption(const char* label, const DString& group, CJCommand* action);

    void CreateControls(CJWindow& parent) override;
    void Load() override {}
    bool OnChildCommand(CJWindow* control, int code) override;
    void Activate();

private:
    CJCommand* m_Action;
    CJButton* m_Button = nullptr;  // owned by the parent window
};

// One of the named entries of a list; the value is the entry's index.
class CChoiceOption : public COption {
public:
    // The list is not owned and must outlive the option.
    CChoiceOption(const char* label, const char* key, VirtualArray* source, std::uint32_t value);
    CChoiceOption(const char* label, const char* key, const DString& group, VirtualArray* source,
                  std::uint32_t value);

    // A label and, right of it, a combo box over the list showing the current choice.
    void CreateControls(CJWindow& parent) override;
    void Load() override;
    // A change of the combo box's selection takes and saves the chosen index.
    bool OnChildCommand(CJWindow* control, int code) override;
    // The entry's name; empty when the value lies outside the list.
    void GetValueText(DString& out) const override;
    // Both wrap around the list; an empty list keeps 0.
    void Next() override;
    void Previous() override;
    void SetValue(std::uint32_t value) { m_Value = value; }
    void Save() const;
    [[nodiscard]] std::uint32_t GetValue() const { return m_Value; }

private:
    [[nodiscard]] std::uint32_t Count() const;

    std::uint32_t m_Value;
    CJComboBox* m_ComboBox = nullptr;  // owned by the parent window
    CJStaticText* m_LabelText = nullptr;
    VirtualArray* m_Source;
};

// The registered options, in construction order.
const std::vector<COption*>& GetOptionRegistry();
// Builds every option's controls in the parent.
void CreateAllOptionControls(CJWindow& parent);
// Offers the notification to each option until one takes it.
[[nodiscard]] bool DispatchOptionCommand(CJWindow* control, int code);
void LoadAllOptions();

// "Enable Loading Messages": the loading-message overlay shows its messages only while it is Yes.
CYesNoOption& GetLoadingMessagesOption();
