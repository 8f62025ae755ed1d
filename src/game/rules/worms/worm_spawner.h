#pragma once
// Where worms come from. A level kind may own a CWormSpawner ("Worm Spawner"), which the level
// starts at each new attempt and updates before its worms move: it spawns the starting worms,
// then checks now and then, the more likely the more open cells the board has, and chooses a
// worm kind by weight from its spawn infos. SpawnWorm puts a worm of a kind on the open cell with
// the most open neighbours nearest a point; the level in progress owns the worm from then on.

#include <cstdint>
#include <memory>

#include "foundation/math/points.h"
#include "objects/properties/array_property.h"
#include "objects/properties/list_item_property.h"
#include "objects/reflection/object.h"

class CParvelWorm;

// How often a spawner makes worms of one kind.
class CWormTypeSpawnInfo : public CObject {
    PARVEL_CLASS(CWormTypeSpawnInfo, CObject);

public:
    CWormTypeSpawnInfo();
    ~CWormTypeSpawnInfo() override;

    ListIndex GetStyleSheet() const { return m_StyleSheet; }
    // 0 once the kind has its most worms on the board; never below 0.
    float GetWeight(std::uint32_t wormsOfKind) const;

private:
    ListIndex m_StyleSheet = 0;
    std::int32_t m_MaxToSpawn = 3;
    float m_SpawnWeight = 3.0f;
    float m_WeightAdjustmentPerWorm = -1.0f;
};

class CWormSpawner : public CObject {
    PARVEL_CLASS(CWormSpawner, CObject);

public:
    CWormSpawner();
    ~CWormSpawner() override;

    // The next update spawns the starting worms.
    void Start() { m_StartPending = true; }
    virtual void Update(float dt);
    void SpawnRandomWorm();
    void SpawnWormOfKind(std::uint32_t infoIndex);

    float GetTimer() const { return m_Timer; }
    std::uint32_t GetInfoCount() const { return m_SpawnInfo.Count(); }

private:
    float m_Timer = 0;  // seconds to the next spawn check
    bool m_StartPending = false;
    float m_InitialWait = 3.0f;
    float m_MinTimeBetweenSpawns = 5.0f;
    float m_MaxTimeBetweenSpawns = 15.0f;
    float m_ChanceToSpawnAgainImmediately = 0.01f;
    std::int32_t m_NumToSpawnAtStart = 0;
    std::int32_t m_OpenCellsNeededToSpawn = 3;
    std::int32_t m_OpenCellsToDecreaseSpawnRate = 6;
    PropertyArray<std::unique_ptr<CWormTypeSpawnInfo>> m_SpawnInfo;
};

// A worm of the kind on the open cell inside the board's click area that has the most open
// neighbours, the nearest to the point among equals (the first found on ties). Null, and nothing
// made, without a current level or such a cell.
CParvelWorm* SpawnWorm(const FloatPoint& position, std::uint32_t kind);
// The open board primitives of every glyph inside the click area; 0 without a current level.
std::uint32_t CountOpenPrimitivesInClickArea();
