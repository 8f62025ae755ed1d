#pragma once
// The level's two fit tests over one list of open board primitives, indexed by position as the
// level indexes them: a piece dropped at a point and turned by an angle fits when each of its
// primitives lands within three pixels of an open primitive of its kind at a matching angle, the
// first match fixing the depth for the rest. Header-only, so that the benchmarks use it too.

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/math/fast_trig.h"
#include "game/board/board_position_index.h"
#include "game/board/parvel_primitive.h"
#include "game/board/parvel_shape.h"
#include "game/board/primitive_grid.h"
#include "game/board/primitive_style_sheet.h"

namespace fixtures {

class OpenPrimitiveFits {
public:
    static constexpr float kMatchDistance = 3.0f;
    static constexpr float kMatchDegrees = 1.0f;
    static constexpr std::uint32_t kNoFit = 0xFFFFFFFFu;

    // Indexes the list again when it changed since the last call.
    void Index(const std::vector<std::unique_ptr<CParvelPrimitive>>& open) {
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

    // The matched open primitives, in piece order, are kept for TighterFit.
    bool Fits(const std::vector<std::unique_ptr<CParvelPrimitive>>& open,
              const CPropParvelShape& shape, const FloatPoint& drop, float angle) {
        Index(open);
        m_Matched.clear();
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
                if (dx * dx + dy * dy >= kMatchDistance * kMatchDistance ||
                    board.GetStyleSheetIndex() != p.GetStyleSheetIndex() ||
                    !AnglesMatch(board, p.GetAngle() + angle) ||
                    (depthFixed && board.GetPlayableDepth() != depth))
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

    // The open grid neighbours of the primitives the last fit matched; kNoFit past the bound.
    template <typename IsOpen>
    std::uint32_t CountOpenNeighbours(std::uint32_t bound, IsOpen&& isOpen) const {
        std::uint32_t sum = 0;
        for (const CParvelPrimitive* board : m_Matched) {
            const CParvelPrimitive* cell = GetGridCell(*board);
            if (cell == nullptr)
                continue;
            for (std::uint32_t n = 0; n < cell->GetNeighbourCount(); ++n)
                if (const CParvelPrimitive* neighbour = cell->GetNeighbour(n);
                    neighbour != nullptr && isOpen(*neighbour))
                    ++sum;
            if (sum > bound)
                return kNoFit;
        }
        return sum;
    }

private:
    static constexpr float kRadiansPerDegree = 0.017453292f;

    static bool AnglesMatch(const CParvelPrimitive& board, float angle) {
        const CPropParvelShapePrimitiveStyleSheet* sheet = board.GetStyleSheet();
        const std::uint32_t order = sheet != nullptr ? sheet->GetRotationalSymmetryOrder() : 1;
        const float step = 360.0f / static_cast<float>(order);
        float d = board.GetAngle() - angle;
        for (std::uint32_t k = 0; k < order; ++k, d += step)
            if (std::fabs(std::fmod(std::fabs(d) + 180.0f, 360.0f) - 180.0f) < kMatchDegrees)
                return true;
        return false;
    }

    BoardPositionIndex m_Index;
    std::size_t m_IndexedCount = 0;
    const void* m_IndexedFirst = nullptr;
    std::vector<CParvelPrimitive*> m_Matched;
};

}  // namespace fixtures
