#pragma once
// Power-ups: bonus items that reach the player on the conveyor. A kind is a power-up style sheet
// (its conveyor icon, the statement run when it is used, its tool tip), one small object file of
// the power-up library. A conveyor power-up rides the belt, which owns it, until it is clicked: it
// runs its kind's statement, scores and goes. A spawner, owned by the level or by the play mode,
// now and then puts a board power-up on an open primitive; the level in progress's list owns it
// until a piece covers that primitive, when it flies to the conveyor as a new conveyor power-up
// and the playfield takes it over.

#include <cstdint>
#include <memory>

#include "foundation/math/points.h"
#include "objects/libraries/object_library.h"
#include "objects/properties/list_item_property.h"
#include "objects/reflection/object.h"
#include "props/pointer_to_be_nulled.h"
#include "props/prop.h"

class TransformedSpanCache;

class CFrame;
class CParvelPrimitive;
class CPropPluginToolTip;
class CStatement;

class CPropParvelPowerUpStyleSheet : public CObject {
    PARVEL_CLASS(CPropParvelPowerUpStyleSheet, CObject);

public:
    CPropParvelPowerUpStyleSheet();
    ~CPropParvelPowerUpStyleSheet() override;

    // A sequence library index; 0 draws nothing.
    ListIndex GetConveyorIconSequence() const { return m_ConveyorIconSequence; }
    void SetConveyorIconSequence(ListIndex sequence) { m_ConveyorIconSequence = sequence; }
    CStatement* GetOnSelectionStatement() const { return m_OnSelectionStatement.get(); }
    void SetOnSelectionStatement(std::unique_ptr<CStatement> statement);
    CPropPluginToolTip* GetToolTip() const { return m_ToolTip.get(); }
    void SetToolTip(std::unique_ptr<CPropPluginToolTip> toolTip);
    // Frame 0 of the icon, or null.
    CFrame* GetIconFrame() const;

private:
    ListIndex m_ConveyorIconSequence = 0;
    std::unique_ptr<CStatement> m_OnSelectionStatement;
    std::unique_ptr<CPropPluginToolTip> m_ToolTip;
};

class PowerUpStyleSheetLibrary final : public ObjectLibraryOf<CPropParvelPowerUpStyleSheet> {
public:
    static constexpr const char* kTypeName = "PowerUpStyleSheet";
    static constexpr const char* kListName = "Power Up Style Sheets";
    static constexpr const char* kFolder = "Resources/PowerUpStyleSheets";
    PowerUpStyleSheetLibrary() : ObjectLibraryOf(kTypeName) {}
};

PowerUpStyleSheetLibrary& GetPowerUpStyleSheetLibrary();
void RegisterPowerUpStyleSheetLibrary();

// A power-up on the conveyor.
class CPropParvelPowerUp : public CProp {
    PARVEL_CLASS(CPropParvelPowerUp, CProp);

public:
    CPropParvelPowerUp();
    ~CPropParvelPowerUp() override;

    ListIndex GetStyleSheetIndex() const { return m_StyleSheet; }
    void SetStyleSheetIndex(ListIndex kind) { m_StyleSheet = kind; }
    // The library's entry of the kind (entry 0 past the end, null when the library is empty).
    CPropParvelPowerUpStyleSheet* GetStyleSheet() const;
    float GetIconScale() const { return m_Scale; }
    void SetIconScale(float scale) { m_Scale = scale; }
    CPropPluginToolTip* GetToolTipCopy() const { return m_ToolTip.get(); }

    // Runs the kind's statement with the power-up as its owner, deletes the power-up and gives the
    // player the power-up points. The caller has taken it off the belt and gives up ownership.
    static void OnSelected(std::unique_ptr<CPropParvelPowerUp> powerUp);

    // The icon's reach above and below the position, scaled; 0 without an icon.
    float GetExtentAbove() const;
    float GetExtentBelow() const;

    void Update(float dt) override;
    void Draw() override;
    void DrawOverlay() override;
    bool HitTestEditorPoint(const IPoint& point) const override;

private:
    ListIndex m_StyleSheet = 0;
    std::unique_ptr<CPropPluginToolTip> m_ToolTip;
    float m_Scale = 1.0f;
};

// The timer that puts power-ups on the board.
class CPowerUpPowerUpSpawner : public CObject {
    PARVEL_CLASS(CPowerUpPowerUpSpawner, CObject);

public:
    CPowerUpPowerUpSpawner();
    ~CPowerUpPowerUpSpawner() override;

    // Counts down while the conveyor is less full than the stop fraction, and spawns when the
    // count runs out and no glyph is completing.
    virtual void Update(float dt);

    float GetCountdown() const { return m_Countdown; }
    void SetCountdown(float seconds) { m_Countdown = seconds; }
    void SetTimes(float minimum, float maximum) {
        m_MinTimeBetweenSpawns = minimum;
        m_MaxTimeBetweenSpawns = maximum;
    }
    void SetSlowing(std::uint32_t powerUpsOnConveyor, float extraSeconds) {
        m_PowerUpsOnConveyorToSlowSpawn = powerUpsOnConveyor;
        m_TimeToSlowSpawnsIfTooMany = extraSeconds;
    }
    void SetStopFraction(float fraction) { m_PercentZeroToOneToStopSpawner = fraction; }

private:
    float m_MinTimeBetweenSpawns = 2.0f;
    float m_MaxTimeBetweenSpawns = 10.0f;
    std::uint32_t m_PowerUpsOnConveyorToSlowSpawn = 1;
    float m_TimeToSlowSpawnsIfTooMany = 20.0f;
    float m_Countdown = 0;
    float m_PercentZeroToOneToStopSpawner = 0.45f;
};

// A weak pointer to the open primitive a board power-up lies on.
class PrimitivePointer final : public PropPointer {
public:
    CParvelPrimitive* GetPrimitive() const;
};

// A weak pointer to the conveyor power-up a board power-up flies to.
class PowerUpPointer final : public TargetPointer {
public:
    CPropParvelPowerUp* GetPowerUp() const;
};

// A power-up lying on the board.
class CPropParvelPowerupPowerup : public CProp {
    PARVEL_CLASS(CPropParvelPowerupPowerup, CProp);

public:
    enum class State : std::int32_t {
        kOnBoard = 0,
        kFlyingToConveyor = 1,
        kFading = 2,
        kFinished = 3,
    };

    CPropParvelPowerupPowerup();
    ~CPropParvelPowerupPowerup() override;

    void PlaceOn(CParvelPrimitive& primitive, std::int32_t openIndex, std::int32_t glyph);
    std::int32_t GetOpenPrimitiveIndex() const { return m_OpenPrimitiveIndex; }
    std::int32_t GetGlyphIndex() const { return m_GlyphIndex; }
    CParvelPrimitive* GetPrimitive() const { return m_Primitive.GetPrimitive(); }
    CPropParvelPowerUp* GetTarget() const { return m_Target.GetPowerUp(); }
    State GetState() const { return m_State; }
    float GetAlpha() const { return m_Alpha; }
    void SetMaxSecondsAlive(float seconds) { m_MaxNumberOfSecondsAlive = seconds; }
    void SetOnBoardSequence(ListIndex sequence) { m_OnBoardSequence = sequence; }

    void Update(float dt) override;
    void Draw() override;
    void DrawOverlay() override;
    bool HitTestEditorPoint(const IPoint& point) const override;

private:
    void UpdateOnBoard(float dt);
    void UpdateFlying(float dt);
    void Collect();

    std::int32_t m_OpenPrimitiveIndex = 0;
    std::int32_t m_GlyphIndex = 0;
    PrimitivePointer m_Primitive;
    float m_MaxNumberOfSecondsAlive = 4.0f;
    float m_TimeAlive = 0;
    float m_TimeToFlyToTarget = 0.75f;
    float m_TimeToFade = 0.2f;
    std::uint32_t m_FlyingToConveyorParticleSystem = 0;  // a particle-system library index
    ListIndex m_OnBoardSequence = 0;
    float m_SequenceScale = 1.0f;
    float m_Alpha = 0;
    State m_State = State::kOnBoard;
    float m_FlightTime = 0;
    float m_FadeTime = 0;
    float m_FramePosition = 0;
    float m_TotalTime = 0;
    FPoint m_FlightStart{};
    PowerUpPointer m_Target;
    // It stands still between pixels and blinks, so it is drawn every frame: what its blit
    // sampled is kept.
    std::unique_ptr<TransformedSpanCache> m_OnBoardSpans;
};

// Puts one board power-up on an open primitive of the first glyph that has any.
void SpawnBoardPowerUp();
std::uint32_t CountPowerUpsOnConveyor();
