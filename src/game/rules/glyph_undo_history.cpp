/*
 * Keeps undo and redo states in one vector, newest first, with a position that divides them. Undo
 * and Redo exchange the level's glyph with an entry beside the position and then step over it, so
 * the state just replaced becomes the one to go back to. After states A and B were pushed and C is
 * live, the vector is B, A; one Undo makes B live and leaves C, A at position 1.
 */
#include "game/rules/glyph_undo_history.h"

#include "game/board/glyph_style_sheet.h"
#include "game/board/level_style_sheet.h"

namespace {

std::unique_ptr<CPropParvelGlyphStyleSheet> CloneGlyph(const CPropParvelGlyphStyleSheet& glyph) {
    std::unique_ptr<CObject> copy = glyph.Clone();
    // Checked while the copy is still owned here, so a copy of another type is freed and not
    // leaked.
    if (dynamic_cast<CPropParvelGlyphStyleSheet*>(copy.get()) == nullptr)
        return nullptr;
    return std::unique_ptr<CPropParvelGlyphStyleSheet>(
        static_cast<CPropParvelGlyphStyleSheet*>(copy.release()));
}

}  // namespace

GlyphUndoHistory::GlyphUndoHistory() = default;
GlyphUndoHistory::~GlyphUndoHistory() = default;

bool GlyphUndoHistory::Adopt(const GlyphEditIdentity& identity) {
    if (identity == m_Identity)
        return false;
    // An identity of all defaults means that no glyph was adopted before, so the first adoption
    // answers false.
    const bool hadGlyph = !(m_Identity == GlyphEditIdentity{});
    m_Snapshots.clear();
    m_Position = 0;
    m_Identity = identity;
    return hadGlyph;
}

void GlyphUndoHistory::Push(const CPropParvelGlyphStyleSheet& glyph) {
    // Cloned first, so that a failed copy leaves even the redo states untouched.
    std::unique_ptr<CPropParvelGlyphStyleSheet> copy = CloneGlyph(glyph);
    if (copy == nullptr)
        return;
    m_Snapshots.erase(m_Snapshots.begin(), m_Snapshots.begin() + m_Position);
    // The new state is the newest undo state, so no redo state is left before it.
    m_Position = 0;
    m_Snapshots.insert(m_Snapshots.begin(), std::move(copy));
    // The oldest state is last, so the resize drops that one.
    if (m_Snapshots.size() > kMaxSnapshots)
        m_Snapshots.resize(kMaxSnapshots);
}

bool GlyphUndoHistory::SwapAt(CPropParvelLevelStyleSheet& level, std::uint32_t glyphIndex,
                              std::uint32_t entry) {
    CPropParvelGlyphStyleSheet* current = level.GetGlyph(static_cast<std::int32_t>(glyphIndex));
    if (current == nullptr || entry >= m_Snapshots.size() || m_Snapshots[entry] == nullptr)
        return false;
    // Copied before SetGlyph replaces the glyph; a failure up to here changes neither level nor
    // history.
    std::unique_ptr<CPropParvelGlyphStyleSheet> replaced = CloneGlyph(*current);
    if (replaced == nullptr)
        return false;
    level.SetGlyph(glyphIndex, std::move(m_Snapshots[entry]));
    m_Snapshots[entry] = std::move(replaced);
    return true;
}

bool GlyphUndoHistory::Undo(CPropParvelLevelStyleSheet& level, std::uint32_t glyphIndex) {
    if (!CanUndo() || !SwapAt(level, glyphIndex, m_Position))
        return false;
    ++m_Position;
    return true;
}

bool GlyphUndoHistory::Redo(CPropParvelLevelStyleSheet& level, std::uint32_t glyphIndex) {
    if (!CanRedo() || !SwapAt(level, glyphIndex, m_Position - 1))
        return false;
    --m_Position;
    return true;
}
