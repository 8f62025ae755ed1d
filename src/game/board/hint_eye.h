#pragma once
// CPropParvelShapeHintEye: the eye of the shape-hinting power-up. While the power-up runs, the
// placement hint of a held piece reaches farther and forgives larger angle differences, and the
// trash can's hint reaches farther; its strength ramps up, stays full for a while and decays. The
// eye works out the hint distances in force every frame (blended between the play mode's default
// and power-up values), opens with the strength, and counts the full phase down on a ring of
// ticks. Its timers live in the level in progress, so a suspended game keeps them. The layer owns
// the eye; the placement hint and the trash can read it.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "objects/properties/list_item_property.h"
#include "props/prop.h"
#include "script/statement.h"

class TransformedSpanCache;

class CPropParvelShapeHintEye : public CProp {
    PARVEL_CLASS(CPropParvelShapeHintEye, CProp);

public:
    CPropParvelShapeHintEye();
    ~CPropParvelShapeHintEye() override;

    void Update(float dt) override;
    void Draw() override;

    // Switching on from off restarts the pulse.
    void SetActive(bool active);
    bool IsActive() const { return m_Active; }

    float GetCurrentMaxDistance() const { return m_CurrentMaxDistance; }
    float GetCurrentDistancePerAngleDifference() const { return m_CurrentDistancePerAngle; }
    float GetCurrentMaxTrashHintDistance() const { return m_CurrentMaxTrashHintDistance; }
    // The frame of the eye sequence that Draw shows, -1 without frames.
    std::int32_t GetEyeFrameIndex() const;
    // The ticks of the ring (one per second of the full phase) and whether the i-th is lit.
    std::uint32_t GetTickCount() const;
    bool IsTickLit(std::uint32_t tick) const;

    void SetSequences(ListIndex eye, ListIndex tick, ListIndex tickGlow);
    void SetTickRadius(float radius) { m_TickRadius = radius; }
    void SetStatements(std::unique_ptr<CStatement> beginDecay,
                       std::unique_ptr<CStatement> endOfPowerUp) {
        m_BeginDecayStatement = std::move(beginDecay);
        m_EndOfPowerUpStatement = std::move(endOfPowerUp);
    }

    // Starts the power-up, or prolongs it: a start while full begins the full phase again, one
    // while decaying ramps back up from the strength reached.
    static void StartHintPowerUp(float rampUp, float full, float decay);

private:
    // What Draw shows. The lit ticks always run from the first, so their count says which.
    struct Look {
        float x = 0, y = 0, tickRadius = 0;
        ListIndex eye = 0, tick = 0, tickGlow = 0;
        std::int32_t eyeFrame = -1;
        std::uint32_t ticks = 0, litTicks = 0;
        bool operator==(const Look&) const = default;
    };

    // How far between the default and the power-up values the strength is, 0..1.
    float GetStrengthRatio() const;
    Look LookNow() const;
    // Draws the sequence's frame, keeping what its transformed blit sampled in the slot.
    void DrawKeepingSpans(ListIndex sequence, std::uint32_t frame, float x, float y,
                          std::unique_ptr<TransformedSpanCache>& spans);

    ListIndex m_EyeSequence = 0;
    ListIndex m_TickSequence = 0;
    ListIndex m_TickGlowSequence = 0;
    float m_TickRadius = 1.2f;  // pixels
    float m_CurrentMaxDistance = 0;
    float m_CurrentDistancePerAngle = 0;
    float m_CurrentMaxTrashHintDistance = 0;
    bool m_Active = false;
    // What the eye looked like when its area was last marked to be drawn again.
    std::optional<Look> m_MarkedLook;
    // The eye and its ticks stand between pixels, and their area is drawn again whenever
    // something near them changes: what their blits sampled is kept, for each frame of the eye
    // and for each tick (plain, then lit).
    std::vector<std::unique_ptr<TransformedSpanCache>> m_EyeSpans;
    std::vector<std::unique_ptr<TransformedSpanCache>> m_TickSpans;
    float m_PulseTime = 0;
    std::unique_ptr<CStatement> m_BeginDecayStatement;
    std::unique_ptr<CStatement> m_EndOfPowerUpStatement;
};

// Gives the shape-hinting power-up with the play mode's phases, when the screen has an eye.
class CStatementGiveShapeHintingPowerup : public CStatement {
    PARVEL_CLASS(CStatementGiveShapeHintingPowerup, CStatement);

public:
    void Execute(ScriptContext& context) override;
};
