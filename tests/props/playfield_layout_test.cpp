/*
 * Tests a layout as an ordered list of layers: looking up layers and props, adding props by layer
 * name, editing and selecting layers, and the order of an update. Most layouts are read from a
 * short text in which a bar separates layers, a colon follows the layer name and commas separate
 * props. Searches go through the layers from index 0 upward, so order decides between equal
 * matches.
 */
#include <gtest/gtest.h>

#include <memory>

#include "props/playfield_layer.h"
#include "props/playfield_layout.h"
#include "props/pointer_to_be_nulled.h"
#include "support/props/layout_text.h"
#include "support/props/prop_fixtures.h"

class PlayfieldLayoutTest : public testing::Test {
protected:
    void SetUp() override {
        fixtures::RegisterPropsForTests();
        fixtures::PropLog().clear();
    }
};

TEST_F(PlayfieldLayoutTest, LayerNamesIgnoreCaseExceptWhenAddingAProp) {
    auto layout = fixtures::ReadAsLayout(fixtures::LayoutText("Game", "Background:A|Menu:B"));
    ASSERT_NE(layout, nullptr);
    ASSERT_EQ(layout->GetLayerCount(), 2u);
    EXPECT_EQ(layout->FindLayer("BACKGROUND"), layout->GetLayer(0));
    // Any part of the name will do here, whereas FindLayer wants the whole name.
    EXPECT_EQ(layout->FindLayerContaining("gro"), layout->GetLayer(0));
    EXPECT_EQ(layout->FindLayer("Nothing"), nullptr);

    // Without a layer of exactly that name the prop is freed, not leaked.
    auto prop = std::make_unique<CTestLogProp>();
    // The watch turns null when its prop is destroyed, which makes the freeing visible after
    // ownership has been given away.
    PropPointer watch(prop.get());
    EXPECT_EQ(layout->AddPropToLayer(std::move(prop), "MENU"), nullptr);
    EXPECT_EQ(watch.Get(), nullptr);

    auto added = std::make_unique<CTestLogProp>();
    CProp* held = added.get();
    EXPECT_EQ(layout->AddPropToLayer(std::move(added), "Menu"), held);
    EXPECT_EQ(layout->FindLayerOfProp(held), layout->GetLayer(1));
}

TEST_F(PlayfieldLayoutTest, APropGoesToTheFirstOfTwoLayersOfOneName) {
    auto layout = fixtures::ReadAsLayout(fixtures::LayoutText("Game", "Twin|Twin"));
    ASSERT_NE(layout, nullptr);
    CProp* added = layout->AddPropToLayer(std::make_unique<CTestLogProp>(), "Twin");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(layout->GetLayer(0)->GetPropCount(), 1u);
    EXPECT_EQ(layout->GetLayer(1)->GetPropCount(), 0u);
}

TEST_F(PlayfieldLayoutTest, SearchesVisitLayersInOrder) {
    auto layout = fixtures::ReadAsLayout(fixtures::LayoutText("Game", "Low:A,B|High:b,C"));
    ASSERT_NE(layout, nullptr);
    // Prop names are compared with case. Otherwise B in the first layer would be found before b in
    // the second, and the search for "c" would find C.
    EXPECT_EQ(layout->FindPropByName("b"), layout->GetLayer(1)->GetProp(0));
    EXPECT_EQ(layout->FindPropByName("c"), nullptr);
    // Derived classes count as matches, so asking for CProp returns the very first prop.
    EXPECT_EQ(layout->FindPropByClass(CProp::SGetClassInfo()), layout->GetLayer(0)->GetProp(0));
    EXPECT_EQ(layout->FindPropByClass(CTestOtherProp::SGetClassInfo()), nullptr);

    layout->GetLayer(0)->GetProp(0)->SetPositionInt(IPoint{100, 100});
    layout->GetLayer(0)->GetProp(1)->SetPositionInt(IPoint{10, 10});
    auto other = std::make_unique<CTestOtherProp>();
    other->SetPositionInt(IPoint{0, 0});
    CProp* nearestOther = other.get();
    layout->GetLayer(1)->AddProp(std::move(other));
    EXPECT_EQ(layout->FindNearestProp(FPoint{0, 0}, nullptr), nearestOther);
    // The class filter rules out the nearer prop at 0, 0, which leaves B at 10, 10 as the closest
    // CTestLogProp.
    EXPECT_EQ(layout->FindNearestProp(FPoint{0, 0}, CTestLogProp::SGetClassInfo()),
              layout->GetLayer(0)->GetProp(1));
}

TEST_F(PlayfieldLayoutTest, ALayoutWithoutLayersAnswersNull) {
    CPlayfieldLayout layout;
    // Drawing with no layers must simply do nothing.
    layout.Draw();
    EXPECT_EQ(layout.GetLayer(0), nullptr);
    EXPECT_EQ(layout.FindLayer("Background"), nullptr);
    EXPECT_EQ(layout.FindPropByName("A"), nullptr);
    EXPECT_EQ(layout.FindNearestProp(FPoint{}, nullptr), nullptr);
}

TEST_F(PlayfieldLayoutTest, InsertDeleteAndSelectLayers) {
    CPlayfieldLayout layout;
    auto named = [](const char* name) {
        auto layer = std::make_unique<CPlayfieldLayer>();
        layer->SetName(name);
        return layer;
    };
    layout.InsertLayer(named("A"), -1);
    // An index past the end appends, so 7 puts C right after A. B then goes in between, giving A,
    // B, C.
    layout.InsertLayer(named("C"), 7);
    layout.InsertLayer(named("B"), 0);  // after the layer at 0
    ASSERT_EQ(layout.GetLayerCount(), 3u);
    EXPECT_EQ(layout.GetLayer(1)->GetName(), "B");
    EXPECT_EQ(layout.GetLayer(2)->GetName(), "C");

    layout.SelectLayer(0, CPlayfieldLayout::SelectMode::kOnly);
    layout.SelectLayer(2, CPlayfieldLayout::SelectMode::kAdd);
    EXPECT_TRUE(layout.GetLayer(0)->IsSelectedInEditor());
    EXPECT_TRUE(layout.GetLayer(2)->IsSelectedInEditor());
    // Selecting with kOnly clears the two earlier selections, while kAdd above kept the first one.
    layout.SelectLayer(1, CPlayfieldLayout::SelectMode::kOnly);
    EXPECT_FALSE(layout.GetLayer(0)->IsSelectedInEditor());
    EXPECT_TRUE(layout.GetLayer(1)->IsSelectedInEditor());
    EXPECT_EQ(layout.GetLastSelectedLayer(), 1);

    // An index out of range is ignored, so only the second call removes a layer and B moves up to
    // index 0.
    layout.DeleteLayer(9);
    layout.DeleteLayer(0);
    ASSERT_EQ(layout.GetLayerCount(), 2u);
    EXPECT_EQ(layout.GetLayer(0)->GetName(), "B");
}

TEST_F(PlayfieldLayoutTest, UpdateRunsEveryLayersScriptsBeforeAnyUpdate) {
    auto layout = fixtures::ReadAsLayout(fixtures::LayoutText("Game", "One:A|Two:B"));
    ASSERT_NE(layout, nullptr);
    // Scripts of both layers finish before the first update, so a script in One cannot rely on Two
    // having been updated in this pass.
    layout->Update(0.1f);
    EXPECT_EQ(fixtures::PropLog(),
              (std::vector<std::string>{"script A", "script B", "update A", "update B"}));
}
