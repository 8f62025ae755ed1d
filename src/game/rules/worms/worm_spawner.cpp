/*
 * Brings new worms onto the board over time and settles their kind, cell and starting length.
 * Update counts down a timer, and when it runs out the number of open cells in the click area
 * decides whether to try a spawn. A try draws a kind by weight, then a random point, then turns
 * that point into a cell and builds the worm there. Each of these steps can end without a worm,
 * and a failed try simply waits for the timer's next round. A finished worm belongs to the level
 * in progress.
 */
#include "game/rules/worms/worm_spawner.h"

#include <algorithm>
#include <utility>

#include "foundation/math/random.h"
#include "game/board/board_records.h"
#include "game/board/click_on_glyph_area.h"
#include "game/board/parvel_level.h"
#include "game/board/parvel_primitive.h"
#include "game/rules/game_manager.h"
#include "game/rules/worms/parvel_worm.h"
#include "game/rules/worms/worm_style_sheet.h"
#include "objects/reflection/class_registration.h"
#include "shapes/polygons/polygon2d.h"

namespace {

// Where a spawner's worms are sought from: somewhere over the board.
constexpr float kSpawnLeft = 100;
constexpr float kSpawnRight = 700;
constexpr float kSpawnTop = 0;
constexpr float kSpawnBottom = 500;

bool IsInClickArea(const Polygon2D& area, const CParvelPrimitive& primitive) {
    return area.ContainsPoint(primitive.GetPosition()->x, primitive.GetPosition()->y);
}

}  // namespace

PARVEL_REGISTER(CWormTypeSpawnInfo, 1.0f) {
    r.Category("Parvel");
    r.ListItem<&Self::m_StyleSheet>("Style Sheet", GetWormStyleSheetLibrary);
    r.Int<&Self::m_MaxToSpawn>("Max to Spawn of Type").Default(3);
    r.Float<&Self::m_SpawnWeight>("Spawn Weight").Default(3.0f).Range(0.01f, 1000);
    r.Float<&Self::m_WeightAdjustmentPerWorm>("Weight Adjustment per Worm")
        .Default(-1.0f)
        .Range(-10, 10);
}

CWormTypeSpawnInfo::CWormTypeSpawnInfo() = default;
CWormTypeSpawnInfo::~CWormTypeSpawnInfo() = default;

float CWormTypeSpawnInfo::GetWeight(std::uint32_t wormsOfKind) const {
    // The count is of worms already alive, so a maximum of 3 still allows a third worm and gives 0
    // once there are three. A maximum of 0 or less turns the kind off.
    if (static_cast<std::int64_t>(wormsOfKind) >= m_MaxToSpawn)
        return 0;
    const float weight =
        m_SpawnWeight - static_cast<float>(wormsOfKind) * m_WeightAdjustmentPerWorm;
    return std::max(0.0f, weight);
}

PARVEL_REGISTER(CWormSpawner, 1.0f) {
    r.Category("Parvel");
    r.Array<&Self::m_SpawnInfo>("Info by Type", "Worm Type").SetMemberName("m_SpawnInfo");
    r.Int<&Self::m_NumToSpawnAtStart>("Num to Spawn at Start").Default(0);
    r.Float<&Self::m_InitialWait>("Initial Wait before Spawning")
        .Default(3.0f)
        .Range(0.01f, 1000)
        .Units("seconds");
    r.Float<&Self::m_MinTimeBetweenSpawns>("Min Time Between Spawns").Default(5.0f).Range(0, 360);
    r.Float<&Self::m_MaxTimeBetweenSpawns>("Max Time Between Spawns").Default(15.0f).Range(0, 360);
    r.Int<&Self::m_OpenCellsNeededToSpawn>("Num Open Pieces Needed to Spawn")
        .Default(3)
        .Range(0, 100);
    r.Int<&Self::m_OpenCellsToDecreaseSpawnRate>("Num Open Pieces to Decrease Spawn Rate")
        .Default(6)
        .Range(0, 100);
    r.Float<&Self::m_ChanceToSpawnAgainImmediately>("Chance To Spawn Again Immediately")
        .Default(0.01f)
        .Range(0, 1)
        .Step(0.01f)
        .Units("ratio");
}

CWormSpawner::CWormSpawner() = default;
CWormSpawner::~CWormSpawner() = default;

void CWormSpawner::Update(float dt) {
    // The first update only places the starting worms and sets the first wait; its dt is not
    // counted. These worms skip the open-cell test below, but the limits per kind still hold
    // because each spawn counts the worms again.
    if (m_StartPending) {
        m_StartPending = false;
        for (std::int32_t i = 0; i < m_NumToSpawnAtStart; ++i)
            SpawnRandomWorm();
        m_Timer = m_InitialWait;
        return;
    }
    m_Timer -= dt;
    if (m_Timer >= 0)
        return;
    Random& random = GetRandom();
    const auto open = static_cast<std::int64_t>(CountOpenPrimitivesInClickArea());
    const std::int64_t need = m_OpenCellsNeededToSpawn;
    const std::int64_t ramp = m_OpenCellsToDecreaseSpawnRate;
    // The fewer open cells beyond the need, the less likely a worm; with no ramp the need is
    // enough.
    if (open >= need + ramp) {
        // This branch also takes every case with a ramp of 0, which keeps the division below from
        // dividing by zero.
        SpawnRandomWorm();
    } else if (open >= need) {
        // With a need of 3 and a ramp of 6, 6 open cells give 3 / 6 = 0.5, exactly 3 give no
        // chance, and 9 or more never get here.
        const float chance = static_cast<float>(open - need) / static_cast<float>(ramp);
        if (random.Float(0, 1) < chance)
            SpawnRandomWorm();
    }
    // The timer is drawn again whether or not a worm appeared. The second draw now and then
    // replaces the wait with one of at most a second.
    m_Timer = random.Float(m_MinTimeBetweenSpawns, m_MaxTimeBetweenSpawns);
    if (random.Float(0, 1) < m_ChanceToSpawnAgainImmediately)
        m_Timer = random.Float(0, 1);
}

void CWormSpawner::SpawnRandomWorm() {
    std::vector<float> weights(m_SpawnInfo.Count(), 0.0f);
    float total = 0;
    for (std::uint32_t i = 0; i < m_SpawnInfo.Count(); ++i)
        if (const CWormTypeSpawnInfo* info = m_SpawnInfo[i].get()) {
            // Null entries keep their weight of 0, so the drawing loop passes over them without
            // another null test.
            weights[i] = info->GetWeight(CountWormsOfType(info->GetStyleSheet()));
            total += weights[i];
        }
    if (total <= 0)
        return;
    float remaining = total;
    for (std::uint32_t i = 0; i < m_SpawnInfo.Count(); ++i) {
        if (weights[i] <= 0)
            continue;
        // Each kind is tried against the weight still left, which gives it its share of the total.
        // Weights 3 and 1 give the first 3 / 4; if that fails, 1 is left and the second gets 1 /
        // 1.
        if (GetRandom().Chance(weights[i] / remaining)) {
            SpawnWormOfKind(i);
            return;
        }
        remaining -= weights[i];
    }
}

void CWormSpawner::SpawnWormOfKind(std::uint32_t infoIndex) {
    if (infoIndex >= m_SpawnInfo.Count() || m_SpawnInfo[infoIndex] == nullptr)
        return;
    Random& random = GetRandom();
    // The point need not lie on a cell or even in the click area: SpawnWorm uses it only to choose
    // between equally good cells.
    const float x = random.Float(kSpawnLeft, kSpawnRight);
    const float y = random.Float(kSpawnTop, kSpawnBottom);
    (void)SpawnWorm({x, y}, m_SpawnInfo[infoIndex]->GetStyleSheet());
}

std::uint32_t CountOpenPrimitivesInClickArea() {
    if (CParvelGameManager::Get().GetLevel() == nullptr)
        return 0;
    const Polygon2D& area = GetGlyphClickAreaPolygon();
    std::uint32_t count = 0;
    for (std::uint32_t g = 0; g < GetLevelInProgressGlyphCount(); ++g)
        for (std::uint32_t i = 0; i < GetOpenPrimitiveCount(g); ++i)
            if (const CParvelPrimitive* primitive = GetOpenPrimitive(g, i))
                count += IsInClickArea(area, *primitive) ? 1 : 0;
    return count;
}

CParvelWorm* SpawnWorm(const FloatPoint& position, std::uint32_t kind) {
    CPropParvelLevel* level = CParvelGameManager::Get().GetLevel();
    if (level == nullptr)
        return nullptr;
    const Polygon2D& area = GetGlyphClickAreaPolygon();
    CParvelPrimitive* best = nullptr;
    std::uint32_t bestGlyph = 0;
    std::uint32_t bestScore = 0;
    float bestDistance = 0;
    for (std::uint32_t g = 0; g < GetLevelInProgressGlyphCount(); ++g)
        for (std::uint32_t i = 0; i < GetOpenPrimitiveCount(g); ++i) {
            CParvelPrimitive* primitive = GetOpenPrimitive(g, i);
            if (primitive == nullptr)
                continue;
            const std::uint32_t score = level->CountOpenNeighbours(
                g, primitive->GetU(), primitive->GetV(), primitive->GetW());
            // Cells with no open neighbour are passed over. More open neighbours beat a shorter
            // distance, so distance, compared as its square, only settles ties: a far cell with 3
            // wins over a near one with 2.
            if (score == 0 || score < bestScore || !IsInClickArea(area, *primitive))
                continue;
            const float dx = primitive->GetPosition()->x - position.x;
            const float dy = primitive->GetPosition()->y - position.y;
            const float distance = dx * dx + dy * dy;
            if (best == nullptr || score > bestScore || distance < bestDistance) {
                best = primitive;
                bestGlyph = g;
                bestScore = score;
                bestDistance = distance;
            }
        }
    if (best == nullptr)
        return nullptr;

    auto worm = std::make_unique<CParvelWorm>();
    worm->SetStyleSheetIndex(kind);
    worm->SetDesiredLength(1.0f);
    worm->SetCurrentLength(1.0f);
    worm->SetWormDepth(best->GetPlayableDepth());
    worm->AppendWaypoint(CParvelWormWaypoint::MakeOn(*best, static_cast<std::int32_t>(bestGlyph)));
    // The level takes ownership in the next call, so the plain pointer has to be fetched first;
    // the caller gets it without owning the worm.
    CParvelWorm* made = worm.get();
    AddWormToLevelInProgress(std::move(worm));
    if (const CParvelWormStyleSheet* sheet = made->GetStyleSheet()) {
        StartWormParticles(sheet->GetSpawnParticles(), made->GetHeadPosition());
        PlayWormSound(sheet->GetSpawnSound());
        // The kind's minimum wins over a shorter spawn length. Without a style sheet the worm
        // keeps the length of 1 set above and appears without particles or sound.
        const float length = std::max(sheet->GetSpawnLength(), sheet->GetMinLength());
        made->SetDesiredLength(length);
        made->SetCurrentLength(length);
    }
    return made;
}
