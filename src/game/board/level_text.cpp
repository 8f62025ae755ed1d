/*
 * Turns the texts of the glyphs that have primitives into one row of word positions and uncovers
 * the words from left to right on a timer. Reset and OnPlayfieldShown raise the pending flag; the
 * next Update with a level does the layout, and Draw shows nothing until then. Update adds up the
 * words of the glyphs whose state shows words, and RevealNextWord uncovers one more while fewer
 * than that are out. One timer, set to zero by each reveal, serves both the pace between words and
 * the hold times behind the two "done" queries.
 */
#include "game/board/level_text.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "frames/frame.h"
#include "frames/sequences/sequence_library.h"
#include "game/board/board_records.h"
#include "game/board/board_services.h"
#include "game/board/glyph_style_sheet.h"
#include "objects/reflection/class_registration.h"
#include "pixels/color_value.h"
#include "props/playfield_hooks.h"
#include "props/playfield_layer.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "shapes/fonts/font.h"
#include "shapes/fonts/font_library.h"

namespace {

constexpr const char* kHudLayer = "hud";
constexpr float kTextRaise = 4.0f;  // pixels above the word's position
// How far round a word's position the line answers the mouse: about half a cover.
constexpr float kHalfWordReach = 16.0f;  // pixels
constexpr float kCoverOffsetX = 3.0f;
constexpr float kCoverOffsetY = 4.0f;
constexpr float kMarkOffsetX = -2.0f;
const ColorValue kOpaqueWhite(255, 255, 255, 255);

// Words of a glyph show while it reveals its words or has gone past that.
bool ShowsWords(std::uint32_t state) {
    const auto glyphState = static_cast<GlyphState>(state);
    return glyphState == GlyphState::kRevealWords || glyphState == GlyphState::kForceScroll ||
           glyphState == GlyphState::kComplete;
}

// LayoutWords and Update both pick glyphs through this test, so the words laid out and the words
// counted as revealable come from the same glyphs.
const CPropParvelGlyphStyleSheet* GlyphWithText(std::uint32_t glyph) {
    const CPropParvelGlyphStyleSheet* sheet = GetBoardServices().GetLevelGlyph(glyph);
    return sheet != nullptr && sheet->GetPrimitiveCount() > 0 ? sheet : nullptr;
}

}  // namespace

PARVEL_REGISTER(CPropParvelLevelText, 1.0f) {
    r.ListItem<&Self::m_Font>("Font", GetFontLibrary);
    r.ListItem<&Self::m_CoverSequence>("Cover Word Not Revealed", GetSequenceLibrary);
    r.ListItem<&Self::m_MarkSequence>("Mark Between Phrases", GetSequenceLibrary);
    r.Float<&Self::m_BetweenWordsRevealed>("Between Words Revealed").Default(0.4f).Units("seconds");
    r.Float<&Self::m_HoldAfterGlyphRevealed>("Hold After Glyph Revealed")
        .Default(0.8f)
        .Units("seconds");
    r.Float<&Self::m_HoldAfterLevelRevealed>("Hold After Level Revealed")
        .Default(0.8f)
        .Units("seconds");
    r.Object<&Self::m_CloneTemplate>("Clone When Word Revealed");
}

PARVEL_REGISTER(CStatementResetLevelText, 1.0f) {
    r.Category("Parvel");
}

CPropParvelLevelText::CPropParvelLevelText() {
    Reset();
}

CPropParvelLevelText::~CPropParvelLevelText() = default;

// The words and positions of the last layout stay until LayoutWords clears them. Draw ignores them
// while the layout is pending, but the editor hit test still uses them.
void CPropParvelLevelText::Reset() {
    std::fill(m_WordsPerGlyph.begin(), m_WordsPerGlyph.end(), 0u);
    std::fill(std::begin(m_WordRevealed), std::end(m_WordRevealed), false);
    m_RevealableCount = 0;
    m_RevealedCount = 0;
    m_Timer = 0;
    m_LayoutPending = true;
}

bool CPropParvelLevelText::IsGlyphTextDone() const {
    // The revealable count is the one from the last Update that got past the word delay. Two zero
    // counts are equal too, so a line with nothing to show is done once the hold has passed.
    return m_Timer >= m_HoldAfterGlyphRevealed && m_RevealedCount == m_RevealableCount;
}

bool CPropParvelLevelText::IsLevelTextDone() const {
    // Measured against the whole line, not just the glyphs showing now. Words past kMaxWords are
    // not in m_Words, so a text that was cut short can still finish.
    return m_Timer >= m_HoldAfterLevelRevealed && m_RevealedCount >= m_Words.size();
}

void CPropParvelLevelText::OnPlayfieldShown() {
    CProp::OnPlayfieldShown();
    // Only the positions are worked out again; words already revealed stay revealed.
    m_LayoutPending = true;
}

CFont* CPropParvelLevelText::GetFontObject() const {
    return GetFontLibrary().GetByIndex(m_Font);
}

// x is the left edge of the next word, relative to origin, and the stored position is the word's
// middle. With x -50, width 30 and space 5, the middle lies at -35 and x moves on to -15. The
// glyph must be below the size of m_WordsPerGlyph, which LayoutWords sets first.
void CPropParvelLevelText::AppendWord(const DString& word, CFont* font, const FPoint& origin,
                                      float& x, float space, std::uint32_t glyph) {
    const float width = font != nullptr ? static_cast<float>(font->GetTextWidth(word)) : 0.0f;
    m_Words.push_back(word);
    m_WordPositions.push_back({origin.x + x + width * 0.5f, origin.y + kLineDrop});
    x += width + space;
    ++m_WordsPerGlyph[glyph];
}

void CPropParvelLevelText::LayoutWords() {
    m_Words.clear();
    m_WordPositions.clear();
    m_MarkPositions.clear();
    BoardServices& board = GetBoardServices();
    // Leaves the layout pending, so each later Update tries again until there is a level.
    if (!board.HasLevel())
        return;
    FPoint origin;
    GetCurrentPosition(origin);
    CFont* font = GetFontObject();
    const std::uint32_t glyphs = board.GetGlyphCount();
    m_WordsPerGlyph.assign(glyphs, 0u);

    // The glyphs that have primitives tell their texts, in order.
    struct Phrase {
        std::uint32_t glyph;
        DString text;
    };
    std::vector<Phrase> phrases;
    for (std::uint32_t g = 0; g < glyphs; ++g)
        if (const CPropParvelGlyphStyleSheet* sheet = GlyphWithText(g)) {
            phrases.push_back({g, DString()});
            sheet->GetTextToReveal(phrases.back().text);
        }

    // The line is centred by the texts joined with single spaces.
    DString full;
    for (const Phrase& phrase : phrases) {
        full += phrase.text;
        if (phrase.glyph + 1 < glyphs)
            full += " ";
    }
    const std::uint32_t fullWidth = font != nullptr ? font->GetTextWidth(full) : 0;
    // Halved in whole pixels: a text 101 wide starts at -50.
    float x = -static_cast<float>(fullWidth >> 1);
    const float space = font != nullptr ? static_cast<float>(font->GetTextWidthA(" ")) : 0.0f;

    for (std::size_t p = 0; p < phrases.size(); ++p) {
        const std::uint32_t g = phrases[p].glyph;
        std::string rest(phrases[p].text.CStr());
        // Cuts at each single space, so two spaces in a row give an empty word that takes up one
        // of the kMaxWords places. The last word has no space after it and is added below the
        // loop.
        for (std::size_t gap = rest.find(' ');
             gap != std::string::npos && m_Words.size() < kMaxWords; gap = rest.find(' ')) {
            AppendWord(DString(rest.substr(0, gap).c_str()), font, origin, x, space, g);
            rest.erase(0, gap + 1);
        }
        if (!rest.empty() && m_Words.size() < kMaxWords)
            AppendWord(DString(rest.c_str()), font, origin, x, space, g);
        // AppendWord has already left one space after the phrase's last word. The mark is centred
        // in a second one, so phrases stand two spaces apart.
        if (p + 1 < phrases.size()) {
            m_MarkPositions.push_back({origin.x + x + space * 0.5f, origin.y + kLineDrop});
            x += space;
        }
    }
    m_LayoutPending = false;
}

void CPropParvelLevelText::RevealNextWord() {
    MarkDrawAreaDirty();
    const std::uint32_t word = m_RevealedCount;
    if (word < kMaxWords)
        m_WordRevealed[word] = true;
    CPlayfieldLayout* layout = GetCurrentPlayfieldLayout();
    if (m_CloneTemplate != nullptr && layout != nullptr && word < m_WordPositions.size()) {
        for (std::uint32_t l = 0; l < layout->GetLayerCount(); ++l) {
            CPlayfieldLayer* layer = layout->GetLayer(l);
            // Each layer with this name, in any letter case, gets a clone of its own.
            if (layer == nullptr || layer->GetName().CompareNoCase(kHudLayer) != 0)
                continue;
            std::unique_ptr<CObject> copy = m_CloneTemplate->Clone();
            // The copy still owns the object during the cast, so a clone that is no CProp is freed
            // here. Ownership moves to the layer only after the cast has succeeded.
            auto* prop = dynamic_cast<CProp*>(copy.get());
            if (prop == nullptr)
                continue;
            (void)copy.release();
            prop->SetCurrentPosition(m_WordPositions[word]);
            layer->AddProp(std::unique_ptr<CProp>(prop));
        }
    }
    ++m_RevealedCount;
    // Marked a second time because the word now shows as text, drawn at another offset than the
    // cover that was marked above.
    MarkDrawAreaDirty();
    m_Timer = 0;
}

bool CPropParvelLevelText::HitTestEditorPoint(const IPoint& point) const {
    if (m_WordPositions.empty())
        return CProp::HitTestEditorPoint(point);
    const float x = static_cast<float>(point.x), y = static_cast<float>(point.y);
    // All words share one height, and their middles run from left to right, so the first and last
    // bound the line. Middles at 100 and 300 answer from x 84 to 316.
    const float lineY = m_WordPositions.front().y;
    return x >= m_WordPositions.front().x - kHalfWordReach &&
           x <= m_WordPositions.back().x + kHalfWordReach && y >= lineY - kHalfWordReach &&
           y <= lineY + kHalfWordReach;
}

void CPropParvelLevelText::Update(float dt) {
    // Its plug-ins (a tool tip) run whatever the board is doing.
    CProp::Update(dt);
    if (m_LayoutPending)
        LayoutWords();
    BoardServices& board = GetBoardServices();
    if (!board.HasLevel())
        return;
    // The timer runs on while there is nothing to reveal, so the first word of a later glyph
    // usually comes out without a wait.
    m_Timer += dt;
    if (!(m_Timer > m_BetweenWordsRevealed))
        return;
    // The total stands for a run of words from the left end, so it names the right words as long
    // as the glyphs reach these states in order. With 3 words in glyph 0 and 2 in glyph 1 still
    // hidden, it is 3 and words 0 to 2 come out.
    std::uint32_t revealable = 0;
    for (std::uint32_t g = 0; g < m_WordsPerGlyph.size(); ++g)
        if (GlyphWithText(g) != nullptr && ShowsWords(board.GetGlyphState(g)))
            revealable += m_WordsPerGlyph[g];
    m_RevealableCount = revealable;
    if (revealable > m_RevealedCount)
        RevealNextWord();
}

void CPropParvelLevelText::Draw() {
    if (m_LayoutPending || !GetBoardServices().HasLevel())
        return;
    CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame();
    CFont* font = GetFontObject();
    for (std::uint32_t i = 0; i < m_Words.size(); ++i) {
        const FPoint& at = m_WordPositions[i];
        if (IsWordRevealed(i)) {
            // Rounds to the nearest pixel; under the default rounding mode halves go to the even
            // one, so 10.5 gives 10 and 11.5 gives 12.
            if (font != nullptr && screen != nullptr)
                font->DrawText(*screen, static_cast<std::int32_t>(std::nearbyint(at.x)),
                               static_cast<std::int32_t>(std::nearbyint(at.y)) -
                                   static_cast<std::int32_t>(kTextRaise),
                               m_Words[i], kAlignCenter);
        } else if (m_CoverSequence != 0) {
            DrawSequenceFrame(m_CoverSequence, 0, at.x + kCoverOffsetX, at.y + kCoverOffsetY, 0,
                              1.0f, kOpaqueWhite, 0);
        }
    }
    // Marks are drawn from the start, whether or not the phrases beside them are revealed.
    if (m_MarkSequence != 0)
        for (const FPoint& at : m_MarkPositions)
            DrawSequenceFrame(m_MarkSequence, 0, at.x + kMarkOffsetX, at.y, 0, 1.0f, kOpaqueWhite,
                              0);
}

void CStatementResetLevelText::Execute(ScriptContext& /*context*/) {
    // The cast gives null both when there is no level text and when the prop is of another class;
    // the statement then does nothing.
    if (auto* text = dynamic_cast<CPropParvelLevelText*>(GetBoardServices().GetLevelText()))
        text->Reset();
}
