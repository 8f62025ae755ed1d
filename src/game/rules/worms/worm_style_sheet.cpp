/*
 * Describes the properties of a worm kind to the reflection system, with their groups, defaults,
 * limits and units, and holds the single library in which kinds are looked up by index. Two small
 * helpers play a sound or start particles by library index, so that code handling worms can pass
 * on a kind's references without checking whether they are set.
 */
#include "game/rules/worms/worm_style_sheet.h"

#include "frames/sequences/sequence_library.h"
#include "game/board/board_services.h"
#include "objects/lists/static_table_array.h"
#include "objects/properties/unit_conversion.h"
#include "objects/reflection/class_registration.h"
#include "pixels/color_property.h"
#include "props/particles/particle_system.h"
#include "props/prop.h"
#include "sound/audio_library.h"

namespace {

// The numbers have to match WormEatingMode, because GetEatingMode casts the stored index straight
// to that enum. The last row has no name and closes the table; its 0 is not a second mode.
const StaticTableRecord kEatingModes[] = {
    {0, "Cant Eat Pieces", nullptr}, {1, "Only When Trapped", nullptr},
    {2, "Whenever", nullptr},        {3, "Every Chance He Gets", nullptr},
    {0, nullptr, nullptr},
};

}  // namespace

VirtualArray& GetWormEatingModeList() {
    // Built at the first call, so a registration that asks for the list does not depend on the
    // order in which files are initialised.
    static StaticTableArray list(kEatingModes);
    return list;
}

// Lengths count body segments, not pixels. Plain defaults repeat the header's initialisers and
// should change together with them; the named sequence defaults have only 0 as their counterpart
// there.
PARVEL_REGISTER(CParvelWormStyleSheet, 1.0f) {
    r.Category("Parvel");
    r.Float<&Self::m_MoveRate>("Move Rate").Default(2.0f).Range(0, 100).Units("Length/sec");
    r.Float<&Self::m_SpawnLength>("Spawn Length").Default(1.5f).Range(0.1f, 100).Units("Length");
    r.ListItem<&Self::m_SpawnSound>("Spawn Sound", GetAudioLibrary);
    r.ListItem<&Self::m_SpawnParticles>("Spawn Particles", GetParticleSystemLibrary);
    r.ListItem<&Self::m_BodyTexture>("Body/Body Texture", GetSequenceLibrary)
        .Default("Default Snake Body");
    r.Float<&Self::m_Curvature>("Body/Curvature").Default(0.8f).Range(0, 1).Step(0.05f);
    r.Color<&Self::m_BodyColor>("Body/Color").Default(255, 255, 255, 255).WithAlpha();
    // The range admits negative rates. At the default rate, the 3.5 segments from the spawn length
    // of 1.5 to the maximum of 5 take 17.5 seconds.
    r.Float<&Self::m_GrowRate>("Growth/Grow Rate")
        .Default(0.2f)
        .Range(-100, 100)
        .Units("Length/sec");
    r.Float<&Self::m_MaxChangeRate>("Growth/Max Change Rate")
        .Default(1.0f)
        .Range(0.01f, 1000)
        .Units("Length/sec");
    r.Float<&Self::m_MaxLength>("Growth/Max Length").Default(5.0f).Range(1, 1000);
    r.Bool<&Self::m_SplitAtMaxLength>("Split/Split at Max Length").Default(false);
    r.Object<&Self::m_PropAtSplit>("Split/Prop To Generate at Split");
    r.ListItem<&Self::m_SplitSound>("Split/Split Sound", GetAudioLibrary);
    r.ListItem<&Self::m_SplitParticles>("Split/Split Particles", GetParticleSystemLibrary);
    // Takes the address of the finished list, where the library items pass a getter function. The
    // default is given by name, so it has to match a text in kEatingModes.
    r.ListItem<&Self::m_EatingMode>("Eating/When he Eat", &GetWormEatingModeList())
        .Default("Only When Trapped");
    r.Float<&Self::m_TimeToEat>("Eating/Time to Eat").Default(6.0f).Range(0.1f, 60);
    r.Float<&Self::m_GrowthAfterEating>("Eating/Growth After Eating").Default(0.5f).Range(0, 10);
    r.ListItem<&Self::m_EatingSound>("Eating/Eating Sound", GetAudioLibrary);
    r.Float<&Self::m_EatingSoundPeriod>("Eating/Eating Sound Period")
        .Default(0.8f)
        .Range(0.01f, 10);
    r.ListItem<&Self::m_EatingParticles>("Eating/Eating Particles", GetParticleSystemLibrary);
    r.Float<&Self::m_EatingParticlesPeriod>("Eating/Eating Particles Period")
        .Default(0.8f)
        .Range(0.01f, 10);
    r.ListItem<&Self::m_FinishEatingSound>("Eating/Finish Eating Sound", GetAudioLibrary);
    r.ListItem<&Self::m_FinishEatingParticles>("Eating/Finish Eating Particles",
                                               GetParticleSystemLibrary);
    r.Bool<&Self::m_HeadDiesWhenCut>("Death/Head Dies When Cut").Default(false);
    r.Bool<&Self::m_TailDiesWhenCut>("Death/Tail Dies When Cut").Default(true);
    r.Bool<&Self::m_DiesWhenTrapped>("Death/Dies When Trapped").Default(false);
    r.Bool<&Self::m_FillsPrimitiveOnDeath>("Death/Fills Primitive on Death").Default(false);
    r.ListItem<&Self::m_DeathSound>("Death/Death Sound", GetAudioLibrary);
    r.ListItem<&Self::m_DeathParticles>("Death/Death Particles", GetParticleSystemLibrary);
    r.Float<&Self::m_MinLength>("Death/Min Length").Default(0.1f).Range(0, 1);
    r.Object<&Self::m_SquishProp>("Squish/Spawn at Head When Squished");
    r.ListItem<&Self::m_SquishSound>("Squish/Squish Sound", GetAudioLibrary);
    r.ListItem<&Self::m_SquishParticles>("Squish/Squish Particles", GetParticleSystemLibrary);
    r.ListItem<&Self::m_HeadSequence>("Body/Head Sequence Index", GetSequenceLibrary)
        .Default("Default Snake Head");
    // Shares its default with the head sequence, so a kind that sets neither names the same
    // sequence for both.
    r.ListItem<&Self::m_EatingSequence>("Body/Eating Sequence Index", GetSequenceLibrary)
        .Default("Default Snake Head");
    r.ListItem<&Self::m_TailSequence>("Body/Tail Sequence Index", GetSequenceLibrary)
        .Default("Default Snake Tail");
    // Stored in radians and converted for display only: the default of 6.2831855 reads as 360
    // degrees per second and the upper limit as 1800. GetMaxBodyAngleChangeRate returns radians.
    r.Float<&Self::m_MaxBodyAngleChangeRate>("Body/Max Body Angle Change Rate")
        .Default(6.2831855f)
        .Range(0, 31.415928f)
        .Units("rad/s")
        .Convert(CScaleUnitConversion::Degrees(), "degrees/s");
    r.Float<&Self::m_EatPointToNeckDistance>("Eat Point To Neck Distance").Default(9.0f);
}

// Constructor and destructor are defined here because the header only forward-declares CProp, and
// the unique_ptr members need the complete type from prop.h to delete their props.
CParvelWormStyleSheet::CParvelWormStyleSheet() = default;
CParvelWormStyleSheet::~CParvelWormStyleSheet() = default;

WormStyleSheetLibrary& GetWormStyleSheetLibrary() {
    // One instance serves the whole program, so an index stored by a worm or a spawn info refers
    // to the same list of kinds everywhere.
    static WormStyleSheetLibrary library;
    return library;
}

void PlayWormSound(ListIndex sound) {
    // An unset sound property keeps the index 0, so callers such as the stomper pass theirs on
    // unchecked.
    if (sound != 0)
        GetAudioLibrary().PlayAudio(sound, nullptr);
}

void StartWormParticles(ListIndex particles, const FloatPoint& at) {
    if (particles != 0)
        GetBoardServices().SpawnParticleSystemAt(at, particles, true);
}
