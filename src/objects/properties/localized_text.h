#pragma once
// LocalizedText is a text field that the game shows translated: the source text is what object
// files store, the displayed text is the source passed through the localisation table whenever
// the source changes. Only the source is ever stored. A plain value; its owner owns it.

#include "foundation/strings/dstring.h"

class LocalizedText {
public:
    LocalizedText() = default;
    LocalizedText(const DString& source, const DString& displayed)
        : m_Source(source), m_Displayed(displayed) {}

    // The text to show.
    const DString& GetText() const { return m_Displayed; }
    const DString& GetSource() const { return m_Source; }
    // Stores the source and translates it.
    void SetSource(const DString& source);
    // displayed = source, then its translation when the table has one.
    void Refresh();

    friend bool operator==(const LocalizedText& a, const LocalizedText& b) {
        return a.m_Source == b.m_Source;
    }

private:
    DString m_Source;
    DString m_Displayed;
};
