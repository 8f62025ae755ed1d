/*
 * Answers script questions about the running prop and the current layout. The prop comes from
 * GetOwnerProp, which gives null when the script's owner is not a prop; its target and path are
 * then read through the helpers that the movement statements also use. The props themselves are
 * only read.
 */
#include "props/statements/prop_expressions.h"

#include <cmath>

#include "objects/reflection/class_registration.h"
#include "props/paths/move_path.h"
#include "props/playfield_stack.h"
#include "props/plugins/movement_plugin.h"
#include "props/statements/prop_statements.h"

PARVEL_REGISTER(CExpressionVariableDistanceToTarget, 1.0f) {
    r.Category("Variable");
    r.DisplayName("Distance To Target");
}

PARVEL_REGISTER(CExpressionVariableHasATarget, 1.0f) {
    r.Category("Variable");
    r.DisplayName("Has A Target");
}

PARVEL_REGISTER(CExpressionVariableHasReachedEndOfMovePath, 1.0f) {
    r.Category("Variable");
    r.DisplayName("Has Reached The End Of Current Move Path");
}

PARVEL_REGISTER(CExpressionNumberOfPropsWithName, 1.0f) {
    r.Category("Variable");
    r.String<&Self::m_PropNameToCount>("Prop Name To Count");
}

void CExpressionVariableDistanceToTarget::Evaluate(ScriptContext& context, CExpressionValue& out) {
    const CProp* owner = GetOwnerProp(context);
    const CProp* target = owner != nullptr ? GetPropTarget(*owner) : nullptr;
    if (target == nullptr)
        return;
    FPoint from;
    FPoint to;
    owner->GetCurrentPosition(from);
    target->GetCurrentPosition(to);
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    // Straight-line distance between the current positions: from (10, 20) to (40, 60) it is
    // sqrt(900 + 1600) = 50.
    out.SetFloat(std::sqrt(dx * dx + dy * dy));
}

void CExpressionVariableHasATarget::Evaluate(ScriptContext& context, CExpressionValue& out) {
    const CProp* owner = GetOwnerProp(context);
    out.SetBool(owner != nullptr && GetPropTarget(*owner) != nullptr);
}

void CExpressionVariableHasReachedEndOfMovePath::Evaluate(ScriptContext& context,
                                                          CExpressionValue& out) {
    const CProp* owner = GetOwnerProp(context);
    const CPropMovePath* path = owner != nullptr ? GetPropMovePath(*owner) : nullptr;
    // Equality counts as the end because the path statement clamps the stored distance to the
    // length: on a path of 200 it stops at exactly 200.
    out.SetBool(path != nullptr && path->GetLength() <= GetPropDistanceAlongPath(*owner));
}

void CExpressionNumberOfPropsWithName::Evaluate(ScriptContext&, CExpressionValue& out) {
    int32_t count = 0;
    if (const CPlayfieldLayout* layout = GetCurrentPlayfieldLayout()) {
        ForEachPropOf(*layout, [&](const CProp& prop) {
            if (prop.GetName().Compare(m_PropNameToCount) == 0)
                ++count;
            // False keeps the walk going, so later matches are counted too.
            return false;
        });
    }
    // Zero when there is no current layout.
    out.SetInt(count);
}
