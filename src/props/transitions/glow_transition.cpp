#include "props/transitions/glow_transition.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "foundation/math/fast_trig.h"
#include "frames/frame.h"
#include "objects/lists/static_table_array.h"
#include "objects/reflection/class_registration.h"
#include "pixels/color_property.h"
#include "pixels/normal_blit_type.h"
#include "props/transitions/board_background_hooks.h"
#include "props/transitions/transition_pixels.h"

namespace {

constexpr std::int32_t kAlphaByte = 3;
constexpr std::int32_t kFull = 255;
constexpr std::int32_t kLargestColourDifference = 1530;
// Differences of red, green and blue summed: 0 to 765.
constexpr std::int32_t kColourDistances = 3 * 255 + 1;

const StaticTableRecord kFadeWayNames[] = {
    {static_cast<uint32_t>(FadeWay::kLinear), "Linear", nullptr},
    {static_cast<uint32_t>(FadeWay::kBendIn), "Bend In", nullptr},
    {static_cast<uint32_t>(FadeWay::kBendOut), "Bend Out", nullptr},
    {static_cast<uint32_t>(FadeWay::kSine), "Sine", nullptr},
    {0, nullptr, nullptr},
};

// One pass of the binomial blur below over values[0, end): each value gains the one `step`
// places after it. Built for the processor's widest vectors where it has them.
template <typename Lane>
[[gnu::always_inline]] inline void AddNeighboursOnce(Lane* values, std::size_t end,
                                                     std::size_t step) {
    constexpr std::size_t kVectorBytes = 32;
    typedef Lane Vector __attribute__((vector_size(kVectorBytes)));
    constexpr std::size_t kLanesPerVector = kVectorBytes / sizeof(Lane);
    std::size_t k = 0;
    for (; k + kLanesPerVector <= end; k += kLanesPerVector) {
        Vector here, next;
        std::memcpy(&here, values + k, sizeof here);
        std::memcpy(&next, values + k + step, sizeof next);
        here += next;
        std::memcpy(values + k, &here, sizeof here);
    }
    for (; k < end; ++k)
        values[k] = static_cast<Lane>(values[k] + values[k + step]);
}

[[gnu::target_clones("avx2", "default")]] void AddNeighbours(std::uint16_t* values, std::size_t end,
                                                             std::size_t step) {
    AddNeighboursOnce(values, end, step);
}
[[gnu::target_clones("avx2", "default")]] void AddNeighbours(std::uint32_t* values, std::size_t end,
                                                             std::size_t step) {
    AddNeighboursOnce(values, end, step);
}
[[gnu::target_clones("avx2", "default")]] void AddNeighbours(std::uint64_t* values, std::size_t end,
                                                             std::size_t step) {
    AddNeighboursOnce(values, end, step);
}

// The binomial blur of a set of lines: each value becomes the sum over the 2r + 1 values around
// it weighted by the binomial coefficients of 2r, divided by 4^r. It runs as 2r passes that add
// each value's next neighbour to it, on values padded with r copies of each line's end values.
// The sums start in 16-bit lanes and widen only when they could overflow, since most of the
// passes fit the narrower ones and a vector holds more of them. Several lines side by side
// (lanes > 1) are blurred together, neighbours being a whole set of lanes apart.
class BinomialLines {
public:
    // Room for `positions` values along the lines, each a set of `lanes` values side by side.
    std::uint16_t* Prepare(std::size_t positions, std::size_t lanes) {
        m_Positions = positions;
        m_Lanes = lanes;
        m_Narrow.resize(positions * lanes);
        return m_Narrow.data();
    }

    // Blurs with the radius and writes the (positions - 2 radius) x lanes results, in the order
    // of the input, to out.
    void Run(std::int32_t radius, std::uint8_t* out) {
        const std::int32_t passes = 2 * radius;
        std::int32_t done = std::min(passes, kNarrowPasses);
        Passes(m_Narrow.data(), 0, done);
        if (done == passes)
            return Results(m_Narrow.data(), passes, out);
        Widen(m_Narrow.data(), m_Middle, done);
        const std::int32_t middle = std::min(passes, kMiddlePasses) - done;
        Passes(m_Middle.data(), done, middle);
        done += middle;
        if (done == passes)
            return Results(m_Middle.data(), passes, out);
        Widen(m_Middle.data(), m_Wide, done);
        Passes(m_Wide.data(), done, passes - done);
        Results(m_Wide.data(), passes, out);
    }

private:
    // After p passes a sum is at most 255 x 2^p.
    static constexpr std::int32_t kNarrowPasses = 8;   // 16 bits
    static constexpr std::int32_t kMiddlePasses = 24;  // 32 bits

    // Passes `first` to `first + count - 1`; pass p leaves the last p + 1 positions alone, as
    // they have no neighbour left to add.
    template <typename Lane>
    void Passes(Lane* values, std::int32_t first, std::int32_t count) const {
        for (std::int32_t pass = first; pass < first + count; ++pass)
            AddNeighbours(values, (m_Positions - 1 - static_cast<std::size_t>(pass)) * m_Lanes,
                          m_Lanes);
    }

    // The values that passes have still to use, in wider lanes.
    template <typename From, typename To>
    void Widen(const From* values, std::vector<To>& wider, std::int32_t passesDone) const {
        const std::size_t count = (m_Positions - static_cast<std::size_t>(passesDone)) * m_Lanes;
        wider.resize(count);
        for (std::size_t k = 0; k < count; ++k)
            wider[k] = values[k];
    }

    template <typename Lane>
    void Results(const Lane* values, std::int32_t passes, std::uint8_t* out) const {
        const std::size_t count = (m_Positions - static_cast<std::size_t>(passes)) * m_Lanes;
        for (std::size_t k = 0; k < count; ++k)
            out[k] = static_cast<std::uint8_t>(
                std::min<std::uint64_t>(static_cast<std::uint64_t>(values[k]) >> passes, kFull));
    }

    std::size_t m_Positions = 0;
    std::size_t m_Lanes = 0;
    std::vector<std::uint16_t> m_Narrow;
    std::vector<std::uint32_t> m_Middle;
    std::vector<std::uint64_t> m_Wide;
};

// Columns blurred together by the downward blur: enough for full vectors, few enough that the
// sums stay in the processor's nearer caches.
constexpr std::int32_t kColumnsPerBlock = 32;

// value / 255 for values up to 65535, by a multiplication that stays within 32 bits.
inline std::uint32_t DivideBy255(std::uint32_t value) {
    constexpr std::uint32_t kReciprocal = 0x8081;
    constexpr std::uint32_t kShift = 23;
    return (value * kReciprocal) >> kShift;
}

// Blue and green of a pixel in the two 32-bit halves of one word and red on its own, so that
// two channels are weighed and divided at once: a channel times a weight of at most 255, and
// that times the reciprocal of 255, stay inside their half.
struct SpreadColour {
    std::uint64_t blueGreen;
    std::uint32_t red;

    static SpreadColour Of(const std::uint8_t* bgr) {
        return {bgr[0] | static_cast<std::uint64_t>(bgr[1]) << 32, bgr[2]};
    }
    void Store(std::uint8_t* bgr) const {
        bgr[0] = static_cast<std::uint8_t>(blueGreen);
        bgr[1] = static_cast<std::uint8_t>(blueGreen >> 32);
        bgr[2] = static_cast<std::uint8_t>(red);
    }
    // (this x (255 - weight) + other x weight) / 255 in each channel.
    SpreadColour MixedWith(const SpreadColour& other, std::uint32_t weight) const {
        constexpr std::uint64_t kLowBytes = 0x000000FF000000FF;
        constexpr std::uint64_t kReciprocal = 0x8081;
        constexpr std::uint32_t kShift = 23;
        const std::uint64_t sums = blueGreen * (kFull - weight) + other.blueGreen * weight;
        return {((sums * kReciprocal) >> kShift) & kLowBytes,
                DivideBy255(red * (kFull - weight) + other.red * weight)};
    }
};

std::int32_t ClampChannel(std::int32_t value) {
    return std::clamp(value, 0, kFull);
}

}  // namespace

VirtualArray& GetFadeWayList() {
    static StaticTableArray list(kFadeWayNames);
    return list;
}

PARVEL_REGISTER(CABGlowTransitionStyleSheet, 1.0f) {
    r.Float<&Self::m_TimeToFadeToGlowA>("Time to Fade to Glow A")
        .Default(0.7f)
        .Range(0, 10)
        .Step(0.1f);
    r.ListItem<&Self::m_WayToFadeToGlowA>("Way to Fade to Glow A", GetFadeWayList);
    r.Float<&Self::m_TimeToFadeToGlowB>("Time to Fade to Glow B")
        .Default(1.0f)
        .Range(0, 10)
        .Step(0.1f);
    r.ListItem<&Self::m_WayToFadeToGlowB>("Way to Fade to Glow B", GetFadeWayList);
    r.Float<&Self::m_TimeToFadeToB>("Time to Fade to B").Default(0.7f).Range(0, 10).Step(0.1f);
    r.ListItem<&Self::m_WayToFadeToB>("Way to Fade to B", GetFadeWayList);
    r.Color<&Self::m_InnerGlowColor>("Inner Glow Color").Default(255, 255, 240, 255);
    r.Color<&Self::m_OuterGlowColor>("Outer Glow Color").Default(255, 200, 32, 255);
    r.Int<&Self::m_FilterKernelSize>("Filter Kernel Size").Default(16).Range(0, 27);
    r.Int<&Self::m_BoardDiffForFullGlow>("Advanced/Board Diff for full glow")
        .Default(24)
        .Range(0, kLargestColourDifference)
        .Help(
            "The glow intensity is multiplied by:\n (total change in pixel value from frame to "
            "board)/this value\nif 0, then it ignores the color diff between board and frame");
    r.Int<&Self::m_TransitionsDiffForFullGlow>("Advanced/Transitions Diff for full glow")
        .Default(48)
        .Range(0, kLargestColourDifference)
        .Help(
            "The glow intensity is multiplied by:\n (total change in pixel value from pre to "
            "post frame)/this value\nif 0, then it ignores the color diff between end and start "
            "frames");
    r.Int<&Self::m_BoardDiffToUseInBetween>("Advanced/Board Diff to use inbetween")
        .Default(48)
        .Range(0, kLargestColourDifference)
        .Help(
            "The base pixels for the glow frames are blended to the board with:\n (total change "
            "in pixel value from pre to post frame)/this value\nif 0, then it just uses the "
            "board as the base outright");
}

PARVEL_REGISTER(CABGlowTransition, 0.0f) {
    r.ListItem<&Self::m_StyleSheet>("Style Sheet", GetGlowTransitionStyleSheetLibrary);
}

CABGlowTransitionStyleSheet::Fade CABGlowTransitionStyleSheet::GetFade(Phase phase) const {
    switch (phase) {
    case kToGlowA:
        return {m_TimeToFadeToGlowA, m_WayToFadeToGlowA};
    case kToGlowB:
        return {m_TimeToFadeToGlowB, m_WayToFadeToGlowB};
    default:
        return {m_TimeToFadeToB, m_WayToFadeToB};
    }
}

void CABGlowTransitionStyleSheet::SetFade(Phase phase, float seconds, FadeWay way) {
    const auto index = static_cast<ListIndex>(way);
    switch (phase) {
    case kToGlowA:
        m_TimeToFadeToGlowA = seconds;
        m_WayToFadeToGlowA = index;
        break;
    case kToGlowB:
        m_TimeToFadeToGlowB = seconds;
        m_WayToFadeToGlowB = index;
        break;
    default:
        m_TimeToFadeToB = seconds;
        m_WayToFadeToB = index;
        break;
    }
}

GlowTransitionStyleSheetLibrary& GetGlowTransitionStyleSheetLibrary() {
    static GlowTransitionStyleSheetLibrary library;
    return library;
}

namespace {

// Blurs the alpha of `lines` lines of `length` pixels each, pixel i of line l being at
// pixelAt(l, i), `together` lines at a time side by side.
template <typename PixelAt>
void BlurAlphaLines(std::int32_t lines, std::int32_t length, std::int32_t together,
                    std::int32_t radius, PixelAt pixelAt) {
    const auto along = static_cast<std::size_t>(length);
    const auto pad = static_cast<std::size_t>(radius);
    BinomialLines sums;
    std::vector<std::uint8_t> blurred(along * static_cast<std::size_t>(together));
    for (std::int32_t first = 0; first < lines; first += together) {
        const std::int32_t lanes = std::min(together, lines - first);
        const auto width = static_cast<std::size_t>(lanes);
        std::uint16_t* values = sums.Prepare(along + 2 * pad, width);
        for (std::size_t position = 0; position < along + 2 * pad; ++position) {
            // The first value repeats before the line and the last one after it.
            const auto at =
                static_cast<std::int32_t>(std::clamp(position, pad, pad + along - 1) - pad);
            for (std::int32_t lane = 0; lane < lanes; ++lane)
                values[position * width + static_cast<std::size_t>(lane)] =
                    pixelAt(first + lane, at)[kAlphaByte];
        }
        sums.Run(radius, blurred.data());
        for (std::size_t position = 0; position < along; ++position)
            for (std::int32_t lane = 0; lane < lanes; ++lane)
                pixelAt(first + lane, static_cast<std::int32_t>(position))[kAlphaByte] =
                    blurred[position * width + static_cast<std::size_t>(lane)];
    }
}

enum class BlurDirection { kAcross, kDown };

void BlurAlpha(CFrame& frame, std::int32_t radius, BlurDirection direction, GlowBand band) {
    radius = std::min(radius, kMaximumGlowBlurRadius);
    const PixelRows32 rows(frame);
    if (radius < 1 || rows.IsEmpty())
        return;
    const std::int32_t lines = direction == BlurDirection::kAcross ? rows.height : rows.width;
    const std::int32_t first = std::clamp(band.first, 0, lines);
    const std::int32_t count = std::clamp(band.end, first, lines) - first;
    if (count == 0)
        return;
    (void)frame.GetPixelsForWrite(frame.GetRect());
    if (direction == BlurDirection::kAcross)
        BlurAlphaLines(count, rows.width, 1, radius,
                       [&](std::int32_t row, std::int32_t x) { return rows.At(x, first + row); });
    else
        BlurAlphaLines(
            count, rows.height, kColumnsPerBlock, radius,
            [&](std::int32_t column, std::int32_t y) { return rows.At(first + column, y); });
}

}  // namespace

void BlurAlphaHorizontal(CFrame& frame, std::int32_t radius) {
    BlurAlpha(frame, radius, BlurDirection::kAcross, {});
}

void BlurAlphaVertical(CFrame& frame, std::int32_t radius) {
    BlurAlpha(frame, radius, BlurDirection::kDown, {});
}

void BlurAlphaHorizontal(CFrame& frame, std::int32_t radius, GlowBand rows) {
    BlurAlpha(frame, radius, BlurDirection::kAcross, rows);
}

void BlurAlphaVertical(CFrame& frame, std::int32_t radius, GlowBand columns) {
    BlurAlpha(frame, radius, BlurDirection::kDown, columns);
}

CABGlowTransition::CABGlowTransition()
    : m_GlowA(std::make_unique<CFrame>()), m_GlowB(std::make_unique<CFrame>()) {}

CABGlowTransition::~CABGlowTransition() = default;

CABGlowTransitionStyleSheet* CABGlowTransition::GetStyleSheet() const {
    return GetGlowTransitionStyleSheetLibrary().GetByIndex(m_StyleSheet);
}

void CABGlowTransition::Restart() {
    m_State = State::kPrepare;
    m_Pass = false;
    m_StepDone = false;
    m_Piece = 0;
    m_Time = 0;
    const std::uint32_t width = m_FrameB != nullptr ? m_FrameB->GetWidth() : 0;
    const std::uint32_t height = m_FrameB != nullptr ? m_FrameB->GetHeight() : 0;
    m_GlowA->Create(width, height, 32);
    m_GlowB->Create(width, height, 32);
    m_ShowsFrameBAtOnce = GetStyleSheet() == nullptr;
    if (m_ShowsFrameBAtOnce)
        m_State = State::kDone;
}

void CABGlowTransition::ReleaseWorkingMemory() {
    m_GlowA->Free();
    m_GlowB->Free();
}

void CABGlowTransition::PrepareGlowFrames() {
    PrepareGlowFrame(false);
    PrepareGlowFrame(true);
}

void CABGlowTransition::PrepareGlowFrame(bool second) {
    CFrame& glow = second ? *m_GlowB : *m_GlowA;
    if (!GetBoardBackgroundHooks().DrawBoardBackground(glow))
        glow.Fill(ColorValue(0, 0, 0, kFull));
}

void CABGlowTransition::BuildGlowMask(CFrame& glow, const CFrame& picture, const CFrame& other,
                                      GlowBand rows) const {
    const CABGlowTransitionStyleSheet* sheet = GetStyleSheet();
    if (sheet == nullptr)
        return;
    // Each factor by colour difference, worked out once per difference: a factor left out is 1.
    auto factors = [](std::int32_t fullAt) {
        std::array<float, kColourDistances> table;
        for (std::int32_t difference = 0; difference < kColourDistances; ++difference)
            table[static_cast<std::size_t>(difference)] =
                fullAt > 0 ? std::clamp(static_cast<float>(difference) / static_cast<float>(fullAt),
                                        0.0f, 1.0f)
                           : 1.0f;
        return table;
    };
    const auto fromBoard = factors(sheet->GetBoardDiffForFullGlow());
    const auto fromOther = factors(sheet->GetTransitionsDiffForFullGlow());
    (void)glow.GetPixelsForWrite(glow.GetRect());
    ForEachCommonPixelInRows(
        rows.first, rows.end,
        [&](std::uint8_t* glowPixel, const std::uint8_t* picturePixel,
            const std::uint8_t* otherPixel) {
            const float strength =
                fromBoard[static_cast<std::size_t>(ColourDistance(picturePixel, glowPixel))] *
                fromOther[static_cast<std::size_t>(ColourDistance(picturePixel, otherPixel))];
            glowPixel[kAlphaByte] = static_cast<std::uint8_t>(
                ClampChannel(static_cast<std::int32_t>(strength * static_cast<float>(kFull))));
        },
        PixelRows32(glow), PixelRows32(picture), PixelRows32(other));
}

void CABGlowTransition::ColorizeGlowFrame(CFrame& glow, const CFrame& picture, const CFrame& other,
                                          GlowBand rows) const {
    const CABGlowTransitionStyleSheet* sheet = GetStyleSheet();
    if (sheet == nullptr)
        return;
    // How far the base leans from the picture toward the board, by colour difference.
    const std::int32_t inBetween = sheet->GetBoardDiffToUseInBetween();
    std::array<std::uint32_t, kColourDistances> toBoard;
    for (std::int32_t difference = 0; difference < kColourDistances; ++difference)
        toBoard[static_cast<std::size_t>(difference)] = static_cast<std::uint32_t>(
            inBetween > 0 ? ClampChannel(difference * kFull / inBetween) : kFull);
    // The glow colour by coverage, from the outer colour at none to the inner one at full.
    const SpreadColour inner = SpreadColour::Of(sheet->GetInnerGlowColor().GetBgra());
    const SpreadColour outer = SpreadColour::Of(sheet->GetOuterGlowColor().GetBgra());
    std::array<SpreadColour, kFull + 1> glowColours;
    for (std::uint32_t coverage = 0; coverage <= kFull; ++coverage)
        glowColours[coverage] = outer.MixedWith(inner, coverage);
    (void)glow.GetPixelsForWrite(glow.GetRect());
    ForEachCommonPixelInRows(
        rows.first, rows.end,
        [&](std::uint8_t* glowPixel, const std::uint8_t* picturePixel,
            const std::uint8_t* otherPixel) {
            const std::uint32_t lean =
                toBoard[static_cast<std::size_t>(ColourDistance(picturePixel, otherPixel))];
            const std::uint32_t coverage = glowPixel[kAlphaByte];
            const SpreadColour base =
                SpreadColour::Of(picturePixel).MixedWith(SpreadColour::Of(glowPixel), lean);
            base.MixedWith(glowColours[coverage], coverage).Store(glowPixel);
            glowPixel[kAlphaByte] = kFull;
        },
        PixelRows32(glow), PixelRows32(picture), PixelRows32(other));
}

float CABGlowTransition::GetFadeProgress(float duration, ListIndex way) const {
    if (duration <= 0)
        return 1.0f;
    const float share = std::clamp(m_Time / duration, 0.0f, 1.0f);
    switch (static_cast<FadeWay>(way)) {
    case FadeWay::kBendIn:
        return share * share;
    case FadeWay::kBendOut:
        return 1 - (1 - share) * (1 - share);
    case FadeWay::kSine:
        return (1 - std::cos(trig::kPi * share)) / 2;
    default:
        return share;
    }
}

std::int32_t CABGlowTransition::GetBuildingPieces() const {
    if (m_FrameB == nullptr)
        return 1;
    const std::int64_t pixels =
        std::int64_t{m_FrameB->GetWidth()} * std::int64_t{m_FrameB->GetHeight()};
    return static_cast<std::int32_t>(std::max<std::int64_t>(
        1, (pixels + kPixelsPerBuildingUpdate - 1) / kPixelsPerBuildingUpdate));
}

void CABGlowTransition::DoBuildingPiece(const CABGlowTransitionStyleSheet& sheet) {
    if (m_FrameA == nullptr || m_FrameB == nullptr)
        return;
    CFrame& glow = m_Pass ? *m_GlowB : *m_GlowA;
    const CFrame& picture = m_Pass ? *m_FrameB : *m_FrameA;
    const CFrame& other = m_Pass ? *m_FrameA : *m_FrameB;
    // This piece's share of the rows, or of the columns for the blur down.
    const std::int32_t pieces = GetBuildingPieces();
    auto share = [&](std::uint32_t lines) {
        const std::int32_t each = (static_cast<std::int32_t>(lines) + pieces - 1) / pieces;
        return GlowBand{m_Piece * each, (m_Piece + 1) * each};
    };
    const GlowBand rows = share(glow.GetHeight());
    switch (m_State) {
    case State::kPrepare:
        // A large board is drawn into one glow frame per piece.
        if (pieces == 1)
            PrepareGlowFrames();
        else if (m_Piece < 2)
            PrepareGlowFrame(m_Piece == 1);
        break;
    case State::kMask:
        BuildGlowMask(glow, picture, other, rows);
        break;
    case State::kBlurAcross:
        BlurAlphaHorizontal(glow, sheet.GetFilterKernelSize(), rows);
        break;
    case State::kBlurDown:
        BlurAlphaVertical(glow, sheet.GetFilterKernelSize(), share(glow.GetWidth()));
        break;
    case State::kColorize:
        ColorizeGlowFrame(glow, picture, other, rows);
        break;
    default:
        break;
    }
}

void CABGlowTransition::Update(float dt) {
    const CABGlowTransitionStyleSheet* sheet = GetStyleSheet();
    if (sheet == nullptr) {
        m_ShowsFrameBAtOnce = true;
        m_State = State::kDone;
        return;
    }
    if (m_State <= State::kColorize) {
        if (!m_StepDone) {
            DoBuildingPiece(*sheet);
            const std::int32_t pieces = GetBuildingPieces();
            const std::int32_t stepPieces =
                m_State == State::kPrepare ? std::min(pieces, 2) : pieces;
            if (++m_Piece >= stepPieces) {
                m_Piece = 0;
                m_StepDone = true;
            }
        }
    } else if (m_State < State::kDone) {
        m_Time += dt;
    }
}

void CABGlowTransition::DrawFade(CFrameInterface& destination,
                                 const CABGlowTransitionStyleSheet& sheet) {
    const auto phase = static_cast<CABGlowTransitionStyleSheet::Phase>(
        static_cast<std::int32_t>(m_State) - static_cast<std::int32_t>(State::kFadeToGlowA));
    const CABGlowTransitionStyleSheet::Fade fade = sheet.GetFade(phase);
    const CFrame* pictures[] = {m_FrameA, m_GlowA.get(), m_GlowB.get(), m_FrameB};
    const float progress = GetFadeProgress(fade.time, fade.way);
    destination.BlitAt(*pictures[phase], 0, 0, NormalBlitType);
    BlitWithMaskAlpha(destination, *pictures[phase + 1], progress);
    if (progress >= 1) {
        m_State = static_cast<State>(static_cast<std::int32_t>(m_State) + 1);
        m_Time = 0;
    }
}

void CABGlowTransition::Draw(CFrameInterface& destination) {
    if (m_FrameA == nullptr || m_FrameB == nullptr)
        return;
    const CABGlowTransitionStyleSheet* sheet = GetStyleSheet();
    if (m_ShowsFrameBAtOnce || sheet == nullptr) {
        m_ShowsFrameBAtOnce = true;
        m_State = State::kDone;
        destination.BlitAt(*m_FrameB, 0, 0, NormalBlitType);
        return;
    }
    switch (m_State) {
    case State::kPrepare:
    case State::kMask:
    case State::kBlurAcross:
    case State::kBlurDown:
        if (m_StepDone) {
            m_State = static_cast<State>(static_cast<std::int32_t>(m_State) + 1);
            m_StepDone = false;
        }
        break;
    case State::kColorize:
        if (m_StepDone) {
            if (m_Pass) {
                m_Time = 0;
                m_State = State::kFadeToGlowA;
            } else {
                m_Pass = true;
                m_State = State::kMask;
            }
            m_StepDone = false;
        }
        break;
    case State::kFadeToGlowA:
    case State::kFadeToGlowB:
    case State::kFadeToFrameB:
        DrawFade(destination, *sheet);
        break;
    case State::kDone:
        break;
    }
}
