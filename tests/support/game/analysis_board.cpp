#include "support/game/analysis_board.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/math/fast_trig.h"
#include "game/board/parvel_primitive.h"
#include "game/board/parvel_shape.h"
#include "game/board/primitive_grid.h"
#include "game/board/primitive_style_sheet.h"
#include "game/board/shape_play_set.h"
#include "game/board/shape_style_sheet.h"

namespace fixtures {
namespace {

constexpr float kRadiansPerDegree = 0.017453292f;
// The level's fit tests: a landed primitive matches within three pixels and one degree.
constexpr float kMatchDistanceSquared = 9.0f;
constexpr float kMatchDistance = 3.0f;
constexpr float kMatchDegrees = 1.0f;

bool AnglesMatch(const CParvelPrimitive& board, float angle) {
    const CPropParvelShapePrimitiveStyleSheet* sheet = board.GetStyleSheet();
    const std::uint32_t order = sheet != nullptr ? sheet->GetRotationalSymmetryOrder() : 1;
    const float step = 360.0f / static_cast<float>(order);
    float d = board.GetAngle() - angle;
    for (std::uint32_t k = 0; k < order; ++k, d += step)
        if (std::fabs(std::fmod(std::fabs(d) + 180.0f, 360.0f) - 180.0f) < kMatchDegrees)
            return true;
    return false;
}

}  // namespace

ListIndex AddPlaySet(const std::string& name, const std::vector<std::vector<std::string>>& groups) {
    CShapePlaySetLibrary& library = GetShapePlaySetManager();
    if (library.Find("!None") < 0) {
        auto none = std::make_unique<CPropParvelShapePlaySet>();
        none->ResetToDefaults();
        EXPECT_GE(library.AddLoadedItem(std::move(none), "!None"), 0);
    }
    auto set = std::make_unique<CPropParvelShapePlaySet>();
    set->ResetToDefaults();
    for (const auto& group : groups) {
        CPropParvelShapePriorityGroup& added = set->AppendGroup();
        for (const std::string& kind : group) {
            const int style = GetShapeStyleSheetLibrary().Find(kind.c_str());
            EXPECT_GT(style, 0) << kind;
            added.AppendStyle(static_cast<ListIndex>(style));
        }
    }
    // Sets stay in the library from test to test: each gets a name of its own.
    static std::uint32_t made = 0;
    const std::string unique = name + " " + std::to_string(++made);
    const int index = library.AddLoadedItem(std::move(set), unique.c_str());
    EXPECT_GT(index, 0);
    return static_cast<ListIndex>(index);
}

void AnalysisBoard::OpenGridArea(std::uint32_t gridType, const IRect& area, std::int32_t depth) {
    const PrimitiveGrid* grid = GetPrimitiveGrid(gridType);
    ASSERT_NE(grid, nullptr);
    for (std::uint32_t e = 0; e < grid->GetEntryCount(); ++e) {
        const CParvelPrimitive* cell = grid->GetEntry(e);
        if (cell == nullptr)
            continue;
        const FPoint& at = *cell->GetPosition();
        if (at.x < static_cast<float>(area.left) || at.x >= static_cast<float>(area.right) ||
            at.y < static_cast<float>(area.top) || at.y >= static_cast<float>(area.bottom))
            continue;
        AddOpen({gridType, cell->GetU(), cell->GetV(), cell->GetW()}, depth);
    }
}

std::uint32_t AnalysisBoard::GetOpenPrimitiveCount(std::uint32_t glyph) {
    return glyph == 0 ? static_cast<std::uint32_t>(open.size()) : 0;
}

CParvelPrimitive* AnalysisBoard::GetOpenPrimitive(std::uint32_t glyph, std::uint32_t index) {
    return glyph == 0 && index < open.size() ? open[index].get() : nullptr;
}

bool AnalysisBoard::IsInGlyphClickArea(const FloatPoint& point) {
    if (clickArea.IsEmpty())
        return true;
    return point.x >= static_cast<float>(clickArea.left) &&
           point.x < static_cast<float>(clickArea.right) &&
           point.y >= static_cast<float>(clickArea.top) &&
           point.y < static_cast<float>(clickArea.bottom);
}

void AnalysisBoard::Reindex() {
    const void* first = open.empty() ? nullptr : open.front().get();
    if (m_IndexedCount == open.size() && m_IndexedFirst == first && !m_Index.IsEmpty())
        return;
    m_Index.Clear();
    for (std::uint32_t i = 0; i < open.size(); ++i) {
        const FPoint& at = *open[i]->GetPosition();
        m_Index.Add(i, IRect{static_cast<std::int32_t>(std::floor(at.x - kMatchDistance)),
                             static_cast<std::int32_t>(std::floor(at.y - kMatchDistance)),
                             static_cast<std::int32_t>(std::ceil(at.x + kMatchDistance)) + 1,
                             static_cast<std::int32_t>(std::ceil(at.y + kMatchDistance)) + 1});
    }
    m_Index.Build();
    m_IndexedCount = open.size();
    m_IndexedFirst = first;
}

bool AnalysisBoard::Match(const CPropParvelShape& shape, const FloatPoint& drop, float angle) {
    ++fitTests;
    m_Matched.clear();
    if (!hasLevel || !inPlay)
        return false;
    Reindex();
    FPoint at;
    shape.GetCurrentPosition(at);
    float sine = 0;
    float cosine = 0;
    FastSinCos(-(angle * kRadiansPerDegree), &sine, &cosine);
    std::int32_t depth = 0;
    bool depthFixed = false;
    for (std::uint32_t i = 0; i < shape.GetPrimitiveCount(); ++i) {
        const CParvelPrimitive& p = *shape.GetPrimitive(i);
        const FloatPoint r{p.GetPosition()->x - at.x, p.GetPosition()->y - at.y};
        const FloatPoint target{cosine * r.x + sine * r.y + drop.x,
                                cosine * r.y - sine * r.x + drop.y};
        CParvelPrimitive* found = nullptr;
        for (std::uint32_t entry : m_Index.CandidatesAt(target)) {
            CParvelPrimitive& board = *open[entry];
            const float dx = board.GetPosition()->x - target.x;
            const float dy = board.GetPosition()->y - target.y;
            if (dx * dx + dy * dy >= kMatchDistanceSquared ||
                board.GetStyleSheetIndex() != p.GetStyleSheetIndex() ||
                !AnglesMatch(board, p.GetAngle() + angle))
                continue;
            if (depthFixed && board.GetPlayableDepth() != depth)
                continue;
            depth = board.GetPlayableDepth();
            depthFixed = true;
            found = &board;
            break;
        }
        if (found == nullptr)
            return false;
        m_Matched.push_back(found);
    }
    return true;
}

bool AnalysisBoard::SimpleTestShape(const CPropParvelShape& shape, const FloatPoint& drop,
                                    float angle) {
    return Match(shape, drop, angle);
}

std::uint32_t AnalysisBoard::TestForTighterFit(const CPropParvelShape& shape,
                                               const FloatPoint& drop, float angle,
                                               std::uint32_t bound) {
    if (!Match(shape, drop, angle))
        return kNoTighterFit;
    std::uint32_t sum = 0;
    for (const CParvelPrimitive* board : m_Matched) {
        const PrimitiveGrid* grid = GetPrimitiveGrid(board->GetGridType());
        const CParvelPrimitive* cell =
            grid != nullptr ? grid->GetPrimitive(static_cast<std::int32_t>(board->GetU()),
                                                 static_cast<std::int32_t>(board->GetV()),
                                                 static_cast<std::int32_t>(board->GetW()))
                            : nullptr;
        if (cell == nullptr)
            continue;
        for (std::uint32_t n = 0; n < cell->GetNeighbourCount(); ++n) {
            const CParvelPrimitive* neighbour = cell->GetNeighbour(n);
            if (neighbour != nullptr &&
                FindOpenBoardPrimitive(0, neighbour->GetU(), neighbour->GetV(),
                                       neighbour->GetW()) != nullptr)
                ++sum;
        }
        if (sum > bound)
            return kNoTighterFit;
    }
    return sum;
}

}  // namespace fixtures
