/*
 * Gives each prop its own named variables, kept in a plugin object attached to the prop through a
 * dynamic property. Reads and writes from scripts and from other code meet in
 * GetPropLocalVariablesPlugin, which creates the plugin on the first write and never for a read. A
 * variable holds its value as text with a type number, and is turned back into a typed value
 * whenever it is read.
 */
#include "props/plugins/local_variables.h"

#include "foundation/profiling/profile_zone.h"
#include "objects/properties/object_property.h"
#include "objects/reflection/class_registration.h"
#include "props/plugins/prop_plugins.h"
#include "props/prop.h"
#include "script/expression_value.h"
#include "script/script_context.h"

namespace {

ProfileZone s_GetLocalVariableZone("ExpressionGetPropLocalVariable");

const ArrayProperty* VariableArrayDescriptor = nullptr;
const ObjectProperty* LocalVariablesProperty = nullptr;

// The descriptor is set when the class is registered, so asking for the class info first makes
// sure that has happened.
const ArrayProperty& VariableArray() {
    if (VariableArrayDescriptor == nullptr)
        CPropPluginLocalVariables::SGetClassInfo();
    return *VariableArrayDescriptor;
}

// Null when the script's owner is not a prop; both callers handle that case.
CProp* OwnerProp(const ScriptContext& context) {
    return dynamic_cast<CProp*>(context.owner);
}

}  // namespace

PARVEL_REGISTER(CLocalVariable, 1.0f) {
    r.String<&Self::m_Name>("Name").Default("Variable Name");
    r.String<&Self::m_Value>("Value");
    r.ListItem<&Self::m_Type>("Type", GetExpressionValueTypeList).Default("String");
}

PARVEL_REGISTER(CPropPluginLocalVariables, 1.0f) {
    ArrayProperty& array = r.Array<&Self::m_LocalVariables>("Variable List", "Variable");
    array.SetMemberName("m_LocalVariables");
    // Kept so that SetValue can append through the property descriptor instead of changing the
    // member directly.
    VariableArrayDescriptor = &array;
}

PARVEL_REGISTER(CExpressionGetPropLocalVariable, 1.0f) {
    r.String<&Self::m_VariableName>("Variable Name");
}

PARVEL_REGISTER(CStatementSetPropLocalVariable, 1.0f) {
    r.String<&Self::m_VariableName>("Variable Name");
    r.Object<&Self::m_Value>("Value");
}

// A variable Title with the text Hello and the type String gives "Title = Hello (String)". The
// bracketed part is left out when the type number has no name in the list.
void CLocalVariable::GetDescription(DString& out, const char* /*wordToRemove*/) const {
    out = m_Name;
    out += " = ";
    out += m_Value;
    if (const char* type = GetExpressionValueTypeList().GetName(m_Type)) {
        out += " (";
        out += type;
        out += ")";
    }
}

void CLocalVariable::Set(const DString& name, const CExpressionValue& value) {
    m_Name = name;
    m_Value = value.GetString();
    // The enum value doubles as an index in the type list, and GetValue casts it back, so the list
    // and the enum must keep the same order.
    m_Type = static_cast<ListIndex>(value.GetType());
}

void CLocalVariable::GetValue(CExpressionValue& out) const {
    out.SetFromText(m_Value, static_cast<ExpressionValueType>(m_Type));
}

// Ignores case and skips empty slots. If two variables share a name, the first in the list is
// found and the other stays hidden.
CLocalVariable* CPropPluginLocalVariables::Find(const char* name) const {
    for (const std::unique_ptr<CLocalVariable>& variable : m_LocalVariables.Items()) {
        if (variable != nullptr && variable->GetName().CompareNoCase(name) == 0)
            return variable.get();
    }
    return nullptr;
}

bool CPropPluginLocalVariables::GetValue(const char* name, CExpressionValue& out) const {
    // Cleared first, so that a missing variable reads as an empty string instead of leaving the
    // caller's old value.
    out.SetString(DString());
    const CLocalVariable* variable = Find(name);
    if (variable == nullptr)
        return false;
    variable->GetValue(out);
    return true;
}

void CPropPluginLocalVariables::SetValue(const char* name, const CExpressionValue& value) {
    CLocalVariable* variable = Find(name);
    if (variable == nullptr) {
        // Append answers with an untyped pointer to the new slot, so this cast must match the
        // element type of m_LocalVariables. The slot needs a variable created for it before it can
        // be used.
        auto& slot = *static_cast<std::unique_ptr<CLocalVariable>*>(VariableArray().Append(this));
        slot = std::make_unique<CLocalVariable>();
        variable = slot.get();
    }
    // Also replaces the stored name: writing "SCORE" to a variable called "score" finds it and
    // leaves it spelled "SCORE". The type follows the new value too.
    variable->Set(DString(name), value);
}

void CExpressionGetPropLocalVariable::Evaluate(ScriptContext& context, CExpressionValue& out) {
    ProfileZoneScope zone(s_GetLocalVariableZone);
    if (CProp* owner = OwnerProp(context)) [[maybe_unused]]
        const bool found = GetPropLocalVariable(owner, m_VariableName.CStr(), out);
    else
        out.SetString(DString());
}

void CStatementSetPropLocalVariable::Execute(ScriptContext& context) {
    if (CProp* owner = OwnerProp(context)) {
        CExpressionValue value;
        // Without a value expression, the variable is set to an empty string.
        value.SetString(DString());
        if (m_Value != nullptr)
            m_Value->Evaluate(context, value);
        // With create set, the plugin is never null, so the result can be used directly. The
        // expression has been evaluated by now, so it still saw the variable's old value.
        GetPropLocalVariablesPlugin(*owner, true)->SetValue(m_VariableName.CStr(), value);
    }
    // Reached without a prop owner as well, so the script does not wait on a statement that had
    // nothing to set.
    Finish(context);
}

const ObjectProperty& GetLocalVariablesProperty() {
    return AdoptPluginProperty(LocalVariablesProperty, "Local Variables",
                               CPropPluginLocalVariables::SGetClassInfo());
}

CPropPluginLocalVariables* GetPropLocalVariablesPlugin(CProp& prop, bool create) {
    const ObjectProperty& property = GetLocalVariablesProperty();
    auto* plugin = static_cast<CPropPluginLocalVariables*>(property.GetDynamicObject(prop));
    if (plugin == nullptr && create) {
        auto created = std::make_unique<CPropPluginLocalVariables>();
        // The raw pointer is taken before the move, because `created` is empty once the prop's
        // property has received the object.
        plugin = created.get();
        property.SetDynamicObject(prop, std::move(created));
    }
    return plugin;
}

// The result tells a missing variable from one that holds empty text, as `out` is an empty string
// in both cases. Passing false for create keeps a mere read from attaching a plugin to the prop.
bool GetPropLocalVariable(CProp* prop, const char* name, CExpressionValue& out) {
    out.SetString(DString());
    if (prop == nullptr)
        return false;
    const CPropPluginLocalVariables* plugin = GetPropLocalVariablesPlugin(*prop, false);
    return plugin != nullptr && plugin->GetValue(name, out);
}

// A null prop is ignored; otherwise the plugin and the variable are created as needed.
void SetPropLocalVariable(CProp* prop, const char* name, const CExpressionValue& value) {
    if (prop != nullptr)
        GetPropLocalVariablesPlugin(*prop, true)->SetValue(name, value);
}
