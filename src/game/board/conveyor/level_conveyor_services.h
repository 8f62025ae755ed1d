#pragma once
// The conveyor services of the game: the belt's items live in the level in progress, each in a
// carrier, so that a suspended game keeps them; the held pieces are the mouse controller's (the
// system mouse's in the level in progress); the glyph states, the level's transitions and the
// statistics are the level's. Installed at start-up with the board services and kept until the
// shut-down.

#include <memory>

#include "game/board/conveyor/conveyor_services.h"

class LevelConveyorServices : public ConveyorServices {
public:
    bool HasLevelStyleSheet() override;
    // The current level's settings and the play mode's, read again at every call.
    const ConveyorSettings& GetSettings() override;
    bool IsAnyGlyphCompleting() override;
    bool IsAnyGlyphInPlay() override;
    bool IsGlyphTransitionActive() override;

    std::uint32_t GetItemCount() override;
    CProp* GetItem(std::uint32_t index) override;
    void InsertItem(std::uint32_t index, std::unique_ptr<CProp> item) override;
    [[nodiscard]] std::unique_ptr<CProp> TakeItem(std::uint32_t index) override;
    float GetSecondsSinceGeneration() override;
    void SetSecondsSinceGeneration(float seconds) override;

    // The mice are the mouse controller's; a message's system-mouse index reaches the system
    // mouse.
    std::uint32_t GetPlayerMouseCount() override;
    bool IsPlayerMouseAssigned(std::uint32_t mouse) override;
    CPropParvelShape* GetShapeOnMouse(std::uint32_t mouse) override;
    void SetShapeOnMouse(std::unique_ptr<CPropParvelShape> shape, std::uint32_t mouse) override;
    [[nodiscard]] std::unique_ptr<CPropParvelShape> TakeShapeOnMouse(std::uint32_t mouse) override;
    bool IsFalconAttachedToMouse(std::uint32_t mouse) override;
    void SetFalconAttachedToMouse(bool attached, std::uint32_t mouse) override;
    // Only the "Menu Cursor" is asked for.
    void SetMouseCursor(const char* sequenceName) override;

    void RecordShapeAction(std::uint32_t action, std::int32_t pieceKind) override;
    // The game manager's trap.
    bool HasTrapBegunFiring() override;

    // The belt's power-ups are the power-ups' own props.
    bool IsPowerUp(const CProp& prop) override;
    std::int32_t GetPowerUpKind(const CProp& powerUp) override;
    float GetPowerUpExtentAbove(const CProp& powerUp) override;
    float GetPowerUpExtentBelow(const CProp& powerUp) override;
    [[nodiscard]] std::unique_ptr<CProp> CreatePowerUp(std::int32_t kind) override;
    void OnPowerUpSelected(std::unique_ptr<CProp> powerUp) override;
    void DrawPowerUpOverlay(CProp& powerUp) override;

    // The falcons of the game manager's generator.
    bool HasFalconGenerator() override;
    bool IsTargetedByFalcon(const CPropParvelShape& shape) override;
    void SendFalconAfterShape(CPropParvelShapeConveyor& conveyor, CPropParvelShape& shape) override;

private:
    ConveyorSettings m_Settings;
};

// Installs the services; answers the previous ones.
std::unique_ptr<ConveyorServices> InstallLevelConveyorServices();
