#include "editor/level_editor/level_editor_statements.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/board/glyph_style_sheet.h"
#include "game/board/level_set.h"
#include "game/board/level_style_sheet.h"
#include "game/board/parvel_level.h"
#include "game/rules/game_manager.h"
#include "props/interface/button_prop.h"
#include "props/particles/particle_plugin.h"
#include "props/prop.h"
#include "script/expression_value.h"
#include "support/game/play_content.h"
#include "support/props/prop_fixtures.h"

namespace {

template <typename Statement>
void Execute(CObject* owner = nullptr) {
    Statement statement;
    CStatement::ExecuteImmediately(&statement, owner, 0);
}

class LevelEditorStatementsTest : public testing::Test {
protected:
    void SetUp() override {
        fixtures::RegisterPropsForTests();
        fixtures::WritePlayContent();
        const int anubis = GetLevelSetManager().Find("Anubis");
        ASSERT_GE(anubis, 0);
        m_Hooks.levelSetIndex = anubis;
        m_Hooks.hasPlayer = true;
        m_Level = GetCurrentLevelStyleSheet();
        ASSERT_NE(m_Level, nullptr);
        CParvelGameManager::Get().SetLevel(&m_LevelProp);
    }
    void TearDown() override { CParvelGameManager::Get().SetLevel(nullptr); }

    // The glyphs of the level, as their indices among the three made here.
    std::vector<int> GlyphOrder() const {
        std::vector<int> order;
        for (std::uint32_t i = 0; i < m_Level->GetGlyphCount(); ++i) {
            int found = -1;
            for (std::size_t g = 0; g < m_Glyphs.size(); ++g)
                if (m_Glyphs[g] != nullptr &&
                    m_Level->GetGlyph(static_cast<std::int32_t>(i)) == m_Glyphs[g])
                    found = static_cast<int>(g);
            order.push_back(found);
        }
        return order;
    }
    void MakeGlyphs(int count) {
        while (m_Level->GetGlyphCount() > 0)
            std::unique_ptr<CPropParvelGlyphStyleSheet> gone = m_Level->TakeGlyph(0);
        for (int i = 0; i < count; ++i) {
            auto glyph = std::make_unique<CPropParvelGlyphStyleSheet>();
            m_Glyphs.push_back(glyph.get());
            m_Level->AddGlyph(std::move(glyph));
        }
    }
    std::vector<std::uint32_t> MetaShapes() const {
        std::vector<std::uint32_t> list;
        for (std::uint32_t k = 0; k < m_Level->CountMetaShapesForCurrentGrid(); ++k)
            list.push_back(m_Level->GetMetaShapeForCurrentGrid(k));
        return list;
    }

    fixtures::TestPlayHooks m_Hooks;
    CPropParvelLevel m_LevelProp;
    CPropParvelLevelStyleSheet* m_Level = nullptr;
    std::vector<CPropParvelGlyphStyleSheet*> m_Glyphs;
};

}  // namespace

TEST_F(LevelEditorStatementsTest, GlyphsMoveAroundTheRecentlyEditedOne) {
    MakeGlyphs(3);
    m_Level->SetRecentlyEditedGlyph(0);
    Execute<CStatementMoveGlyphUp>();
    EXPECT_EQ(GlyphOrder(), (std::vector<int>{0, 1, 2}));
    Execute<CStatementMoveGlyphDown>();
    EXPECT_EQ(GlyphOrder(), (std::vector<int>{1, 0, 2}));
    m_Level->SetRecentlyEditedGlyph(2);
    Execute<CStatementMoveGlyphDown>();
    EXPECT_EQ(GlyphOrder(), (std::vector<int>{1, 0, 2}));
    Execute<CStatementDeleteGlyphFromLevel>();
    m_Glyphs[2] = nullptr;  // gone: a new glyph may take its place in memory
    EXPECT_EQ(GlyphOrder(), (std::vector<int>{1, 0}));
    // The recent index now lies past the list: a new glyph goes to the end.
    Execute<CStatementAddGlyphToLevel>();
    ASSERT_EQ(m_Level->GetGlyphCount(), 3u);
    EXPECT_EQ(GlyphOrder(), (std::vector<int>{1, 0, -1}));
    EXPECT_EQ(m_Level->GetRecentlyEditedGlyph(), 2);
}

TEST_F(LevelEditorStatementsTest, MetaShapesAreAddedAndDeletedAmongThoseOfTheCurrentGrid) {
    while (m_Level->GetMetaShapeCount() > 0)
        m_Level->RemoveMetaShapeAt(0);
    Execute<CStatementAddMetaShapeToLevel>();
    EXPECT_EQ(MetaShapes(), (std::vector<std::uint32_t>{0}));
    m_Level->RemoveMetaShapeAt(0);
    // Grid 1 is played; shapes 7 and 9 are of grid 2 and stand before and between ours.
    m_Hooks.gridType = 1;
    m_Hooks.metaShapeGrids = {{5, 1}, {6, 1}, {7, 2}, {9, 2}, {0, 1}};
    for (std::uint32_t shape : {7u, 5u, 9u, 6u})
        m_Level->AddMetaShape(shape);
    m_Hooks.whichMetaShape = 0;
    Execute<CStatementAddMetaShapeToLevel>();
    EXPECT_EQ(MetaShapes(), (std::vector<std::uint32_t>{5, 0, 6}));
    m_Hooks.whichMetaShape = 2;
    Execute<CStatementDeleteMetaShapeFromLevel>();
    EXPECT_EQ(MetaShapes(), (std::vector<std::uint32_t>{5, 0}));
    EXPECT_EQ(m_Level->GetMetaShapeCount(), 4u);  // both of grid 2 stay
}

TEST_F(LevelEditorStatementsTest, ColoursGoBetweenAButtonAndTheEditor) {
    CParvelGameManager& manager = CParvelGameManager::Get();
    const ColorValue before = manager.GetNewShapeFillColor();
    manager.SetNewShapeFillColor(ColorValue(10, 20, 30, 255));
    CPropButton button;
    Execute<CStatementSetMyColorToEditorColor>(&button);
    EXPECT_EQ(button.GetCurrentColor().GetPixel32(), ColorValue(10, 20, 30, 255).GetPixel32());
    EXPECT_EQ(button.GetColor().GetPixel32(), ColorValue(10, 20, 30, 255).GetPixel32());
    CExpressionValue value;
    CExpressionIsMyColorTheEditorColor isTheColour;
    CExpression::EvaluateImmediately(&isTheColour, value, &button, 0);
    EXPECT_TRUE(value.IsTrue());
    // On a prop that is no button the value stays as given.
    CProp plain;
    CExpressionValue untouched;
    untouched.SetInt(7);
    CExpression::EvaluateImmediately(&isTheColour, untouched, &plain, 0);
    EXPECT_EQ(untouched.GetInt(), 7);
    manager.SetNewShapeFillColor(before);
}

TEST_F(LevelEditorStatementsTest, NoEditorParticleSystemGivesTheOwnerNone) {
    CParvelGameManager::Get().SetParticleSystemForMarkers(0);
    CProp plain;
    Execute<CStatementSetMyParticleIndexToEditorParticleIndex>(&plain);
    EXPECT_EQ(GetPropParticlePlugin(plain), nullptr);
}

TEST_F(LevelEditorStatementsTest, TheTransitionTestPreviewsTheEditedGlyphOnTheBoard) {
    MakeGlyphs(2);
    m_Level->SetRecentlyEditedGlyph(1);
    CStatementTestTransition toNext;
    toNext.GetClass()
        ->FindProperty("Test Next Glyph Transition")
        ->SetValueFromText(&toNext, "1", nullptr);
    // The last glyph changes to none.
    CStatement::ExecuteImmediately(&toNext, nullptr, 0);
    EXPECT_FALSE(m_LevelProp.IsPreviewRunning());
    Execute<CStatementTestTransition>();
    EXPECT_TRUE(m_LevelProp.IsPreviewRunning());
}
