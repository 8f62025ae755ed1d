#pragma once
// CPropTextInput places a one-line text edit of the window toolkit on a screen, where the player
// types a name, for instance. The prop stores only the control's settings: the control is made
// when the prop's layout is shown and closed when it is hidden (or the prop goes), so it exists
// only while the screen is up and a new one starts empty. The root window owns the control.
// Scripts read the text with CExpressionTextInput and empty it with CStatementClearTextInput,
// both finding the prop by name.

#include <cstdint>

#include "objects/properties/list_item_property.h"
#include "props/prop.h"
#include "script/expression.h"
#include "script/statement.h"

class CJTextEdit;

class CPropTextInput : public CProp {
    PARVEL_CLASS(CPropTextInput, CProp);

public:
    // The control counts its length in one byte.
    static constexpr std::int32_t kLongestText = 255;
    static constexpr std::int32_t kNoLengthLimit = -1;

    CPropTextInput();
    // A control still up is closed with its prop.
    ~CPropTextInput() override;

    void Activate() override {}
    // The plug-ins of a text input are not updated.
    void Update(float /*dt*/) override {}
    void OnPlayfieldShown() override;
    void OnPlayfieldHidden() override;
    void DrawEditor() override;
    bool HitTestEditorPoint(const IPoint& point) const override;

    // Makes the control when the prop holds none and a root window exists.
    void CreateEditControl();
    // The control's text as shown ("*" per character for a password); empty without a control.
    DString GetText() const;
    void ClearText();
    // Null when there is none, also when the root window has already deleted it.
    CJTextEdit* GetEditControl() const;
    // "Maximum Text Length" as the control takes it: no limit or more than it holds gives 255.
    std::int32_t GetControlMaxLength() const;

    void SetSize(std::int32_t width, std::int32_t height);
    void SetMaximumTextLength(std::int32_t length) { m_MaximumTextLength = length; }

private:
    void CloseEditControl();

    ListIndex m_Font = 0;
    std::int32_t m_Height = 25;
    std::int32_t m_Width = 200;
    bool m_UseWidthAsMaximum = false;
    std::int32_t m_SpaceAroundText = 0;
    std::int32_t m_MaximumTextLength = 32;

    CJTextEdit* m_Edit = nullptr;
};

// The text of the named text input of the visible layouts; the value stays as it was when no
// such prop exists.
class CExpressionTextInput : public CExpressionVariable {
    PARVEL_CLASS(CExpressionTextInput, CExpressionVariable);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;
    void SetPropName(const DString& name) { m_PropName = name; }

private:
    DString m_PropName;
};

// Empties the named text input of the visible layouts; completes at once.
class CStatementClearTextInput : public CStatement {
    PARVEL_CLASS(CStatementClearTextInput, CStatement);

public:
    void Execute(ScriptContext& context) override;
    void SetPropName(const DString& name) { m_PropName = name; }

private:
    DString m_PropName;
};
