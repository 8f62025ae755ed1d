#include "game/board/level_style_sheet.h"

#include <algorithm>
#include <utility>

#include "game/board/glyph_style_sheet.h"
#include "game/board/level_set.h"
#include "game/board/meta_shapes.h"
#include "game/board/play_hooks.h"
#include "game/board/power_ups.h"
#include "game/rules/worms/worm_spawner.h"
#include "objects/lists/static_table_array.h"
#include "objects/reflection/class_registration.h"
#include "props/owned_object_array.h"
#include "sound/audio_library.h"

namespace {

constexpr const char* kGlyphsName = "Glyphs";  // the last part of the glyphs' path
// Has to match the spelling in the registration below, since the array is looked up by this text.
constexpr const char* kPropabilitiesName = "Power Up Propabilities";
constexpr std::int32_t kUnknownGrid = -1;

// The rows carry the enum's values in the enum's order. The level's stored list index is cast
// straight to ConveyorGenerateRate, so the table and the enum must change together. The row with
// the null name closes the table.
const StaticTableRecord kGenerateRateNames[] = {
    {static_cast<uint32_t>(ConveyorGenerateRate::kFastest), "Fastest", nullptr},
    {static_cast<uint32_t>(ConveyorGenerateRate::kFaster), "Faster", nullptr},
    {static_cast<uint32_t>(ConveyorGenerateRate::kNormal), "Normal", nullptr},
    {static_cast<uint32_t>(ConveyorGenerateRate::kSlower), "Slower", nullptr},
    {static_cast<uint32_t>(ConveyorGenerateRate::kSlowest), "Slowest", nullptr},
    {0, nullptr, nullptr},
};

VirtualArray& GetGenerateRateList() {
    static StaticTableArray list(kGenerateRateNames);
    return list;
}

// An element of the meta-shape list: one meta shape of its library, written by name. Sets saved
// while the list was written as numbers hold library indices, which still read.
std::unique_ptr<Property> MakeMetaShapeElement() {
    auto element = std::make_unique<ListItemProperty>(
        "Metashape", 0, ListSource(GetMetaShapeStyleSheetLibrary), Property::Visibility::kShown,
        nullptr, nullptr, false);
    element->SetAcceptIndex(true);
    return element;
}

// Neither the lookup nor the cast is checked, so the name must belong to an array property
// registered for the level class.
const ArrayProperty& ArrayNamed(const char* name) {
    return *static_cast<const ArrayProperty*>(
        CPropParvelLevelStyleSheet::SGetClassInfo()->FindProperty(name));
}

// A shape whose grid type is unknown fits whichever grid is current.
bool BelongsToCurrentGrid(std::uint32_t metaShape, std::int32_t currentGrid) {
    const std::int32_t grid = GetPlayHooks().GetMetaShapeGridType(metaShape);
    return grid == kUnknownGrid || grid == currentGrid;
}

// Not owned; whoever set it must clear it before the level is destroyed.
CPropParvelLevelStyleSheet* g_StandInLevel = nullptr;

}  // namespace

PARVEL_REGISTER(CPowerUpProbability, 1.0f) {
    r.ListItem<&Self::m_PowerUp>("Power Up", GetPowerUpStyleSheetLibrary);
    r.Int<&Self::m_AppearanceProbability>("Appearance Probability").Default(20);
}

CPowerUpProbability::CPowerUpProbability() = default;
CPowerUpProbability::~CPowerUpProbability() = default;

// The defaults given here repeat the member initializers in the header, for instance 100 for the
// belt speed and 25 for the chain lightning chance, so the two places must be changed together.
// The array names are also the lookup keys of ArrayNamed.
PARVEL_REGISTER(CPropParvelLevelStyleSheet, 1.0f) {
    r.Category("Parvel");
    r.String<&Self::m_Name>("Name");
    r.ListItem<&Self::m_LevelVoiceOverAudio>("Level Voice Over Audio", GetAudioLibrary);
    r.Int<&Self::m_ShapeSetToPlay>("Shape Set To Play");
    r.ListItem<&Self::m_ConveyorGenerateRate>("Conveyor Generate Rate", GetGenerateRateList)
        .Default("Normal");
    r.Float<&Self::m_ConveyorBeltSpeedModifier>("Conveyor Belt Speed Modifier")
        .Default(100)
        .Range(70, 400)
        .Units("percent");
    r.Float<&Self::m_MaxFullnessForAcceleration>("Max Conveyor Fullness For Accelerated Generation")
        .Default(25)
        .Range(0, 100)
        .Units("percent");
    r.Int<&Self::m_RecentlyEditedGlyph>("Recently Edited Glyph").Default(0);
    r.Array<&Self::m_MetaShapeIndexSet>("Metashape List", MakeMetaShapeElement())
        .SetMemberName("m_MetaShapeIndexSet");
    r.Array<&Self::m_Glyphs>("Glyphs/Glyphs", "Glyphs/Glyph")
        .SetMemberName("m_pGlyphStyleSheetArray");
    r.Object<&Self::m_WormSpawner>("Worm Spawner");
    r.Int<&Self::m_ChainLightningChance>("Chain Lightning Chance").Default(25).Units("percent");
    r.Int<&Self::m_FoldOutChance>("Fold Out Chance").Default(100).Units("percent");
    r.Object<&Self::m_PowerUpSpawner>("Power Ups/Power Up Power Up Spawner");
    r.Array<&Self::m_PowerUpPropabilities>("Power Ups/Power Up Propabilities",
                                           "Power Ups/Power Up Propability")
        .SetMemberName("m_PowerUpPropabilityArray");
    r.Int<&Self::m_AccelerateWhenPlayableIsLess>("Accelerate When Playable Is Less").Default(1);
    r.Float<&Self::m_ForcedShapeHintLevel>("Forced Shape Hint Level")
        .Default(0)
        .Range(0, 1.0f)
        .Step(0.1f)
        .Units("Ratio");
}

// The header only forward-declares the glyph and spawner classes. Constructor and destructor stand
// here because the owning pointers need the complete types to delete what they hold.
CPropParvelLevelStyleSheet::CPropParvelLevelStyleSheet() = default;
CPropParvelLevelStyleSheet::~CPropParvelLevelStyleSheet() = default;

// Takes ownership and destroys the previous spawner; null leaves the level without one.
void CPropParvelLevelStyleSheet::SetWormSpawner(std::unique_ptr<CWormSpawner> spawner) {
    m_WormSpawner = std::move(spawner);
}

void CPropParvelLevelStyleSheet::AfterRead(PointerVisitor* fixUp) {
    CObject::AfterRead(fixUp);
    const ArrayProperty& glyphs = ArrayNamed(kGlyphsName);
    // Runs from the end because a removal moves the later entries down, and a forward loop would
    // step over the neighbour. With A, null, null, B it removes 2, then 1, and leaves A, B. An
    // empty array never enters the loop.
    for (std::uint32_t i = m_Glyphs.Count(); i-- > 0;)
        if (m_Glyphs[i] == nullptr)
            glyphs.Remove(this, i);
}

void CPropParvelLevelStyleSheet::SetPowerUpSpawner(
    std::unique_ptr<CPowerUpPowerUpSpawner> spawner) {
    m_PowerUpSpawner = std::move(spawner);
}

// The level keeps ownership of the row; an index past the end gives null.
CPowerUpProbability* CPropParvelLevelStyleSheet::GetPowerUpProbability(std::uint32_t index) const {
    return index < m_PowerUpPropabilities.Count() ? m_PowerUpPropabilities[index].get() : nullptr;
}

void CPropParvelLevelStyleSheet::AddPowerUpProbability(ListIndex kind, std::int32_t weight) {
    auto row = std::make_unique<CPowerUpProbability>();
    // Defaults come first, so that they cannot overwrite the kind and weight set next.
    row->ResetToDefaults();
    row->SetPowerUp(kind);
    row->SetAppearanceProbability(weight);
    (void)InsertOwned(ArrayNamed(kPropabilitiesName), this, m_PowerUpPropabilities, std::move(row),
                      m_PowerUpPropabilities.Count());
}

CPropParvelGlyphStyleSheet* CPropParvelLevelStyleSheet::GetGlyph(std::int32_t index) {
    const std::uint32_t count = m_Glyphs.Count();
    // The stored index can lie outside the array, for example after glyphs were taken out. It is
    // then moved to the last glyph and written back: a stored 7 with 3 glyphs becomes 2. This is
    // why the method is not const.
    if (index == kRecentlyEditedGlyph) {
        if (count == 0)
            return nullptr;
        if (m_RecentlyEditedGlyph < 0 || static_cast<std::uint32_t>(m_RecentlyEditedGlyph) >= count)
            m_RecentlyEditedGlyph = static_cast<std::int32_t>(count - 1);
        index = m_RecentlyEditedGlyph;
    }
    // Negative indices other than the marker end here, as does one equal to the count.
    if (index < 0 || static_cast<std::uint32_t>(index) >= count)
        return nullptr;
    return m_Glyphs[static_cast<std::uint32_t>(index)].get();
}

void CPropParvelLevelStyleSheet::AddGlyph(std::unique_ptr<CPropParvelGlyphStyleSheet> glyph) {
    (void)InsertOwned(ArrayNamed(kGlyphsName), this, m_Glyphs, std::move(glyph), m_Glyphs.Count());
}

// The length stays the same, so the entry is assigned directly. The old glyph is destroyed, and
// pointers to it from GetGlyph become invalid. Past the end it is the passed glyph that is
// destroyed on return.
void CPropParvelLevelStyleSheet::SetGlyph(std::uint32_t index,
                                          std::unique_ptr<CPropParvelGlyphStyleSheet> glyph) {
    if (index < m_Glyphs.Count())
        m_Glyphs[index] = std::move(glyph);
}

// Only the owning pointers change places, so pointers to the glyphs stay valid. The edited index
// keeps its number and so now names the other glyph if it was one of the two.
void CPropParvelLevelStyleSheet::SwapGlyphs(std::uint32_t first, std::uint32_t second) {
    if (first < m_Glyphs.Count() && second < m_Glyphs.Count())
        std::swap(m_Glyphs[first], m_Glyphs[second]);
}

void CPropParvelLevelStyleSheet::InsertGlyph(std::uint32_t index,
                                             std::unique_ptr<CPropParvelGlyphStyleSheet> glyph) {
    (void)InsertOwned(ArrayNamed(kGlyphsName), this, m_Glyphs, std::move(glyph),
                      std::min(index, m_Glyphs.Count()));
}

// The caller becomes the owner. The edited index is not adjusted here; GetGlyph brings it back
// into range when asked for the edited glyph.
std::unique_ptr<CPropParvelGlyphStyleSheet> CPropParvelLevelStyleSheet::TakeGlyph(
    std::uint32_t index) {
    return TakeOwned(ArrayNamed(kGlyphsName), this, m_Glyphs, index);
}

void CPropParvelLevelStyleSheet::SetRecentlyEditedGlyph(std::int32_t index) {
    // Must come before the loop: cast to unsigned, -1 would be 4294967295 and the loop would go on
    // appending glyphs.
    if (index < 0)
        return;
    // Index 4 in a level with 2 glyphs appends three, which makes the count 5 and the index valid.
    while (m_Glyphs.Count() <= static_cast<std::uint32_t>(index)) {
        auto glyph = std::make_unique<CPropParvelGlyphStyleSheet>();
        glyph->ResetToDefaults();
        AddGlyph(std::move(glyph));
    }
    m_RecentlyEditedGlyph = index;
}

void CPropParvelLevelStyleSheet::AddMetaShape(std::uint32_t libraryIndex) {
    const std::uint32_t count = m_MetaShapeIndexSet.Count();
    // Grows the list first; the old count is then the index of the new last entry. Duplicates are
    // not filtered out.
    ArrayNamed("Metashape List").SetCount(this, count + 1);
    m_MetaShapeIndexSet[count] = libraryIndex;
}

// The grid is asked for on each call, so the same list can give another count once the grid
// changes. For shapes of grids 1, 2, unknown, 1 and current grid 1 the count is 3.
std::uint32_t CPropParvelLevelStyleSheet::CountMetaShapesForCurrentGrid() const {
    const std::int32_t grid = GetPlayHooks().GetCurrentGridType();
    std::uint32_t count = 0;
    for (std::uint32_t i = 0; i < m_MetaShapeIndexSet.Count(); ++i)
        count += BelongsToCurrentGrid(m_MetaShapeIndexSet[i], grid) ? 1 : 0;
    return count;
}

std::uint32_t CPropParvelLevelStyleSheet::GetMetaShapeForCurrentGrid(std::uint32_t k) const {
    const std::int32_t grid = GetPlayHooks().GetCurrentGridType();
    for (std::uint32_t i = 0; i < m_MetaShapeIndexSet.Count(); ++i) {
        if (!BelongsToCurrentGrid(m_MetaShapeIndexSet[i], grid))
            continue;
        // k is counted down on fitting shapes only. For grids 1, 2, unknown, 1 with grid 1
        // current, k = 1 drops to 0 at entry 0, passes over entry 1 and returns entry 2.
        if (k == 0)
            return m_MetaShapeIndexSet[i];
        --k;
    }
    return 0;
}

// Overwrites the k-th fitting entry in place and does nothing if there is none. The new shape is
// not tested against the grid; one meant for another grid drops out of the current grid's count.
void CPropParvelLevelStyleSheet::SetMetaShapeForCurrentGrid(std::uint32_t k,
                                                            std::uint32_t libraryIndex) {
    const std::int32_t grid = GetPlayHooks().GetCurrentGridType();
    for (std::uint32_t i = 0; i < m_MetaShapeIndexSet.Count(); ++i) {
        if (!BelongsToCurrentGrid(m_MetaShapeIndexSet[i], grid))
            continue;
        if (k == 0) {
            m_MetaShapeIndexSet[i] = libraryIndex;
            return;
        }
        --k;
    }
}

std::uint32_t CPropParvelLevelStyleSheet::ListPositionOfCurrentGridMetaShape(
    std::uint32_t k) const {
    const std::int32_t grid = GetPlayHooks().GetCurrentGridType();
    std::uint32_t after = 0;
    for (std::uint32_t i = 0; i < m_MetaShapeIndexSet.Count(); ++i) {
        if (!BelongsToCurrentGrid(m_MetaShapeIndexSet[i], grid))
            continue;
        if (k == 0)
            return i;
        --k;
        // One past the last fitting entry, so 0 can only mean that none was found. For grids 1, 2,
        // 1, 2 with grid 1 current, k = 1 gives 2 and k = 2 gives 3, the place right after the
        // grid's last shape.
        after = i + 1;
    }
    return after == 0 ? m_MetaShapeIndexSet.Count() : after;
}

void CPropParvelLevelStyleSheet::InsertMetaShapeAt(std::uint32_t position,
                                                   std::uint32_t libraryIndex) {
    const std::uint32_t count = m_MetaShapeIndexSet.Count();
    // From here on position is at most the count, so the write at the end falls on the entry that
    // SetCount has just added.
    position = std::min(position, count);
    if (position == count)
        ArrayNamed("Metashape List").SetCount(this, count + 1);
    else
        ArrayNamed("Metashape List").SetCount(this, count + 1, static_cast<std::int32_t>(position));
    m_MetaShapeIndexSet[position] = libraryIndex;
}

// Takes a place in the whole list. To remove the k-th shape of the grid, k must be below the
// grid's count, since ListPositionOfCurrentGridMetaShape otherwise gives the place after the last
// one, where another grid's shape may stand.
void CPropParvelLevelStyleSheet::RemoveMetaShapeAt(std::uint32_t position) {
    if (position < m_MetaShapeIndexSet.Count())
        ArrayNamed("Metashape List").Remove(this, position);
}

CPropParvelLevelStyleSheet* GetCurrentLevelStyleSheet() {
    if (g_StandInLevel != nullptr)
        return g_StandInLevel;
    CPropParvelLevelSet* set = GetLevelSetManager().GetCurrentLevelSet();
    return set != nullptr ? set->GetLevel(CPropParvelLevelSet::kCurrentLevel) : nullptr;
}

std::uint32_t GetCurrentLevelGlyphCount() {
    CPropParvelLevelStyleSheet* level = GetCurrentLevelStyleSheet();
    return level != nullptr ? level->GetGlyphCount() : 0;
}

void SetCurrentLevelStyleSheet(CPropParvelLevelStyleSheet* level) {
    g_StandInLevel = level;
}

namespace {

// No level and a level without fitting shapes both give 0, so the callers need only one test
// before they use count - 1.
std::uint32_t CurrentGridMetaShapeCount() {
    CPropParvelLevelStyleSheet* level = GetCurrentLevelStyleSheet();
    return level != nullptr ? level->CountMetaShapesForCurrentGrid() : 0;
}

}  // namespace

// Reading also repairs: a stored 5 with 3 fitting shapes is written back as 2. With no shapes it
// returns 0 and leaves the stored value alone.
std::uint32_t GetCurrentMetaShapeIndex() {
    const std::uint32_t count = CurrentGridMetaShapeCount();
    if (count == 0)
        return 0;
    PlayHooks& hooks = GetPlayHooks();
    const std::uint32_t index = std::min(hooks.GetWhichMetaShapeIsCurrent(), count - 1);
    hooks.SetWhichMetaShapeIsCurrent(index);
    return index;
}

void SetCurrentMetaShapeIndex(std::uint32_t index) {
    const std::uint32_t count = CurrentGridMetaShapeCount();
    // Zero is handled apart because count - 1 would wrap to the largest unsigned value and limit
    // nothing.
    GetPlayHooks().SetWhichMetaShapeIsCurrent(count == 0 ? 0 : std::min(index, count - 1));
}

// Uses the stored rank as it stands, without the limiting done by GetCurrentMetaShapeIndex. A rank
// past the last fitting shape gives 0, the same as having no level.
std::uint32_t GetCurrentMetaShape() {
    CPropParvelLevelStyleSheet* level = GetCurrentLevelStyleSheet();
    if (level == nullptr)
        return 0;
    return level->GetMetaShapeForCurrentGrid(GetPlayHooks().GetWhichMetaShapeIsCurrent());
}
