#pragma once
// The play hooks of the game: the level sets, power-ups and play modes reach the game manager, the
// level in progress, the current player profile, the conveyor and the common data through them.

#include "game/board/play_hooks.h"

class GamePlayHooks : public PlayHooks {
public:
    // The current player profile's integer variables.
    bool HasCurrentPlayer() override;
    std::int32_t GetPlayerVariable(const char* name) override;
    void SetPlayerVariable(const char* name, std::int32_t value) override;

    std::int32_t GetCurrentLevelSetIndex() override;
    std::int32_t GetCurrentGridType() override;
    CProp* GetLevelProp() override;
    bool IsShapeOnMainMouse() override;
    // The game manager's conveyor.
    bool HasConveyor() override;
    float GetPowerUpFill() override;
    CPropParvelPowerUp* AddPowerUpToConveyor() override;
    std::uint32_t CountPowerUpsOnConveyor() override;

    std::uint32_t GetGlyphCount() override;
    std::uint32_t GetGlyphStatus(std::uint32_t glyph) override;
    std::uint32_t GetOpenPrimitiveCount(std::uint32_t glyph) override;
    CParvelPrimitive* GetOpenPrimitive(std::uint32_t glyph, std::uint32_t index) override;
    std::vector<std::unique_ptr<CProp>>* GetBoardPowerUps() override;
    std::uint32_t GetWhichMetaShapeIsCurrent() override;
    void SetWhichMetaShapeIsCurrent(std::uint32_t index) override;
    void AddToLevelScore(std::int32_t points) override;

    const CProp* GetBoardPowerUpPrototype() override;
    std::int32_t GetPowerupPowerupPoints() override;
    std::int32_t GetPowerupPoints() override;
    float GetTimeForPowerupToExpand() override;
    ListIndex GetSquishPowerupPowerupAudio() override;
};

// Installs GamePlayHooks.
void InstallGamePlayHooks();
