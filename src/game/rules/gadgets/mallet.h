#pragma once
// One of the two mallets that stand open beside the trash can and crunch the piece dropped into
// it. The trash can clones each mallet from its template, owns the clone (which is in no layer),
// places it at the opening it drives and updates and draws it; after the crunch the mallet
// jiggles for a moment.

#include "foundation/math/points.h"
#include "objects/properties/list_item_property.h"
#include "props/pointer_to_be_nulled.h"
#include "props/prop.h"

class CPropParvelMallet : public CProp {
    PARVEL_CLASS(CPropParvelMallet, CProp);

public:
    CPropParvelMallet();
    ~CPropParvelMallet() override;

    void Update(float dt) override;
    void Draw() override;

    // Stands the distance away from the can's centre, on the mallet's side.
    void PlaceAt(float distance);
    // Finds the first trash can of the playfield stack and takes its position as home.
    void AttachToTrashCan();
    void StartJiggle();
    void StopJiggle();
    bool IsJiggling() const { return m_Jiggling; }

    float GetDistance() const { return m_Distance; }
    const FPoint& GetHome() const { return m_Home; }
    const FPoint& GetJiggleOffset() const { return m_JiggleOffset; }
    CObject* GetTrashCan() const { return m_TrashCan.Get(); }

private:
    PropPointer m_TrashCan;
    ListIndex m_MalletSequence = 0;
    bool m_StartReady = false;  // stored for the content's sake; nothing reads it
    ListIndex m_Side = 0;
    float m_TimeToJiggle = 0.75f;
    std::int32_t m_JiggleSpread = 1;

    FPoint m_Home;
    FPoint m_JiggleOffset;
    float m_Distance = 0;
    bool m_Jiggling = false;
    float m_JiggleTime = 0;
};
