#pragma once
// CABFlipTransition: the board turns over like a card about its vertical centre line, frame A on
// the front and frame B on the back, with a strip of an edge picture showing its thickness. The
// turn starts at rest and speeds up; a fixed light shades front, back and edge, and the screen
// area the turning board leaves free shows an underlay colour. Every Draw repaints the board but
// for the underlay that the last Draw into the same destination left, and marks what it draws.

#include <cstdint>
#include <utility>

#include "objects/properties/list_item_property.h"
#include "pixels/color_value.h"
#include "props/transitions/ab_transition.h"

class CABFlipTransition : public CABTransition {
    PARVEL_CLASS(CABFlipTransition, CABTransition);

public:
    CABFlipTransition();

    void Update(float dt) override;
    // Set by the Draw that shows the board turned over.
    bool IsDone() const override { return m_Done; }
    void Draw(CFrameInterface& destination) override;
    void Restart() override;
    bool MarksWhatItChanges() const override { return true; }

    // Brightness in [0, 1] of a surface with the unit normal (x, y) in the plane of the turn.
    float GetShade(float normalX, float normalY) const;
    // Radians turned so far: constant acceleration from rest, at most half a turn.
    float GetAngle() const;

    void SetRotationAcceleration(float radiansPerSecondSquared) {
        m_RotationAcceleration = radiansPerSecondSquared;
    }
    void SetLight(float angle, float ambient) {
        m_LightAngle = angle;
        m_AmbientLight = ambient;
    }

private:
    bool HasTurnedOver(float angle) const;
    // Fills the underlay's columns, [0, fillLeft) and [fillRight, width), which it answers.
    void DrawUnderlay(CFrameInterface& destination, float cosine, float halfEdge,
                      std::int32_t& fillLeft, std::int32_t& fillRight);
    // Each answers the columns [first, last) it may have drawn in, none when first is not below.
    std::pair<std::int32_t, std::int32_t> DrawEdge(CFrameInterface& destination, float angle,
                                                   float halfEdge) const;
    std::pair<std::int32_t, std::int32_t> DrawFace(CFrameInterface& destination, float angle,
                                                   float halfEdge) const;

    float m_RotationAcceleration = 0.5235988f;
    ListIndex m_EdgeSequence = 0;
    ColorValue m_UnderlayColor;
    float m_LightAngle = -0.17453293f;
    float m_AmbientLight = 0.2f;
    float m_Time = 0;
    bool m_Done = false;
    ListIndex m_StartSound = 0;
    ListIndex m_FinishSound = 0;
    bool m_FinishPlayed = false;
    // What the last Draw left in the underlay colour: the columns [0, left) and [right, width) of
    // that destination (compared, never used), while its pixels and the colour are the same.
    const CFrameInterface* m_UnderlaidDestination = nullptr;
    const void* m_UnderlaidPixels = nullptr;
    std::uint32_t m_UnderlaidColor = 0;
    std::int32_t m_UnderlaidLeft = 0;
    std::int32_t m_UnderlaidRight = 0;
};
