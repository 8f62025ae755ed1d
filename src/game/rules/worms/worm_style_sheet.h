#pragma once
// CParvelWormStyleSheet: one kind of worm, a small object file of the worm library. It tells how
// fast a worm of the kind crawls and grows, when it eats the pieces on the board, how it splits
// and dies, the sounds and particles of each event and the sequences it is drawn with. The
// library owns the kinds; worms and spawn infos name a kind by its index in the library.

#include <cstdint>
#include <memory>

#include "foundation/math/points.h"
#include "objects/libraries/object_library.h"
#include "objects/properties/list_item_property.h"
#include "objects/reflection/object.h"
#include "pixels/color_value.h"

class CProp;
class VirtualArray;

// When a worm goes onto the cells that pieces cover: the values of "Eating/When he Eat".
enum class WormEatingMode : std::uint32_t {
    kCantEatPieces = 0,      // backs up instead of eating
    kOnlyWhenTrapped = 1,    // covered cells only when nothing else is left
    kWhenever = 2,           // free and covered cells weigh the same
    kEveryChanceHeGets = 3,  // covered cells first
};
// The named list of the eating modes.
VirtualArray& GetWormEatingModeList();

class CParvelWormStyleSheet : public CObject {
    PARVEL_CLASS(CParvelWormStyleSheet, CObject);

public:
    CParvelWormStyleSheet();
    ~CParvelWormStyleSheet() override;

    float GetMoveRate() const { return m_MoveRate; }
    float GetSpawnLength() const { return m_SpawnLength; }
    ListIndex GetSpawnSound() const { return m_SpawnSound; }
    ListIndex GetSpawnParticles() const { return m_SpawnParticles; }

    ListIndex GetBodyTexture() const { return m_BodyTexture; }
    float GetCurvature() const { return m_Curvature; }
    const ColorValue& GetBodyColor() const { return m_BodyColor; }
    ListIndex GetHeadSequence() const { return m_HeadSequence; }
    ListIndex GetEatingSequence() const { return m_EatingSequence; }
    ListIndex GetTailSequence() const { return m_TailSequence; }
    float GetMaxBodyAngleChangeRate() const { return m_MaxBodyAngleChangeRate; }  // rad/s
    float GetEatPointToNeckDistance() const { return m_EatPointToNeckDistance; }  // pixels

    float GetGrowRate() const { return m_GrowRate; }
    float GetMaxChangeRate() const { return m_MaxChangeRate; }
    float GetMaxLength() const { return m_MaxLength; }

    bool SplitsAtMaxLength() const { return m_SplitAtMaxLength; }
    const CProp* GetPropToGenerateAtSplit() const { return m_PropAtSplit.get(); }
    ListIndex GetSplitSound() const { return m_SplitSound; }
    ListIndex GetSplitParticles() const { return m_SplitParticles; }

    WormEatingMode GetEatingMode() const { return static_cast<WormEatingMode>(m_EatingMode); }
    float GetTimeToEat() const { return m_TimeToEat; }
    float GetGrowthAfterEating() const { return m_GrowthAfterEating; }
    ListIndex GetEatingSound() const { return m_EatingSound; }
    float GetEatingSoundPeriod() const { return m_EatingSoundPeriod; }
    ListIndex GetEatingParticles() const { return m_EatingParticles; }
    float GetEatingParticlesPeriod() const { return m_EatingParticlesPeriod; }
    ListIndex GetFinishEatingSound() const { return m_FinishEatingSound; }
    ListIndex GetFinishEatingParticles() const { return m_FinishEatingParticles; }

    bool HeadDiesWhenCut() const { return m_HeadDiesWhenCut; }
    bool TailDiesWhenCut() const { return m_TailDiesWhenCut; }
    bool DiesWhenTrapped() const { return m_DiesWhenTrapped; }
    bool FillsPrimitiveOnDeath() const { return m_FillsPrimitiveOnDeath; }
    ListIndex GetDeathSound() const { return m_DeathSound; }
    ListIndex GetDeathParticles() const { return m_DeathParticles; }
    float GetMinLength() const { return m_MinLength; }

    const CProp* GetSpawnAtHeadWhenSquished() const { return m_SquishProp.get(); }
    ListIndex GetSquishSound() const { return m_SquishSound; }
    ListIndex GetSquishParticles() const { return m_SquishParticles; }

private:
    float m_MoveRate = 2.0f;  // segments per second
    float m_SpawnLength = 1.5f;
    ListIndex m_SpawnSound = 0;
    ListIndex m_SpawnParticles = 0;
    ListIndex m_BodyTexture = 0;
    float m_Curvature = 0.8f;
    ColorValue m_BodyColor{255, 255, 255, 255};
    float m_GrowRate = 0.2f;  // segments per second
    float m_MaxChangeRate = 1.0f;
    float m_MaxLength = 5.0f;
    bool m_SplitAtMaxLength = false;
    std::unique_ptr<CProp> m_PropAtSplit;
    ListIndex m_SplitSound = 0;
    ListIndex m_SplitParticles = 0;
    ListIndex m_EatingMode = static_cast<ListIndex>(WormEatingMode::kOnlyWhenTrapped);
    float m_TimeToEat = 6.0f;  // seconds per cell
    float m_GrowthAfterEating = 0.5f;
    ListIndex m_EatingSound = 0;
    float m_EatingSoundPeriod = 0.8f;
    ListIndex m_EatingParticles = 0;
    float m_EatingParticlesPeriod = 0.8f;
    ListIndex m_FinishEatingSound = 0;
    ListIndex m_FinishEatingParticles = 0;
    bool m_HeadDiesWhenCut = false;
    bool m_TailDiesWhenCut = true;
    bool m_DiesWhenTrapped = false;
    bool m_FillsPrimitiveOnDeath = false;
    ListIndex m_DeathSound = 0;
    ListIndex m_DeathParticles = 0;
    float m_MinLength = 0.1f;
    std::unique_ptr<CProp> m_SquishProp;
    ListIndex m_SquishSound = 0;
    ListIndex m_SquishParticles = 0;
    ListIndex m_HeadSequence = 0;
    ListIndex m_EatingSequence = 0;
    ListIndex m_TailSequence = 0;
    float m_MaxBodyAngleChangeRate = 6.2831855f;  // a full turn per second
    float m_EatPointToNeckDistance = 9.0f;        // pixels
};

class WormStyleSheetLibrary final : public ObjectLibraryOf<CParvelWormStyleSheet> {
public:
    static constexpr const char* kTypeName = "WormStyleSheet";
    static constexpr const char* kListName = "Worm Style Sheets";
    static constexpr const char* kFolder = "Resources/Worms";
    WormStyleSheetLibrary() : ObjectLibraryOf(kTypeName) {}
};

WormStyleSheetLibrary& GetWormStyleSheetLibrary();

// The worm kinds' library references: 0 stands for none, so nothing is played or started.
void PlayWormSound(ListIndex sound);
void StartWormParticles(ListIndex particles, const FloatPoint& at);
