// The play screen explains itself: each gadget around the board, the beads of the words still
// hidden and the player's rank show a tip once the mouse rests on them, a piece in hand shows
// where it would fit, and a piece dropped where it does not fit shows that it was refused. A tip's
// lines stand apart from each other and clear of the frame round them.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/shell_services.h"
#include "frames/frame.h"
#include "game/board/board_services.h"
#include "game/board/hint_eye.h"
#include "game/board/level_text.h"
#include "game/board/parvel_shape.h"
#include "game/board/wrapped_prop_on_conveyor.h"
#include "player/level_in_progress.h"
#include "player/player_profile_set.h"
#include "props/interface/help_text_display.h"
#include "props/interface/text_prop.h"
#include "props/playfield_layer.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "props/plugins/tool_tip_plugin.h"
#include "props/prop.h"
#include "script/statement.h"
#include "shapes/fonts/font.h"
#include "support/game/test_player.h"
#include "support/module/shipped_game.h"
#include "support/script/script_fixtures.h"

namespace {

// Pixels of the screen round the point that are plainly red.
int RedPixelsAround(IntPoint at) {
    constexpr int kReach = 24;  // pixels either way
    constexpr int kRedder = 60;
    CFrame* screen = GetShellScreen().Lock();
    if (screen == nullptr)
        return 0;
    int red = 0;
    for (int y = at.y - kReach; y < at.y + kReach; ++y)
        for (int x = at.x - kReach; x < at.x + kReach; ++x) {
            ColorValue pixel;
            if (screen->GetPixelColor(x, y, pixel) && pixel.GetRed() > pixel.GetBlue() + kRedder &&
                pixel.GetRed() > pixel.GetGreen() + kRedder)
                ++red;
        }
    GetShellScreen().Unlock();
    return red;
}

void RunStatement(const std::string& text) {
    std::unique_ptr<CStatement> statement = fixtures::ReadAs<CStatement>(text);
    ASSERT_NE(statement, nullptr) << text;
    CStatement::ExecuteImmediately(statement.get(), nullptr, 0);
}

// The last tip the help display was asked to print, its text kept.
HelpTextRequest s_Request{};
DString s_RequestText;

bool KeepRequest(const HelpTextRequest& request) {
    s_Request = request;
    s_RequestText = *request.text;
    s_Request.text = &s_RequestText;
    return true;
}

// While it lives, tips hand what they print to KeepRequest in place of the game's help display.
class KeptTipRequests {
public:
    KeptTipRequests() : m_Game(GetHelpTextPrinter()) { SetHelpTextPrinter(KeepRequest); }
    ~KeptTipRequests() { SetHelpTextPrinter(m_Game); }
    KeptTipRequests(const KeptTipRequests&) = delete;
    KeptTipRequests& operator=(const KeptTipRequests&) = delete;

private:
    HelpTextPrinter m_Game;
};

// Calls back with every text of the screen on top that shows words.
template <typename Visit>
void ForEachShownText(Visit visit) {
    CPlayfieldLayout* layout = GetPlayfieldStack().GetTopLayout();
    if (layout == nullptr)
        return;
    for (std::uint32_t l = 0; l < layout->GetLayerCount(); ++l)
        if (CPlayfieldLayer* layer = layout->GetLayer(l))
            for (std::uint32_t p = 0; p < layer->GetPropCount(); ++p)
                if (auto* text = dynamic_cast<CPropText*>(layer->GetProp(p));
                    text != nullptr && !text->IsHidden() && text->GetMeasuredWidth() > 0)
                    visit(*text);
}

// A tip printed by the shipped help display alone: which pixels are its letters and which its
// frame, found by printing it again without the frame's pieces.
class PrintedTip {
public:
    static constexpr std::int32_t kWidth = 800, kHeight = 600;

    explicit PrintedTip(const HelpTextRequest& request) : m_Request(request) {
        CHelpTextDisplay& help = *GetHelpTextDisplay();
        const std::unique_ptr<CFrame> framed = Print(help);
        std::array<ListIndex, CHelpTextDisplay::kPieceCount> pieces{};
        for (std::uint32_t piece = 0; piece < pieces.size(); ++piece) {
            const auto which = static_cast<CHelpTextDisplay::Piece>(piece);
            pieces[piece] = help.GetPiece(which);
            help.SetPiece(which, 0);
        }
        const std::unique_ptr<CFrame> bare = Print(help);
        for (std::uint32_t piece = 0; piece < pieces.size(); ++piece)
            help.SetPiece(static_cast<CHelpTextDisplay::Piece>(piece), pieces[piece]);

        // The left padding shows the box's own colour.
        constexpr std::int32_t kIntoThePadding = 2;
        const std::uint32_t box = Colour(*bare, request.x - kIntoThePadding, request.y);
        m_Ink.resize(kWidth * kHeight);
        m_Frame.resize(kWidth * kHeight);
        for (std::int32_t y = 0; y < kHeight; ++y)
            for (std::int32_t x = 0; x < kWidth; ++x) {
                const std::uint32_t letter = Colour(*bare, x, y);
                m_Ink[Index(x, y)] = letter != kOutside && Difference(letter, box) > kFaintest;
                m_Frame[Index(x, y)] = Colour(*framed, x, y) != letter;
                if (Colour(*framed, x, y) != kOutside)
                    m_Bounds = m_Bounds.IsEmpty()
                                   ? IRect{x, y, x + 1, y + 1}
                                   : IRect{std::min(m_Bounds.left, x), std::min(m_Bounds.top, y),
                                           std::max(m_Bounds.right, x + 1),
                                           std::max(m_Bounds.bottom, y + 1)};
            }
    }

    // Letter pixels with a pixel of the frame within the reach.
    int LettersNearTheFrame(std::int32_t reach) const {
        int near = 0;
        for (std::int32_t y = 0; y < kHeight; ++y)
            for (std::int32_t x = 0; x < kWidth; ++x)
                near += m_Ink[Index(x, y)] && FrameWithin(x, y, reach) ? 1 : 0;
        return near;
    }
    // Where anything of the tip was printed.
    IRect Bounds() const { return m_Bounds; }
    // Runs of rows that hold letters: one a line while the lines stand apart.
    int InkedBands() const {
        int bands = 0;
        bool inBand = false;
        for (std::int32_t y = 0; y < kHeight; ++y) {
            bool inked = false;
            for (std::int32_t x = 0; x < kWidth && !inked; ++x)
                inked = m_Ink[Index(x, y)];
            bands += inked && !inBand ? 1 : 0;
            inBand = inked;
        }
        return bands;
    }
    std::uint32_t Lines() const {
        const auto justification = m_Request.justification;
        const auto padding = static_cast<std::uint32_t>(CHelpTextDisplay::kPadding);
        return m_Request.font->GetWrappedLineCount(
            *m_Request.text,
            TextBoxLayout{static_cast<std::uint32_t>(Width()),
                          static_cast<std::uint32_t>(m_Request.extraLineHeight), justification,
                          padding, padding, justification, padding, padding});
    }

private:
    static constexpr std::uint32_t kOutside = 0;  // black, where nothing is printed
    // The least change of the box's colour, summed over red, green and blue, that a person sees
    // as part of a letter.
    static constexpr int kFaintest = 48;

    static int Difference(std::uint32_t a, std::uint32_t b) {
        int sum = 0;
        for (int shift : {0, 8, 16})
            sum += std::abs(static_cast<int>((a >> shift) & 0xFF) -
                            static_cast<int>((b >> shift) & 0xFF));
        return sum;
    }

    static std::size_t Index(std::int32_t x, std::int32_t y) {
        return static_cast<std::size_t>(y * kWidth + x);
    }
    static std::uint32_t Colour(const CFrame& frame, std::int32_t x, std::int32_t y) {
        ColorValue pixel;
        if (!frame.GetPixelColor(x, y, pixel))
            return kOutside;
        return (std::uint32_t{pixel.GetRed()} << 16) | (std::uint32_t{pixel.GetGreen()} << 8) |
               pixel.GetBlue();
    }
    std::int32_t Width() const {
        return m_Request.maxWidth == CPropPluginToolTip::kNoWidthLimit
                   ? CHelpTextDisplay::kFitWidth
                   : static_cast<std::int32_t>(m_Request.maxWidth);
    }
    std::unique_ptr<CFrame> Print(CHelpTextDisplay& help) const {
        auto frame = std::make_unique<CFrame>();
        frame->Create(kWidth, kHeight, 32);
        frame->Fill(ColorValue(0, 0, 0, 255));
        help.PrintTextInto(*frame, *m_Request.font, m_Request.x, m_Request.y, *m_Request.text,
                           Width(), m_Request.extraLineHeight, m_Request.justification,
                           m_Request.topMargin);
        return frame;
    }
    bool FrameWithin(std::int32_t x, std::int32_t y, std::int32_t reach) const {
        for (std::int32_t v = std::max(0, y - reach); v <= std::min(kHeight - 1, y + reach); ++v)
            for (std::int32_t u = std::max(0, x - reach); u <= std::min(kWidth - 1, x + reach); ++u)
                if (m_Frame[Index(u, v)])
                    return true;
        return false;
    }

    HelpTextRequest m_Request;
    std::vector<bool> m_Ink, m_Frame;
    IRect m_Bounds;
};

class PlayScreenTips : public fixtures::ShippedGameTest {
protected:
    void SetUp() override {
        ShippedGameTest::SetUp();
        StartGame();
        ASSERT_TRUE(GetPlayerProfileSet().AddPlayer(DString("Nefertari")));
    }
    // A level of the first set that shows every gadget.
    void PlayALevelWithEveryGadget() {
        RunStatement("CStatementSetGameManagerLevelSet\n{\nLevel Set=Bonus2\n}\n");
        RunStatement(
            "CStatementSetCurrentEditingLevel\n{\nLevel "
            "Index=CExpressionNumber\n{\nValue=1\n}\n}\n");
        RunStatement("CStatementGotoPlayfieldLayout\n{\nPlayfield=PlayGame\n}\n");
        Frames(3 * kFramesPerSecond);
        ASSERT_EQ(TopName(), "PlayGame");
    }
    // Waits for the first piece to come down the belt and takes it; null when none came.
    CPropParvelShape* HoldTheFirstPieceOfTheBelt() {
        constexpr float kWellDown = 100.0f;  // pixels from the screen's top
        CPropParvelShape* piece = nullptr;
        for (int frame = 0; frame < 20 * kFramesPerSecond && piece == nullptr; ++frame) {
            Frame();
            const auto& belt = GetLevelInProgress().conveyor;
            if (belt.Count() > 0 && belt[0] != nullptr && belt[0]->GetShape() != nullptr) {
                FPoint at;
                belt[0]->GetShape()->GetCurrentPosition(at);
                if (at.y > kWellDown)
                    piece = belt[0]->GetShape();
            }
        }
        if (piece == nullptr)
            return nullptr;
        FPoint at;
        piece->GetCurrentPosition(at);
        Click({static_cast<int>(at.x), static_cast<int>(at.y)});
        return GetBoardServices().GetShapeOnMouse(-1) == piece ? piece : nullptr;
    }
};

}  // namespace

TEST_F(PlayScreenTips, EveryGadgetTheWordsAndTheRankShowATip) {
    PlayALevelWithEveryGadget();
    for (const char* name : {"hint eye", "trash can", "trap", "level text", "rank"}) {
        CProp* prop = Find(name);
        ASSERT_NE(prop, nullptr) << name;
        EXPECT_FALSE(prop->IsHidden()) << name;
        CPropPluginToolTip* tip = GetPropToolTip(*prop);
        ASSERT_NE(tip, nullptr) << name << " has no tip";
        IntPoint rest = PlaceOf(name);
        // The words' tip shows over any of them, the first as well as the middle one.
        if (auto* text = dynamic_cast<CPropParvelLevelText*>(prop); text != nullptr) {
            ASSERT_GT(text->GetWordCount(), 1u);
            rest = {static_cast<int>(text->GetWordPosition(0).x),
                    static_cast<int>(text->GetWordPosition(0).y)};
        }
        MoveTo(rest);
        Frames(kFramesPerSecond);
        EXPECT_GE(tip->GetHoverTimer(), tip->GetHoverTime()) << name << ": the rest is not seen";
        (void)WriteScreenPicture(std::string("play screen tip of the ") + name);
        MoveTo({400, 300});
        Frames(2);
        EXPECT_LT(tip->GetHoverTimer(), tip->GetHoverTime()) << name;
    }
}

// Every tip of the play screen and the main menu's tip for Continue, as the help display prints
// them: the lines stand apart, no letter comes within a couple of pixels of the frame, and the
// tip covers none of the screen's other words.
TEST_F(PlayScreenTips, EveryTipsLinesStandApartClearOfItsFrameAndOfOtherWords) {
    constexpr std::int32_t kClearance = 2;  // pixels between a letter and the frame
    const KeptTipRequests kept;
    const std::pair<const char*, std::vector<const char*>> screens[] = {
        {"MenuMain", {"Continue"}},
        {"PlayGame", {"hint eye", "trash can", "trap", "level text", "rank"}}};
    for (const auto& [screen, names] : screens) {
        if (std::string(screen) == "PlayGame")
            PlayALevelWithEveryGadget();
        else
            RunStatement("CStatementGotoPlayfieldLayout\n{\nPlayfield=" + std::string(screen) +
                         "\n}\n");
        Frames(kFramesToSettle);
        for (const char* name : names) {
            s_Request = {};
            MoveTo({400, 300});
            Frames(2);
            MoveTo(PlaceOf(name));
            Frames(kFramesPerSecond);
            ASSERT_NE(s_Request.font, nullptr) << name << ": no tip printed";
            const PrintedTip tip(s_Request);
            EXPECT_EQ(tip.LettersNearTheFrame(kClearance), 0) << name;
            EXPECT_EQ(tip.InkedBands(), static_cast<int>(tip.Lines())) << name;
            const IRect box = tip.Bounds();
            ForEachShownText([&](CPropText& text) {
                IRect words;
                text.GetBounds(words);
                const bool apart = box.right <= words.left || box.left >= words.right ||
                                   box.bottom <= words.top || box.top >= words.bottom;
                EXPECT_TRUE(apart || &text == Find(name))
                    << name << "'s tip covers '" << text.GetCurrentText().CStr() << "'";
            });
        }
    }
}

TEST_F(PlayScreenTips, APieceInHandShowsWhereItFitsAndARefusedDropShowsItsRefusal) {
    // The first level: its glyph stands in the middle of the board, its corners are empty.
    constexpr IntPoint kEmptyCorner{180, 500};
    RunStatement("CStatementSelectLevelForPlay\n{\n}\n");
    RunStatement("CStatementGotoPlayfieldLayout\n{\nPlayfield=PlayGame\n}\n");
    CPropParvelShape* piece = HoldTheFirstPieceOfTheBelt();
    ASSERT_NE(piece, nullptr);
    // Held near where it fits, the piece's ghost is drawn there and the eye opens.
    auto* eye = dynamic_cast<CPropParvelShapeHintEye*>(Find("hint eye"));
    ASSERT_NE(eye, nullptr);
    FPoint fit;
    float angle = 0, cost = 0;
    ASSERT_TRUE(GetBoardServices().FindClosestPlacement(*piece, 0, 99999.0f, fit, angle, cost));
    MoveTo({static_cast<int>(fit.x), static_cast<int>(fit.y)});
    Frames(2);
    EXPECT_TRUE(eye->IsActive()) << "no hint where the piece fits";
    MoveTo(kEmptyCorner);
    Frames(kFramesPerSecond / 2);
    EXPECT_FALSE(piece->IsShowingRefusal());
    EXPECT_FALSE(eye->IsActive());
    const int redBefore = RedPixelsAround(kEmptyCorner);
    Click(kEmptyCorner);
    ASSERT_EQ(GetBoardServices().GetShapeOnMouse(-1), piece) << "the piece stays in hand";
    EXPECT_TRUE(piece->IsShowingRefusal());
    (void)WriteScreenPicture("play screen a refused drop");
    EXPECT_GT(RedPixelsAround(kEmptyCorner), redBefore + 200) << "the piece in hand turns red";
    Frames(kFramesPerSecond);
    EXPECT_FALSE(piece->IsShowingRefusal()) << "the refusal passes";
    EXPECT_LE(RedPixelsAround(kEmptyCorner), redBefore + 20);
}

// The picture of the game that the README shows: the second level in play, a few pieces set, the
// belt bringing more and a piece in hand beside where it fits, its ghost there. With
// PARVEL_TEST_PICTURES set it is written as "game in play.png" (`scripts/screenshot` takes it).
TEST_F(PlayScreenTips, ThePictureOfTheGameShowsALevelInPlayWithAPieceInHand) {
    constexpr int kPiecesSet = 4;
    constexpr float kBesideTheFit = 34.0f;  // pixels, within the reach of the hint
    RunStatement("CStatementSetGameManagerLevelSet\n{\nLevel Set=Anubis\n}\n");
    RunStatement(
        "CStatementSetCurrentEditingLevel\n{\nLevel Index=CExpressionNumber\n{\nValue=1\n}\n}\n");
    RunStatement("CStatementGotoPlayfieldLayout\n{\nPlayfield=PlayGame\n}\n");
    Frames(kFramesPerSecond);
    fixtures::TestPlayer player(*m_Events, [this] { Frame(); });
    ASSERT_TRUE(player.PlayUntil([&] { return player.GetPiecesPlaced() >= kPiecesSet; }, 2 * 60.0f))
        << player.Failure();
    Frames(3 * kFramesPerSecond);
    CPropParvelShape* piece = HoldTheFirstPieceOfTheBelt();
    ASSERT_NE(piece, nullptr);
    FPoint fit;
    float angle = 0, cost = 0;
    ASSERT_TRUE(GetBoardServices().FindClosestPlacement(*piece, 0, 99999.0f, fit, angle, cost));
    MoveTo({static_cast<int>(fit.x + kBesideTheFit), static_cast<int>(fit.y)});
    Frames(kFramesPerSecond / 4);
    auto* eye = dynamic_cast<CPropParvelShapeHintEye*>(Find("hint eye"));
    ASSERT_NE(eye, nullptr);
    EXPECT_TRUE(eye->IsActive()) << "the ghost shows where the piece fits";
    EXPECT_EQ(TopName(), "PlayGame");
    (void)WriteScreenPicture("game in play");
}
