#pragma once

// The variables of a frame-overlay design: (key, value) pairs that the caller fills before a draw
// and whose keys every overlay text has replaced by their values, in list order, so one design
// serves many slides. Keys are plain text, matched exactly. The list belongs to the caller.

#include <cstdint>
#include <vector>

#include "foundation/strings/dstring.h"

class OverlayVariableList {
public:
    struct Pair {
        DString key;
        DString value;
    };

    void Add(const Pair& pair) { m_Pairs.push_back(pair); }
    // An empty pair at the end, for the caller to fill.
    Pair& AddEmpty() { return m_Pairs.emplace_back(); }
    void Add(const DString& key, const DString& value) { m_Pairs.push_back({key, value}); }
    void AddText(const char* key, const DString& value) { Add(DString(key), value); }
    // The number with the localised thousands separators.
    void AddNumber(const char* key, std::int32_t value);
    void Clear() { m_Pairs.clear(); }

    std::uint32_t GetCount() const { return static_cast<std::uint32_t>(m_Pairs.size()); }
    const Pair& operator[](std::uint32_t i) const { return m_Pairs[i]; }

private:
    std::vector<Pair> m_Pairs;
};

// out := text with every pair applied in order to the text as already replaced; the text itself
// without a list.
void SubstituteOverlayVariables(const OverlayVariableList* variables, DString& out,
                                const DString& text);
void SubstituteOverlayVariable(DString& out, const DString& text, const DString& key,
                               const DString& value);
