#pragma once
// The prop that runs the falcons of the play screen: it owns the perch, earns a light at every
// period of unpaused play outside glyph transitions, and lets the perch turn lights into falcons.
// The waiting falcons, the lights and the timer live in the level in progress, so that they are
// reset with the attempt and kept in suspended games; the game manager holds the generator as one
// of its special props.

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/math/points.h"
#include "objects/properties/list_item_property.h"
#include "props/prop.h"

class CPropParvelFalcon;
class CPropParvelFalconPerch;
class CPropParvelShape;
class CPropParvelShapeConveyor;

class CPropParvelFalconGenerator : public CProp {
    PARVEL_CLASS(CPropParvelFalconGenerator, CProp);

public:
    CPropParvelFalconGenerator();
    ~CPropParvelFalconGenerator() override;

    void Activate() override;
    void HandleInput(const CMessage& message) override;
    void Update(float dt) override;
    void Draw() override;

    // The first falcon in flight, in launch order, aimed at the piece and not the excepted one.
    CPropParvelFalcon* FindFalconWithTarget(const CPropParvelShape* shape,
                                            const CPropParvelFalcon* except) const;
    bool HasNoFalconsInFlight() const { return m_Falcons.empty(); }
    std::uint32_t GetFalconsInFlight() const {
        return static_cast<std::uint32_t>(m_Falcons.size());
    }
    // A waiting falcon sent off without a target; null when none waits or there is no template.
    CPropParvelFalcon* LaunchFalcon();
    // A waiting falcon sent at a piece on the belt, or at one placed on the glyph's board; the
    // caller has made sure that one waits. Null when there is no falcon template.
    CPropParvelFalcon* LaunchFalconAtConveyorShape(CPropParvelShapeConveyor& conveyor,
                                                   CPropParvelShape& shape);
    CPropParvelFalcon* LaunchFalconAtBoardShape(std::uint32_t glyph, CPropParvelShape& shape);

    void GenerateOneLight();
    // Awarded falcons go straight onto the perch, past "Max Falcons".
    void AddFalcons(std::int32_t count);
    void Reset();
    void SetPaused(bool paused) { m_Paused = paused; }

    CPropParvelFalconPerch* GetPerch() const { return m_Perch.get(); }
    const FloatPoint& GetPerchPosition() const { return m_PerchPosition; }
    const FloatPoint& GetSpawnPosition() const { return m_SpawnPosition; }
    const FloatPoint& GetExitPosition() const { return m_ExitPosition; }
    float GetSelectionRadius() const { return m_SelectionRadius; }

private:
    // A clone of the falcon template, placed at the spawn position and added to the flights.
    CPropParvelFalcon* SpawnFalcon();
    CPropParvelFalcon* LaunchAt(CPropParvelShape& shape);
    float m_TimeToGenerateOneLight = 20;  // seconds
    std::unique_ptr<CPropParvelFalcon> m_FalconToClone;
    std::unique_ptr<CPropParvelFalconPerch> m_FalconPerchToClone;
    FloatPoint m_PerchPosition{};
    FloatPoint m_SpawnPosition{};
    FloatPoint m_ExitPosition{};
    std::int32_t m_MaxFalcons = 15;
    float m_SelectionRadius = 24;  // pixels
    ListIndex m_NoFalconsSound = 0;
    ListIndex m_AttachFalconSound = 0;

    std::unique_ptr<CPropParvelFalconPerch> m_Perch;
    std::vector<std::unique_ptr<CPropParvelFalcon>> m_Falcons;
    bool m_Paused = false;
};

// The falcon generator of the visible playfields; null when they have none.
CPropParvelFalconGenerator* FindFalconGenerator();
// The game manager's falcon generator, the one the scripts reach; null when it has none.
CPropParvelFalconGenerator* GetManagersFalconGenerator();
