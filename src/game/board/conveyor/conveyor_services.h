#pragma once
// What the conveyor asks of the game around it: the settings of the level and play mode that
// drive the belt and its piece generation, where the belt's items are kept (the level in
// progress, so that a suspended game keeps them), the player mice and what they hold, the trap,
// the falcons, the conveyor power-ups and the statistics of the attempt. Each answer has a
// default that leaves a conveyor working on its own: the belt and the one mouse's piece are kept
// here, there is no trap, falcon or power-up, and the settings are those of a fresh level and
// play mode. The game installs the real services when it starts. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "objects/properties/list_item_property.h"

class CProp;
class CPropParvelShape;
class CPropParvelShapeConveyor;

// One entry of a level's power-up probability list.
struct PowerUpWeight {
    std::uint32_t weight = 0;
    std::int32_t kind = 0;
};

// The rates, in the order the level names them: fastest, faster, normal, slower, slowest.
inline constexpr std::uint32_t kConveyorRateCount = 5;

struct ConveyorSettings {
    // The level's settings.
    float speedModifier = 100.0f;  // percent of the conveyor's speed
    std::uint32_t generateRate = 2;
    float maxFullnessForAcceleration = 25.0f;  // percent of the belt
    std::uint32_t accelerateWhenPlayableIsLess = 1;
    std::uint32_t chainLightningChance = 25;  // percent
    std::uint32_t foldOutChance = 100;        // percent
    std::vector<PowerUpWeight> powerUpProbabilities;

    // The play mode's: seconds between pieces at each rate, normally and when the belt runs low.
    float normalSeconds[kConveyorRateCount] = {1.9f, 2.35f, 2.85f, 3.35f, 5.0f};
    float acceleratedSeconds[kConveyorRateCount] = {0.95f, 1.2f, 1.42f, 1.65f, 2.5f};
    float chanceToGivePlayableNotPresent = 50.0f;  // percent
    float chanceToGiveRandomShape = 25.0f;         // percent
    bool randomShapeMustBePlayable = true;
    std::uint32_t ticketsForShapeMagic = 2;
};

class ConveyorServices {
public:
    virtual ~ConveyorServices();

    // Whether a level is being played (a current level style sheet), and its settings.
    virtual bool HasLevelStyleSheet() { return true; }
    virtual const ConveyorSettings& GetSettings();

    // The glyphs: completing ones block the belt's input, and at least one must be in play.
    virtual bool IsAnyGlyphCompleting() { return false; }
    virtual bool IsAnyGlyphInPlay() { return true; }
    // The level's glyph transitions stop the belt.
    virtual bool IsGlyphTransitionActive() { return false; }

    // --- The belt: items from the front (farthest along) to the back; each a piece or a
    // power-up, owned by the belt -------------------------------------------------------------
    virtual std::uint32_t GetItemCount();
    virtual CProp* GetItem(std::uint32_t index);
    // At the index (the end when past it).
    virtual void InsertItem(std::uint32_t index, std::unique_ptr<CProp> item);
    [[nodiscard]] virtual std::unique_ptr<CProp> TakeItem(std::uint32_t index);
    virtual float GetSecondsSinceGeneration() { return m_SecondsSinceGeneration; }
    virtual void SetSecondsSinceGeneration(float seconds) { m_SecondsSinceGeneration = seconds; }

    // --- The player mice ------------------------------------------------------------------------
    virtual std::uint32_t GetPlayerMouseCount() { return 1; }
    virtual bool IsPlayerMouseAssigned(std::uint32_t mouse) { return mouse == 0; }
    virtual CPropParvelShape* GetShapeOnMouse(std::uint32_t mouse);
    // The mouse takes the piece (null empties it).
    virtual void SetShapeOnMouse(std::unique_ptr<CPropParvelShape> shape, std::uint32_t mouse);
    [[nodiscard]] virtual std::unique_ptr<CPropParvelShape> TakeShapeOnMouse(std::uint32_t mouse);
    virtual bool IsFalconAttachedToMouse(std::uint32_t /*mouse*/) { return false; }
    virtual void SetFalconAttachedToMouse(bool /*attached*/, std::uint32_t /*mouse*/) {}
    virtual void SetMouseCursor(const char* /*sequenceName*/) {}
    // The application's debug display is on: the belt shows its timing and fill.
    virtual bool ShowsDebugReadout() { return false; }

    // --- The game rules around the belt ---------------------------------------------------------
    // The trap has begun firing: the belt takes no more clicks.
    virtual bool HasTrapBegunFiring() { return false; }
    virtual bool HasFalconGenerator() { return false; }
    virtual bool IsTargetedByFalcon(const CPropParvelShape& /*shape*/) { return false; }
    virtual void SendFalconAfterShape(CPropParvelShapeConveyor& /*conveyor*/,
                                      CPropParvelShape& /*shape*/) {}
    virtual void RecordShapeAction(std::uint32_t /*action*/, std::int32_t /*pieceKind*/) {}

    // --- Conveyor power-ups ---------------------------------------------------------------------
    virtual bool IsPowerUp(const CProp& /*prop*/) { return false; }
    virtual std::int32_t GetPowerUpKind(const CProp& /*powerUp*/) { return 0; }
    virtual float GetPowerUpExtentAbove(const CProp& /*powerUp*/) { return 0; }
    virtual float GetPowerUpExtentBelow(const CProp& /*powerUp*/) { return 0; }
    // A new power-up of the kind; null when there are none.
    [[nodiscard]] virtual std::unique_ptr<CProp> CreatePowerUp(std::int32_t /*kind*/) {
        return nullptr;
    }
    // The player picked the power-up off the belt; it is handed over.
    virtual void OnPowerUpSelected(std::unique_ptr<CProp> /*powerUp*/) {}
    virtual void DrawPowerUpOverlay(CProp& /*powerUp*/) {}

private:
    std::vector<std::unique_ptr<CProp>> m_Items;
    float m_SecondsSinceGeneration = 0;
    std::unique_ptr<CPropParvelShape> m_ShapeOnMouse;
};

// The statistics actions the conveyor records.
inline constexpr std::uint32_t kShapeActionPutBack = 0;
inline constexpr std::uint32_t kShapeActionPowerUpUsed = 7;

// Answers the previous services; null restores the defaults.
std::unique_ptr<ConveyorServices> SetConveyorServices(std::unique_ptr<ConveyorServices> services);
ConveyorServices& GetConveyorServices();
