#pragma once
// The script statements that push, pop and replace screens on the playfield stack. Each
// completes in the frame in which it runs; the statement's state owns it.

#include <cstdint>

#include "objects/properties/list_item_property.h"
#include "script/statement.h"

class CStatementPushPlayfieldLayout : public CStatement {
    PARVEL_CLASS(CStatementPushPlayfieldLayout, CStatement);

public:
    void Execute(ScriptContext& context) override;
    void SetPlayfield(ListIndex index) { m_PlayfieldToPush = index; }
    // Reads ahead the pushed screen, then what its sequence props draw, a share of a picture a
    // call, so that the pass that pushes it does not read them all at once. `next` counts the props
    // passed over (0 to begin); answers false once everything is read.
    bool ReadPicturesAhead(std::uint32_t& next) const;

private:
    ListIndex m_PlayfieldToPush = 0;
};

// Reads ahead the screen, then what its sequence props draw, a share of a picture a call. `next`
// counts the props passed over (0 to begin); answers false once everything is read.
bool ReadScreenPicturesAhead(ListIndex screen, std::uint32_t& next);

// Reads the pictures of a screen that is likely to come next ahead, a share a pass, while the
// script that runs it waits (a menu reads the screen it offers), so that going there does not
// read them all in one pass. Done once everything is read.
class CStatementReadScreenAhead : public CStatement {
    PARVEL_CLASS(CStatementReadScreenAhead, CStatement);

public:
    void Begin() override;
    void Execute(ScriptContext& context) override;
    void SetScreen(ListIndex index) { m_Screen = index; }

private:
    ListIndex m_Screen = 0;
    std::uint32_t m_Next = 0;
};

class CStatementPopPlayfieldLayout : public CStatement {
    PARVEL_CLASS(CStatementPopPlayfieldLayout, CStatement);

public:
    void Execute(ScriptContext& context) override;
    void SetPopEverything(bool everything) { m_PopEverything = everything; }

private:
    bool m_PopEverything = false;
};

// Empties the stack, then pushes a clone (unlike the stack's Goto, which shows the library's).
class CStatementGotoPlayfieldLayout : public CStatement {
    PARVEL_CLASS(CStatementGotoPlayfieldLayout, CStatement);

public:
    void Execute(ScriptContext& context) override;
    void SetPlayfield(ListIndex index) { m_Playfield = index; }

private:
    ListIndex m_Playfield = 0;
};
