#include "props/playfield_stack_statements.h"

#include "objects/reflection/class_registration.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"

PARVEL_REGISTER(CStatementPushPlayfieldLayout, 1.0f) {
    r.Category("Playfield Stack");
    r.ListItem<&Self::m_PlayfieldToPush>("Playfield To Push", GetPlayfieldLayoutLibrary);
}

PARVEL_REGISTER(CStatementPopPlayfieldLayout, 1.0f) {
    r.Category("Playfield Stack");
    r.Bool<&Self::m_PopEverything>("Pop Everything").Default(false);
}

PARVEL_REGISTER(CStatementGotoPlayfieldLayout, 1.0f) {
    r.Category("Playfield Stack");
    r.ListItem<&Self::m_Playfield>("Playfield", GetPlayfieldLayoutLibrary);
}

void CStatementPushPlayfieldLayout::Execute(ScriptContext& context) {
    [[maybe_unused]] const bool pushed = GetPlayfieldStack().Push(m_PlayfieldToPush);
    Finish(context);
}

void CStatementPopPlayfieldLayout::Execute(ScriptContext& context) {
    if (m_PopEverything)
        GetPlayfieldStack().PopAll();
    else
        GetPlayfieldStack().Pop();
    Finish(context);
}

void CStatementGotoPlayfieldLayout::Execute(ScriptContext& context) {
    CPlayfieldStack& stack = GetPlayfieldStack();
    stack.PopAll();
    [[maybe_unused]] const bool pushed = stack.Push(m_Playfield);
    Finish(context);
}
