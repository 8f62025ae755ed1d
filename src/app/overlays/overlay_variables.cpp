/*
 * Fills variable lists and replaces their keys in a text; the single-pair form wraps its pair in a
 * one-entry list, so both forms share one loop.
 */
#include "app/overlays/overlay_variables.h"

void OverlayVariableList::AddNumber(const char* key, std::int32_t value) {
    DString text;
    text.FormatWithThousands(value);
    Add(DString(key), text);
}

void SubstituteOverlayVariables(const OverlayVariableList* variables, DString& out,
                                const DString& text) {
    out = text;
    if (!variables)
        return;
    for (std::uint32_t i = 0; i < variables->GetCount(); ++i) {
        const OverlayVariableList::Pair& pair = (*variables)[i];
        // A pair whose key was left empty, as AddEmpty first makes it, is passed over.
        if (!pair.key.IsEmpty())
            out.ReplaceAll(pair.key, pair.value);
    }
}

void SubstituteOverlayVariable(DString& out, const DString& text, const DString& key,
                               const DString& value) {
    OverlayVariableList one;
    one.Add(key, value);
    SubstituteOverlayVariables(&one, out, text);
}
