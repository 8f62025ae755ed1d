// The level's answers to what the supply analysis and the conveyor read: the game manager's level
// prop, the current level's play set and glyphs, and the records of the level in progress.

#include "game/board/board_records.h"
#include "game/board/click_on_glyph_area.h"
#include "game/board/level_board_services.h"
#include "game/board/level_style_sheet.h"
#include "game/board/parvel_level.h"
#include "game/rules/game_manager.h"
#include "player/level_in_progress.h"
#include "props/playfield_stack.h"

namespace {

// Asks the game manager anew on each call, so the answer can be null and can differ between calls;
// the callers here test it before use.
CPropParvelLevel* PlayedLevel() {
    return CParvelGameManager::Get().GetLevel();
}

}  // namespace

bool LevelBoardServices::HasLevel() {
    return PlayedLevel() != nullptr;
}

ListIndex LevelBoardServices::GetPlaySetIndex() {
    // A missing style sheet, a zero and a negative value all give 0. The sign is tested before the
    // cast to ListIndex.
    const CPropParvelLevelStyleSheet* level = GetCurrentLevelStyleSheet();
    // A negative index from a file names no play set.
    return level != nullptr && level->GetShapeSetToPlay() > 0
               ? static_cast<ListIndex>(level->GetShapeSetToPlay())
               : 0;
}

std::uint32_t LevelBoardServices::GetGlyphCount() {
    return GetCurrentLevelGlyphCount();
}

bool LevelBoardServices::IsGlyphInPlay(std::uint32_t glyph) {
    // The leading :: picks the global function; the bare name would find this member and call
    // itself without end.
    return ::IsGlyphInPlay(glyph);
}

std::uint32_t LevelBoardServices::GetOpenPrimitiveCount(std::uint32_t glyph) {
    return ::GetOpenPrimitiveCount(glyph);
}

CParvelPrimitive* LevelBoardServices::GetOpenPrimitive(std::uint32_t glyph, std::uint32_t index) {
    return ::GetOpenPrimitive(glyph, index);
}

CPropParvelClickOnGlyphArea* LevelBoardServices::FindClickArea() {
    // The flag, not the pointer, tells whether the lookup was done, because null is a valid answer
    // to remember: a screen without a click area is then searched only once per fit search.
    if (m_SearchClickAreaKnown)
        return m_SearchClickArea;
    CPropParvelClickOnGlyphArea* area = AsClickOnGlyphArea(
        GetPlayfieldStack().FindPropByClass(CPropParvelClickOnGlyphArea::SGetClassInfo()));
    // EndFitSearch is what forgets the area, so a pointer kept outside a search could still be
    // handed out after the screen had changed.
    if (m_FitSearchDepth > 0) {
        m_SearchClickArea = area;
        m_SearchClickAreaKnown = true;
    }
    return area;
}

bool LevelBoardServices::IsInGlyphClickArea(const FloatPoint& point) {
    if (CPropParvelClickOnGlyphArea* area = FindClickArea())
        return area->ContainsPoint(point);
    // A screen without a click area lets the board's rectangle stand for it.
    const IntPoint at{static_cast<std::int32_t>(point.x), static_cast<std::int32_t>(point.y)};
    if (m_FitSearchDepth > 0) {
        if (m_SearchLevel == nullptr)
            return false;
        if (!m_SearchBoardRectKnown) {
            m_SearchBoardRect = m_SearchLevel->GetBoardRect();
            m_SearchBoardRectKnown = true;
        }
        const IRect& rect = m_SearchBoardRect;
        // Right and bottom lie outside: with left 10 and right 20, x 10 and 19.9 (cut to 19) are
        // in and 20 is out.
        return rect.left <= at.x && at.x < rect.right && rect.top <= at.y && at.y < rect.bottom;
    }
    const CPropParvelLevel* level = PlayedLevel();
    return level != nullptr && level->IsPointInBoardRect(at);
}

std::uint32_t LevelBoardServices::GetBoardChangeCounter() {
    const CPropParvelLevel* level = PlayedLevel();
    return level != nullptr ? level->GetBoardChangeCounter() : 0;
}

std::int32_t LevelBoardServices::GetVerticalScroll() {
    return GetLevelInProgress().verticalScroll;
}

bool LevelBoardServices::SimpleTestShape(const CPropParvelShape& shape, const FloatPoint& drop,
                                         float angle) {
    CPropParvelLevel* level = PlayedLevel();
    return level != nullptr && level->SimpleTestShape(shape, drop, angle);
}

std::uint32_t LevelBoardServices::TestForTighterFit(const CPropParvelShape& shape,
                                                    const FloatPoint& drop, float angle,
                                                    std::uint32_t bound) {
    CPropParvelLevel* level = PlayedLevel();
    return level != nullptr ? level->TestForTighterFit(shape, drop, angle, bound) : kNoTighterFit;
}

void LevelBoardServices::BeginFitSearch() {
    // Searches may nest. Only the step from 0 to 1 fetches the level, so inner searches share the
    // outer one's level and remembered answers.
    if (m_FitSearchDepth++ > 0)
        return;
    m_SearchLevel = PlayedLevel();
    if (m_SearchLevel != nullptr)
        m_SearchLevel->BeginFitSearch();
}

void LevelBoardServices::EndFitSearch() {
    // Begin, Begin, End, End takes the depth through 1, 2, 1, 0, and only the last call goes on.
    // An End without a Begin changes nothing.
    if (m_FitSearchDepth == 0 || --m_FitSearchDepth > 0)
        return;
    // Ends the search on the level it was begun on, even if the manager has another by now; that
    // level must live until here.
    if (m_SearchLevel != nullptr)
        m_SearchLevel->EndFitSearch();
    m_SearchLevel = nullptr;
    m_SearchClickAreaKnown = false;
    m_SearchClickArea = nullptr;
    m_SearchBoardRectKnown = false;
}
