/*
 * Lets scripts change the screen stack and spread the reading of a screen's pictures over several
 * calls. The push, pop and goto statements act on the shared stack and finish at once. The
 * read-ahead statement instead calls ReadScreenPicturesAhead once per Execute and stays unfinished
 * while that reports more to do, keeping its place in a prop counter between calls.
 */
#include "props/playfield_stack_statements.h"

#include "objects/reflection/class_registration.h"
#include "props/effects/frame_sequence_prop.h"
#include "props/playfield_layer.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"

PARVEL_REGISTER(CStatementPushPlayfieldLayout, 1.0f) {
    r.Category("Playfield Stack");
    r.ListItem<&Self::m_PlayfieldToPush>("Playfield To Push", GetPlayfieldLayoutLibrary);
}

PARVEL_REGISTER(CStatementReadScreenAhead, 1.0f) {
    r.Category("Playfield Stack");
    r.ListItem<&Self::m_Screen>("Screen", GetPlayfieldLayoutLibrary);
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
    // A failed push leaves the stack unchanged, and the script goes on either way.
    [[maybe_unused]] const bool pushed = GetPlayfieldStack().Push(m_PlayfieldToPush);
    Finish(context);
}

bool CStatementPushPlayfieldLayout::ReadPicturesAhead(std::uint32_t& next) const {
    return ReadScreenPicturesAhead(m_PlayfieldToPush, next);
}

// Resets the counter, so that a statement run a second time starts again from the first prop.
void CStatementReadScreenAhead::Begin() {
    m_Next = 0;
    CStatement::Begin();
}

void CStatementReadScreenAhead::Execute(ScriptContext& context) {
    context.done = true;
    // Index 0 counts as no screen and finishes at once. A screen that cannot be found also
    // finishes, since the read then answers false and the script is not held up.
    if (m_Screen != 0 && ReadScreenPicturesAhead(m_Screen, m_Next))
        context.done = false;
    else
        Finish(context);
}

bool ReadScreenPicturesAhead(ListIndex screen, std::uint32_t& next) {
    // The screen itself is read by a call of its own, as the push would read it.
    CPlayfieldLayoutLibrary& layouts = GetPlayfieldLayoutLibrary();
    // Asked before GetByIndex, as that call may itself load the item and the answer would then say
    // nothing.
    const bool wasRead = layouts.IsItemLoaded(screen);
    const CPlayfieldLayout* layout = layouts.GetByIndex(screen);
    if (layout == nullptr)
        return false;
    if (!wasRead)
        return true;
    // Numbers the props across all layers, null ones included, to match `next`. With three props
    // in the first layer and next at 3, work resumes at the first prop of the second layer. Each
    // call counts again from the start, so the layout's props must keep their order between calls.
    std::uint32_t prop = 0;
    for (std::uint32_t l = 0; l < layout->GetLayerCount(); ++l) {
        const CPlayfieldLayer* layer = layout->GetLayer(l);
        const std::uint32_t count = layer != nullptr ? layer->GetPropCount() : 0;
        for (std::uint32_t i = 0; i < count; ++i, ++prop) {
            if (prop < next)
                continue;
            const CProp* each = layer->GetProp(i);
            if (each != nullptr && each->IsKindOf(CPropFrameSequence::SGetClassInfo())) {
                // A large picture takes several calls, and then a call for each frame readied
                // for drawing; the next prop waits for it.
                const auto* pictures = static_cast<const CPropFrameSequence*>(each);
                if (!pictures->IsFrameSequenceReadWhole())
                    (void)pictures->ReadFrameSequenceInPieces();
                else if (!pictures->PrepareFramesForDrawing())
                    ++next;
                return true;
            }
            // The counter stays put, so the next call asks this same prop for its next share.
            if (each != nullptr && each->ReadAheadShare())
                return true;
            ++next;
        }
    }
    return false;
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
    // The script running this may belong to a popped screen. Popped clones go to the stack's
    // pending list instead of being freed here, so the statement can still push and finish.
    stack.PopAll();
    [[maybe_unused]] const bool pushed = stack.Push(m_Playfield);
    Finish(context);
}
