/*
 * Checks how a glyph style sheet reads its primitives from text, keeps its props in order and
 * creates its transitions. Reading drops primitives that lie on no grid and raises a depth of
 * zero. Props and particle markers are handed over as unique_ptr and handed back on removal, so
 * the tests keep raw pointers to recognise them. Moves and index lookups find the list a prop is
 * in by themselves and work within that list alone.
 */
#include <gtest/gtest.h>

#include "game/board/glyph_style_sheet.h"
#include "game/board/parvel_primitive.h"
#include "props/transitions/burn_transition.h"
#include "support/game/board_content.h"
#include "support/props/prop_fixtures.h"

namespace {

class GlyphStyleSheetTest : public testing::Test {
protected:
    void SetUp() override { fixtures::WriteBoardContent(); }

    // Wraps the primitives in the text of a whole style sheet. The static_cast relies on that text
    // naming the class, and release passes ownership to the returned pointer.
    static std::unique_ptr<CPropParvelGlyphStyleSheet> Read(const std::string& primitives) {
        std::unique_ptr<CObject> object = fixtures::ReadPropObjectText(
            "CPropParvelGlyphStyleSheet\n{\nPrimitives=Array\n{\n" + primitives + "}\n}\n");
        EXPECT_NE(object, nullptr);
        return std::unique_ptr<CPropParvelGlyphStyleSheet>(
            static_cast<CPropParvelGlyphStyleSheet*>(object.release()));
    }
    // Takes the numbers as text, so a case can write a value that does not fit a signed 32-bit
    // integer.
    static std::string Primitive(const char* type, const char* u, const char* v, const char* w,
                                 const char* depth) {
        return std::string("Primitive=CParvelPrimitive\n{\nGrid Type=") + type +
               "\nGrid Position U=" + u + "\nGrid Position V=" + v + "\nGrid Position W=" + w +
               "\nPlayable Depth=" + depth + "\n}\n";
    }
};

TEST_F(GlyphStyleSheetTest, ReadingDropsPrimitivesOutsideTheGridsAndFillsShallowDepths) {
    // The type in the third entry is the largest unsigned 32-bit value, which becomes -1 when
    // taken as signed. It has to be refused just like the merely too large 7 above it.
    const std::string text = Primitive("1", "2", "3", "4", "0") +           // kept, depth 1
                             Primitive("7", "0", "0", "0", "2") +           // no such grid
                             Primitive("4294967295", "0", "0", "0", "2") +  // no grid at all
                             Primitive("6", "11", "0", "0", "2") +          // past the last column
                             Primitive("6", "0", "0", "3", "2") +           // past the cell
                             Primitive("2", "6", "11", "6", "3");           // kept
    std::unique_ptr<CPropParvelGlyphStyleSheet> glyph = Read(text);
    // Only the first and last of the six entries remain, in the order they were written.
    ASSERT_EQ(glyph->GetPrimitiveCount(), 2u);
    EXPECT_EQ(glyph->GetPrimitive(0)->GetGridPosition(), (GridPosition{1, 2, 3, 4}));
    EXPECT_EQ(glyph->GetPrimitive(0)->GetPlayableDepth(), 1);
    EXPECT_EQ(glyph->GetPrimitive(1)->GetPlayableDepth(), 3);
}

TEST_F(GlyphStyleSheetTest, PropsMoveInsideTheirListAndLeaveBothLists) {
    CPropParvelGlyphStyleSheet glyph;
    glyph.ResetToDefaults();
    auto make = [] { return std::make_unique<CProp>(); };
    std::unique_ptr<CProp> a = make(), b = make(), c = make();
    // Taken before the props are moved into the sheet, since the unique_ptrs are empty afterwards.
    CProp* pa = a.get();
    CProp* pb = b.get();
    CProp* pc = c.get();
    // The result is the index within the chosen list, so the first revealed prop gets 0 again
    // although two props are already in the other list. A list number that does not exist gives
    // -1.
    EXPECT_EQ(glyph.AddProp(CPropParvelGlyphStyleSheet::kGameBoardProps, std::move(a)), 0);
    EXPECT_EQ(glyph.AddProp(CPropParvelGlyphStyleSheet::kGameBoardProps, std::move(b)), 1);
    EXPECT_EQ(glyph.AddProp(CPropParvelGlyphStyleSheet::kRevealedProps, std::move(c)), 0);
    EXPECT_EQ(glyph.AddProp(2, make()), -1);

    // True means that the prop was found, not that it changed places; a prop that is in no list
    // gives false.
    EXPECT_TRUE(glyph.MovePropForward(*pb));  // already last: nothing moves
    EXPECT_EQ(glyph.GetProp(1, 1), pb);
    EXPECT_TRUE(glyph.MovePropToStart(*pb));
    // Moving the second prop to the start pushes the first one back to index 1.
    EXPECT_EQ(glyph.GetProp(1, 0), pb);
    EXPECT_EQ(glyph.GetProp(1, 1), pa);
    EXPECT_EQ(glyph.FindPropIndex(*pa), 1);
    CProp stranger;
    EXPECT_FALSE(glyph.MovePropForward(stranger));
    EXPECT_EQ(glyph.FindPropIndex(stranger), -1);

    // Position markers are found among the particle markers.
    auto marker = std::make_unique<CPropPositionMarker>();
    CPropPositionMarker* pm = marker.get();
    glyph.AddParticleMarker(std::make_unique<CPropPositionMarker>());
    glyph.AddParticleMarker(std::move(marker));
    // The second marker added, counted among the markers alone. The prop pa has index 1 as well,
    // so an index does not tell which list it belongs to.
    EXPECT_EQ(glyph.FindPropIndex(*pm), 1);
    EXPECT_TRUE(glyph.MovePropBackward(*pm));
    EXPECT_EQ(glyph.GetParticleMarker(0), pm);
    std::unique_ptr<CPropPositionMarker> removed = glyph.RemoveParticleMarker(*pm);
    EXPECT_EQ(removed.get(), pm);
    EXPECT_EQ(glyph.GetParticleMarkerCount(), 1u);

    // No list number is needed. The prop was the only revealed one, so that list is empty
    // afterwards.
    std::unique_ptr<CProp> taken = glyph.RemoveProp(*pc);
    EXPECT_EQ(taken.get(), pc);
    EXPECT_EQ(glyph.GetPropCount(CPropParvelGlyphStyleSheet::kRevealedProps), 0u);
}

TEST_F(GlyphStyleSheetTest, MakesItsTransitionsOnce) {
    CPropParvelGlyphStyleSheet glyph;
    glyph.ResetToDefaults();
    CABTransition* reveal = glyph.GetRevealTransition();
    ASSERT_NE(reveal, nullptr);
    EXPECT_TRUE(reveal->IsKindOf(CABBurnTransition::SGetClassInfo()));
    // The same pointer comes back, so the transition is created once and then reused.
    EXPECT_EQ(glyph.GetRevealTransition(), reveal);
    EXPECT_NE(glyph.GetNextGlyphTransition(), nullptr);
    DString text;
    // The test sets no text of its own, so the default is returned.
    glyph.GetTextToReveal(text);
    EXPECT_STREQ(text.CStr(), "Replace With Text To Reveal");
}

}  // namespace
