#pragma once
// CPropParvelFloatingScore: the points the player just earned, rising from the spot where they
// were earned and fading out over a couple of seconds. SpawnFloatingScore rounds the points,
// keeps scores shown together from overlapping, puts the text on the top layer of the current
// screen (which owns it) and books the points to the level's score.

#include <cstdint>

#include "foundation/math/points.h"
#include "objects/properties/list_item_property.h"
#include "objects/properties/localized_text.h"
#include "props/prop.h"

class CPropParvelFloatingScore : public CProp {
    PARVEL_CLASS(CPropParvelFloatingScore, CProp);

public:
    static constexpr float kDefaultTimeToLive = 2.0f;  // seconds

    CPropParvelFloatingScore();
    ~CPropParvelFloatingScore() override;

    void Update(float dt) override;
    void Draw() override;

    const LocalizedText& GetText() const { return m_Text; }
    void SetText(const DString& text) { m_Text = LocalizedText(text, text); }
    void SetFont(ListIndex font) { m_Font = font; }
    float GetTimeToLive() const { return m_TimeToLive; }
    float GetTimer() const { return m_Timer; }
    float GetRise() const { return m_Rise; }
    // The text's opacity now, 255 at the start down to 0 at the end of its life.
    std::uint32_t GetAlpha() const;

private:
    LocalizedText m_Text;
    ListIndex m_Font = 0;
    float m_TimeToLive = kDefaultTimeToLive;
    float m_Timer = 0;
    FloatPoint m_InitialTextOffset{0, -20};
    float m_Rise = 0;
    std::int32_t m_Velocity = 20;  // pixels per second
    ListIndex m_Justification = 1;
};

// The points as shown and booked: the nearest multiple of 50 (halves upward), at least 100.
std::int32_t RoundFloatingScore(std::int32_t points);
// Shows the rounded points at the screen position and books them; answers the score prop, null
// when the current screen has no layer to show it in (the points are booked all the same).
CPropParvelFloatingScore* SpawnFloatingScore(std::int32_t points, const FloatPoint& position);
// The prop when it is a floating score, else null.
CPropParvelFloatingScore* AsFloatingScore(CProp* prop);
