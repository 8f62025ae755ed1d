/*
 * Fills a CLevelInProgress, writes it through the text and the binary object writers, reads it
 * back and checks that the board, belt, held piece and score survive. FillLiveRecord supplies the
 * values and ExpectRestored looks for the same ones, so a change to either needs the matching
 * change in the other. The level set is checked apart from the rest, because the text form stores
 * it by name and the name has to be looked up again on reading. For that the fixture installs
 * hooks whose level set list a test can swap between writing and reading.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/board/board_records.h"
#include "game/board/parvel_primitive.h"
#include "game/board/parvel_shape.h"
#include "game/board/primitive_grid.h"
#include "game/board/shape_style_sheet.h"
#include "game/board/wrapped_prop_on_conveyor.h"
#include "game/rules/game_manager_hooks.h"
#include "objects/files/object_binary_form.h"
#include "objects/files/object_text_file.h"
#include "objects/lists/static_table_array.h"
#include "player/level_in_progress.h"
#include "props/owned_object_array.h"
#include "support/game/board_content.h"
#include "support/objects/memory_object_file.h"
#include "support/props/prop_fixtures.h"

namespace {

// Both tables agree at index 0 and differ at index 1, so a record that points at index 1 loses its
// set when the lists are swapped, while index 0 stays usable.
const StaticTableRecord kSetsBefore[] = {
    {0, "Anubus", nullptr}, {1, "Isis", nullptr}, {0, nullptr, nullptr}};
const StaticTableRecord kSetsAfter[] = {
    {0, "Anubus", nullptr}, {1, "Ra", nullptr}, {0, nullptr, nullptr}};

// Level sets by name, which a test may change between writing and reading.
class LevelSetHooks : public GameManagerHooks {
public:
    // Gives whatever list points to at the time of the call, so reassigning list is enough to
    // change what later lookups find.
    VirtualArray& GetLevelSetList() override { return *list; }
    StaticTableArray before{kSetsBefore};
    StaticTableArray after{kSetsAfter};
    // Each test gets a new fixture object, so a test that redirects this pointer does not affect
    // the next one.
    StaticTableArray* list = &before;
};

class LevelInProgressStorageTest : public testing::Test {
protected:
    void SetUp() override {
        fixtures::WriteBoardContent();
        fixtures::RegisterPropsForTests();
        SetGameManagerHooks(&m_Hooks);
    }
    // The hooks are a member of the fixture, so the global pointer to them has to be cleared
    // before the fixture is destroyed.
    void TearDown() override { SetGameManagerHooks(nullptr); }

    // The kind is found by name in the style sheet library. ExpectRestored repeats the lookup, so
    // no test depends on the number a kind happens to have.
    static std::unique_ptr<CPropParvelShape> Piece(const char* kind) {
        auto piece = std::make_unique<CPropParvelShape>();
        piece->ResetToDefaults();
        piece->SetStyleSheetIndex(static_cast<ListIndex>(GetShapeStyleSheetLibrary().Find(kind)));
        piece->SetAngleAndPosition(0, {200, 200});
        return piece;
    }
    // Filled cells are made with the open kind too: whether a cell counts as open or filled here
    // depends on the container it is appended to. The third coordinate is fixed at 0, which is
    // also what ExpectRestored passes to Find.
    static std::unique_ptr<CParvelPrimitive> Cell(std::uint32_t u, std::uint32_t v) {
        return CreateGridPrimitive(static_cast<std::uint32_t>(GridType::kRhombuses),
                                   static_cast<std::int32_t>(u), static_cast<std::int32_t>(v), 0,
                                   PrimitiveKind::kBoardOpen);
    }

    // A board of one glyph in play with an open and a filled cell and a piece on it, a piece on
    // the belt and one in hand.
    static void FillLiveRecord(CLevelInProgress& live) {
        live.ResetToDefaults();
        auto open = std::make_unique<CGameBoardOpenPrimitives>();
        open->ResetToDefaults();
        open->Append(Cell(3, 3));
        auto closed = std::make_unique<CGameBoardClosedPrimitives>();
        closed->ResetToDefaults();
        closed->Append(Cell(4, 3));
        auto status = std::make_unique<CGlyphStatus>();
        status->ResetToDefaults();
        status->SetState(GlyphState::kPlay);
        status->SetPosition({150, 50});
        auto placed = std::make_unique<CGameBoardPlacedShapes>();
        placed->ResetToDefaults();
        placed->Append(Piece("Single Rhombus"));
        // The four records of a glyph go in together, so they share one index in the per-glyph
        // arrays. This is the first glyph, hence index 0 in ExpectRestored.
        live.AppendGlyphRecords(std::move(open), std::move(closed), std::move(status),
                                std::move(placed));
        // The belt holds carriers and not bare pieces, so the kite is wrapped first. Inserting at
        // the current count puts the carrier at the end.
        auto carrier = std::make_unique<CWrappedPropOnConveyor>();
        carrier->ResetToDefaults();
        carrier->SetWrappedObject(Piece("Single Kite"));
        (void)InsertOwned(*static_cast<const ArrayProperty*>(
                              CLevelInProgress::SGetClassInfo()->FindProperty("Conveyor")),
                          &live, live.conveyor, std::move(carrier), live.conveyor.Count());
        live.shapeOnSystemMouse = Piece("Single Square");
        live.currentLevelScore = 1350;
        // The negative value shows that the sign survives both formats.
        live.verticalScroll = -477;
        // Index 1 is Isis in the list that is installed while writing. ExpectRestored leaves this
        // field out, since its value after reading depends on the list in place by then.
        live.levelStats.levelSet = 1;
        live.levelStats.level = 4;
    }

    // An ASSERT leaves only this function, so the calling test goes on with its own checks. The
    // counts are fatal checks because the lines after them index the arrays.
    static void ExpectRestored(const CLevelInProgress& read) {
        ASSERT_EQ(read.openPerGlyph.Count(), 1u);
        ASSERT_EQ(read.openPerGlyph[0]->Primitives().Count(), 1u);
        EXPECT_NE(read.openPerGlyph[0]->Find(3, 3, 0), nullptr);
        EXPECT_NE(read.closedPerGlyph[0]->Find(4, 3, 0), nullptr);
        EXPECT_EQ(read.glyphStatus[0]->GetState(), GlyphState::kPlay);
        EXPECT_EQ(read.glyphStatus[0]->GetPosition(), (IntPoint{150, 50}));
        ASSERT_EQ(read.placedPerGlyph[0]->Shapes().Count(), 1u);
        EXPECT_EQ(read.placedPerGlyph[0]->Shapes()[0]->GetStyleSheetIndex(),
                  static_cast<ListIndex>(GetShapeStyleSheetLibrary().Find("Single Rhombus")));
        ASSERT_EQ(read.conveyor.Count(), 1u);
        ASSERT_NE(read.conveyor[0]->GetShape(), nullptr);
        EXPECT_EQ(read.conveyor[0]->GetShape()->GetStyleSheetIndex(),
                  static_cast<ListIndex>(GetShapeStyleSheetLibrary().Find("Single Kite")));
        ASSERT_NE(read.shapeOnSystemMouse, nullptr);
        EXPECT_EQ(read.shapeOnSystemMouse->GetStyleSheetIndex(),
                  static_cast<ListIndex>(GetShapeStyleSheetLibrary().Find("Single Square")));
        EXPECT_EQ(read.currentLevelScore, 1350);
        EXPECT_EQ(read.verticalScroll, -477);
        EXPECT_EQ(read.levelStats.level, 4u);
    }

    LevelSetHooks m_Hooks;
};

TEST_F(LevelInProgressStorageTest, TheBoardTheBeltTheHandAndTheScoreReadBackFromTextAndBinary) {
    CLevelInProgress live;
    FillLiveRecord(live);

    fixtures::MemoryObjectFile text({}, true);
    WriteAscii(live, text.File());
    const std::string written = text.Text();
    EXPECT_NE(written.find("Isis"), std::string::npos);  // the level set by name
    std::unique_ptr<CObject> fromText = fixtures::ReadPropObjectText(written);
    ASSERT_NE(fromText, nullptr);
    // The reader returns a pointer to the base class, and static_cast verifies nothing, so the
    // class has to be checked before the cast.
    ASSERT_TRUE(fromText->IsKindOf(CLevelInProgress::SGetClassInfo()));
    const auto& readText = static_cast<const CLevelInProgress&>(*fromText);
    ExpectRestored(readText);
    EXPECT_EQ(readText.levelStats.levelSet, 1u);

    fixtures::MemoryObjectFile binary;
    WriteBin(live, binary.File());
    // The written bytes go into a second file object, so that reading starts at their beginning.
    fixtures::MemoryObjectFile record(binary.Text());
    // Binary reading fills an object that already exists, where the text reader creates one; it is
    // therefore reset to defaults first.
    CLevelInProgress fromBinary;
    fromBinary.ResetToDefaults();
    ASSERT_TRUE(CObject_ReadBin(fromBinary, record.File()));
    ExpectRestored(fromBinary);
}

// The text is written while index 1 means Isis and read when index 1 means Ra. The name is no
// longer found, so the set becomes 0. Had the text carried the number instead, the record would
// have moved to Ra unnoticed. The other fields, level 4 included, must not suffer from the missing
// set.
TEST_F(LevelInProgressStorageTest, ALevelSetThatIsGoneReadsAsTheFirst) {
    CLevelInProgress live;
    FillLiveRecord(live);
    fixtures::MemoryObjectFile text({}, true);
    WriteAscii(live, text.File());
    m_Hooks.list = &m_Hooks.after;  // "Isis" is gone
    std::unique_ptr<CObject> read = fixtures::ReadPropObjectText(text.Text());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(static_cast<const CLevelInProgress&>(*read).levelStats.levelSet, 0u);
    ExpectRestored(static_cast<const CLevelInProgress&>(*read));
}

}  // namespace
