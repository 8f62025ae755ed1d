#pragma once
// GlyphUndoHistory: the undo and redo states of the glyph being edited, as whole copies of its
// style sheet. It belongs to one glyph of one level of one level set at a time and forgets
// everything when another is edited. The game manager owns it for the whole program.

#include <cstdint>
#include <memory>
#include <vector>

class CPropParvelGlyphStyleSheet;
class CPropParvelLevelStyleSheet;

// What an edit did; a run of edits of one kind other than kStructural makes one snapshot.
enum class GlyphUndoKind : std::uint32_t {
    kStructural = 0,  // delete, cut, paste, add, recolour, paint, erase, new shape
    kMove = 1,
    kReorder = 2,
    kRotate = 3,
    kScale = 4,
};

// Which glyph a history belongs to.
struct GlyphEditIdentity {
    std::int32_t levelSet = -1;
    std::int32_t level = -1;
    std::int32_t glyph = -1;
    const CPropParvelLevelStyleSheet* levelSheet = nullptr;
    friend bool operator==(const GlyphEditIdentity&, const GlyphEditIdentity&) = default;
};

class GlyphUndoHistory {
public:
    static constexpr std::uint32_t kMaxSnapshots = 40;

    GlyphUndoHistory();
    ~GlyphUndoHistory();

    // Forgets every snapshot when the identity is another glyph's; true when a glyph was edited
    // before.
    bool Adopt(const GlyphEditIdentity& identity);
    // A copy of the glyph as it is before an edit. The redo states go.
    void Push(const CPropParvelGlyphStyleSheet& glyph);
    bool CanUndo() const { return m_Position < m_Snapshots.size(); }
    bool CanRedo() const { return m_Position > 0; }
    // The level's glyph at the index and the snapshot change places; false when there is none.
    bool Undo(CPropParvelLevelStyleSheet& level, std::uint32_t glyphIndex);
    bool Redo(CPropParvelLevelStyleSheet& level, std::uint32_t glyphIndex);

    std::uint32_t GetCount() const { return static_cast<std::uint32_t>(m_Snapshots.size()); }
    std::uint32_t GetPosition() const { return m_Position; }

private:
    bool SwapAt(CPropParvelLevelStyleSheet& level, std::uint32_t glyphIndex, std::uint32_t entry);

    // Entries before the position are redo states; the one at the position is the newest undo
    // state.
    std::vector<std::unique_ptr<CPropParvelGlyphStyleSheet>> m_Snapshots;
    std::uint32_t m_Position = 0;
    GlyphEditIdentity m_Identity;
};
