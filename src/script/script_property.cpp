/*
 * Reaches the script that an object owns through a dynamic property, and delays deleting objects
 * whose statements may still be executing. Each ScriptRunScope raises a shared count while it
 * lives. SetPropScript passes the old script to DeleteAfterScriptRuns, which deletes it at once
 * when the count is 0 and otherwise parks it until the count returns to 0. The count and the
 * parked list have no lock, so runs and replacements must stay on one thread.
 */
#include "script/script_property.h"

#include <vector>

#include "objects/properties/dynamic_properties.h"
#include "objects/properties/object_property.h"
#include "objects/reflection/class_info.h"
#include "script/script.h"

namespace {

const ObjectProperty* ScriptProperty = nullptr;

uint32_t OpenRunScopes = 0;

// Objects retired while a run was open; deleted when the last scope closes.
std::vector<std::unique_ptr<CObject>>& RetiredScripts() {
    static std::vector<std::unique_ptr<CObject>> retired;
    return retired;
}

}  // namespace

const ObjectProperty& GetScriptProperty() {
    // The global table takes ownership of the descriptor; the static keeps only a plain pointer to
    // it.
    if (ScriptProperty == nullptr) {
        auto script = std::make_unique<ObjectProperty>(
            "Script", 0, CScript::SGetClassInfo(), Property::Visibility::kShown, nullptr, nullptr);
        script->MarkDynamic();
        ScriptProperty = static_cast<const ObjectProperty*>(&DynamicPropertyTable::Global().Adopt(
            std::move(script), static_cast<uint32_t>(DynamicPropertyOffer::kListed)));
    }
    return *ScriptProperty;
}

void AttachScriptProperty(ClassInfo& ownerClass) {
    Property& script = const_cast<ObjectProperty&>(GetScriptProperty());
    if (!ownerClass.GetDynamicProperties().Contains(script))
        ownerClass.PropagateDynamicProperty(script,
                                            static_cast<uint32_t>(DynamicPropertyOffer::kListed));
}

CScript* GetPropScript(const CObject* owner) {
    if (owner == nullptr)
        return nullptr;
    return static_cast<CScript*>(GetScriptProperty().GetDynamicObject(*owner));
}

void SetPropScript(CObject& owner, std::unique_ptr<CScript> script) {
    const ObjectProperty& property = GetScriptProperty();
    // Detaching first takes the old script out of the property, so storing the new one cannot
    // delete it under a running statement.
    DeleteAfterScriptRuns(property.DetachDynamicObject(owner));
    property.SetDynamicObject(owner, std::move(script));
}

ScriptContext MakeImmediateContext(CObject* owner, float dt) {
    const CScript* script = GetPropScript(owner);
    ScriptContext context = script != nullptr ? script->MakeContext(owner, dt) : ScriptContext{};
    context.owner = owner;
    context.dt = dt;
    return context;
}

void DeleteAfterScriptRuns(std::unique_ptr<CObject> object) {
    if (object == nullptr)
        return;
    if (OpenRunScopes > 0)
        RetiredScripts().push_back(std::move(object));
    else
        object.reset();
}

ScriptRunScope::ScriptRunScope() {
    ++OpenRunScopes;
}

ScriptRunScope::~ScriptRunScope() {
    // With two nested scopes, the inner one lowers the count from 2 to 1 and deletes nothing; the
    // outer one reaches 0 and clears the list.
    if (--OpenRunScopes == 0)
        RetiredScripts().clear();
}
