#pragma once
// Fixtures of the level-set, power-up and play-mode tests: content files for their libraries
// (two power-up kinds, two play modes, the "Template" and "Anubis" level sets), and play hooks a
// test fills with a player, a conveyor and a level in progress.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/board/play_hooks.h"
#include "game/board/power_ups.h"

class CParvelPrimitive;

namespace fixtures {

// Writes the content and registers the libraries with their folders; the level sets' library
// scans afresh.
void WritePlayContent();
// The index of the meta shape of that name, an empty figure added to the library (after an
// empty "!None" at index 0) when it is not there yet.
std::uint32_t MetaShapeNamed(const char* name);
// A level-set file of the class, with levels of the names given.
std::string LevelSetText(const char* className, const char* name,
                         const std::vector<std::string>& levels);

// Installed for the life of the object.
class TestPlayHooks : public PlayHooks {
public:
    TestPlayHooks();
    ~TestPlayHooks() override;
    TestPlayHooks(const TestPlayHooks&) = delete;
    TestPlayHooks& operator=(const TestPlayHooks&) = delete;

    bool HasCurrentPlayer() override { return hasPlayer; }
    std::int32_t GetPlayerVariable(const char* name) override;
    void SetPlayerVariable(const char* name, std::int32_t value) override;
    std::int32_t GetCurrentLevelSetIndex() override { return levelSetIndex; }
    std::int32_t GetCurrentGridType() override { return gridType; }
    std::int32_t GetMetaShapeGridType(std::uint32_t libraryIndex) override;
    CProp* GetLevelProp() override { return level.get(); }
    bool HasConveyor() override { return hasConveyor; }
    float GetPowerUpFill() override { return fullness; }
    CPropParvelPowerUp* AddPowerUpToConveyor() override;
    std::uint32_t CountPowerUpsOnConveyor() override;
    bool IsShapeOnMainMouse() override { return shapeOnMouse; }
    std::uint32_t GetGlyphCount() override;
    std::uint32_t GetGlyphStatus(std::uint32_t glyph) override;
    std::uint32_t GetOpenPrimitiveCount(std::uint32_t glyph) override;
    CParvelPrimitive* GetOpenPrimitive(std::uint32_t glyph, std::uint32_t index) override;
    std::vector<std::unique_ptr<CProp>>* GetBoardPowerUps() override { return &boardPowerUps; }
    std::uint32_t GetWhichMetaShapeIsCurrent() override { return whichMetaShape; }
    void SetWhichMetaShapeIsCurrent(std::uint32_t index) override { whichMetaShape = index; }
    void AddToLevelScore(std::int32_t points) override { levelScore += points; }
    const CProp* GetBoardPowerUpPrototype() override { return prototype.get(); }

    bool hasPlayer = false;
    std::map<std::string, std::int32_t> variables;
    std::int32_t levelSetIndex = 0;
    std::int32_t gridType = -1;
    std::map<std::uint32_t, std::int32_t> metaShapeGrids;  // unknown (-1) when absent
    std::unique_ptr<CProp> level;
    bool hasConveyor = false;
    float fullness = 0;
    // Whether the conveyor makes a power-up when asked, and those it made, oldest first.
    bool conveyorMakesPowerUps = true;
    std::vector<std::unique_ptr<CPropParvelPowerUp>> conveyor;
    bool shapeOnMouse = false;
    // Per glyph: its status and its open primitives.
    std::vector<std::uint32_t> glyphStatus;
    std::vector<std::vector<CParvelPrimitive*>> openPerGlyph;
    std::vector<std::unique_ptr<CProp>> boardPowerUps;
    std::uint32_t whichMetaShape = 0;
    std::int32_t levelScore = 0;
    std::unique_ptr<CProp> prototype;

private:
    std::unique_ptr<PlayHooks> m_Previous;
};

}  // namespace fixtures
