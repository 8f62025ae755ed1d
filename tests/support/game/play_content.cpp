#include "support/game/play_content.h"

#include <gtest/gtest.h>

#include "game/board/level_set.h"
#include "game/board/meta_shapes.h"
#include "game/rules/game_play_mode.h"
#include "props/prop.h"
#include "support/game_folder.h"

namespace fixtures {
namespace {

// A failed write records a fatal failure but returns from this helper alone; WritePlayContent
// carries on with its next file.
void WriteIn(const char* folder, const char* name, const char* typeName, const std::string& text) {
    ASSERT_TRUE(WriteGameFile(std::string(folder) + "/" + name + "." + typeName, text));
}

}  // namespace

std::uint32_t MetaShapeNamed(const char* name) {
    MetaShapeStyleSheetLibrary& figures = GetMetaShapeStyleSheetLibrary();
    // "!None" is looked up first, so in an empty library it takes index 0 and the wanted figure
    // index 1. Names already there are not added twice, which makes repeated calls harmless.
    for (const char* wanted : {"!None", name})
        if (figures.Find(wanted) < 0) {
            auto figure = std::make_unique<CParvelMetaShapeStyleSheet>();
            figure->ResetToDefaults();
            EXPECT_GE(figures.AddLoadedItem(std::move(figure), wanted), 0) << wanted;
        }
    return static_cast<std::uint32_t>(figures.Find(name));
}

std::string LevelSetText(const char* className, const char* name,
                         const std::vector<std::string>& levels) {
    std::string text = std::string(className) + "\n{\nName=" + name + "\n";
    // Without levels the whole Levels block is left out; two names give one array holding two
    // Level entries.
    if (!levels.empty()) {
        text += "Levels=Array\n{\n";
        for (const std::string& level : levels)
            text += "Level=CPropParvelLevelStyleSheet\n{\nName=" + level + "\n}\n";
        text += "}\n";
    }
    return text + "}\n";
}

void WritePlayContent() {
    using PowerUps = PowerUpStyleSheetLibrary;
    WriteIn(PowerUps::kFolder, "!None", PowerUps::kTypeName,
            "CPropParvelPowerUpStyleSheet\n{\n}\n");
    WriteIn(PowerUps::kFolder, "Hint", PowerUps::kTypeName, "CPropParvelPowerUpStyleSheet\n{\n}\n");
    RegisterPowerUpStyleSheetLibrary();
    GetPowerUpStyleSheetLibrary().SetPendingFolder(nullptr, PowerUps::kFolder, 0);

    using Modes = GamePlayModeLibrary;
    WriteIn(Modes::kFolder, "Normal", Modes::kTypeName, "CParvelGamePlayMode\n{\n}\n");
    WriteIn(Modes::kFolder, "Relaxed", Modes::kTypeName,
            "CParvelGamePlayMode\n{\n\tShow Trap Arrows=False\n}\n");
    RegisterGamePlayModeLibrary();
    GetGamePlayModeLibrary().SetPendingFolder(nullptr, Modes::kFolder, 0);

    WriteIn(LevelSetManager::kFolder, "Template", LevelSetManager::kTypeName,
            LevelSetText("CPropParvelLevelSet", "Template", {"Template Level"}));
    WriteIn(LevelSetManager::kFolder, "Anubis", LevelSetManager::kTypeName,
            LevelSetText("CPropParvelLevelSet", "Anubis", {"Anubis 1", "Anubis 2"}));
    RegisterLevelSetLibrary();
    GetLevelSetManager().ClearEntries();
    GetLevelSetManager().SetPendingFolder(nullptr, LevelSetManager::kFolder, 0);
}

// The slot takes a unique_ptr, so it formally owns this object until the destructor releases it.
// m_Previous is declared last, so the members a hook answers from are already built when the
// object goes in.
TestPlayHooks::TestPlayHooks() : m_Previous(SetPlayHooks(std::unique_ptr<PlayHooks>(this))) {}

// Releases whatever the slot holds at that moment, so nested hooks must be destroyed in the
// reverse order of their making.
TestPlayHooks::~TestPlayHooks() {
    // The slot holds this object; it is let go, not deleted, as the test owns it.
    (void)SetPlayHooks(std::move(m_Previous)).release();
}

// Looks up with find, so that reading an unknown name gives 0 without adding an entry to the map.
std::int32_t TestPlayHooks::GetPlayerVariable(const char* name) {
    auto it = variables.find(name);
    return hasPlayer && it != variables.end() ? it->second : 0;
}

void TestPlayHooks::SetPlayerVariable(const char* name, std::int32_t value) {
    // Without a player the write is dropped, and values stored earlier stay in the map, hidden
    // until hasPlayer is true again.
    if (hasPlayer)
        variables[name] = value;
}

std::int32_t TestPlayHooks::GetMetaShapeGridType(std::uint32_t libraryIndex) {
    auto it = metaShapeGrids.find(libraryIndex);
    return it != metaShapeGrids.end() ? it->second : -1;
}

CPropParvelPowerUp* TestPlayHooks::AddPowerUpToConveyor() {
    if (!conveyorMakesPowerUps)
        return nullptr;
    auto powerUp = std::make_unique<CPropParvelPowerUp>();
    powerUp->ResetToDefaults();
    powerUp->SetCurrentPosition({600, 40});
    conveyor.push_back(std::move(powerUp));
    // The conveyor keeps ownership; the pointer survives growth of the vector, since only the
    // unique_ptr moves.
    return conveyor.back().get();
}

std::uint32_t TestPlayHooks::CountPowerUpsOnConveyor() {
    return static_cast<std::uint32_t>(conveyor.size());
}

std::uint32_t TestPlayHooks::GetGlyphCount() {
    return static_cast<std::uint32_t>(openPerGlyph.size());
}

std::uint32_t TestPlayHooks::GetGlyphStatus(std::uint32_t glyph) {
    // The glyph count comes from openPerGlyph, so glyphStatus may be shorter: with two glyphs and
    // one status, glyph 1 reports 0.
    return glyph < glyphStatus.size() ? glyphStatus[glyph] : 0;
}

std::uint32_t TestPlayHooks::GetOpenPrimitiveCount(std::uint32_t glyph) {
    return glyph < openPerGlyph.size() ? static_cast<std::uint32_t>(openPerGlyph[glyph].size()) : 0;
}

CParvelPrimitive* TestPlayHooks::GetOpenPrimitive(std::uint32_t glyph, std::uint32_t index) {
    if (glyph >= openPerGlyph.size() || index >= openPerGlyph[glyph].size())
        return nullptr;
    return openPerGlyph[glyph][index];
}

}  // namespace fixtures
