#include "props/transitions/waterfall_transition.h"

#include <algorithm>
#include <cmath>

#include "frames/frame.h"
#include "objects/reflection/class_registration.h"
#include "pixels/normal_blit_type.h"
#include "props/transitions/transition_pixels.h"

namespace {

constexpr std::int32_t kAlphaByte = 3;
constexpr std::int32_t kColourChannels = 3;
constexpr std::int32_t kFullAlpha = 255;

// (value + 255) / 256 with the division truncating toward zero, also for negative values.
constexpr std::int32_t ScaleUp(std::int32_t value) {
    return (value + 255) / 256;
}

}  // namespace

PARVEL_REGISTER(CWaterfallFunc, 1.0f) {
    r.Int<&Self::m_TakeAlpha>("Take Alpha").Default(128).Range(0, 255);
    r.Int<&Self::m_DecayAlpha>("Decay Alpha").Default(32).Range(0, 255);
    r.Int<&Self::m_LeaveAlpha>("Leave Alpha").Default(255).Range(0, 255);
}

PARVEL_REGISTER(CABWaterfallTransition, 1.0f) {
    r.Float<&Self::m_Gravity>("Gravity").Default(250).Units("pixels/s/s");
    r.Float<&Self::m_InitialSheetSpacing>("Initial Sheet Spacing").Default(26);
    r.Int<&Self::m_NumSheets>("Num Sheets").Default(20).Range(0, 100);
    r.Int<&Self::m_SourceDifferenceForMaxWaterBlend>("Source Difference For Max Water Blend")
        .Default(0)
        .Range(0, 765)
        .Units("color units");
    r.Int<&Self::m_MinWaterBlendLevel>("Min Water Blend Level")
        .Default(5)
        .Range(0, 255)
        .Units("alpha units");
    r.Float<&Self::m_TerminalVelocityNoObstacle>("Terminal Velocity No Obstacle")
        .Default(700)
        .Range(0, 10000)
        .Step(10)
        .Units("pixels/s");
    r.Float<&Self::m_TerminalVelocityBlocked>("Terminal Velocity Blocked")
        .Default(250)
        .Range(0, 10000)
        .Step(10)
        .Units("pixels/s");
    r.Embedded<&Self::m_ExchangeFunc>("Exchange Func");
}

void CWaterfallFunc::Exchange(std::uint8_t* water, WaterfallCell& cell,
                              std::int32_t thinning) const {
    const std::int32_t waterAlpha = water[kAlphaByte];
    const std::int32_t carriedAlpha = cell.carried[kAlphaByte];
    if (waterAlpha == 0 && carriedAlpha == 0)
        return;
    const std::int32_t taken = ScaleUp(m_TakeAlpha * waterAlpha);
    const std::int32_t kept = cell.weight - ScaleUp(m_DecayAlpha * cell.weight);
    const std::int32_t total = taken + kept;
    const std::int32_t left = std::min(m_LeaveAlpha * cell.weight, kFullAlpha);
    const std::int32_t laid = ScaleUp(carriedAlpha * left);

    const std::uint8_t before[4] = {water[0], water[1], water[2], water[3]};
    for (std::int32_t channel = 0; channel < kColourChannels; ++channel)
        water[channel] = static_cast<std::uint8_t>(
            before[channel] + ScaleUp((cell.carried[channel] - before[channel]) * laid));
    const std::int32_t washed = waterAlpha + ScaleUp((carriedAlpha - waterAlpha) * left);
    if (total > 0) {
        for (std::int32_t channel = 0; channel < 4; ++channel)
            cell.carried[channel] = static_cast<std::uint8_t>(
                (cell.carried[channel] * kept + before[channel] * taken) / total);
    }
    cell.weight = total;
    water[kAlphaByte] = static_cast<std::uint8_t>(std::max(washed - ScaleUp(washed * thinning), 0));
}

CABWaterfallTransition::CABWaterfallTransition() = default;
CABWaterfallTransition::~CABWaterfallTransition() = default;

bool CABWaterfallTransition::CanFall() const {
    return m_NumSheets > 0 && m_Gravity > 0 && m_TerminalVelocityNoObstacle > 0 &&
           m_TerminalVelocityBlocked > 0;
}

void CABWaterfallTransition::Restart() {
    m_Time = 0;
    m_Width = m_FrameA != nullptr ? static_cast<std::int32_t>(m_FrameA->GetWidth()) : 0;
    m_Height = m_FrameA != nullptr ? static_cast<std::int32_t>(m_FrameA->GetHeight()) : 0;
    m_ShowsFrameBAtOnce = !CanFall();
    m_Sheets = m_ShowsFrameBAtOnce ? 0 : m_NumSheets;
    m_Grid.assign(static_cast<std::size_t>(m_Sheets) * static_cast<std::size_t>(m_Width),
                  WaterfallCell{});
    m_HasGrid = true;
    m_FreeDragRate = m_ShowsFrameBAtOnce ? 0 : -m_Gravity / m_TerminalVelocityNoObstacle;
    m_BlockedDragRate = m_ShowsFrameBAtOnce ? 0 : -m_Gravity / m_TerminalVelocityBlocked;
    for (std::int32_t sheet = 0; sheet < m_Sheets; ++sheet)
        for (std::int32_t column = 0; column < m_Width; ++column)
            Cell(sheet, column).y = -1 - static_cast<float>(sheet) * m_InitialSheetSpacing;
    BuildWater();
}

void CABWaterfallTransition::ReleaseWorkingMemory() {
    m_Water.reset();
    std::vector<WaterfallCell>().swap(m_Grid);
    m_HasGrid = false;
}

// A board-sized water takes a noticeable moment to work out, more than a frame should spend on
// top of a glyph's completion; the sheets start above the picture and reach its rows one after
// the other, so each row is worked out just before the first sheet comes to it.
void CABWaterfallTransition::BuildWater() {
    m_Water = std::make_unique<CFrame>();
    m_Water->Create(static_cast<std::uint32_t>(m_Width), static_cast<std::uint32_t>(m_Height), 32);
    m_WaterRows = 0;
}

void CABWaterfallTransition::BuildWaterRows(std::int32_t end) {
    if (m_Water == nullptr || m_FrameA == nullptr || m_FrameB == nullptr || end <= m_WaterRows)
        return;
    const PixelRows32 water(*m_Water), from(*m_FrameA), to(*m_FrameB);
    const CommonArea area(water, from, to);
    const float fullDifference =
        static_cast<float>(std::max(1, m_SourceDifferenceForMaxWaterBlend));
    const float minimum = static_cast<float>(m_MinWaterBlendLevel);
    const std::int32_t last = std::min(end, area.height);
    for (std::int32_t y = m_WaterRows; y < last; ++y) {
        for (std::int32_t x = 0; x < area.width; ++x) {
            std::uint8_t* pixel = water.At(x, y);
            const std::uint8_t* a = from.At(x, y);
            const float share = std::clamp(
                static_cast<float>(ColourDistance(a, to.At(x, y))) / fullDifference, 0.0f, 1.0f);
            pixel[0] = a[0];
            pixel[1] = a[1];
            pixel[2] = a[2];
            pixel[kAlphaByte] = static_cast<std::uint8_t>(share * (kFullAlpha - minimum) + minimum);
        }
    }
    m_WaterRows = std::max(m_WaterRows, std::min(end, m_Height));
}

const CFrame* CABWaterfallTransition::GetWater() {
    BuildWaterRows(m_Height);
    return m_Water.get();
}

void CABWaterfallTransition::Update(float dt) {
    const float freeFactor = std::exp(dt * m_FreeDragRate);
    const float blockedFactor = std::exp(dt * m_BlockedDragRate);
    const float height = static_cast<float>(m_Height);
    const PixelRows32 water = m_Water != nullptr ? PixelRows32(*m_Water) : PixelRows32();
    for (std::int32_t sheet = 0; sheet < m_Sheets; ++sheet) {
        for (std::int32_t column = 0; column < m_Width; ++column) {
            WaterfallCell& cell = Cell(sheet, column);
            cell.velocity += dt * m_Gravity;
            // Inside the water below its first row: slowed by the water's thickness there.
            if (cell.y >= 1 && cell.y < height && !water.IsEmpty()) {
                const auto row = static_cast<std::int32_t>(cell.y);
                BuildWaterRows(row + 1);
                const float thickness =
                    static_cast<float>(water.At(column, row)[kAlphaByte]) / kFullAlpha;
                cell.velocity *= freeFactor + thickness * (blockedFactor - freeFactor);
            } else {
                cell.velocity *= freeFactor;
            }
        }
    }
    m_Time += dt;
}

bool CABWaterfallTransition::IsDone() const {
    if (!m_HasGrid || m_ShowsFrameBAtOnce)
        return true;
    const float height = static_cast<float>(m_Height);
    for (std::int32_t column = 0; column < m_Width; ++column)
        if (GetCell(m_Sheets - 1, column).y < height)
            return false;
    return true;
}

void CABWaterfallTransition::Draw(CFrameInterface& destination) {
    if (m_FrameA == nullptr || m_FrameB == nullptr)
        return;
    if (m_ShowsFrameBAtOnce) {
        destination.BlitAt(*m_FrameB, 0, 0, NormalBlitType);
        return;
    }
    if (m_Water == nullptr || destination.GetBitsPerPixel() != 32)
        return;
    (void)destination.GetPixelsForWrite(destination.GetRect());
    const PixelRows32 out(destination), b(*m_FrameB), water(*m_Water);
    const CommonArea area(out, b, water);
    const float height = static_cast<float>(area.height);
    for (std::int32_t sheet = 0; sheet < m_Sheets; ++sheet) {
        const bool lastSheet = sheet == m_Sheets - 1;
        const std::int32_t thinning = kFullAlpha / (m_Sheets - sheet);
        for (std::int32_t column = 0; column < m_Width; ++column) {
            WaterfallCell& cell = Cell(sheet, column);
            const float from = cell.y;
            const float to = from + cell.velocity * m_Time;
            cell.y = to;
            if (column >= area.width || to < 1 || from >= height)
                continue;
            // The rows the sheet passed, from the one it was in to the one before where it is
            // now, within the picture.
            const std::int32_t first = from > 0 ? static_cast<std::int32_t>(from) : 0;
            const std::int32_t end = to < height ? static_cast<std::int32_t>(to) : area.height;
            if (!lastSheet)
                BuildWaterRows(end);
            for (std::int32_t row = first; row < end; ++row) {
                std::uint8_t* pixel = out.At(column, row);
                const std::uint8_t* target = b.At(column, row);
                if (lastSheet) {
                    std::memcpy(pixel, target, 4);
                    continue;
                }
                std::uint8_t* waterPixel = water.At(column, row);
                m_ExchangeFunc.Exchange(waterPixel, cell, thinning);
                const std::int32_t thickness = waterPixel[kAlphaByte];
                for (std::int32_t channel = 0; channel < kColourChannels; ++channel)
                    pixel[channel] = static_cast<std::uint8_t>(
                        target[channel] +
                        ScaleUp((waterPixel[channel] - target[channel]) * thickness));
                pixel[kAlphaByte] = 0;
            }
        }
    }
    m_Time = 0;
}
