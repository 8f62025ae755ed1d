/*
 * Checks how a play set sorts piece styles into priority groups. The fixture writes board content
 * with two kinds for each size from three to five, so that a kind's name can be looked up as an
 * index in the global style sheet library. Sets are read from text built by Styles, then compared
 * as nested lists of indexes, where 0 stands for no style.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/board/shape_play_set.h"
#include "game/board/shape_style_sheet.h"
#include "support/game/board_content.h"
#include "support/props/prop_fixtures.h"

namespace {

// Piece kinds of three, four and five rhombuses.
const std::vector<GridPosition> kRhombusCells = {
    {6, 4, 4, 0}, {6, 4, 4, 1}, {6, 4, 4, 2}, {6, 5, 4, 0}, {6, 5, 4, 1}};

class PlaySetTest : public testing::Test {
protected:
    void SetUp() override {
        // A kind takes the first cells of kRhombusCells: size 3 gets cells 0 to 2 and size 5 all
        // five, so the array must hold as many cells as the largest size here.
        for (std::size_t size = 3; size <= 5; ++size)
            for (const char* variant : {"A", "B"})
                fixtures::AddPieceKind(Kind(size, variant),
                                       {kRhombusCells.begin(), kRhombusCells.begin() + size}, 60);
        fixtures::WriteBoardContent();
    }

    static std::string Kind(std::size_t size, const char* variant) {
        return "Rhombuses " + std::to_string(size) + variant;
    }
    static ListIndex Style(std::size_t size, const char* variant = "A") {
        return static_cast<ListIndex>(
            GetShapeStyleSheetLibrary().Find(Kind(size, variant).c_str()));
    }

    static std::unique_ptr<CPropParvelShapePlaySet> Read(const std::string& body) {
        // The body is pasted right before the closing brace, so it must end with a newline, as the
        // text from Styles does.
        std::unique_ptr<CObject> object =
            fixtures::ReadPropObjectText("CPropParvelShapePlaySet\n{\n" + body + "}\n");
        EXPECT_NE(object, nullptr);
        return std::unique_ptr<CPropParvelShapePlaySet>(
            static_cast<CPropParvelShapePlaySet*>(object.release()));
    }

    static std::string Styles(std::initializer_list<std::string> kinds) {
        std::string text = "Shape Style Sheets=Array\n{\n";
        for (const std::string& kind : kinds)
            text += "Shape Style Sheet=" + kind + "\n";
        return text + "}\n";
    }

    static std::vector<std::vector<ListIndex>> Groups(const CPropParvelShapePlaySet& set) {
        std::vector<std::vector<ListIndex>> groups;
        for (std::uint32_t g = 0; g < set.GetGroupCount(); ++g) {
            groups.emplace_back();
            for (std::uint32_t i = 0; i < set.GetGroupStyleCount(g); ++i)
                groups.back().push_back(set.GetGroupStyle(g, i));
        }
        return groups;
    }
};

TEST_F(PlaySetTest, AFlatListIsSortedIntoOneGroupPerSizeLargestFirst) {
    std::unique_ptr<CPropParvelShapePlaySet> set =
        Read(Styles({Kind(5, "A"), Kind(3, "A"), Kind(5, "B"), Kind(4, "A")}));
    using Group = std::vector<ListIndex>;
    // The two fives share the first group in list order, although a three stands between them in
    // the text.
    EXPECT_EQ(Groups(*set),
              (std::vector<Group>{{Style(5), Style(5, "B")}, {Style(4)}, {Style(3)}}));
    EXPECT_EQ(set->GetStyleCount(), 4u);
    // Positions run on through the groups: 0 and 1 are the fives, 2 the four, 3 the three.
    // Position 4 is past the end and answers 0.
    const ListIndex walk[] = {Style(5), Style(5, "B"), Style(4), Style(3), 0};
    for (std::uint32_t i = 0; i < std::size(walk); ++i)
        EXPECT_EQ(set->GetStyleByPosition(i), walk[i]) << i;

    // The flat list is gone: the set writes and reads back as the groups alone.
    std::unique_ptr<CObject> copy = set->Clone();
    EXPECT_EQ(Groups(static_cast<CPropParvelShapePlaySet&>(*copy)), Groups(*set));
}

TEST_F(PlaySetTest, KindsAlreadyInGroupsStayWhereTheyAreAndJoinNoSecondTime) {
    // A group of fives, then the flat list: a five already in it, a four that goes after it, a
    // three and another five.
    std::unique_ptr<CPropParvelShapePlaySet> set =
        Read("Priority Groups=Array\n{\nPriority Group=CPropParvelShapePriorityGroup\n{\n" +
             Styles({Kind(5, "B")}) + "}\n}\n" +
             Styles({Kind(5, "B"), Kind(4, "A"), Kind(3, "A"), Kind(5, "A"), Kind(4, "A")}));
    using Group = std::vector<ListIndex>;
    // The listed 5B is already grouped and is skipped, 4A and 3A open new groups, 5A joins the
    // fives behind 5B, and the second 4A adds nothing.
    EXPECT_EQ(Groups(*set),
              (std::vector<Group>{{Style(5, "B"), Style(5)}, {Style(4)}, {Style(3)}}));
}

TEST_F(PlaySetTest, GroupQueriesOutsideTheSetAnswerNone) {
    CPropParvelShapePlaySet set;
    set.ResetToDefaults();
    EXPECT_EQ(set.GetStyleCount(), 0u);
    EXPECT_EQ(set.GetStyleByPosition(0), 0u);
    EXPECT_EQ(set.GetGroupStyleCount(0), 0u);
    // One group with one style makes (0, 0) the only valid pair, so the checks below each step one
    // past an end.
    set.AppendGroup().AppendStyle(Style(4));
    EXPECT_EQ(set.GetGroupStyle(0, 1), 0u);
    EXPECT_EQ(set.GetGroupStyle(1, 0), 0u);
    EXPECT_EQ(set.GetGroupStyleCount(1), 0u);
    EXPECT_EQ(set.GetStyleByPosition(1), 0u);
}

}  // namespace
