#pragma once
// How the player-data statements and expressions read their optional sub-expressions: as an
// integer with a default when absent, and as the description of a level override.

#include <cstdint>

#include "foundation/strings/dstring.h"
#include "script/expression.h"

namespace player_scripts {

// The expression's value as an integer, or missing without the expression.
inline std::int32_t IntOr(CExpression* expression, ScriptContext& context, std::int32_t missing) {
    if (expression == nullptr)
        return missing;
    CExpressionValue value;
    expression->Evaluate(context, value);
    return value.GetInt();
}

// The text before the override's own description; false (out untouched) without an override.
inline bool DescribeOverride(DString& out, const char* text, const CExpression* override,
                             const char* wordToRemove) {
    if (override == nullptr)
        return false;
    DString description;
    override->GetDescription(description, wordToRemove);
    out = text;
    out += description;
    return true;
}

}  // namespace player_scripts
