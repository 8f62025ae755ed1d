#include "game/board/level_style_sheet.h"

#include "game/board/glyph_style_sheet.h"
#include "objects/reflection/class_registration.h"
#include "props/owned_object_array.h"
#include "sound/audio_library.h"

namespace {

const ArrayProperty& GlyphArray() {
    return *static_cast<const ArrayProperty*>(
        CPropParvelLevelStyleSheet::SGetClassInfo()->FindProperty("Glyphs"));
}

}  // namespace

PARVEL_REGISTER(CPropParvelLevelStyleSheet, 1.0f) {
    r.Category("Parvel");
    r.String<&Self::m_Name>("Name");
    r.ListItem<&Self::m_LevelVoiceOverAudio>("Level Voice Over Audio", GetAudioLibrary);
    r.Int<&Self::m_ShapeSetToPlay>("Shape Set To Play");
    r.Int<&Self::m_RecentlyEditedGlyph>("Recently Edited Glyph").Default(0);
    r.Array<&Self::m_Glyphs>("Glyphs/Glyphs", "Glyphs/Glyph")
        .SetMemberName("m_pGlyphStyleSheetArray");
}

CPropParvelLevelStyleSheet::CPropParvelLevelStyleSheet() = default;
CPropParvelLevelStyleSheet::~CPropParvelLevelStyleSheet() = default;

void CPropParvelLevelStyleSheet::AfterRead(PointerVisitor* fixUp) {
    CObject::AfterRead(fixUp);
    const ArrayProperty& glyphs = GlyphArray();
    for (std::uint32_t i = m_Glyphs.Count(); i-- > 0;)
        if (m_Glyphs[i] == nullptr)
            glyphs.Remove(this, i);
}

CPropParvelGlyphStyleSheet* CPropParvelLevelStyleSheet::GetGlyph(std::int32_t index) {
    const std::uint32_t count = m_Glyphs.Count();
    if (index == kRecentlyEditedGlyph) {
        if (count == 0)
            return nullptr;
        if (m_RecentlyEditedGlyph < 0 || static_cast<std::uint32_t>(m_RecentlyEditedGlyph) >= count)
            m_RecentlyEditedGlyph = static_cast<std::int32_t>(count - 1);
        index = m_RecentlyEditedGlyph;
    }
    if (index < 0 || static_cast<std::uint32_t>(index) >= count)
        return nullptr;
    return m_Glyphs[static_cast<std::uint32_t>(index)].get();
}

void CPropParvelLevelStyleSheet::AddGlyph(std::unique_ptr<CPropParvelGlyphStyleSheet> glyph) {
    InsertOwned(GlyphArray(), this, m_Glyphs, std::move(glyph), m_Glyphs.Count());
}

namespace {
CPropParvelLevelStyleSheet* g_CurrentLevel = nullptr;
}  // namespace

CPropParvelLevelStyleSheet* GetCurrentLevelStyleSheet() {
    return g_CurrentLevel;
}

std::uint32_t GetCurrentLevelGlyphCount() {
    return g_CurrentLevel != nullptr ? g_CurrentLevel->GetGlyphCount() : 0;
}

void SetCurrentLevelStyleSheet(CPropParvelLevelStyleSheet* level) {
    g_CurrentLevel = level;
}
