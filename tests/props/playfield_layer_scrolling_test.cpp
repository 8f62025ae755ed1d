/*
 * Checks how a scrolling layer filters mouse input by its clip, repeats props to a given count,
 * eases its offset toward a target and stops where its content ends. Setters come first, and a
 * RunScripts pass then brings the props or the offset up to date. The scroll statements act on the
 * current layout, so their test sends a second layer through the shared library and stack instead
 * of using the fixture's own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/messages/message.h"
#include "props/playfield_layer_scrolling.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "script/constant_expressions.h"
#include "support/props/prop_fixtures.h"

namespace {

// Records where the mouse messages it gets say the mouse is.
class PointRecorder : public CProp {
public:
    void HandleInput(const CMessage& message) override {
        // The cast is unchecked, so it holds only while the layer passes nothing but mouse
        // messages on to this prop.
        const auto& mouse = static_cast<const CMouseMessage&>(message);
        const char* kind = message.IsOfType(CMouseUpMessage::TypeId()) ? "up" : "other";
        seen.push_back(std::string(kind) + " " + std::to_string(mouse.GetPoint().x));
    }
    std::vector<std::string> seen;
};

std::unique_ptr<CExpression> Number(float value) {
    auto number = std::make_unique<CExpressionNumber>();
    number->SetValue(value);
    return number;
}

// A prop whose position says how far text reaches: from y to y + 50.
bool ReadTextExtent(const CProp& prop, ScrollExtent& out) {
    FPoint position;
    prop.GetCurrentPosition(position);
    out.kind = ScrollExtent::Kind::kText;
    // A prop at y 280 reports the extent 280 to 330, so a test moves the text by moving the prop.
    out.top = static_cast<int32_t>(position.y);
    out.bottom = out.top + 50;
    return true;
}

}  // namespace

class ScrollingLayerTest : public testing::Test {
protected:
    void SetUp() override {
        fixtures::RegisterPropsForTests();
        m_Layer.ResetToDefaults();
        m_Layer.SetClipRect(IRect{100, 100, 300, 300});
    }
    CProp* AddRow(const char* name, IPoint at) {
        auto prop = std::make_unique<CTestLogProp>();
        prop->SetName(name);
        prop->SetPositionInt(at);
        // Taken before the move, since the layer owns the prop afterwards.
        CProp* added = prop.get();
        m_Layer.AddProp(std::move(prop));
        return added;
    }
    std::vector<IPoint> Positions() const {
        std::vector<IPoint> positions;
        for (uint32_t i = 0; i < m_Layer.GetPropCount(); ++i)
            positions.push_back(*m_Layer.GetProp(i)->GetPositionInt());
        return positions;
    }
    CPlayfieldLayerScrolling m_Layer;
};

TEST_F(ScrollingLayerTest, MouseOutsideTheClipIsSeenAsLeaving) {
    auto recorder = std::make_unique<PointRecorder>();
    PointRecorder* seen = recorder.get();
    m_Layer.AddProp(std::move(recorder));
    const IPoint inside{150, 150};
    const IPoint outside{50, 150};
    // Pressed outside, released inside: only the release.
    m_Layer.HandleInput(CMouseDownMessage(0, kMouseLeft, outside));
    m_Layer.HandleInput(CMouseUpMessage(0, kMouseLeft, inside));
    // Pressed inside, released outside: a release far away.
    m_Layer.HandleInput(CMouseDownMessage(0, kMouseLeft, inside));
    m_Layer.HandleInput(CMouseUpMessage(0, kMouseLeft, outside));
    m_Layer.HandleInput(CMouseMovedMessage(0, outside, IPoint{}));
    // Neither this right press, though inside the clip, nor the key after it leaves an entry, so
    // the list ends at four.
    m_Layer.HandleInput(CMouseDownMessage(0, kMouseRight, inside));
    m_Layer.HandleInput(CKeyDownMessage(32));
    EXPECT_EQ(seen->seen,
              (std::vector<std::string>{"up 150", "other 150", "up -1000", "other -1000"}));
}

TEST_F(ScrollingLayerTest, EnumerationRepeatsNamedPropsAndRebuildsOnChange) {
    AddRow("Row", IPoint{50, 0});
    AddRow("Title", IPoint{0, 0});
    // The name finds Row despite the different case. Row itself is the first of the three, so two
    // copies join at y 100 and 200, listed after Title.
    m_Layer.SetEnumeration(Number(3), "row");
    m_Layer.OnShown();
    EXPECT_EQ(Positions(), (std::vector<IPoint>{{50, 0}, {0, 0}, {50, 100}, {50, 200}}));

    m_Layer.SetEnumeration(Number(2), "row");
    // The count fell from 3 to 2, so this pass rebuilds the copies and leaves one. Hiding the
    // layer removes that one too.
    m_Layer.RunScripts(0);
    EXPECT_EQ(Positions(), (std::vector<IPoint>{{50, 0}, {0, 0}, {50, 100}}));
    m_Layer.OnHidden();
    EXPECT_EQ(m_Layer.GetPropCount(), 2u);
}

TEST_F(ScrollingLayerTest, AnEnumerationCountIsBounded) {
    AddRow("Row", IPoint{0, 0});
    // The added prop counts toward the limit, so the layer ends with exactly kMaxEnumerationCount
    // props, not one more.
    m_Layer.SetEnumeration(Number(1.0e9f), "");
    m_Layer.Enumerate();
    EXPECT_EQ(m_Layer.GetEnumeratedCount(),
              static_cast<uint32_t>(CPlayfieldLayerScrolling::kMaxEnumerationCount));
    EXPECT_EQ(m_Layer.GetPropCount(),
              static_cast<uint32_t>(CPlayfieldLayerScrolling::kMaxEnumerationCount));
}

TEST_F(ScrollingLayerTest, TheOffsetEasesTowardItsTargetAndSnapsAfterActivation) {
    m_Layer.Activate();
    m_Layer.SetScrollTarget(FPoint{0, -100});
    m_Layer.RunScripts(0);
    EXPECT_EQ(m_Layer.GetScrollOffset(), (FPoint{0, -100}));  // still snapping

    // Uses up the remaining snap passes, without which the next target would be reached in one
    // jump.
    for (int i = 0; i < CPlayfieldLayerScrolling::kActivationSnapPasses; ++i)
        m_Layer.RunScripts(0);
    m_Layer.SetScrollTarget(FPoint{0, 0});
    m_Layer.RunScripts(0);
    // One pass covers 30 percent of the way: from -100 toward 0 that is 30, leaving -70. The step
    // does not scale with the 0 given to RunScripts.
    EXPECT_FLOAT_EQ(m_Layer.GetScrollOffset().y, -70.0f);
}

TEST_F(ScrollingLayerTest, ScrollStatementsStopWhereTheContentEnds) {
    RegisterScrollExtentReader(*CTestLogProp::SGetClassInfo(), ReadTextExtent);
    auto layout = std::make_unique<CPlayfieldLayout>();
    auto layer = std::make_unique<CPlayfieldLayerScrolling>();
    layer->ResetToDefaults();
    layer->SetName("List");
    CPlayfieldLayerScrolling* list = layer.get();
    layout->InsertLayer(std::move(layer), -1);
    auto text = std::make_unique<CTestLogProp>();
    text->SetPositionInt(IPoint{120, 120});
    list->AddProp(std::move(text));
    // Make the layout current as the stack would while it runs.
    ASSERT_TRUE(GetPlayfieldStack().GetEntryCount() == 0);
    CPlayfieldLayoutLibrary& library = GetPlayfieldLayoutLibrary();
    const int index = library.AddLoadedItem(std::move(layout), "Scroll/List");
    ASSERT_GE(index, 0);
    // Goto shows the library's own layout where a push would show a clone, so list still points at
    // the layer the statements move.
    ASSERT_TRUE(GetPlayfieldStack().Goto(static_cast<uint32_t>(index)));
    GetPlayfieldStack().HandleInput(CKeyDownMessage(0));

    CStatementScrollUp up;
    up.SetDistance(0);
    CStatement::ExecuteImmediately(&up, nullptr, 0);
    EXPECT_EQ(list->GetScrollTarget(), (FPoint{0, 0}));  // all text lies inside

    // The text now spans 280 to 330, with 30 of it below the clip, so a request for 100 down stops
    // at -30. Scrolling down makes the offset negative.
    list->GetProp(0)->SetPositionInt(IPoint{120, 280});
    EXPECT_EQ(list->GetRemainingScrollBelow(), 30);
    CStatementScrollDown down;
    down.SetDistance(100);
    CStatement::ExecuteImmediately(&down, nullptr, 0);
    EXPECT_EQ(list->GetScrollTarget(), (FPoint{0, -30}));

    CStatementSetVerticalScrollPosition0to1 position;
    position.SetPosition(Number(0));
    CStatement::ExecuteImmediately(&position, nullptr, 0);
    EXPECT_EQ(list->GetScrollTarget(), (FPoint{0, 0}));
    GetPlayfieldStack().Clear();
}
