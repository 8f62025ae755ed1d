#pragma once
// A level: its name, its voice-over, the glyphs the player fills one after another, and the
// settings of the conveyor and the spawners that play it, with the weights of the power-up kinds
// and the meta shapes it offers. A level set owns its levels; the level owns its glyphs, its
// spawners and its power-up weights. The level being played is the current level of the current
// level set.

#include <cstdint>
#include <memory>

#include "objects/properties/array_property.h"
#include "objects/properties/list_item_property.h"
#include "objects/reflection/object.h"

class CPropParvelGlyphStyleSheet;
class CPowerUpPowerUpSpawner;
class CWormSpawner;

// One row of a level's power-up table: a kind and its relative weight.
class CPowerUpProbability : public CObject {
    PARVEL_CLASS(CPowerUpProbability, CObject);

public:
    CPowerUpProbability();
    ~CPowerUpProbability() override;

    ListIndex GetPowerUp() const { return m_PowerUp; }
    void SetPowerUp(ListIndex kind) { m_PowerUp = kind; }
    std::int32_t GetAppearanceProbability() const { return m_AppearanceProbability; }
    void SetAppearanceProbability(std::int32_t weight) { m_AppearanceProbability = weight; }

private:
    ListIndex m_PowerUp = 0;
    std::int32_t m_AppearanceProbability = 20;
};

// The pace classes of piece generation.
enum class ConveyorGenerateRate : std::uint32_t {
    kFastest = 0,
    kFaster = 1,
    kNormal = 2,
    kSlower = 3,
    kSlowest = 4,
};

class CPropParvelLevelStyleSheet : public CObject {
    PARVEL_CLASS(CPropParvelLevelStyleSheet, CObject);

public:
    // The glyph the editor works on, as an index.
    static constexpr std::int32_t kRecentlyEditedGlyph = -1;

    CPropParvelLevelStyleSheet();
    ~CPropParvelLevelStyleSheet() override;

    // Empty glyph entries of a file are dropped, so that every index below the count is a glyph.
    void AfterRead(PointerVisitor* fixUp) override;

    const DString& GetName() const { return m_Name; }
    void SetName(const char* name) { m_Name = name; }
    ListIndex GetVoiceOverAudio() const { return m_LevelVoiceOverAudio; }
    // A play-set library index.
    std::int32_t GetShapeSetToPlay() const { return m_ShapeSetToPlay; }
    void SetShapeSetToPlay(std::int32_t playSet) { m_ShapeSetToPlay = playSet; }
    ConveyorGenerateRate GetConveyorGenerateRate() const {
        return static_cast<ConveyorGenerateRate>(m_ConveyorGenerateRate);
    }
    float GetConveyorBeltSpeedModifier() const { return m_ConveyorBeltSpeedModifier; }
    float GetMaxFullnessForAcceleratedGeneration() const { return m_MaxFullnessForAcceleration; }
    std::int32_t GetChainLightningChance() const { return m_ChainLightningChance; }
    std::int32_t GetFoldOutChance() const { return m_FoldOutChance; }
    std::int32_t GetAccelerateWhenPlayableIsLess() const { return m_AccelerateWhenPlayableIsLess; }
    float GetForcedShapeHintLevel() const { return m_ForcedShapeHintLevel; }
    // The level's worm spawner, or null.
    CWormSpawner* GetWormSpawner() const { return m_WormSpawner.get(); }
    void SetWormSpawner(std::unique_ptr<CWormSpawner> spawner);
    // The level's power-up spawner, or null (the play mode's default then serves).
    CPowerUpPowerUpSpawner* GetPowerUpSpawner() const { return m_PowerUpSpawner.get(); }
    void SetPowerUpSpawner(std::unique_ptr<CPowerUpPowerUpSpawner> spawner);

    // --- Power-up weights -----------------------------------------------------------------------
    std::uint32_t GetPowerUpProbabilityCount() const { return m_PowerUpPropabilities.Count(); }
    CPowerUpProbability* GetPowerUpProbability(std::uint32_t index) const;
    void AddPowerUpProbability(ListIndex kind, std::int32_t weight);

    // --- Glyphs ---------------------------------------------------------------------------------
    std::uint32_t GetGlyphCount() const { return m_Glyphs.Count(); }
    // Null past the last glyph; kRecentlyEditedGlyph first holds the stored index to the glyphs.
    CPropParvelGlyphStyleSheet* GetGlyph(std::int32_t index);
    void AddGlyph(std::unique_ptr<CPropParvelGlyphStyleSheet> glyph);
    // Replaces the glyph at an existing index; nothing past the end.
    void SetGlyph(std::uint32_t index, std::unique_ptr<CPropParvelGlyphStyleSheet> glyph);
    // Nothing unless both indices exist.
    void SwapGlyphs(std::uint32_t first, std::uint32_t second);
    // At min(index, count).
    void InsertGlyph(std::uint32_t index, std::unique_ptr<CPropParvelGlyphStyleSheet> glyph);
    // Takes the glyph out (the rest move down); null past the end.
    [[nodiscard]] std::unique_ptr<CPropParvelGlyphStyleSheet> TakeGlyph(std::uint32_t index);
    std::int32_t GetRecentlyEditedGlyph() const { return m_RecentlyEditedGlyph; }
    // Appends default glyphs until the index exists, then makes it the edited one.
    void SetRecentlyEditedGlyph(std::int32_t index);

    // --- Meta shapes of the current grid (those of the grid type or of an unknown one) ----------
    std::uint32_t GetMetaShapeCount() const { return m_MetaShapeIndexSet.Count(); }
    void AddMetaShape(std::uint32_t libraryIndex);
    std::uint32_t CountMetaShapesForCurrentGrid() const;
    // 0 when there is no k-th one.
    std::uint32_t GetMetaShapeForCurrentGrid(std::uint32_t k) const;
    void SetMetaShapeForCurrentGrid(std::uint32_t k, std::uint32_t libraryIndex);
    // Where the k-th meta shape of the current grid stands in the whole list; k past the last
    // one of the grid gives the place after that last one (the count for none).
    std::uint32_t ListPositionOfCurrentGridMetaShape(std::uint32_t k) const;
    // At min(position, count) of the whole list; removal does nothing past the end.
    void InsertMetaShapeAt(std::uint32_t position, std::uint32_t libraryIndex);
    void RemoveMetaShapeAt(std::uint32_t position);

private:
    DString m_Name;
    ListIndex m_LevelVoiceOverAudio = 0;
    std::int32_t m_ShapeSetToPlay = 0;
    ListIndex m_ConveyorGenerateRate = static_cast<ListIndex>(ConveyorGenerateRate::kNormal);
    float m_ConveyorBeltSpeedModifier = 100;
    float m_MaxFullnessForAcceleration = 25;
    std::int32_t m_RecentlyEditedGlyph = 0;
    PropertyArray<std::uint32_t> m_MetaShapeIndexSet;
    PropertyArray<std::unique_ptr<CPropParvelGlyphStyleSheet>> m_Glyphs;
    std::unique_ptr<CWormSpawner> m_WormSpawner;
    std::int32_t m_ChainLightningChance = 25;
    std::int32_t m_FoldOutChance = 100;
    std::unique_ptr<CPowerUpPowerUpSpawner> m_PowerUpSpawner;
    PropertyArray<std::unique_ptr<CPowerUpProbability>> m_PowerUpPropabilities;
    std::int32_t m_AccelerateWhenPlayableIsLess = 1;
    float m_ForcedShapeHintLevel = 0;
};

// The level being played; null without a current level set or level.
CPropParvelLevelStyleSheet* GetCurrentLevelStyleSheet();
// 0 without a current level.
std::uint32_t GetCurrentLevelGlyphCount();
// A level that stands in for the current level set's while it is set (tests, the editor's
// preview); the caller keeps it alive while it is current, and null ends it.
void SetCurrentLevelStyleSheet(CPropParvelLevelStyleSheet* level);

// The current meta shape of the level in progress, counted among the meta shapes of the current
// level for the current grid and kept below their count.
std::uint32_t GetCurrentMetaShapeIndex();
void SetCurrentMetaShapeIndex(std::uint32_t index);
std::uint32_t GetCurrentMetaShape();
