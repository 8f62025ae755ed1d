#pragma once
// A sticky note for level designers: up to four lines of text on a yellow box, drawn only while
// the level editor is open. The layer owns it.

#include <array>
#include <cstdint>

#include "foundation/strings/dstring.h"
#include "props/prop.h"

class CFont;

class CPropDesignNote : public CProp {
    PARVEL_CLASS(CPropDesignNote, CProp);

public:
    static constexpr std::int32_t kLineCount = 4;
    static constexpr std::int32_t kLineSpacing = 16;  // pixels
    static constexpr std::int32_t kMinimumSize = 64;  // pixels
    static constexpr std::int32_t kMargin = 4;        // pixels around the lines
    static constexpr const char* kFontName = "Small White";

    CPropDesignNote();

    void Update(float dt) override;
    void Draw() override;
    void DrawEditor() override;
    bool HitTestEditorPoint(const IPoint& point) const override;

    void SetLine(std::int32_t index, const DString& text) { *Lines()[index] = text; }
    // The box of the lines, measured as the note draws.
    std::int32_t GetWidth() const { return m_Width; }
    std::int32_t GetHeight() const { return m_Height; }
    // Measures the lines: the width needs the note's font; the height follows the empty lines.
    void Measure();

private:
    CFont* GetFont();
    std::array<DString*, kLineCount> Lines() { return {&m_Line1, &m_Line2, &m_Line3, &m_Line4}; }

    DString m_Line1;
    DString m_Line2;
    DString m_Line3;
    DString m_Line4;
    std::int32_t m_Width = kMinimumSize;
    std::int32_t m_Height = kMinimumSize;
    CFont* m_Font = nullptr;
    bool m_FontLookedUp = false;
};
