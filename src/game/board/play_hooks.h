#pragma once
// What the level sets, power-ups and play modes ask of the game around them: the current
// player's profile, the game manager's current level set and level prop, the conveyor, the level
// in progress and the common tuning data. Each answer has a default that leaves the classes
// working on their own (no player, level set 0, no conveyor, no level); the game installs the
// real hooks at start-up. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/math/points.h"
#include "objects/properties/list_item_property.h"

class CParvelPrimitive;
class CProp;
class CPropParvelPowerUp;

class PlayHooks {
public:
    virtual ~PlayHooks() = default;

    // --- The current player profile -------------------------------------------------------------
    virtual bool HasCurrentPlayer() { return false; }
    // The player's integer variable, 0 when it does not exist or there is no player.
    virtual std::int32_t GetPlayerVariable(const char* /*name*/) { return 0; }
    // Nothing without a current player.
    virtual void SetPlayerVariable(const char* /*name*/, std::int32_t /*value*/) {}

    // --- The game manager -----------------------------------------------------------------------
    virtual std::int32_t GetCurrentLevelSetIndex() { return 0; }
    // -1 when the level, its play set or the play set's grid is unknown.
    virtual std::int32_t GetCurrentGridType() { return -1; }
    // The grid type of a meta-shape library entry, -1 when unknown.
    virtual std::int32_t GetMetaShapeGridType(std::uint32_t /*libraryIndex*/) { return -1; }
    // The level prop of the running level, or null.
    virtual CProp* GetLevelProp() { return nullptr; }

    // --- The conveyor of the visible layouts ----------------------------------------------------
    virtual bool HasConveyor() { return false; }
    // The conveyor's fill that the power-up spawner reads, 0 to 1.
    virtual float GetPowerUpFill() { return 0; }
    // Makes a power-up of a kind drawn by the level's probabilities and puts it on the belt, which
    // owns it; null when none is made.
    virtual CPropParvelPowerUp* AddPowerUpToConveyor() { return nullptr; }
    // The belt's items that are power-ups.
    virtual std::uint32_t CountPowerUpsOnConveyor() { return 0; }
    // Whether the main mouse carries a piece.
    virtual bool IsShapeOnMainMouse() { return false; }

    // --- The level in progress ------------------------------------------------------------------
    virtual std::uint32_t GetGlyphCount() { return 0; }
    virtual std::uint32_t GetGlyphStatus(std::uint32_t /*glyph*/) { return 0; }
    virtual std::uint32_t GetOpenPrimitiveCount(std::uint32_t /*glyph*/) { return 0; }
    virtual CParvelPrimitive* GetOpenPrimitive(std::uint32_t /*glyph*/, std::uint32_t /*index*/) {
        return nullptr;
    }
    // The power-ups lying on the board, or null without a level in progress.
    virtual std::vector<std::unique_ptr<CProp>>* GetBoardPowerUps() { return nullptr; }
    // The index of the current meta shape ("Which Metashape is Current").
    virtual std::uint32_t GetWhichMetaShapeIsCurrent() { return 0; }
    virtual void SetWhichMetaShapeIsCurrent(std::uint32_t /*index*/) {}
    virtual void AddToLevelScore(std::int32_t /*points*/) {}

    // --- The common tuning data -----------------------------------------------------------------
    // The board power-up that SpawnBoardPowerUp clones, or null.
    virtual const CProp* GetBoardPowerUpPrototype() { return nullptr; }
    virtual std::int32_t GetPowerupPowerupPoints() { return 500; }
    virtual std::int32_t GetPowerupPoints() { return 250; }
    virtual float GetTimeForPowerupToExpand() { return 0.5f; }
    virtual ListIndex GetSquishPowerupPowerupAudio() { return 0; }
};

// Answers the previous hooks; null restores the defaults.
std::unique_ptr<PlayHooks> SetPlayHooks(std::unique_ptr<PlayHooks> hooks);
PlayHooks& GetPlayHooks();
