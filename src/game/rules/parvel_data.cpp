/*
 * Registers the tuning values as named properties with defaults, ranges and units, and gives the
 * rest of the game access to the one shared set. GetCommonParvelData finds that set by name in the
 * general object library and falls back to a built-in object of default values, so callers always
 * get a usable reference. The board does not read the object directly for its pieces:
 * CopyIntoBoardTuning writes the values into a BoardTuning, which then stands apart from later
 * changes here.
 */
#include "game/rules/parvel_data.h"

#include "frames/sequences/sequence_library.h"
#include "game/board/board_services.h"
#include "objects/libraries/object_library.h"
#include "objects/reflection/class_registration.h"
#include "pixels/color_property.h"
#include "props/particles/particle_system.h"
#include "props/prop.h"
#include "script/statement.h"
#include "shapes/fonts/font_library.h"
#include "sound/audio_library.h"

namespace {

// Builds the property that describes one element of the voice-over array: an index into the audio
// library, 0 by default. The library is passed as a function, so it is reached through the call
// and not captured as an object here.
std::unique_ptr<Property> MakeAudioElement() {
    return std::make_unique<ListItemProperty>(
        "Rank Audio/Rank Voice Over", 0, ListSource(GetAudioLibrary), Property::Visibility::kShown,
        nullptr, nullptr, false);
}

// Shown for a depth that has no colour of its own.
const ColorValue kNoDepthColour{255, 0, 255, 255};

// The name under which content must store the object; under another name the lookup misses it and
// the built-in defaults apply.
constexpr const char* kCommonDataName = "CommonParvelData";

}  // namespace

// The defaults given here repeat the member initialisers in the header. Change both together, or
// an object that takes its values from the initialisers, such as the fallback in
// GetCommonParvelData, will differ from what the properties state.
PARVEL_REGISTER(CParvelData, 0.0f) {
    // The member name is set as text and differs from the C++ field, so renaming the field does
    // not change it.
    r.Array<&Self::m_RankVoiceOvers>("Rank Audio/Rank Voice Overs", MakeAudioElement())
        .SetMemberName("m_RankVoiceOverAudioIndexArray");
    r.Object<&Self::m_UnlockedLastTutLevel>("Unlocked Last Tut Level");
    r.Object<&Self::m_UnlockedLastBonusLevel>("Unlocked Last Bonus Level");
    r.Int<&Self::m_NumLevelsPerBin>("Num Levels Per Bin")
        .Default(3)
        .Help(
            "This is how many levels you play before the game tries to switch to a new level "
            "set (for Anubus, Isis, and Ra only).");
    // The five conveyor rates are percentages and independent of one another: nothing here
    // enforces that slowest stays below slower, and so on up to fastest.
    r.Float<&Self::m_ConveyorRateSlowest>("Conveyor/Conveyor Rate Percentage Slowest")
        .Default(40)
        .Range(10, 250);
    r.Float<&Self::m_ConveyorRateSlower>("Conveyor/Conveyor Rate Percentage Slower")
        .Default(70)
        .Range(10, 250);
    r.Float<&Self::m_ConveyorRateNormal>("Conveyor/Conveyor Rate Percentage Normal").Default(100);
    r.Float<&Self::m_ConveyorRateFaster>("Conveyor/Conveyor Rate Percentage Faster")
        .Default(130)
        .Range(10, 250);
    r.Float<&Self::m_ConveyorRateFastest>("Conveyor/Conveyor Rate Percentage Fastest")
        .Default(160)
        .Range(10, 250);
    r.ListItem<&Self::m_ShapePowerBuildPowerUp>("Power Build Shape/Shape Power Build Power Up",
                                                GetAudioLibrary);
    r.ListItem<&Self::m_ShapePowerBuildCreate>("Power Build Shape/Shape Power Build Create",
                                               GetAudioLibrary);
    r.ListItem<&Self::m_ShapePowerBuildDestroy>("Power Build Shape/Shape Power Build Destroy",
                                                GetAudioLibrary);
    // Unlike the other delays of this group, whose range begins at 0, this one has a lower bound
    // of 0.09 seconds.
    r.Float<&Self::m_ShapePlaceToBuildUpDelay>("Power Build Shape/Shape Place To Build Up Delay")
        .Default(0.1f)
        .Range(0.09f, 9e9f)
        .Step(0.05f)
        .Units("seconds");
    r.Float<&Self::m_BuildUpToFoldOutDelay>("Power Build Shape/Build Up To Fold Out Delay")
        .Default(0.2f)
        .Range(0, 9e9f)
        .Step(0.05f)
        .Units("seconds");
    r.Float<&Self::m_DelayBetweenDeleteAndSound>("Power Build Shape/Delay Between Delete And Sound")
        .Default(0.2f)
        .Range(0, 9e9f)
        .Step(0.05f)
        .Units("seconds");
    r.ListItem<&Self::m_PowerBuildCreateParticles>("Power Build Shape/Create Particles",
                                                   GetParticleSystemLibrary);
    r.ListItem<&Self::m_PowerBuildDestroyParticles>("Power Build Shape/Destroy Particles",
                                                    GetParticleSystemLibrary);
    r.ListItem<&Self::m_ChainLightningMarkerParticles>(
        "Chain Lightning/Chain Lightning Marker Particles", GetParticleSystemLibrary);
    r.ListItem<&Self::m_ChainLightningStrikesParticles>(
        "Chain Lightning/Chain Lightning Strikes Particles", GetParticleSystemLibrary);
    r.ListItem<&Self::m_LightningStrikeSound>("Chain Lightning/Lightning Strike Sound",
                                              GetAudioLibrary);
    r.ListItem<&Self::m_FoldOutSmallMarker>("Fold Out/Fold Out Small Marker", GetSequenceLibrary);
    r.ListItem<&Self::m_FoldOutMediumMarker>("Fold Out/Fold Out Medium Marker", GetSequenceLibrary);
    r.ListItem<&Self::m_FoldOutLargeMarker>("Fold Out/Fold Out Large Marker", GetSequenceLibrary);
    r.ListItem<&Self::m_FoldOutSmallEffect>("Fold Out/Fold Out Small Effect", GetSequenceLibrary);
    r.ListItem<&Self::m_FoldOutMediumEffect>("Fold Out/Fold Out Medium Effect", GetSequenceLibrary);
    r.ListItem<&Self::m_FoldOutLargeEffect>("Fold Out/Fold Out Large Effect", GetSequenceLibrary);
    // One colour for each depth, with the first entry for depth 1. The item default, white at
    // alpha 140, describes a single entry; it does not put entries into the list.
    ArrayProperty& filled = r.Array<&Self::m_PrimitiveInGameOpenFilledColor>(
        "Primitive/Primitive Open Filled by Depth", "Primitive/Filled Color");
    filled.SetMemberName("m_PrimitiveInGameOpenFilledColor");
    filled.Item<ColorProperty>().Default(255, 255, 255, 140).WithAlpha();
    r.Color<&Self::m_PrimitiveOpenOutline>("Primitive/Primitive Open Outline")
        .Default(64, 64, 64, 255)
        .WithAlpha();
    r.Float<&Self::m_DeepShapeDelayBeforeFadeOut>("Deep Shape/Delay Before Fade Out")
        .Default(0.3f)
        .Range(0, 9e9f)
        .Step(0.1f)
        .Units("seconds");
    // Alpha is a ratio from 0 to 1 here, while the colours above use 0 to 255. A value of 0.25
    // corresponds to about 64 on that scale.
    r.Float<&Self::m_DeepShapeDesiredAlpha>("Deep Shape/Desired Alpha")
        .Default(0.25f)
        .Range(0, 1)
        .Step(0.05f)
        .Units("ratio");
    // A speed, not a duration: going from alpha 1 to the default 0.25 at 0.05 per second takes 15
    // seconds.
    r.Float<&Self::m_DeepShapeAlphaFade>("Deep Shape/Alpha Fade")
        .Default(0.05f)
        .Range(0, 9e9f)
        .Step(0.05f)
        .Units("ratio/second");
    r.Bool<&Self::m_RemoveDeepShapes>("Deep Shape/Remove Deep Shapes").Default(false);
    r.Int<&Self::m_WormKilledPoints>("Score/Worm Killed Points").Default(500);
    r.Int<&Self::m_WormEatsPrimitivePenalty>("Score/Worm Eats Primitive Penalty")
        .Default(200)
        .Units("points");
    r.Int<&Self::m_PowerupPowerupPoints>("Score/Powerup Powerup Points").Default(500);
    r.Int<&Self::m_PowerupPoints>("Score/Powerup Points").Default(250);
    r.ListItem<&Self::m_FloatingTextFont>("Score/Floating Text Font", GetFontLibrary);
    // The two clone templates and the two unlock statements are objects owned by this one, and
    // their pointers are null when the content sets none.
    r.Object<&Self::m_PowerupPowerupToClone1>("Powerups/Powerup Powerup To Clone1");
    r.Object<&Self::m_PowerupPowerupToClone2>("Powerups/Powerup Powerup To Clone2");
    r.Float<&Self::m_TimeForPowerupToExpand>("Powerups/Time For Powerup To Expand")
        .Default(0.5f)
        .Range(0, 10)
        .Step(0.1f)
        .Units("seconds");
    r.ListItem<&Self::m_SquishPowerupPowerupAudio>("Powerups/Squish Powerup Powerup Audio",
                                                   GetAudioLibrary);
}

// Defined here, where CProp and CStatement are complete types: the unique_ptr members need that to
// destroy what they own, and the header only declares the two classes.
CParvelData::CParvelData() = default;
CParvelData::~CParvelData() = default;

// Depths count from 1 and the list from 0: with four colours, depth 1 reads entry 0, depth 4 reads
// entry 3, and depths 0 and 5 get the fallback colour. The result is never null, but it may point
// into the list, so it should not be kept across a change of the list.
const ColorValue* CParvelData::GetOpenFilledColorByDepth(std::int32_t depth) const {
    // The test for depths below 1 must come first: a negative depth cast to unsigned would become
    // a huge number, and depth 0 would lead to index -1 below.
    if (depth < 1 || static_cast<std::uint32_t>(depth) > m_PrimitiveInGameOpenFilledColor.Count())
        return &kNoDepthColour;
    return &m_PrimitiveInGameOpenFilledColor[static_cast<std::uint32_t>(depth - 1)];
}

// Overwrites the fields named here and leaves others in the tuning as they were. The shape width
// is not a tuning value of this class, so the caller supplies it.
void CParvelData::CopyIntoBoardTuning(BoardTuning& tuning, float pixelsPerShapeWidth) const {
    tuning.pixelsPerShapeWidth = pixelsPerShapeWidth;
    // Assign replaces the former colours, so copying twice does not append. The entries keep their
    // order, which means the board's list also holds depth 1 at index 0.
    tuning.openFilledByDepth.assign(m_PrimitiveInGameOpenFilledColor.begin(),
                                    m_PrimitiveInGameOpenFilledColor.end());
    tuning.openOutline = m_PrimitiveOpenOutline;
    // Library indices are copied as numbers, so they stay meaningful only while the libraries keep
    // their order.
    tuning.foldOutSmallMarker = m_FoldOutSmallMarker;
    tuning.foldOutMediumMarker = m_FoldOutMediumMarker;
    tuning.foldOutLargeMarker = m_FoldOutLargeMarker;
    tuning.foldOutSmallEffect = m_FoldOutSmallEffect;
    tuning.foldOutMediumEffect = m_FoldOutMediumEffect;
    tuning.foldOutLargeEffect = m_FoldOutLargeEffect;
    tuning.powerBuildCreateParticles = m_PowerBuildCreateParticles;
    tuning.powerBuildDestroyParticles = m_PowerBuildDestroyParticles;
    tuning.powerBuildCreateAudio = m_ShapePowerBuildCreate;
    tuning.powerBuildDestroyAudio = m_ShapePowerBuildDestroy;
    tuning.delayBetweenDeleteAndSound = m_DelayBetweenDeleteAndSound;
    tuning.chainLightningMarkerParticles = m_ChainLightningMarkerParticles;
    tuning.chainLightningStrikeAudio = m_LightningStrikeSound;
    tuning.chainLightningStrikeParticles = m_ChainLightningStrikesParticles;
    tuning.floatingTextFont = m_FloatingTextFont;
    tuning.deepShapeDelayBeforeFadeOut = m_DeepShapeDelayBeforeFadeOut;
    tuning.deepShapeDesiredAlpha = m_DeepShapeDesiredAlpha;
    tuning.deepShapeAlphaFade = m_DeepShapeAlphaFade;
    tuning.removeDeepShapes = m_RemoveDeepShapes;
}

CParvelData& GetCommonParvelData() {
    // Looked up on each call, with the last place found as the hint: a start after another in
    // the same program may hold other data, or the common data where the last one had none.
    static int hint = CObjectLibrary::kNoHint;
    const int index = GetGeneralObjectLibrary().Find(kCommonDataName, hint);
    // Stored even when the search failed, so a position from an earlier run is not offered again
    // as the hint.
    hint = index;
    if (index >= 0) {
        CObject* found = GetGeneralObjectLibrary().GetByIndex(static_cast<std::uint32_t>(index));
        // The library holds objects of several classes and the name alone proves nothing about the
        // type; the class check is what makes the static_cast below valid.
        if (found != nullptr && found->IsKindOf(CParvelData::SGetClassInfo()))
            return *static_cast<CParvelData*>(found);
    }
    // Built on the first call that finds no usable object, then shared by later such calls. It
    // lives in this function and not in the library, so a caller that changes it changes it for
    // the next one too.
    static CParvelData defaults;
    return defaults;
}
