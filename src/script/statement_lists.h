#pragma once
// The composite statements: a list run all at once, frame after frame, until its done mode is
// satisfied (CStatementMulti), and a list run one after another (CStatementSequence). Both own
// their entries; null entries are skipped.

#include <cstdint>
#include <memory>

#include "objects/properties/array_property.h"
#include "objects/properties/list_item_property.h"
#include "script/statement.h"

// When a multi ends, by the entries that are done in a frame. The numbers are the list's order,
// which files store by name.
enum class MultiDoneMode : uint32_t {
    kNeverDone = 0,  // entries restart as they end; the multi never does
    kWhenAnyDone = 1,
    kWhenAllDone = 2,  // null entries count in the number needed
    kAlwaysDone = 3,   // each entry runs once
    kWhenRandom = 4,   // a number drawn at Begin, from 0 to the entry count
};

VirtualArray& GetMultiDoneModeList();

class CStatementMulti : public CStatement {
    PARVEL_CLASS(CStatementMulti, CStatement);

public:
    void Begin() override;
    void Execute(ScriptContext& context) override;

    StatementList& Statements() { return m_Statements; }
    void SetDoneMode(MultiDoneMode mode) { m_DoneMode = static_cast<ListIndex>(mode); }

private:
    MultiDoneMode GetDoneMode() const { return static_cast<MultiDoneMode>(m_DoneMode); }
    bool IsSatisfied(uint32_t doneCount) const;

    StatementList m_Statements;
    ListIndex m_DoneMode = static_cast<ListIndex>(MultiDoneMode::kWhenAnyDone);
    uint32_t m_RandomDoneTarget = 0;
};

// Unlike a state, a sequence does not loop: once finished it completes at once.
class CStatementSequence : public CStatement {
    PARVEL_CLASS(CStatementSequence, CStatement);

public:
    void Begin() override;
    void Execute(ScriptContext& context) override;

    StatementList& Statements() { return m_Statements; }

private:
    void BeginAt(uint32_t index);

    StatementList m_Statements;
    uint32_t m_CurrentIndex = 0;
};
