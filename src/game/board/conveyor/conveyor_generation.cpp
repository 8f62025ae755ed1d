// When the conveyor gets a new piece and which one: the interval follows the level's rate, how
// full the belt is and how many useful pieces the player already has; the choice mixes a
// playable piece not on the belt, a random piece and a lottery that favours the pieces fitting
// the largest open areas of the board.

#include <algorithm>

#include "foundation/math/random.h"
#include "game/board/board_services.h"
#include "game/board/conveyor/conveyor_services.h"
#include "game/board/conveyor/shape_conveyor.h"
#include "game/board/parvel_shape.h"
#include "game/board/shape_play_set.h"

namespace {

constexpr float kPercent = 100.0f;
constexpr std::uint32_t kPercentDraw = 100;
// Of the pieces that draw both chain lightning and fold-out, half keep the fold-out alone.
constexpr std::uint32_t kKeepFoldOutChance = 50;

// Keeps one entry per style, so that CountOf, which stops at the first match, finds the whole
// amount.
void AddToCount(StyleCounts& counts, ListIndex style, std::uint32_t amount) {
    for (StyleCount& entry : counts)
        if (entry.style == style) {
            entry.count += amount;
            return;
        }
    counts.push_back({style, amount});
}

template <typename Visit>
void ForEachSupplyPiece(const ConveyorServices& constServices, Visit&& visit) {
    // The getters are not const, so the cast is needed to call them; the pieces are handed on as
    // const.
    auto& services = const_cast<ConveyorServices&>(constServices);
    // The belt also holds power-ups, which the cast turns into null and so leaves out.
    for (std::uint32_t i = 0; i < services.GetItemCount(); ++i)
        if (const auto* shape = dynamic_cast<const CPropParvelShape*>(services.GetItem(i)))
            visit(*shape);
    for (std::uint32_t mouse = 0; mouse < services.GetPlayerMouseCount(); ++mouse)
        if (services.IsPlayerMouseAssigned(mouse))
            if (const CPropParvelShape* held = services.GetShapeOnMouse(mouse))
                visit(*held);
}

// 0 stands for no style, on which GenerateConveyorShape goes on to its next way of choosing.
ListIndex PickFrom(const std::vector<ListIndex>& styles) {
    if (styles.empty())
        return 0;
    return styles[GetRandom().Below(static_cast<std::uint32_t>(styles.size()))];
}

}  // namespace

float CPropParvelShapeConveyor::GetSecondsBetweenShapes() {
    ConveyorServices& services = GetConveyorServices();
    if (GetFullness() >= 1.0f || !GetBoardServices().HasLevel() || !services.HasLevelStyleSheet())
        return kNever;
    const ConveyorSettings& settings = services.GetSettings();
    // Guards the lookups below, whose tables have kConveyorRateCount entries.
    if (settings.generateRate >= kConveyorRateCount)
        return kNever;
    // With the default settings, a belt less than 0.25 full or a supply without a playable piece
    // shortens the wait at rate 2 from 2.85 to 1.42 seconds. The fill is asked first, so a nearly
    // empty belt needs no board analysis.
    const bool accelerated = GetItemFill() < settings.maxFullnessForAcceleration * 0.01f ||
                             CountPlayableInSupply() < settings.accelerateWhenPlayableIsLess;
    return accelerated ? settings.acceleratedSeconds[settings.generateRate]
                       : settings.normalSeconds[settings.generateRate];
}

void CPropParvelShapeConveyor::TryAddNextShape() {
    // The belt's own state is checked here; GenerateConveyorShape does not ask whether it is
    // jammed.
    if (m_Jammed || m_FreeLength < 0 || !GetBoardServices().HasLevel() ||
        !GetConveyorServices().HasLevelStyleSheet())
        return;
    GenerateConveyorShape();
}

void CPropParvelShapeConveyor::GenerateConveyorShape() {
    ConveyorServices& services = GetConveyorServices();
    BoardServices& board = GetBoardServices();
    if (!board.HasLevel() || !services.HasLevelStyleSheet())
        return;
    const ListIndex playSetIndex = board.GetPlaySetIndex();
    const CPropParvelShapePlaySet* playSet =
        playSetIndex != 0 ? GetShapePlaySetManager().GetByIndex(playSetIndex) : nullptr;
    if (playSet == nullptr)
        return;
    const ConveyorSettings& settings = services.GetSettings();
    Random& random = GetRandom();

    ListIndex style = 0;
    // Three ways of choosing follow one another, each tried only while style is still 0. With the
    // default chances of 50 and 25 percent, and something to pick each time, half the pieces come
    // from here, 12.5 percent from the random choice and 37.5 percent from the lottery.
    if (random.Float(0, kPercent) < settings.chanceToGivePlayableNotPresent) {
        std::vector<ListIndex> missing;
        GetPlayableNotOnConveyor(missing);
        style = PickFrom(missing);
    }
    if (style == 0 && random.Float(0, kPercent) < settings.chanceToGiveRandomShape) {
        if (settings.randomShapeMustBePlayable) {
            StyleCounts supply;
            // With the supply given, GetPlayable leaves out styles whose coverable primitives the
            // pieces at hand already match in number.
            CountSupply(supply);
            std::vector<ListIndex> playable;
            GetShapeAnalysis().GetPlayable(playable, &supply);
            style = PickFrom(playable);
        } else {
            style = playSet->GetStyleByPosition(random.Below(playSet->GetStyleCount()));
        }
    }
    if (style == 0) {
        StyleCounts supply;
        CountSupply(supply);
        style = GetShapeAnalysis().DrawTicket(settings.ticketsForShapeMagic, &supply);
        // No ticket was left to draw, so no piece is made this time.
        if (style == 0)
            return;
    }

    auto piece = std::make_unique<CPropParvelShape>();
    piece->ResetToDefaults();
    piece->SetStyleSheetIndex(style);
    piece->SetAngle(0);
    piece->SetTargetAngle(0);

    // The higher one holds: a level chance of 25 with a minimum of 60 gives 60.
    const std::uint32_t chainChance =
        std::max(settings.chainLightningChance, m_MinChainLightningPercent);
    bool chain = random.Below(kPercentDraw) < chainChance;
    bool foldOut = random.Below(kPercentDraw) < settings.foldOutChance;
    // At 100 percent fold-out is no matter of chance, and a chain piece keeps it. With chances of
    // 40 and 50, both are drawn for 20 percent of the pieces, which split into 10 and 10.
    if (chain && foldOut && settings.foldOutChance < kPercentDraw) {
        if (random.Below(kPercentDraw) < kKeepFoldOutChance)
            chain = false;
        else
            foldOut = false;
    }
    if (chain)
        piece->AssignChainLightning();
    // A reset piece has fold-out on: the draw decides.
    piece->SetHasFoldOut(foldOut);
    AddToConveyor(std::move(piece));
}

// The amounts are primitives, not pieces, the unit in which the analysis tallies: two pieces of
// three primitives count 6.
void CPropParvelShapeConveyor::CountSupply(StyleCounts& counts) const {
    counts.clear();
    ForEachSupplyPiece(GetConveyorServices(), [&](const CPropParvelShape& shape) {
        AddToCount(counts, shape.GetStyleSheetIndex(), shape.GetPrimitiveCount());
    });
}

std::uint32_t CPropParvelShapeConveyor::CountPlayableInSupply() {
    std::vector<ListIndex> playable;
    // No supply is deducted, since the pieces at hand could otherwise rule out their own style.
    GetShapeAnalysis().GetPlayable(playable, nullptr);
    std::uint32_t count = 0;
    ForEachSupplyPiece(GetConveyorServices(), [&](const CPropParvelShape& shape) {
        if (std::find(playable.begin(), playable.end(), shape.GetStyleSheetIndex()) !=
            playable.end())
            ++count;
    });
    return count;
}

void CPropParvelShapeConveyor::GetPlayableNotOnConveyor(std::vector<ListIndex>& styles) {
    GetShapeAnalysis().GetPlayable(styles, nullptr);
    ConveyorServices& services = GetConveyorServices();
    for (std::uint32_t i = 0; i < services.GetItemCount(); ++i) {
        const auto* shape = dynamic_cast<const CPropParvelShape*>(services.GetItem(i));
        if (shape == nullptr)
            continue;
        auto it = std::find(styles.begin(), styles.end(), shape->GetStyleSheetIndex());
        // One erase is enough, as GetPlayable lists a style once. Styles held only at a mouse stay
        // in the list.
        if (it != styles.end())
            styles.erase(it);
    }
}
