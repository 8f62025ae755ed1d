#pragma once
// CABBurnTransition: fire starts near the middle of frame A, creeps outward in ragged fronts and
// now and then breaks out elsewhere; each pixel flares through a ramp of fire colours and cools to
// frame B. The fire lives on two byte maps (heat, and what is still to be drawn), so a frame
// repaints only the pixels whose heat changed. Colours, sounds, speed and grain come from a burn
// style sheet of the burn style-sheet library.

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "objects/libraries/object_library.h"
#include "objects/properties/array_property.h"
#include "pixels/color_value.h"
#include "props/transitions/ab_transition.h"

class Random;

// The columns [begin, end) of a row of the burn's maps outside which the row holds no pixel of a
// kind.
struct BurnRowSpan {
    std::int32_t begin = 0;
    std::int32_t end = 0;
    bool IsEmpty() const { return begin >= end; }
    void Widen(std::int32_t from, std::int32_t to) {
        if (IsEmpty()) {
            begin = from;
            end = to;
        } else {
            begin = std::min(begin, from);
            end = std::max(end, to);
        }
    }
};

class CABBurnTransitionStyleSheet : public CObject {
    PARVEL_CLASS(CABBurnTransitionStyleSheet, CObject);

public:
    const PropertyArray<ColorValue>& GetColors() const { return m_ColorArray; }
    PropertyArray<ColorValue>& GetColors() { return m_ColorArray; }
    ListIndex GetStartSound() const { return m_StartSound; }
    ListIndex GetNewBurnSound() const { return m_NewBurnSound; }
    std::int32_t GetBurnSpeed() const { return m_BurnSpeed; }
    bool IsIntenseFireBlend() const { return m_IntenseFireBlend; }
    std::int32_t GetFireGrittiness() const { return m_FireGrittiness; }

    // Replaces the fire colours.
    void SetColors(std::span<const ColorValue> colours);
    void SetBurnSpeed(std::int32_t speed) { m_BurnSpeed = speed; }
    void SetIntenseFireBlend(bool intense) { m_IntenseFireBlend = intense; }
    void SetFireGrittiness(std::int32_t grit) { m_FireGrittiness = grit; }

private:
    PropertyArray<ColorValue> m_ColorArray;
    ListIndex m_StartSound = 0;
    ListIndex m_NewBurnSound = 0;
    std::int32_t m_BurnSpeed = 3;
    bool m_IntenseFireBlend = true;
    std::int32_t m_FireGrittiness = 10;
};

class BurnTransitionStyleSheetLibrary final : public ObjectLibraryOf<CABBurnTransitionStyleSheet> {
public:
    static constexpr const char* kTypeName = "ABBurnTransitionStyleSheet";
    BurnTransitionStyleSheetLibrary() : ObjectLibraryOf(kTypeName) {}
};

BurnTransitionStyleSheetLibrary& GetBurnTransitionStyleSheetLibrary();

// The generator constructed at start-up, apart from GetRandom, that the fire draws from.
Random& GetEffectsRandom();

// While one lives, each burn made counts its refill of the grit table instead of drawing it, so
// that data read ahead of its first use (whose burns would otherwise draw from the effects
// generator earlier than the game did) can run those draws where its read used to make them
// (CABBurnTransition::RunGritRefills). Holders nest; each counts the burns made in its own time.
class HeldGritRefills {
public:
    HeldGritRefills();
    ~HeldGritRefills();
    HeldGritRefills(const HeldGritRefills&) = delete;
    HeldGritRefills& operator=(const HeldGritRefills&) = delete;

    [[nodiscard]] std::uint32_t Count() const { return m_Count; }

private:
    std::uint32_t m_Count = 0;
    std::uint32_t* m_Outer = nullptr;
};

class CABBurnTransition : public CABTransition {
    PARVEL_CLASS(CABBurnTransition, CABTransition);

public:
    // Heat values of the burn map.
    static constexpr std::uint8_t kUnburnt = 255;
    static constexpr std::uint8_t kBurntOut = 0;
    // A draw-map value that has nothing to draw.
    static constexpr std::uint8_t kNothingToDraw = 255;
    static constexpr std::uint32_t kGritTableSize = 512;

    CABBurnTransition();

    // The fire advances two steps per call whatever the time step.
    void Update(float dt) override;
    bool IsDone() const override { return m_Done; }
    void Draw(CFrameInterface& destination) override;
    void Restart() override;
    void ReleaseWorkingMemory() override;
    // Only the pixels whose fire changed are written, and marked as written.
    bool MarksWhatItChanges() const override { return true; }

    // Null when the library holds no style sheet.
    CABBurnTransitionStyleSheet* GetStyleSheet() const;
    // Fills the shared fire ramp from this transition's style sheet.
    void BuildColorRamp();
    void BurnStep();
    // Sets the pixel alight when it is unburnt; answers whether it caught.
    bool Ignite(std::int32_t x, std::int32_t y);

    std::uint8_t GetHeat(std::int32_t x, std::int32_t y) const { return m_BurnMap[Cell(x, y)]; }
    static const std::array<std::uint32_t, 256>& GetFireRamp();
    // The grit values every burn draws from, and the cursor of the next draw (its entry is the
    // cursor modulo the table's size).
    static const std::array<std::uint8_t, kGritTableSize>& GetGritTable();
    static std::uint32_t GetGritCursor();
    // The game never moves the cursor back; a test that compares a fire with fixed figures
    // starts it where a fresh process has it.
    static void SetGritCursor(std::uint32_t cursor);
    // What a new burn does to the shared grit table, as many times: refills it from the effects
    // generator. A burn made while a HeldGritRefills lives leaves this to its holder.
    static void RunGritRefills(std::uint32_t count);

private:
    std::size_t Cell(std::int32_t x, std::int32_t y) const {
        return static_cast<std::size_t>(y) * m_Width + static_cast<std::size_t>(x);
    }
    // Answers whether the pixel spread.
    bool BurnPixel(std::int32_t x, std::int32_t y);
    // Burns the pixels of the group from (x, y) from its pixel `first` on at once when none of
    // them spreads; false, with nothing changed, when one would.
    bool BurnGroupWithoutSpreading(std::int32_t x, std::int32_t y, std::int32_t first);
    // The fire of (x, y) spreading to the rows `fromRow` to `toRow` of its square alone.
    void SpreadToRows(std::int32_t x, std::int32_t y, std::int32_t fromRow, std::int32_t toRow);
    void SpreadAround(std::int32_t x, std::int32_t y);
    // Sets an unburnt pixel of row y alight whose heat the caller holds; answers its heat.
    std::uint8_t IgniteHeld(std::int32_t x, std::int32_t y);

    bool m_Done = false;
    // Without a style sheet the transition shows frame B at once.
    bool m_WithoutStyleSheet = false;
    std::vector<std::uint8_t> m_BurnMap;
    std::vector<std::uint8_t> m_DrawMap;
    // For each row, where its burning pixels are, and where it has pixels to draw: the passes
    // look at those columns alone.
    std::vector<BurnRowSpan> m_BurningSpans;
    std::vector<BurnRowSpan> m_DrawSpans;
    // For each group of 32 columns of each row that the burn takes at once, a bit for each of its
    // pixels that may lie within the reach of a spread from an unburnt one. Pixels only ever leave
    // the unburnt, so a bit once found clear stays clear.
    std::vector<std::uint32_t> m_NearUnburnt;
    std::int32_t m_WideGroupsPerRow = 0;
    std::int32_t m_Width = 0;
    std::int32_t m_Height = 0;
    std::int32_t m_BurnSpeed = 3;
    std::int32_t m_Grit = 11;
    ListIndex m_StyleSheet = 0;
};
