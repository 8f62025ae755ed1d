#pragma once
// A prop's local variables: named values that scripts keep on the prop running them, held in the
// plug-in of its "Local Variables" dynamic property, so that they are saved and copied with the
// prop. The prop owns the plug-in, the plug-in its variables. Names compare without regard to
// case; variables stay in the order in which they were first set. The expression that reads one
// and the statement that writes one are here too.

#include <memory>

#include "foundation/strings/dstring.h"
#include "objects/properties/array_property.h"
#include "objects/properties/list_item_property.h"
#include "objects/reflection/object.h"
#include "script/expression.h"
#include "script/expression_value.h"
#include "script/statement.h"

class CExpressionValue;
class CProp;
class ObjectProperty;

class CLocalVariable : public CObject {
    PARVEL_CLASS(CLocalVariable, CObject);

public:
    // "Name = Value (Type)".
    void GetDescription(DString& out, const char* wordToRemove = nullptr) const override;

    const DString& GetName() const { return m_Name; }
    void Set(const DString& name, const CExpressionValue& value);
    // The value text read as its type.
    void GetValue(CExpressionValue& out) const;

private:
    DString m_Name;
    DString m_Value;
    ListIndex m_Type = static_cast<ListIndex>(ExpressionValueType::kString);
};

class CPropPluginLocalVariables : public CObject {
    PARVEL_CLASS(CPropPluginLocalVariables, CObject);

public:
    // Out is an empty text first; false when no variable has the name.
    bool GetValue(const char* name, CExpressionValue& out) const;
    // Replaces the variable's text and type, or appends a new variable.
    void SetValue(const char* name, const CExpressionValue& value);
    uint32_t GetCount() const { return m_LocalVariables.Count(); }

private:
    CLocalVariable* Find(const char* name) const;

    PropertyArray<std::unique_ptr<CLocalVariable>> m_LocalVariables;
};

// Reads a variable of the owner prop; an empty text without one.
class CExpressionGetPropLocalVariable : public CExpression {
    PARVEL_CLASS(CExpressionGetPropLocalVariable, CExpression);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;

private:
    DString m_VariableName;
};

// Sets a variable of the owner prop to the value of its expression (an empty text without one).
class CStatementSetPropLocalVariable : public CStatement {
    PARVEL_CLASS(CStatementSetPropLocalVariable, CStatement);

public:
    void Execute(ScriptContext& context) override;

private:
    DString m_VariableName;
    std::unique_ptr<CExpression> m_Value;
};

const ObjectProperty& GetLocalVariablesProperty();

// Null when the prop has none and create is off.
CPropPluginLocalVariables* GetPropLocalVariablesPlugin(CProp& prop, bool create);
// Out is an empty text; false for a null prop, one without variables or an unknown name.
bool GetPropLocalVariable(CProp* prop, const char* name, CExpressionValue& out);
void SetPropLocalVariable(CProp* prop, const char* name, const CExpressionValue& value);
