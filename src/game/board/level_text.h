#pragma once
// CPropParvelLevelText: the line of words under the board that tells the level's texts. Every
// glyph of the current level carries a "Text To Reveal"; the prop lays all of them out word by
// word on one line centred on its position, covers the words of glyphs not yet completed, and
// while a glyph is revealed shows its words one after another, each optionally spawning a clone of
// a decoration prop. The level waits on it (IsGlyphTextDone, IsLevelTextDone) before it scrolls on
// and before it ends. The layer owns it; the game manager keeps a weak pointer to it.

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/strings/dstring.h"
#include "objects/properties/list_item_property.h"
#include "props/prop.h"
#include "script/statement.h"

class CFont;

class CPropParvelLevelText : public CProp {
    PARVEL_CLASS(CPropParvelLevelText, CProp);

public:
    // The line holds at most this many words; the words after them are never shown.
    static constexpr std::uint32_t kMaxWords = 32;
    // Words stand this far below the prop's position; revealed text is drawn from 4 pixels above
    // that, cover frames 3 pixels to the right and 4 below it.
    static constexpr float kLineDrop = 7.0f;

    CPropParvelLevelText();
    ~CPropParvelLevelText() override;

    void Update(float dt) override;
    void OnPlayfieldShown() override;
    void Draw() override;
    // The whole line of words is under the point, not only its middle.
    bool HitTestEditorPoint(const IPoint& point) const override;

    // Nothing revealed, to be laid out again.
    void Reset();
    bool IsGlyphTextDone() const;
    bool IsLevelTextDone() const;

    std::uint32_t GetWordCount() const { return static_cast<std::uint32_t>(m_Words.size()); }
    const DString& GetWord(std::uint32_t index) const { return m_Words[index]; }
    const FPoint& GetWordPosition(std::uint32_t index) const { return m_WordPositions[index]; }
    bool IsWordRevealed(std::uint32_t index) const {
        return index < kMaxWords && m_WordRevealed[index];
    }
    std::uint32_t GetMarkCount() const {
        return static_cast<std::uint32_t>(m_MarkPositions.size());
    }
    const FPoint& GetMarkPosition(std::uint32_t index) const { return m_MarkPositions[index]; }
    // 0 for a glyph past the level's glyphs.
    std::uint32_t GetWordsOfGlyph(std::uint32_t glyph) const {
        return glyph < m_WordsPerGlyph.size() ? m_WordsPerGlyph[glyph] : 0;
    }
    std::uint32_t GetRevealedCount() const { return m_RevealedCount; }
    std::uint32_t GetRevealableCount() const { return m_RevealableCount; }
    bool IsLayoutPending() const { return m_LayoutPending; }

    void SetFont(ListIndex font) { m_Font = font; }
    void SetCoverSequence(ListIndex sequence) { m_CoverSequence = sequence; }
    void SetMarkSequence(ListIndex sequence) { m_MarkSequence = sequence; }
    void SetCloneWhenWordRevealed(std::unique_ptr<CProp> prop) {
        m_CloneTemplate = std::move(prop);
    }

private:
    void LayoutWords();
    void AppendWord(const DString& word, CFont* font, const FPoint& origin, float& x, float space,
                    std::uint32_t glyph);
    void RevealNextWord();
    CFont* GetFontObject() const;

    ListIndex m_Font = 0;
    ListIndex m_CoverSequence = 0;
    ListIndex m_MarkSequence = 0;
    std::unique_ptr<CProp> m_CloneTemplate;
    float m_BetweenWordsRevealed = 0.4f;  // seconds
    float m_HoldAfterGlyphRevealed = 0.8f;
    float m_HoldAfterLevelRevealed = 0.8f;
    // One entry per glyph of the level, however many it has.
    std::vector<std::uint32_t> m_WordsPerGlyph;
    bool m_WordRevealed[kMaxWords] = {};
    std::vector<DString> m_Words;
    std::vector<FPoint> m_WordPositions;
    std::vector<FPoint> m_MarkPositions;
    std::uint32_t m_RevealableCount = 0;
    std::uint32_t m_RevealedCount = 0;
    float m_Timer = 0;
    bool m_LayoutPending = true;
};

// Resets the level text of the play screen, when there is one.
class CStatementResetLevelText : public CStatement {
    PARVEL_CLASS(CStatementResetLevelText, CStatement);

public:
    void Execute(ScriptContext& context) override;
};
