/*
 * Two composite statements: one executes its unfinished entries side by side every frame, the
 * other works through them in order. Both pass the caller's context on to their entries and turn
 * the entries' done flags into their own. A state change requested by an entry makes them return
 * at once, leaving the change to the caller. Begin must come before a new run, because it resets
 * the entries or the position.
 */
#include "script/statement_lists.h"

#include "foundation/math/random.h"
#include "objects/lists/static_table_array.h"
#include "objects/reflection/class_registration.h"

namespace {

const StaticTableRecord kDoneModeNames[] = {
    {static_cast<uint32_t>(MultiDoneMode::kNeverDone), "Never Done", nullptr},
    {static_cast<uint32_t>(MultiDoneMode::kWhenAnyDone), "When Any Done", nullptr},
    {static_cast<uint32_t>(MultiDoneMode::kWhenAllDone), "When All Done", nullptr},
    {static_cast<uint32_t>(MultiDoneMode::kAlwaysDone), "Always Done", nullptr},
    {static_cast<uint32_t>(MultiDoneMode::kWhenRandom), "Done When I damn well feel like it",
     nullptr},
    {0, nullptr, nullptr},
};

}  // namespace

VirtualArray& GetMultiDoneModeList() {
    static StaticTableArray list(kDoneModeNames);
    return list;
}

PARVEL_REGISTER(CStatementMulti, 1.0f) {
    r.Category("Miscellaneous");
    r.DisplayName("Do Several Things At Once");
    r.Array<&Self::m_Statements>("Statements", "Statement").SetMemberName("m_pStatementArray");
    r.ListItem<&Self::m_DoneMode>("How to Know When Done", GetMultiDoneModeList)
        .Default("When Any Done");
}

void CStatementMulti::Begin() {
    for (std::unique_ptr<CStatement>& entry : m_Statements) {
        if (entry != nullptr)
            entry->Begin();
    }
    // Drawn once per run so that the goal holds still between frames. With three entries it lies
    // between 0 and 3: 0 completes after the first pass whatever the entries do, 3 needs three
    // done entries.
    m_RandomDoneTarget =
        static_cast<uint32_t>(GetRandom().Range(0, static_cast<int32_t>(m_Statements.Count())));
    CStatement::Begin();
}

void CStatementMulti::Execute(ScriptContext& context) {
    const bool restartsEntries = GetDoneMode() == MultiDoneMode::kNeverDone;
    // Counted afresh each frame. An entry that called Finish counts through its flag; one that
    // only left done set is executed again.
    uint32_t doneCount = 0;
    for (uint32_t i = 0; i < m_Statements.Count(); ++i) {
        CStatement* entry = m_Statements[i].get();
        if (entry == nullptr)
            continue;
        bool entryDone = entry->IsFinished();
        if (!entryDone) {
            // An earlier entry that waits has cleared the flag, which would make this one look as
            // if it were waiting too.
            context.done = true;
            entry->Execute(context);
            entryDone = context.done;
        }
        if (entryDone) {
            if (restartsEntries)
                entry->Begin();
            else
                ++doneCount;
        }
        if (context.stateChange)
            return;
    }
    // The flag still holds the last executed entry's answer, so it is overwritten either way. If
    // the first entry is done and the second waits, it is false here, and Finish sets it again for
    // When Any Done.
    if (IsSatisfied(doneCount))
        Finish(context);
    else
        context.done = false;
}

bool CStatementMulti::IsSatisfied(uint32_t doneCount) const {
    switch (GetDoneMode()) {
    case MultiDoneMode::kNeverDone:
        return false;
    case MultiDoneMode::kWhenAnyDone:
        return doneCount >= 1;
    case MultiDoneMode::kWhenAllDone:
        // An empty list passes at once, as 0 >= 0, while When Any Done never completes with one.
        return doneCount >= m_Statements.Count();
    case MultiDoneMode::kAlwaysDone:
        return true;
    case MultiDoneMode::kWhenRandom:
        return doneCount >= m_RandomDoneTarget;
    }
    return false;
}

PARVEL_REGISTER(CStatementSequence, 1.0f) {
    r.Category("Miscellaneous");
    r.DisplayName("Do Several Things In Sequence");
    r.Array<&Self::m_Statements>("Statements", "Statement").SetMemberName("m_pStatementArray");
}

void CStatementSequence::BeginAt(uint32_t index) {
    if (index < m_Statements.Count() && m_Statements[index] != nullptr)
        m_Statements[index]->Begin();
}

void CStatementSequence::Begin() {
    m_CurrentIndex = 0;
    BeginAt(0);
    CStatement::Begin();
}

// Entries that complete at once share a frame. If the first completes and the second waits, this
// returns at index 1 and resumes there next frame. An empty list finishes immediately.
void CStatementSequence::Execute(ScriptContext& context) {
    while (m_CurrentIndex < m_Statements.Count()) {
        if (CStatement* entry = m_Statements[m_CurrentIndex].get()) {
            context.done = true;
            entry->Execute(context);
            if (!context.done || context.stateChange)
                return;
        }
        ++m_CurrentIndex;
        BeginAt(m_CurrentIndex);
    }
    Finish(context);
}
