#pragma once
// The perch where earned falcons wait: it turns the generator's lights into falcons and shows the
// lights lit so far. The falcon generator clones it from its template and owns, updates and draws
// it; the falcon and light counts live in the level in progress so that a suspended game keeps
// them.

#include <cstdint>

#include "foundation/math/points.h"
#include "objects/properties/list_item_property.h"
#include "props/prop.h"

class CPropParvelFalconPerch : public CProp {
    PARVEL_CLASS(CPropParvelFalconPerch, CProp);

public:
    CPropParvelFalconPerch();
    ~CPropParvelFalconPerch() override;

    void Update(float dt) override;
    void Draw() override;

    // One light is lit at the next update.
    void StartGeneratingLight() { m_GenerateRequest = true; }
    void StopGeneratingLight();
    void AddFalcon();
    void RemoveFalcon();
    std::uint32_t GetFalconCount() const;
    // The lights that complete one falcon: the frames of "Light Sequence", one without it.
    std::uint32_t GetLightsPerFalcon() const;

private:
    // A mouse within the generator's selection radius of the perch.
    bool IsAnyMouseNear() const;

    ListIndex m_HoverSequence = 0;
    ListIndex m_LightSequence = 0;
    ListIndex m_GeneratedSequence = 0;
    FloatPoint m_GeneratingLightsPosition{};
    FloatPoint m_FontOffset{};
    ListIndex m_FalconCountFont = 0;
    bool m_GenerateRequest = false;
    bool m_Hover = false;
};
