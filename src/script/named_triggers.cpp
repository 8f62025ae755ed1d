/*
 * Keeps the names of all raised triggers in one list shared by the whole program. The statements
 * add and remove names, and the expressions report whether a name is present, one of them also
 * removing it. Each use searches the list again by name, so no script holds an index or pointer
 * into it.
 */
#include "script/named_triggers.h"

#include "objects/reflection/class_registration.h"

TriggerNameSet& TriggerNameSet::Get() {
    static TriggerNameSet set;
    return set;
}

int TriggerNameSet::Find(const DString& name, int hint) const {
    // A remembered index may be out of range or belong to another name, since Remove shifts later
    // names down, so it is checked before use.
    if (hint >= 0 && hint < GetCount() && m_Names[hint].Compare(name) == 0)
        return hint;
    for (int i = 0; i < GetCount(); ++i) {
        if (m_Names[i].Compare(name) == 0)
            return i;
    }
    return -1;
}

void TriggerNameSet::Add(const DString& name) {
    // Raising a set trigger again changes nothing, so a single Remove clears it however often it
    // was raised.
    if (!Contains(name))
        m_Names.push_back(name);
}

void TriggerNameSet::Remove(const DString& name) {
    int index = Find(name);
    if (index >= 0)
        m_Names.erase(m_Names.begin() + index);
}

PARVEL_REGISTER(CStatementSetTriggerNamed, 1.0f) {
    r.Category("Triggers");
    r.String<&Self::m_TriggerName>("Trigger Name");
}

void CStatementSetTriggerNamed::Execute(ScriptContext& context) {
    TriggerNameSet::Get().Add(m_TriggerName);
    Finish(context);
}

PARVEL_REGISTER(CStatementClearTriggerNamed, 1.0f) {
    r.Category("Triggers");
    r.String<&Self::m_TriggerName>("Trigger Name");
}

void CStatementClearTriggerNamed::Execute(ScriptContext& context) {
    TriggerNameSet::Get().Remove(m_TriggerName);
    Finish(context);
}

PARVEL_REGISTER(CExpressionCheckTriggerNamed, 1.0f) {
    r.Category("Triggers");
    r.String<&Self::m_TriggerName>("Trigger Name");
}

void CExpressionCheckTriggerNamed::Evaluate(ScriptContext&, CExpressionValue& out) {
    out.SetBool(TriggerNameSet::Get().Contains(m_TriggerName));
}

PARVEL_REGISTER(CExpressionCheckAndResetTriggerNamed, 1.0f) {
    r.Category("Triggers");
    r.String<&Self::m_TriggerName>("Trigger Name");
}

void CExpressionCheckAndResetTriggerNamed::Evaluate(ScriptContext&, CExpressionValue& out) {
    TriggerNameSet& triggers = TriggerNameSet::Get();
    // Read before the removal, which would otherwise make the answer false. When several scripts
    // check one trigger, only the first to ask sees it.
    bool set = triggers.Contains(m_TriggerName);
    if (set)
        triggers.Remove(m_TriggerName);
    out.SetBool(set);
}
