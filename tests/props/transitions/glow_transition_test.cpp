/*
 * Checks the glow transition step by step against slow, plain versions of its rules, and then as
 * whole runs. A glow frame starts as the empty board; the mask goes into its alpha, is blurred
 * across and down, and is used up when the frame is coloured. The fades then lead from frame A
 * through both glow frames to frame B. The style sheet, the row level and the board hooks are
 * shared by the whole program, so a test that changes one has to put it back for the tests after
 * it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "pixels/row_kernels.h"
#include "props/transitions/board_background_hooks.h"
#include "props/transitions/glow_transition.h"
#include "support/props/transition_fixtures.h"

namespace {

using fixtures::kOpaqueBlue;
using fixtures::kOpaqueRed;

// The blur by its definition: binomial weights over the line with its ends repeated.
std::vector<std::uint8_t> BlurredLine(const std::vector<std::uint8_t>& line, int radius) {
    // Becomes row 2 * radius of Pascal's triangle, each entry made from the one before.
    // Multiplying before dividing keeps every division exact; radius 1 gives 1, 2, 1. At radius 27
    // the weights add up to 2 to the 54th, so sums of bytes still fit in 64 bits.
    std::vector<std::uint64_t> weights(2 * static_cast<std::size_t>(radius) + 1, 1);
    for (int k = 1; k <= 2 * radius; ++k)
        weights[static_cast<std::size_t>(k)] = weights[static_cast<std::size_t>(k - 1)] *
                                               static_cast<std::uint64_t>(2 * radius - k + 1) /
                                               static_cast<std::uint64_t>(k);
    const auto length = static_cast<int>(line.size());
    std::vector<std::uint8_t> out(line.size());
    for (int i = 0; i < length; ++i) {
        std::uint64_t sum = 0;
        for (int j = -radius; j <= radius; ++j)
            sum += weights[static_cast<std::size_t>(j + radius)] *
                   line[static_cast<std::size_t>(std::clamp(i + j, 0, length - 1))];
        // The weights add up to 2 to the power 2 * radius, so this shift is the division by their
        // sum, rounded down.
        out[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(sum >> (2 * radius));
    }
    return out;
}

std::uint8_t Alpha(const CFrame& frame, std::int32_t x, std::int32_t y) {
    return frame.PixelAddress(x, y)[3];
}

class GlowTransitionTest : public fixtures::FrameTest {
protected:
    // The sheet belongs to the library and outlives the test, so it is reset here as well as in
    // TearDown. The destination starts in frame A's colour, which lets a test see that the
    // building frames draw nothing.
    void SetUp() override {
        sheet = GetGlowTransitionStyleSheetLibrary().GetByIndex(0);
        ASSERT_NE(sheet, nullptr);
        sheet->ResetToDefaults();
        fixtures::MakeSolidFrame(a, 12, 6, kOpaqueRed);
        fixtures::MakeSolidFrame(b, 12, 6, kOpaqueBlue);
        fixtures::MakeSolidFrame(destination, 12, 6, kOpaqueRed);
    }
    void TearDown() override {
        sheet->ResetToDefaults();
        // The row level is a global setting that several tests change, and an ASSERT can leave a
        // test in the middle of its loop over the levels.
        SetRowLevel(GetBestRowLevel());
    }

    // Owned by the library and only borrowed here; it has to be fetched again after the library is
    // cleared.
    CABGlowTransitionStyleSheet* sheet = nullptr;
    CFrame a, b, destination;
    CABGlowTransition glow;
};

// The fast sums give exactly the weights of the definition, across and down, for lines shorter
// and longer than the radius; a radius past the widest blurs with the widest.
TEST_F(GlowTransitionTest, TheBlurIsTheBinomialKernelWithRepeatedEnds) {
    std::mt19937 random(7);
    for (std::uint32_t length : {1u, 2u, 5u, 40u, 70u}) {
        // Radius 40 lies past the widest blur, 27, and is expected to give the same result as 27.
        for (int radius : {1, 3, 8, 16, 27, 40}) {
            CFrame across, down;
            across.Create(length, 2, 32);
            down.Create(3, length, 32);
            std::vector<std::uint8_t> line(length);
            for (std::uint8_t& value : line)
                value = static_cast<std::uint8_t>(random() % 256);
            for (std::uint32_t i = 0; i < length; ++i) {
                const auto at = static_cast<std::int32_t>(i);
                // The line sits in the second row here and in the third column below, so a blur
                // that handles only the first line of a frame fails.
                across.PixelAddress(at, 1)[3] = line[i];
                down.PixelAddress(2, at)[3] = line[i];
            }
            BlurAlphaHorizontal(across, radius);
            BlurAlphaVertical(down, radius);
            const std::vector<std::uint8_t> expected = BlurredLine(line, std::min(radius, 27));
            for (std::uint32_t i = 0; i < length; ++i) {
                const auto at = static_cast<std::int32_t>(i);
                ASSERT_EQ(Alpha(across, at, 1), expected[i])
                    << length << " r" << radius << " @" << i;
                ASSERT_EQ(Alpha(down, 2, at), expected[i]) << length << " r" << radius << " @" << i;
            }
        }
    }
    CFrame untouched;
    fixtures::MakeSolidFrame(untouched, 4, 4, 0x10203040);
    // One pixel stands out from its neighbours, so even the smallest blur would change it; radius
    // 0 has to leave the frame as it was.
    untouched.PixelAddress(1, 1)[3] = 200;
    BlurAlphaHorizontal(untouched, 0);
    BlurAlphaVertical(untouched, 0);
    EXPECT_EQ(Alpha(untouched, 1, 1), 200);
    EXPECT_EQ(fixtures::PixelWord(untouched, 2, 2), 0x10203040u);
}

// Blocks of many lines, at each row level: lines that are flat but for a stretch of changes
// (near an end, in the middle, or none), several blocks of lines and one left over, each line
// blurred as the definition says and the colour bytes left alone.
TEST_F(GlowTransitionTest, TheBlurOfManyLinesWithChangesHereAndThere) {
    constexpr std::int32_t kLength = 90, kLines = 37;
    std::mt19937 random(5);
    CFrame pattern;
    pattern.Create(kLength, kLines, 32);
    for (std::int32_t line = 0; line < kLines; ++line) {
        const auto flat = static_cast<std::uint8_t>(random() % 256);
        const std::int32_t from = static_cast<std::int32_t>(random() % kLength);
        // Every fifth line gets an empty stretch and stays flat. The others change over 1 to 12
        // pixels, cut off at the end of the line.
        const std::int32_t to =
            line % 5 == 0 ? from
                          : std::min<std::int32_t>(
                                kLength, from + 1 + static_cast<std::int32_t>(random() % 12));
        for (std::int32_t i = 0; i < kLength; ++i) {
            const auto alpha =
                i >= from && i < to ? static_cast<std::uint8_t>(random() % 256) : flat;
            fixtures::SetPixelWord(pattern, i, line,
                                   (static_cast<std::uint32_t>(random()) & 0x00FFFFFF) |
                                       static_cast<std::uint32_t>(alpha) << 24);
        }
    }
    // The same picture with rows and columns swapped, so the vertical blur of this one and the
    // horizontal blur of the pattern share one expected result.
    CFrame turned;
    turned.Create(kLines, kLength, 32);
    for (std::int32_t line = 0; line < kLines; ++line)
        for (std::int32_t i = 0; i < kLength; ++i)
            fixtures::SetPixelWord(turned, line, i, fixtures::PixelWord(pattern, i, line));
    for (RowLevel level : {RowLevel::kScalar, RowLevel::kAvx2}) {
        SetRowLevel(level);
        for (int radius : {2, 5, 16}) {
            CFrame across, down;
            // Both blurs work in place, so each radius and level starts from new copies.
            across.CopyFrom(pattern);
            down.CopyFrom(turned);
            BlurAlphaHorizontal(across, radius);
            BlurAlphaVertical(down, radius);
            for (std::int32_t line = 0; line < kLines; ++line) {
                std::vector<std::uint8_t> values(kLength);
                for (std::int32_t i = 0; i < kLength; ++i)
                    values[static_cast<std::size_t>(i)] = Alpha(pattern, i, line);
                const std::vector<std::uint8_t> expected = BlurredLine(values, radius);
                for (std::int32_t i = 0; i < kLength; ++i) {
                    const std::uint32_t colour = fixtures::PixelWord(pattern, i, line) & 0x00FFFFFF;
                    const std::uint32_t want =
                        colour | static_cast<std::uint32_t>(expected[static_cast<std::size_t>(i)])
                                     << 24;
                    ASSERT_EQ(fixtures::PixelWord(across, i, line), want)
                        << "across r" << radius << " line " << line << " @" << i;
                    ASSERT_EQ(fixtures::PixelWord(down, line, i), want)
                        << "down r" << radius << " line " << line << " @" << i;
                }
            }
        }
    }
}

// The mask by its rule on random pictures, at each row level, with each factor on, off or at an
// uneven threshold, on rows that do not fill whole vectors.
TEST_F(GlowTransitionTest, TheMaskIsTheProductOfBothFactors) {
    constexpr std::int32_t kW = 21, kH = 5;
    std::mt19937 random(3);
    CFrame picture, other, board;
    for (CFrame* frame : {&picture, &other, &board})
        frame->Create(kW, kH, 32);
    for (std::int32_t y = 0; y < kH; ++y)
        for (std::int32_t x = 0; x < kW; ++x)
            for (CFrame* frame : {&picture, &other, &board})
                fixtures::SetPixelWord(*frame, x, y, static_cast<std::uint32_t>(random()));
    // Some pixels close to the board or to the other picture, for factors between 0 and 1.
    for (std::int32_t x = 0; x < kW; x += 3) {
        // Flipping these low bits moves the three colours by 4 or 6 in total. Against a threshold
        // of 24, a change of 6 gives a factor of 0.25, and so an alpha of 63 where the other
        // factor is 1.
        fixtures::SetPixelWord(board, x, 1, fixtures::PixelWord(picture, x, 1) ^ 0x00030102);
        fixtures::SetPixelWord(other, x, 2, fixtures::PixelWord(picture, x, 2) ^ 0x00050307);
    }
    // Adds up the change of the three colour bytes, leaving alpha out, and reaches 1 at the
    // threshold. A threshold of 0 switches the factor off by making it 1, which also avoids
    // dividing by zero.
    auto factor = [](const std::uint8_t* p, const std::uint8_t* q, int fullAt) {
        const int change = std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]);
        return fullAt > 0
                   ? std::clamp(static_cast<float>(change) / static_cast<float>(fullAt), 0.0f, 1.0f)
                   : 1.0f;
    };
    glow.Start(&a, &b);
    for (RowLevel level : {RowLevel::kScalar, RowLevel::kAvx2}) {
        SetRowLevel(level);
        for (auto [fromBoard, fromOther] : {std::pair{24, 48}, {0, 48}, {24, 0}, {7, 13}}) {
            // Set after Start on purpose of the loop: the expected masks hold only if
            // BuildGlowMask goes by the sheet's present thresholds.
            sheet->SetDifferences(fromBoard, fromOther, 48);
            // The frame is both input and output: it brings the board in its colour bytes and
            // receives the mask in its alpha. The colour has to survive, because colouring needs
            // the board again later.
            CFrame mask;
            mask.CopyFrom(board);
            glow.BuildGlowMask(mask, picture, other);
            for (std::int32_t y = 0; y < kH; ++y) {
                for (std::int32_t x = 0; x < kW; ++x) {
                    const std::uint8_t* p = picture.PixelAddress(x, y);
                    const float strength = factor(p, board.PixelAddress(x, y), fromBoard) *
                                           factor(p, other.PixelAddress(x, y), fromOther);
                    const auto alpha = static_cast<std::uint32_t>(strength * 255.0f);
                    ASSERT_EQ(fixtures::PixelWord(mask, x, y),
                              (fixtures::PixelWord(board, x, y) & 0x00FFFFFF) | alpha << 24)
                        << x << "," << y << " " << fromBoard << "/" << fromOther;
                }
            }
        }
    }
}

// Building takes nine frames that draw nothing; fades that take no time then finish in a draw
// each, the last one showing frame B.
TEST_F(GlowTransitionTest, BuildsInNineQuietFramesThenFades) {
    // With zero lengths each of the three fades is over in a single draw, so the whole run takes 9
    // + 3 = 12 frames.
    for (auto phase : {CABGlowTransitionStyleSheet::kToGlowA, CABGlowTransitionStyleSheet::kToGlowB,
                       CABGlowTransitionStyleSheet::kToFrameB})
        sheet->SetFade(phase, 0, FadeWay::kLinear);
    glow.Start(&a, &b);
    int frames = 0;
    for (; frames < 9; ++frames) {
        glow.Update(1.0f / 60);
        glow.Draw(destination);
        ASSERT_TRUE(fixtures::ShowsColour(destination, kOpaqueRed)) << frames;
    }
    EXPECT_EQ(glow.GetState(), CABGlowTransition::State::kFadeToGlowA);
    while (!glow.IsDone() && frames < 20) {
        glow.Update(1.0f / 60);
        glow.Draw(destination);
        ++frames;
    }
    EXPECT_EQ(frames, 12);
    EXPECT_TRUE(fixtures::ShowsColour(destination, kOpaqueBlue));
}

// A picture too large to build a step of in one Update builds each one over several, quietly,
// and ends with the glow frames that whole steps give, over the level's board.
TEST_F(GlowTransitionTest, ALargePictureBuildsInPiecesToTheSameGlow) {
    constexpr std::uint32_t kW = 800, kH = 200;  // two pieces' worth
    // The stripes vary along rows and columns, so a piece built at the wrong place or from the
    // wrong part of the board shows up in the comparison.
    class StripedBoard : public BoardBackgroundHooks {
    public:
        bool DrawBoardBackground(CFrame& frame) override {
            for (std::int32_t y = 0; y < static_cast<std::int32_t>(frame.GetHeight()); ++y)
                for (std::int32_t x = 0; x < static_cast<std::int32_t>(frame.GetWidth()); ++x)
                    fixtures::SetPixelWord(frame, x, y,
                                           (x / 7 + y / 5) % 3 == 0 ? 0xFF3060C0 : 0xFF102030);
            return true;
        }
    };
    (void)SetBoardBackgroundHooks(std::make_unique<StripedBoard>());
    // Removes the hooks on every way out, including the early return of a failed ASSERT; otherwise
    // the striped board would stay in place for later tests.
    struct BoardGone {
        ~BoardGone() { (void)SetBoardBackgroundHooks(nullptr); }
    } boardGone;
    fixtures::MakeChecksFrame(a, kW, kH);
    fixtures::MakeDiscFrame(b, kW, kH);
    destination.CopyFrom(a);
    glow.Start(&a, &b);
    const std::int32_t pieces = glow.GetBuildingPieces();
    ASSERT_EQ(pieces, 2);
    int frames = 0;
    // Relies on the order of the states: those that build come before kFadeToGlowA.
    for (; frames < 100 && glow.GetState() < CABGlowTransition::State::kFadeToGlowA; ++frames) {
        glow.Update(1.0f / 60);
        glow.Draw(destination);
        ASSERT_EQ(fixtures::CountDifferentPixels(destination, a), 0u) << frames;
    }
    // With two pieces this is 2 + 2 * 4 * 2 = 18 frames.
    EXPECT_EQ(frames, 2 + 2 * 4 * pieces) << "the board in each frame, then four steps twice";

    // The reference goes through the steps by hand on whole frames. Their order matters: the mask
    // replaces the alpha, the blurs spread it, and colouring reads it before making the frame
    // opaque.
    CABGlowTransition whole;
    whole.Start(&a, &b);
    whole.PrepareGlowFrames();
    for (bool second : {false, true}) {
        // GetGlowFrame hands out a const frame; the cast is valid because the transition itself is
        // not const, and it lets the steps write into the transition's own frames.
        auto& frame = const_cast<CFrame&>(*whole.GetGlowFrame(second));
        const CFrame& picture = second ? b : a;
        const CFrame& other = second ? a : b;
        whole.BuildGlowMask(frame, picture, other);
        BlurAlphaHorizontal(frame, sheet->GetFilterKernelSize());
        BlurAlphaVertical(frame, sheet->GetFilterKernelSize());
        whole.ColorizeGlowFrame(frame, picture, other);
        const CFrame& built = *glow.GetGlowFrame(second);
        // Rows are compared one at a time, 3200 bytes each, so a failure names its row and nothing
        // beyond a row's pixels counts.
        for (std::uint32_t y = 0; y < kH; ++y)
            ASSERT_EQ(std::memcmp(built.PixelAddress(0, static_cast<std::int32_t>(y)),
                                  frame.PixelAddress(0, static_cast<std::int32_t>(y)), 4 * kW),
                      0)
                << "row " << y << " of glow " << second;
    }
}

// A run that lets its glow frames go leaves them for the next run of a glow to take: that run
// builds the same glow frames as one on new frames, whatever the old frames held.
TEST_F(GlowTransitionTest, FramesLetGoAreTakenByTheNextRunToTheSameGlow) {
    constexpr std::uint32_t kW = 48, kH = 30;
    fixtures::MakeChecksFrame(a, kW, kH);
    fixtures::MakeDiscFrame(b, kW, kH);
    // Runs only until the first fade begins, when both glow frames are finished; the limit of 20
    // stops a run that does not get there.
    auto build = [&](CABGlowTransition& transition, const CFrame& from, const CFrame& to) {
        transition.Start(&from, &to);
        for (int frame = 0;
             frame < 20 && transition.GetState() < CABGlowTransition::State::kFadeToGlowA;
             ++frame) {
            transition.Update(1.0f / 60);
            transition.Draw(destination);
        }
    };
    CABGlowTransition before, reused, fresh;
    // Built with the pictures swapped, so the frames it lets go hold a different glow, and
    // anything left over from them would show in the next run.
    build(before, b, a);
    before.ReleaseWorkingMemory();
    // After the release the frame object can still be asked for, but it holds no pixels.
    EXPECT_EQ(before.GetGlowFrame(false)->GetPixels(), nullptr);
    EXPECT_EQ(before.GetGlowFrame(true)->GetPixels(), nullptr);
    destination.CopyFrom(a);
    // Has to run before the fresh one, so that it is first in line for the released frames; it
    // still holds its own while the fresh one builds.
    build(reused, a, b);
    destination.CopyFrom(a);
    build(fresh, a, b);
    for (bool second : {false, true}) {
        const CFrame& taken = *reused.GetGlowFrame(second);
        const CFrame& made = *fresh.GetGlowFrame(second);
        ASSERT_EQ(taken.GetWidth(), kW);
        // Compares both buffers whole, 4 * 48 * 30 = 5760 bytes.
        EXPECT_EQ(std::memcmp(taken.GetPixels(), made.GetPixels(), std::size_t{4} * kW * kH), 0)
            << "glow " << second;
    }
    reused.ReleaseWorkingMemory();
    fresh.ReleaseWorkingMemory();
}

// With both thresholds off every pixel glows fully, so both glow frames are the inner colour.
TEST_F(GlowTransitionTest, WithoutThresholdsTheWholePictureGlowsInTheInnerColour) {
    sheet->SetDifferences(0, 0, 48);
    // The mask is 255 everywhere and blurring a constant leaves it unchanged, so the black outer
    // colour must not show at all.
    sheet->SetGlowColors(ColorValue(250, 240, 10), ColorValue(0, 0, 0));
    glow.Start(&a, &b);
    for (int frame = 0; frame < 9; ++frame) {
        glow.Update(1.0f / 60);
        glow.Draw(destination);
    }
    for (bool second : {false, true})
        EXPECT_TRUE(fixtures::ShowsColour(*glow.GetGlowFrame(second), 0xFFFAF00A)) << second;
}

// The colouring by its rule, on random pictures: the base leans from the picture toward the
// board by how much the picture changes, and the glow colour lies over it by the mask.
TEST_F(GlowTransitionTest, ColouringLaysTheGlowColourOverTheBaseByTheMask) {
    const ColorValue inner(255, 255, 240), outer(255, 200, 32);
    sheet->SetGlowColors(inner, outer);
    sheet->SetDifferences(24, 48, 48);
    std::mt19937 random(11);
    constexpr std::int32_t kW = 19;  // two whole vectors and some pixels left over
    CFrame picture, other, glowFrame, expected;
    for (CFrame* frame : {&picture, &other, &glowFrame})
        frame->Create(kW, 4, 32);
    for (std::int32_t y = 0; y < 4; ++y)
        for (std::int32_t x = 0; x < kW; ++x)
            for (CFrame* frame : {&picture, &other, &glowFrame})
                fixtures::SetPixelWord(*frame, x, y, static_cast<std::uint32_t>(random()));
    // The random frame plays the glow frame before colouring: its colour bytes stand for the board
    // and its alpha for the blurred mask.
    expected.CopyFrom(glowFrame);
    for (std::int32_t y = 0; y < 4; ++y) {
        for (std::int32_t x = 0; x < kW; ++x) {
            const std::uint8_t* p = picture.PixelAddress(x, y);
            const std::uint8_t* q = other.PixelAddress(x, y);
            std::uint8_t* g = expected.PixelAddress(x, y);
            const int change =
                std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]);
            // The third threshold, 48, sets where the base is all board: a change of 24 gives a
            // lean of 127, about half of each.
            const int lean = std::min(change * 255 / 48, 255);
            // Has to be read before the alpha is overwritten with 255 below.
            const int mask = g[3];
            for (int c = 0; c < 3; ++c) {
                const int base = (p[c] * (255 - lean) + g[c] * lean) / 255;
                // The mask first chooses between the colours, inner where it is strong and outer
                // where it is weak: in green, 255 and 200 at mask 128 give 227. The same mask then
                // sets how much of that colour covers the base.
                const int colour =
                    (inner.GetBgra()[c] * mask + outer.GetBgra()[c] * (255 - mask)) / 255;
                g[c] = static_cast<std::uint8_t>((base * (255 - mask) + colour * mask) / 255);
            }
            g[3] = 255;
        }
    }
    glow.Start(&a, &b);
    CFrame mask;
    mask.CopyFrom(glowFrame);
    for (RowLevel level : {RowLevel::kScalar, RowLevel::kAvx2}) {
        SetRowLevel(level);
        // Colouring overwrites its own input, so each level starts again from the kept copy.
        glowFrame.CopyFrom(mask);
        glow.ColorizeGlowFrame(glowFrame, picture, other);
        for (std::int32_t y = 0; y < 4; ++y)
            for (std::int32_t x = 0; x < kW; ++x)
                ASSERT_EQ(fixtures::PixelWord(glowFrame, x, y), fixtures::PixelWord(expected, x, y))
                    << x << "," << y << " level " << static_cast<int>(level);
    }
}

// The empty board comes from the level when there is one, else it is black; the mask is how far
// the picture lies from it.
TEST_F(GlowTransitionTest, TheMaskMeasuresThePictureAgainstTheBoard) {
    class RedBoard : public BoardBackgroundHooks {
    public:
        bool DrawBoardBackground(CFrame& frame) override {
            frame.Fill(ColorValue(255, 0, 0));
            return true;
        }
    };
    // The second factor is switched off, so the mask depends on the distance from the board alone.
    sheet->SetDifferences(24, 0, 48);
    glow.Start(&a, &b);
    glow.PrepareGlowFrames();
    auto& black = const_cast<CFrame&>(*glow.GetGlowFrame(false));
    EXPECT_TRUE(fixtures::ShowsColour(black, 0xFF000000));
    glow.BuildGlowMask(black, a, b);
    EXPECT_EQ(Alpha(black, 5, 3), 255) << "red is far from a black board";

    (void)SetBoardBackgroundHooks(std::make_unique<RedBoard>());
    // Preparing again draws the new board over the mask left in the frame. The hooks are needed
    // only during this call and are removed straight after it.
    glow.PrepareGlowFrames();
    (void)SetBoardBackgroundHooks(nullptr);
    auto& red = const_cast<CFrame&>(*glow.GetGlowFrame(false));
    EXPECT_TRUE(fixtures::ShowsColour(red, kOpaqueRed));
    glow.BuildGlowMask(red, a, b);
    // Picture and board are the same red, so the change is 0 and the mask is 0.
    EXPECT_EQ(Alpha(red, 5, 3), 0) << "frame A is the board itself";
}

TEST_F(GlowTransitionTest, FadeWaysEaseTheProgress) {
    struct Case {
        FadeWay way;
        float expected;
    };
    // Expected values at a quarter of the way: 0.25 squared is 0.0625, 1 minus 0.75 squared is
    // 0.4375, and the sine way follows half a cosine wave to about 0.146.
    const Case cases[] = {{FadeWay::kLinear, 0.25f},
                          {FadeWay::kBendIn, 0.0625f},
                          {FadeWay::kBendOut, 0.4375f},
                          {FadeWay::kSine, (1 - std::cos(3.14159265f / 4)) / 2}};
    for (auto phase : {CABGlowTransitionStyleSheet::kToGlowA, CABGlowTransitionStyleSheet::kToGlowB,
                       CABGlowTransitionStyleSheet::kToFrameB})
        sheet->SetFade(phase, 0.5f, FadeWay::kLinear);
    glow.Start(&a, &b);
    for (int frame = 0; frame < 9; ++frame) {
        // Building moves on with each call and not with time, so nine updates of 0 s reach the
        // first fade with none of its time used.
        glow.Update(0);
        glow.Draw(destination);
    }
    // 0.125 s of a fade of 0.5 s is a quarter of the way.
    glow.Update(0.125f);
    for (const Case& test : cases)
        EXPECT_NEAR(glow.GetFadeProgress(0.5f, static_cast<ListIndex>(test.way)), test.expected,
                    1e-5f)
            << static_cast<int>(test.way);
    // A fade that takes no time counts as complete, so it has a progress of 1.
    EXPECT_EQ(glow.GetFadeProgress(0, 0), 1.0f);
}

TEST_F(GlowTransitionTest, WithoutAStyleSheetShowsFrameBAtOnce) {
    GlowTransitionStyleSheetLibrary& library = GetGlowTransitionStyleSheetLibrary();
    std::vector<std::unique_ptr<CABGlowTransitionStyleSheet>> kept;
    std::vector<std::string> names;
    for (std::uint32_t i = 0; i < library.GetCount(); ++i) {
        // The names are copied into strings before the library is cleared, so they do not depend
        // on its items. The sheets made here are new ones: names and order come back afterwards,
        // but not the settings of the old sheets.
        names.emplace_back(library.GetName(i));
        kept.push_back(std::make_unique<CABGlowTransitionStyleSheet>());
    }
    library.Clear();
    glow.Start(&a, &b);
    // With no sheet to go by, the run is over as soon as it starts, without an Update.
    EXPECT_TRUE(glow.IsDone());
    glow.Draw(destination);
    EXPECT_TRUE(fixtures::ShowsColour(destination, kOpaqueBlue));
    for (std::size_t i = 0; i < kept.size(); ++i)
        (void)library.AddLoadedItem(std::move(kept[i]), names[i].c_str());
    // Clearing the library destroyed the sheet this pointer referred to. TearDown still uses the
    // pointer, so it has to refer to the new first sheet.
    sheet = library.GetByIndex(0);
}

}  // namespace
