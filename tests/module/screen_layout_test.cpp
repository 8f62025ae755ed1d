// The shipped screens keep their parts apart: every button and line of the main menu lies on its
// tablet, and every button of the other menus' tablets inside its frame, the widest name the name
// field takes fits every place that shows a player's name, the map's statistics stay off the
// panel's frame, and on the play screen the covers of the words still hidden stand clear of each
// other and of the marks between phrases, and the words revealed stay between the belt and the
// pause button, in every level of the game.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/gui/text_edit.h"
#include "app/shell_services.h"
#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "game/board/level_set.h"
#include "game/board/level_text.h"
#include "game/board/parvel_shape.h"
#include "game/board/wrapped_prop_on_conveyor.h"
#include "player/level_in_progress.h"
#include "player/player_profile.h"
#include "player/player_profile_set.h"
#include "props/effects/frame_sequence_prop.h"
#include "props/interface/button_prop.h"
#include "props/interface/text_input_prop.h"
#include "props/interface/text_prop.h"
#include "props/playfield_layer.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "script/statement.h"
#include "shapes/fonts/font.h"
#include "shapes/fonts/font_library.h"
#include "support/module/shipped_game.h"
#include "support/script/script_fixtures.h"

namespace {

// The gold frame drawn round a tablet or panel; nothing is to touch it.
constexpr float kFrameWidth = 14.0f;  // pixels, the gold and the lapis line inside it
// The rim of a button's picture, inside which its label stands.
constexpr float kButtonRim = 10.0f;  // pixels
// Where the level text draws a cover and a mark, from the position of its word or mark.
constexpr float kCoverShift = 3.0f, kMarkShift = -2.0f;  // pixels
// The room of the level's words above the board, clear of the pieces coming down the belt and of
// the pause button.
constexpr float kLineLeftmost = 100.0f, kLineRightmost = 745.0f;

struct Box {
    float left = 0, top = 0, right = 0, bottom = 0;

    bool Holds(const Box& inner) const {
        return inner.left >= left && inner.right <= right && inner.top >= top &&
               inner.bottom <= bottom;
    }
    Box Inset(float by) const { return {left + by, top + by, right - by, bottom - by}; }
};

std::ostream& operator<<(std::ostream& out, const Box& box) {
    return out << "(" << box.left << "," << box.top << ")-(" << box.right << "," << box.bottom
               << ")";
}

FPoint PositionOf(const CProp& prop) {
    FPoint at;
    prop.GetCurrentPosition(at);
    return at;
}

// The first frame of a sequence, centred on the point as the sequences of the screens are.
Box FrameBox(ListIndex sequence, const FPoint& at) {
    CSequence* frames = GetSequenceLibrary().GetByIndex(sequence);
    CFrame* frame = frames != nullptr ? frames->GetFrame(0) : nullptr;
    if (frame == nullptr)
        return {at.x, at.y, at.x, at.y};
    const float halfWidth = frame->GetWidth() * 0.5f, halfHeight = frame->GetHeight() * 0.5f;
    return {at.x - halfWidth, at.y - halfHeight, at.x + halfWidth, at.y + halfHeight};
}

// The lapis inlay of a button's picture centred on the point: the rows of its middle column
// that are more blue than red, the stone and the gold around them being the other way.
Box InlayBox(ListIndex sequence, const FPoint& at) {
    const Box picture = FrameBox(sequence, at);
    CSequence* frames = GetSequenceLibrary().GetByIndex(sequence);
    CFrame* frame = frames != nullptr ? frames->GetFrame(0) : nullptr;
    if (frame == nullptr)
        return picture;
    // The frame's pixels are addressed from its origin.
    const std::int32_t middle =
        frame->GetOriginX() + static_cast<std::int32_t>(frame->GetWidth() / 2);
    std::int32_t first = -1, last = -1;
    for (std::int32_t y = 0; y < static_cast<std::int32_t>(frame->GetHeight()); ++y) {
        ColorValue pixel;
        if (frame->GetPixelColor(middle, frame->GetOriginY() + y, pixel) &&
            pixel.GetBlue() > pixel.GetRed()) {
            first = first < 0 ? y : first;
            last = y;
        }
    }
    EXPECT_GE(first, 0) << "a button without an inlay";
    return {picture.left, picture.top + static_cast<float>(first), picture.right,
            picture.top + static_cast<float>(last + 1)};
}

float FrameWidth(const char* sequence) {
    CSequence* frames = GetSequenceLibrary().GetByName(sequence);
    CFrame* frame = frames != nullptr ? frames->GetFrame(0) : nullptr;
    return frame != nullptr ? static_cast<float>(frame->GetWidth()) : 0.0f;
}

// Where a drawn line of text lies, as it measured itself, with a few pixels' room around it.
Box TextBox(CPropText& text) {
    IRect bounds;
    text.GetBounds(bounds);
    return {static_cast<float>(bounds.left), static_cast<float>(bounds.top),
            static_cast<float>(bounds.right), static_cast<float>(bounds.bottom)};
}

class ScreenLayout : public fixtures::ShippedGameTest {
protected:
    void SetUp() override {
        ShippedGameTest::SetUp();
        ASSERT_TRUE(GetPlayerProfileSet().AddPlayer(DString("Nefertari")));
    }

    static void Run(const std::string& text) {
        std::unique_ptr<CStatement> statement = fixtures::ReadAs<CStatement>(text);
        ASSERT_NE(statement, nullptr) << text;
        CStatement::ExecuteImmediately(statement.get(), nullptr, 0);
    }
    void GoTo(const std::string& screen) {
        Run("CStatementGotoPlayfieldLayout\n{\nPlayfield=" + screen + "\n}\n");
        Frames(kFramesToSettle);
        ASSERT_EQ(TopName(), screen);
    }
    // Calls back with every prop of the screen on top.
    template <typename Visit>
    static void ForEachProp(Visit visit) {
        CPlayfieldLayout* layout = GetPlayfieldStack().GetTopLayout();
        ASSERT_NE(layout, nullptr);
        for (std::uint32_t l = 0; l < layout->GetLayerCount(); ++l)
            if (CPlayfieldLayer* layer = layout->GetLayer(l))
                for (std::uint32_t p = 0; p < layer->GetPropCount(); ++p)
                    if (CProp* prop = layer->GetProp(p))
                        visit(*prop);
    }
    // The inside of the screen's picture of that sequence, within its frame.
    static Box InsideOfPicture(const char* sequence) {
        const int wanted = GetSequenceLibrary().Find(sequence);
        Box inside;
        bool found = false;
        ForEachProp([&](CProp& prop) {
            auto* picture = dynamic_cast<CPropFrameSequence*>(&prop);
            if (picture != nullptr && static_cast<int>(picture->GetActiveSequence()) == wanted) {
                inside =
                    FrameBox(picture->GetActiveSequence(), PositionOf(prop)).Inset(kFrameWidth);
                found = true;
            }
        });
        EXPECT_TRUE(found) << sequence;
        return inside;
    }
};

}  // namespace

TEST_F(ScreenLayout, EveryButtonAndLineOfTheMainMenuLiesOnTheTablet) {
    GoTo("MenuMain");
    const Box tablet = InsideOfPicture("Menu Tablet");
    int buttons = 0;
    ForEachProp([&](CProp& prop) {
        if (auto* button = dynamic_cast<CPropButton*>(&prop); button != nullptr) {
            if (!button->IsVisible())
                return;
            ++buttons;
            const Box box = FrameBox(button->GetNormalSequence(), PositionOf(prop));
            EXPECT_TRUE(tablet.Holds(box)) << prop.GetName().CStr() << " " << box;
        }
    });
    // Play, Map, Continue, Tutorial, Players, Options, Credits, Level Sets, Quit and the rank.
    EXPECT_EQ(buttons, 10);
    auto* offer = dynamic_cast<CPropText*>(Find("tutorial offer"));
    ASSERT_NE(offer, nullptr);
    ASSERT_GT(offer->GetMeasuredWidth(), 0) << "the offer shows to a new player";
    EXPECT_TRUE(tablet.Holds(TextBox(*offer))) << TextBox(*offer);
}

// On every menu drawn as a tablet, the buttons lie inside the tablet's gold frame, clear of it.
TEST_F(ScreenLayout, EveryMenuTabletsButtonsLieInsideItsFrame) {
    int buttons = 0;
    for (const char* screen : {"MenuNewPlayer", "MenuPlayers", "MenuOptions", "MenuCredits",
                               "MenuGameOptions", "MenuMice", "MenuRanks", "MenuLevelSets"}) {
        GoTo(screen);
        const Box tablet = InsideOfPicture((std::string(screen) + " Tablet").c_str());
        ForEachProp([&](CProp& prop) {
            auto* button = dynamic_cast<CPropButton*>(&prop);
            if (button == nullptr || !button->IsVisible())
                return;
            ++buttons;
            const Box box = FrameBox(button->GetNormalSequence(), PositionOf(prop));
            EXPECT_TRUE(tablet.Holds(box))
                << screen << " " << prop.GetName().CStr() << " " << box << " in " << tablet;
        });
    }
    EXPECT_GT(buttons, 15);
}

// A name of the widest letters, typed until the field takes no more, stands inside the main
// menu's tablet, on its player button in every look of the button and inside the deletion's
// tablet; so does a long name of narrow letters.
TEST_F(ScreenLayout, TheWidestNameTheFieldTakesFitsEveryPlaceThatShowsIt) {
    for (const char* letters : {"W", "Mm", "i"}) {
        // From another screen, as the players' screen leads there.
        GoTo("MenuMain");
        GoTo("MenuNewPlayer");
        auto* field = dynamic_cast<CPropTextInput*>(Find("Name Field"));
        ASSERT_NE(field, nullptr);
        std::string typed;
        for (int key = 0; key < 40; ++key) {
            const std::string letter(1, letters[key % std::char_traits<char>::length(letters)]);
            m_Events->TypeText(letter);
            Frame();
            typed += letter;
        }
        const std::string name(field->GetText().View());
        ASSERT_LT(name.size(), typed.size()) << letters << ": the field took every letter";
        EXPECT_EQ(typed.substr(0, name.size()), name);
        EXPECT_GE(name.size(), 8u) << letters;
        // The letters keep clear of the field's frame.
        CJTextEdit* edit = field->GetEditControl();
        ASSERT_NE(edit, nullptr);
        EXPECT_GT(edit->GetSideMargin(), 0);
        ClickOn("OK");
        ASSERT_EQ(TopName(), "MenuMain") << letters;
        ASSERT_EQ(std::string(GetCurrentPlayerProfile()->GetName().View()), name);

        // The name is written on the screen on top, inside the picture of that sequence.
        const auto expectWrittenInside = [&name](const char* sequence) {
            const Box inside = InsideOfPicture(sequence);
            bool written = false;
            ForEachProp([&](CProp& prop) {
                auto* text = dynamic_cast<CPropText*>(&prop);
                if (text != nullptr && std::string(text->GetCurrentText().View()) == name) {
                    written = true;
                    EXPECT_TRUE(inside.Holds(TextBox(*text))) << name << " " << TextBox(*text);
                }
            });
            EXPECT_TRUE(written) << name << " on " << sequence;
        };
        expectWrittenInside("Menu Tablet");

        GoTo("MenuPlayers");
        bool onButton = false;
        ForEachProp([&](CProp& prop) {
            auto* button = dynamic_cast<CPropButton*>(&prop);
            if (button == nullptr || std::string(button->GetShownText().View()) != name)
                return;
            onButton = true;
            const Box face =
                FrameBox(button->GetNormalSequence(), PositionOf(prop)).Inset(kButtonRim);
            for (const char* look : {"Button Text", "Button Text Over", "Button Text Down"}) {
                CFont* font = GetFontLibrary().GetByName(look);
                ASSERT_NE(font, nullptr) << look;
                EXPECT_LE(font->GetTextWidth(DString(name.c_str())), face.right - face.left)
                    << name << " in " << look;
            }
        });
        EXPECT_TRUE(onButton) << name;

        Run("CStatementPushPlayfieldLayout\n{\nPlayfield To Push=MenuDeletePlayer\n}\n");
        Frames(kFramesToSettle);
        ASSERT_EQ(TopName(), "MenuDeletePlayer");
        expectWrittenInside("MenuDeletePlayer Tablet");
        Run("CStatementPopPlayfieldLayout\n{\n}\n");
        Frames(kFramesToSettle);
    }
}

TEST_F(ScreenLayout, TheMapsStatisticsStayOffThePanelsFrame) {
    GetCurrentPlayerProfile()->GetLevelStats(DString("Anubis"), 0).Unlock();
    Run("CStatementSelectLevelForPlay\n{\n}\n");
    GoTo("MenuMap");
    const Box panel = InsideOfPicture("Map Panel");
    int lines = 0;
    ForEachProp([&](CProp& prop) {
        auto* text = dynamic_cast<CPropText*>(&prop);
        if (text == nullptr || PositionOf(prop).x < panel.left - kFrameWidth ||
            text->GetMeasuredWidth() <= 0)
            return;
        ++lines;
        EXPECT_TRUE(panel.Holds(TextBox(*text)))
            << text->GetCurrentText().CStr() << " " << TextBox(*text);
    });
    // The set, the level, the help and three statistics with their labels.
    EXPECT_GE(lines, 9);
}

TEST_F(ScreenLayout, TheCoversOfHiddenWordsStandClearInEveryLevel) {
    const float cover = FrameWidth("Word Cover");
    const float mark = FrameWidth("Phrase Mark");
    ASSERT_GT(cover, 0.0f);
    ASSERT_GT(mark, 0.0f);
    CFont* font = GetFontLibrary().GetByName("Level Text");
    ASSERT_NE(font, nullptr);
    int levels = 0;
    for (const char* set :
         {"Tutorial", "Anubis", "Isis", "Ra", "Tutankhamun", "Bonus1", "Bonus2"}) {
        CPropParvelLevelSet* levelSet = GetLevelSetManager().GetByName(set);
        ASSERT_NE(levelSet, nullptr) << set;
        for (std::uint32_t level = 0; level < levelSet->GetLevelCount(); ++level) {
            Run(std::string("CStatementSetGameManagerLevelSet\n{\nLevel Set=") + set + "\n}\n");
            Run("CStatementSetCurrentEditingLevel\n{\nLevel Index=CExpressionNumber\n{\nValue=" +
                std::to_string(level) + "\n}\n}\n");
            GoTo("PlayGame");
            auto* text = dynamic_cast<CPropParvelLevelText*>(Find("level text"));
            ASSERT_NE(text, nullptr);
            const std::string where = std::string(set) + " " + std::to_string(level);
            if (text->GetWordCount() > 0)
                ++levels;
            // Revealed, the line stays clear of the belt's channel and of the pause button.
            for (std::uint32_t w = 0; w < text->GetWordCount(); ++w) {
                const float half = font->GetTextWidth(text->GetWord(w)) * 0.5f;
                EXPECT_GE(text->GetWordPosition(w).x - half, kLineLeftmost) << where;
                EXPECT_LE(text->GetWordPosition(w).x + half, kLineRightmost) << where;
            }
            for (std::uint32_t w = 1; w < text->GetWordCount(); ++w)
                EXPECT_GE(text->GetWordPosition(w).x - text->GetWordPosition(w - 1).x, cover)
                    << where << ": the covers of '" << text->GetWord(w - 1).CStr() << "' and '"
                    << text->GetWord(w).CStr() << "' overlap";
            // A mark stands between the last word of a phrase and the first of the next.
            for (std::uint32_t m = 0; m < text->GetMarkCount(); ++m) {
                const float at = text->GetMarkPosition(m).x + kMarkShift;
                float nearest = std::numeric_limits<float>::max();
                for (std::uint32_t w = 0; w < text->GetWordCount(); ++w)
                    nearest =
                        std::min(nearest, std::fabs(text->GetWordPosition(w).x + kCoverShift - at));
                EXPECT_GE(nearest, (cover + mark) * 0.5f) << where << ": mark " << m;
            }
        }
    }
    EXPECT_GT(levels, 40);
}

// A button's label is written on its lapis inlay, inside the gold rim and the stone around it.
TEST_F(ScreenLayout, EveryLabelStandsOnItsButtonsInlay) {
    int labels = 0;
    for (const char* screen : {"MenuMain", "Tutorial", "PauseGame", "MenuOptions"}) {
        if (std::string(screen) == "Tutorial") {
            Run("CStatementSetGameManagerLevelSet\n{\nLevel Set=Tutorial\n}\n");
            Run("CStatementSetCurrentEditingLevel\n{\nLevel Index=CExpressionNumber\n{\nValue=0\n}"
                "\n}\n");
        }
        GoTo(screen);
        ForEachProp([&](CProp& prop) {
            auto* button = dynamic_cast<CPropButton*>(&prop);
            if (button == nullptr || !button->IsVisible())
                return;
            const DString label = button->ChooseText();
            IPoint offset;
            CFont* font = button->ChooseFont(offset);
            if (font == nullptr || label.IsEmpty())
                return;
            ++labels;
            const Box inlay = InlayBox(button->GetNormalSequence(), PositionOf(prop));
            const float top = PositionOf(prop).y + static_cast<float>(offset.y);
            const float inkBottom = top + static_cast<float>(font->GetInkBottom(label));
            EXPECT_GE(top, inlay.top) << screen << " " << prop.GetName().CStr() << " " << inlay;
            EXPECT_LE(inkBottom, inlay.bottom)
                << screen << " " << prop.GetName().CStr() << " " << inlay;
        });
    }
    EXPECT_GT(labels, 10);
}

// The screen's pixels as they are now, to find what a moment changed on it.
std::vector<ColorValue> ScreenPixels() {
    std::vector<ColorValue> pixels;
    CFrame* screen = GetShellScreen().Lock();
    if (screen == nullptr)
        return pixels;
    const auto width = static_cast<std::int32_t>(screen->GetWidth());
    const auto height = static_cast<std::int32_t>(screen->GetHeight());
    pixels.resize(static_cast<std::size_t>(width * height));
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            (void)screen->GetPixelColor(x, y, pixels[static_cast<std::size_t>(y * width + x)]);
    GetShellScreen().Unlock();
    return pixels;
}

// A tip shown over a main menu button (Continue, while no game waits) stays off the others.
TEST_F(ScreenLayout, TheMainMenusTipCoversNoOtherButton) {
    constexpr int kScreenWidth = 800;
    constexpr IntPoint kAway{60, 300};    // on the desert, beside the tablet
    constexpr float kCursorRoom = 48.0f;  // pixels right of and below the point of the cursor
    GoTo("MenuMain");
    CProp* tipped = Find("Continue");
    ASSERT_NE(tipped, nullptr);
    MoveTo(kAway);
    Frames(kFramesPerSecond);
    const std::vector<ColorValue> before = ScreenPixels();
    MoveTo(PlaceOf("Continue"));
    Frames(kFramesPerSecond);
    const std::vector<ColorValue> during = ScreenPixels();
    (void)WriteScreenPicture("main menu tip");
    ASSERT_EQ(before.size(), during.size());
    ASSERT_FALSE(before.empty());
    Box changed{1e9f, 1e9f, -1e9f, -1e9f};
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i].GetRed() == during[i].GetRed() &&
            before[i].GetGreen() == during[i].GetGreen() &&
            before[i].GetBlue() == during[i].GetBlue())
            continue;
        const auto x = static_cast<float>(static_cast<int>(i) % kScreenWidth);
        const auto y = static_cast<float>(static_cast<int>(i) / kScreenWidth);
        if (x < kAway.x + kCursorRoom && y < kAway.y + kCursorRoom)
            continue;  // the cursor that left
        changed = {std::min(changed.left, x), std::min(changed.top, y),
                   std::max(changed.right, x + 1), std::max(changed.bottom, y + 1)};
    }
    ASSERT_LT(changed.left, changed.right) << "the tip shows";
    const Box own =
        FrameBox(static_cast<CPropButton*>(tipped)->GetNormalSequence(), PositionOf(*tipped));
    EXPECT_GT(changed.bottom - changed.top, 10.0f) << "more than the button's own glow";
    ForEachProp([&](CProp& prop) {
        auto* button = dynamic_cast<CPropButton*>(&prop);
        if (button == nullptr || button == tipped || !button->IsVisible())
            return;
        const Box box = FrameBox(button->GetNormalSequence(), PositionOf(prop));
        const bool apart = changed.right <= box.left || changed.left >= box.right ||
                           changed.bottom <= box.top || changed.top >= box.bottom;
        EXPECT_TRUE(apart) << prop.GetName().CStr() << " " << box << " under the tip " << changed
                           << " of " << own;
    });
}

// Left alone, the belt fills to its foot, on the play screen and in a lesson of the tutorial;
// its lowest piece, however drawn, stays inside the belt's channel, above the frame at its foot.
TEST_F(ScreenLayout, TheBeltsLowestPieceStaysInItsChannel) {
    constexpr float kChannelFoot = 534.0f;  // the last row inside the channel's frame
    constexpr int kMostSeconds = 120;
    struct Case {
        const char* screen;
        std::vector<std::string> choose;
        bool endsWhenFull;  // a level is lost; a lesson waits, its belt full, for the learner
    };
    const Case cases[] = {
        {"PlayGame", {"CStatementSelectLevelForPlay\n{\n}\n"}, true},
        {"Tutorial",
         {"CStatementSetGameManagerLevelSet\n{\nLevel Set=Tutorial\n}\n",
          "CStatementSetCurrentEditingLevel\n{\nLevel Index=CExpressionNumber\n{\nValue=0\n}"
          "\n}\n"},
         false}};
    for (const auto& [screen, choose, endsWhenFull] : cases) {
        for (const std::string& statement : choose)
            Run(statement);
        GoTo(screen);
        float lowest = 0;
        for (int frame = 0; frame < kMostSeconds * kFramesPerSecond && TopName() == screen;
             ++frame) {
            Frame();
            const auto& belt = GetLevelInProgress().conveyor;
            for (std::uint32_t i = 0; i < belt.Count(); ++i) {
                CPropParvelShape* piece = belt[i] != nullptr ? belt[i]->GetShape() : nullptr;
                if (piece != nullptr)
                    lowest = std::max(lowest, PositionOf(*piece).y + piece->GetExtentBelow());
            }
        }
        EXPECT_EQ(TopName() != screen, endsWhenFull) << screen;
        if (TopName() == screen)
            (void)WriteScreenPicture(std::string("full belt on ") + screen);
        EXPECT_GT(lowest, kChannelFoot - 40.0f) << screen << ": the pieces came down to the foot";
        EXPECT_LE(lowest, kChannelFoot) << screen;
    }
}
