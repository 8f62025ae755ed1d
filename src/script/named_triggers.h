#pragma once
// Named triggers: global flags that scripts raise and test by name, so that one prop's script
// can signal another's (a door waits for "KeyFound", which a key raises). A trigger is set while
// its name is in the one TriggerNameSet. The set belongs to no prop, layout or script, so a
// trigger outlives the layout that raised it; it lasts until the program ends.

#include <vector>

#include "foundation/strings/dstring.h"
#include "script/expression.h"
#include "script/statement.h"

// Names compare exactly, case included; each is held once, in the order it was first added.
class TriggerNameSet {
public:
    static TriggerNameSet& Get();

    // The hint when it names the trigger, else the first index that does; -1 when none.
    int Find(const DString& name, int hint = -1) const;
    bool Contains(const DString& name) const { return Find(name) >= 0; }
    void Add(const DString& name);
    // Later names keep their order.
    void Remove(const DString& name);
    int GetCount() const { return static_cast<int>(m_Names.size()); }

private:
    TriggerNameSet() = default;

    std::vector<DString> m_Names;
};

class CStatementSetTriggerNamed : public CStatement {
    PARVEL_CLASS(CStatementSetTriggerNamed, CStatement);

public:
    void Execute(ScriptContext& context) override;
    void SetTriggerName(const DString& name) { m_TriggerName = name; }

private:
    DString m_TriggerName;
};

class CStatementClearTriggerNamed : public CStatement {
    PARVEL_CLASS(CStatementClearTriggerNamed, CStatement);

public:
    void Execute(ScriptContext& context) override;
    void SetTriggerName(const DString& name) { m_TriggerName = name; }

private:
    DString m_TriggerName;
};

class CExpressionCheckTriggerNamed : public CExpressionVariable {
    PARVEL_CLASS(CExpressionCheckTriggerNamed, CExpressionVariable);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;
    void SetTriggerName(const DString& name) { m_TriggerName = name; }

private:
    DString m_TriggerName;
};

// True once per raising: the check clears the trigger it finds.
class CExpressionCheckAndResetTriggerNamed : public CExpressionVariable {
    PARVEL_CLASS(CExpressionCheckAndResetTriggerNamed, CExpressionVariable);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;
    void SetTriggerName(const DString& name) { m_TriggerName = name; }

private:
    DString m_TriggerName;
};
