/*
 * Holds the tuning values as private fields with built-in defaults and hands them out through
 * read-only getters. The property registration fills the fields, so a getter returns whatever was
 * loaded, without checking or clamping it. Sounds, particles, sequences and fonts are stored as
 * indices into their libraries, while templates and statements are owned objects lent out as raw
 * pointers. CopyIntoBoardTuning is the way these values reach the board.
 */
#pragma once
// CParvelData: the game's tuning values that belong to no level, play mode or style sheet: the
// sounds, particles and delays of power build and fold-out, the colours of open board primitives,
// the fading of deep pieces, score values, power-up clones, the statements run when the last
// tutorial or bonus level is unlocked, the levels per bin and the rank voice-overs. The object
// named "CommonParvelData" of the general object library holds them; the library owns it.

#include <cstdint>
#include <memory>

#include "objects/properties/array_property.h"
#include "objects/properties/list_item_property.h"
#include "objects/reflection/object.h"
#include "pixels/color_value.h"

// Declarations suffice because the header holds these types only by pointer or reference; the
// source file includes the full classes where it destroys or fills them.
class CProp;
class CStatement;
struct BoardTuning;

class CParvelData : public CObject {
    PARVEL_CLASS(CParvelData, CObject);

public:
    CParvelData();
    ~CParvelData() override;

    // A ListIndex does not say which library it belongs to. The power build getters for power up,
    // create and destroy return audio indices, the two particle getters below them return particle
    // system indices.
    ListIndex GetShapePowerBuildPowerUp() const { return m_ShapePowerBuildPowerUp; }
    ListIndex GetShapePowerBuildCreate() const { return m_ShapePowerBuildCreate; }
    ListIndex GetShapePowerBuildDestroy() const { return m_ShapePowerBuildDestroy; }
    ListIndex GetPowerBuildCreateParticles() const { return m_PowerBuildCreateParticles; }
    ListIndex GetPowerBuildDestroyParticles() const { return m_PowerBuildDestroyParticles; }
    float GetShapePlaceToBuildUpDelay() const { return m_ShapePlaceToBuildUpDelay; }
    float GetBuildUpToFoldOutDelay() const { return m_BuildUpToFoldOutDelay; }
    float GetDelayBetweenDeleteAndSound() const { return m_DelayBetweenDeleteAndSound; }
    ListIndex GetChainLightningMarkerParticles() const { return m_ChainLightningMarkerParticles; }
    ListIndex GetChainLightningStrikesParticles() const { return m_ChainLightningStrikesParticles; }
    ListIndex GetLightningStrikeSound() const { return m_LightningStrikeSound; }
    // The fold-out markers and effects are indices into the sequence library.
    ListIndex GetFoldOutSmallMarker() const { return m_FoldOutSmallMarker; }
    ListIndex GetFoldOutMediumMarker() const { return m_FoldOutMediumMarker; }
    ListIndex GetFoldOutLargeMarker() const { return m_FoldOutLargeMarker; }
    ListIndex GetFoldOutSmallEffect() const { return m_FoldOutSmallEffect; }
    ListIndex GetFoldOutMediumEffect() const { return m_FoldOutMediumEffect; }
    ListIndex GetFoldOutLargeEffect() const { return m_FoldOutLargeEffect; }
    // Percentages, not factors: a caller that multiplies by one has to divide by 100, so that 130
    // becomes 1.3.
    float GetConveyorRatePercentageFastest() const { return m_ConveyorRateFastest; }
    float GetConveyorRatePercentageFaster() const { return m_ConveyorRateFaster; }
    float GetConveyorRatePercentageNormal() const { return m_ConveyorRateNormal; }
    float GetConveyorRatePercentageSlower() const { return m_ConveyorRateSlower; }
    float GetConveyorRatePercentageSlowest() const { return m_ConveyorRateSlowest; }
    // Entry depth - 1; magenta for a depth outside the list.
    const ColorValue* GetOpenFilledColorByDepth(std::int32_t depth) const;
    // Points at the field itself, so it is never null and shows later changes of the colour for as
    // long as this object lives.
    const ColorValue* GetPrimitiveOpenOutline() const { return &m_PrimitiveOpenOutline; }
    float GetDeepShapeDelayBeforeFadeOut() const { return m_DeepShapeDelayBeforeFadeOut; }
    float GetDeepShapeDesiredAlpha() const { return m_DeepShapeDesiredAlpha; }
    float GetDeepShapeAlphaFade() const { return m_DeepShapeAlphaFade; }
    bool GetRemoveDeepShapes() const { return m_RemoveDeepShapes; }
    float GetTimeForPowerupToExpand() const { return m_TimeForPowerupToExpand; }
    ListIndex GetSquishPowerupPowerupAudio() const { return m_SquishPowerupPowerupAudio; }
    // The templates stay owned by this object and are null when none was set. A caller clones one
    // and must neither delete it nor put the template itself into a layout.
    CProp* GetPowerupPowerupToClone1() const { return m_PowerupPowerupToClone1.get(); }
    CProp* GetPowerupPowerupToClone2() const { return m_PowerupPowerupToClone2.get(); }
    // Lent in the same way as the templates: null when no statement was set, and not the caller's
    // to delete.
    CStatement* GetUnlockedLastTutLevel() const { return m_UnlockedLastTutLevel.get(); }
    CStatement* GetUnlockedLastBonusLevel() const { return m_UnlockedLastBonusLevel.get(); }
    std::int32_t GetWormKilledPoints() const { return m_WormKilledPoints; }
    std::int32_t GetWormEatsPrimitivePenalty() const { return m_WormEatsPrimitivePenalty; }
    std::int32_t GetPowerupPowerupPoints() const { return m_PowerupPowerupPoints; }
    std::int32_t GetPowerupPoints() const { return m_PowerupPoints; }
    ListIndex GetFloatingTextFont() const { return m_FloatingTextFont; }
    std::int32_t GetNumLevelsPerBin() const { return m_NumLevelsPerBin; }
    // Points at the member array and is never null, though the array may be empty. Its elements
    // are indices into the audio library.
    const PropertyArray<ListIndex>* GetRankVoiceOvers() const { return &m_RankVoiceOvers; }

    // The values pieces and primitives read, copied for the board.
    void CopyIntoBoardTuning(BoardTuning& tuning, float pixelsPerShapeWidth) const;

private:
    ListIndex m_ShapePowerBuildPowerUp = 0;
    ListIndex m_ShapePowerBuildCreate = 0;
    ListIndex m_ShapePowerBuildDestroy = 0;
    ListIndex m_PowerBuildCreateParticles = 0;
    ListIndex m_PowerBuildDestroyParticles = 0;
    // This delay and the two after it are in seconds.
    float m_ShapePlaceToBuildUpDelay = 0.1f;
    float m_BuildUpToFoldOutDelay = 0.2f;
    float m_DelayBetweenDeleteAndSound = 0.2f;
    ListIndex m_ChainLightningMarkerParticles = 0;
    ListIndex m_ChainLightningStrikesParticles = 0;
    ListIndex m_LightningStrikeSound = 0;
    // Three sizes of marker and three of effect, each an index into the sequence library.
    ListIndex m_FoldOutSmallMarker = 0;
    ListIndex m_FoldOutMediumMarker = 0;
    ListIndex m_FoldOutLargeMarker = 0;
    ListIndex m_FoldOutSmallEffect = 0;
    ListIndex m_FoldOutMediumEffect = 0;
    ListIndex m_FoldOutLargeEffect = 0;
    float m_ConveyorRateFastest = 160;
    float m_ConveyorRateFaster = 130;
    float m_ConveyorRateNormal = 100;
    float m_ConveyorRateSlower = 70;
    float m_ConveyorRateSlowest = 40;
    // Starts without entries, and then GetOpenFilledColorByDepth returns its fallback colour for
    // each depth.
    PropertyArray<ColorValue> m_PrimitiveInGameOpenFilledColor;
    ColorValue m_PrimitiveOpenOutline{64, 64, 64, 255};
    float m_DeepShapeDelayBeforeFadeOut = 0.3f;
    // A ratio from 0 to 1, not a colour's 0 to 255.
    float m_DeepShapeDesiredAlpha = 0.25f;
    // Change of that ratio per second.
    float m_DeepShapeAlphaFade = 0.05f;
    float m_TimeForPowerupToExpand = 0.5f;
    ListIndex m_SquishPowerupPowerupAudio = 0;
    bool m_RemoveDeepShapes = false;
    // Declared through forward-declared classes, which is why the destructor must stay in the
    // source file.
    std::unique_ptr<CProp> m_PowerupPowerupToClone1;
    std::unique_ptr<CProp> m_PowerupPowerupToClone2;
    std::unique_ptr<CStatement> m_UnlockedLastTutLevel;
    std::unique_ptr<CStatement> m_UnlockedLastBonusLevel;
    std::int32_t m_WormKilledPoints = 500;
    // Stored as a positive number: it states the size of the penalty, so whoever applies it has to
    // supply the sign.
    std::int32_t m_WormEatsPrimitivePenalty = 200;
    std::int32_t m_PowerupPowerupPoints = 500;
    std::int32_t m_PowerupPoints = 250;
    // An index into the font library, unlike the sound and sequence indices above.
    ListIndex m_FloatingTextFont = 0;
    std::int32_t m_NumLevelsPerBin = 3;
    PropertyArray<ListIndex> m_RankVoiceOvers;
};

// The "CommonParvelData" object, looked up by name once per run; a fresh object when the library
// has none.
CParvelData& GetCommonParvelData();
