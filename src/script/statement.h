#pragma once
// CStatement is the base of every script statement: one step of a state's list, run once per
// frame until it completes (see ScriptContext for the contract). A statement is begun when it
// becomes current and executed until it completes; its state, or the composite statement that
// holds it, owns it. Constructors set every run-time field, because copies made by Clone and
// statements run without a Begin must start from a sound state.

#include <cstdint>
#include <memory>

#include "objects/properties/array_property.h"
#include "objects/reflection/object.h"
#include "script/script_context.h"

class CStatement : public CObject {
    PARVEL_CLASS(CStatement, CObject);

public:
    // Called when the statement becomes the current one; clears the finished flag. Statements
    // with per-run state set it up here.
    virtual void Begin();
    // One step.
    virtual void Execute(ScriptContext& context) = 0;

    // Marks the statement finished and the step done; answers true.
    bool Finish(ScriptContext& context);
    // Set by Finish since the last Begin; lists skip finished members.
    bool IsFinished() const { return m_Finished; }

    // Begins and executes the statement once, outside any state, for the owner (or none). A
    // state change it asks for is applied to the owner's script at once; a statement that waits
    // is not run again.
    static void ExecuteImmediately(CStatement* statement, CObject* owner, float dt);

private:
    bool m_Finished = false;
};

// A member of a family of statements with no fields of their own, which differ only in what
// they do: the class and its Execute, defined beside the family's registrations.
#define PARVEL_PLAIN_STATEMENT(Class)                  \
    class Class : public CStatement {                  \
        PARVEL_CLASS(Class, CStatement);               \
                                                       \
    public:                                            \
        void Execute(ScriptContext& context) override; \
    }

// The statements of a state or of a composite statement, in order; entries may be null.
using StatementList = PropertyArray<std::unique_ptr<CStatement>>;
