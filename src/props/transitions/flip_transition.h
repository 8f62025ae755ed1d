#pragma once
// CABFlipTransition: the board turns over like a card about its vertical centre line, frame A on
// the front and frame B on the back, with a strip of an edge picture showing its thickness. The
// turn starts at rest and speeds up; a fixed light shades front, back and edge, and the screen
// area the turning board leaves free shows an underlay colour. Every Draw repaints the board.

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
    void DrawUnderlay(CFrameInterface& destination, float cosine, float halfEdge) const;
    void DrawEdge(CFrameInterface& destination, float angle, float halfEdge) const;
    void DrawFace(CFrameInterface& destination, float angle, float halfEdge) const;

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
};
