#pragma once
// A level: its name, its voice-over, the glyphs the player fills one after another, and the
// settings of the conveyor and the spawners that play it. A level set owns its levels; the level
// owns its glyphs. The level being played is the current level of the current level set.

#include <cstdint>
#include <memory>

#include "objects/properties/array_property.h"
#include "objects/properties/list_item_property.h"
#include "objects/reflection/object.h"

class CPropParvelGlyphStyleSheet;

class CPropParvelLevelStyleSheet : public CObject {
    PARVEL_CLASS(CPropParvelLevelStyleSheet, CObject);

public:
    // The glyph the editor works on, as an index.
    static constexpr std::int32_t kRecentlyEditedGlyph = -1;

    CPropParvelLevelStyleSheet();
    ~CPropParvelLevelStyleSheet() override;

    // Empty glyph entries of a file are dropped, so that every index below the count is a glyph.
    void AfterRead(PointerVisitor* fixUp) override;

    const DString& GetName() const { return m_Name; }
    ListIndex GetVoiceOverAudio() const { return m_LevelVoiceOverAudio; }
    std::int32_t GetShapeSetToPlay() const { return m_ShapeSetToPlay; }

    std::uint32_t GetGlyphCount() const { return m_Glyphs.Count(); }
    // Null past the last glyph; kRecentlyEditedGlyph first holds the stored index to the glyphs.
    CPropParvelGlyphStyleSheet* GetGlyph(std::int32_t index);
    void AddGlyph(std::unique_ptr<CPropParvelGlyphStyleSheet> glyph);
    std::int32_t GetRecentlyEditedGlyph() const { return m_RecentlyEditedGlyph; }

private:
    DString m_Name;
    ListIndex m_LevelVoiceOverAudio = 0;
    std::int32_t m_ShapeSetToPlay = 0;  // play-set library index
    std::int32_t m_RecentlyEditedGlyph = 0;
    PropertyArray<std::unique_ptr<CPropParvelGlyphStyleSheet>> m_Glyphs;
};

// The level being played; null without a current level set or level.
CPropParvelLevelStyleSheet* GetCurrentLevelStyleSheet();
// 0 without a current level.
std::uint32_t GetCurrentLevelGlyphCount();
// Until the level sets name it, the game names the level being played here; the caller keeps
// it alive while it is current, and null ends it.
void SetCurrentLevelStyleSheet(CPropParvelLevelStyleSheet* level);
