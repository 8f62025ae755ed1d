/*
 * Tests a single layer: when its drawing is captured as the screen's background picture, when that
 * picture is dropped, and how props are inserted, found, passed over and removed. A capture takes
 * two draws, so tests that want one draw twice first. The test props write the passes that reach
 * them into a shared log, which the fixture clears before a test starts.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "props/playfield_layer.h"
#include "props/playfield_layout.h"
#include "support/props/layout_text.h"
#include "support/props/prop_fixtures.h"

namespace {

std::unique_ptr<CPlayfieldLayer> LayerNamed(const char* name) {
    auto layer = std::make_unique<CPlayfieldLayer>();
    layer->ResetToDefaults();
    layer->SetName(name);
    return layer;
}

CProp* AddNamed(CPlayfieldLayer& layer, const char* name, IPoint at = {}) {
    auto prop = std::make_unique<CTestLogProp>();
    prop->SetName(name);
    prop->SetPositionInt(at);
    CProp* added = prop.get();
    layer.AddProp(std::move(prop));
    return added;
}

}  // namespace

class PlayfieldLayerTest : public testing::Test {
protected:
    void SetUp() override {
        fixtures::RegisterPropsForTests();
        fixtures::PropLog().clear();
    }
    // Supplies the screen that layers draw to, and the hooks that say whether the editor is open
    // or a ghost is playing.
    fixtures::PropTestScreen m_Screen;
};

TEST_F(PlayfieldLayerTest, ABackgroundLayerIsCapturedOnItsSecondDraw) {
    auto layer = LayerNamed("Background");
    AddNamed(*layer, "Sky");
    CDirtyRectFrame& screen = m_Screen.Screen();

    layer->Draw();
    EXPECT_FALSE(layer->IsFlattened());
    layer->UpdateCachedFrames(0);
    screen.ClearOwnDirty();
    layer->Draw();
    EXPECT_TRUE(layer->IsFlattened());
    EXPECT_NE(screen.GetBackgroundFrame(), nullptr);
    // Once it is the background, the picture adds no marks of its own: neither while drawing
    // marks what it draws (the menus) nor in play, where drawing marks nothing and the props
    // mark what they change.
    screen.ClearOwnDirty();
    layer->Draw();
    EXPECT_FALSE(screen.HasDirty(CDirtyRectFrame::kOwnGrid));
    screen.SetDrawMode(CDirtyRectFrame::DrawMode::kDirtyOnly);
    (void)screen.SetDirtyTargets(0);
    layer->Draw();
    EXPECT_FALSE(screen.HasDirty(CDirtyRectFrame::kOwnGrid));
    // Four draws left only two entries: from the third on, the picture stands in for the prop.
    EXPECT_EQ(fixtures::PropLog(), (std::vector<std::string>{"draw Sky", "draw Sky"}));
    screen.SetDrawMode(CDirtyRectFrame::DrawMode::kDrawAndMark);
    (void)screen.SetDirtyTargets(CDirtyRectFrame::kOwnAndCurrent);

    // Activation drops the picture, and the screen must lose its pointer to it at the same time.
    layer->Activate();
    EXPECT_FALSE(layer->IsFlattened());
    EXPECT_EQ(screen.GetBackgroundFrame(), nullptr);
}

// A layer hidden lets its picture go, and the next capture may take over its memory: each capture
// holds the screen as it was when it was taken, and no two layers share one.
TEST_F(PlayfieldLayerTest, ACaptureHoldsTheScreenOfItsOwnDrawWhateverWasCapturedBefore) {
    CDirtyRectFrame& screen = m_Screen.Screen();
    auto colourOf = [](const CFrameInterface* frame) {
        // Reads the first pixel as one 32-bit value. The comparisons mask off the top byte and
        // look at the colour alone.
        return frame != nullptr ? *reinterpret_cast<const std::uint32_t*>(frame->GetPixels()) : 0u;
    };
    auto captureOver = [&](CPlayfieldLayer& layer, std::uint8_t grey) {
        // These layers hold no props, so a capture shows just the fill: grey 10 reads back as
        // 0x0A0A0A.
        screen.Fill(ColorValue(grey, grey, grey));
        layer.Draw();
        layer.Draw();
        EXPECT_TRUE(layer.IsFlattened());
        return screen.GetBackgroundFrame();
    };
    auto play = LayerNamed("Background");
    auto dialog = LayerNamed("Background");
    const CFrameInterface* first = captureOver(*play, 10);
    EXPECT_EQ(colourOf(first) & 0xFFFFFF, 0x0A0A0Au);
    play->OnHidden();
    EXPECT_EQ(screen.GetBackgroundFrame(), nullptr);
    // The picture behind first may be reused from here on, so that pointer is not read again.
    const CFrameInterface* over = captureOver(*dialog, 20);
    play->OnShown();
    const CFrameInterface* again = captureOver(*play, 30);
    EXPECT_NE(over, again);
    // Checked after the third capture on purpose: the dialog still holds its picture, so grey 20
    // (0x14) must have survived while play captured grey 30.
    EXPECT_EQ(colourOf(over) & 0xFFFFFF, 0x141414u);
    EXPECT_EQ(colourOf(again) & 0xFFFFFF, 0x1E1E1Eu);
    // A screen of another size is captured at its own size.
    dialog->OnHidden();
    play->OnHidden();
    screen.Create(320, 200, 32);
    const CFrameInterface* smaller = captureOver(*play, 40);
    ASSERT_NE(smaller, nullptr);
    EXPECT_EQ(smaller->GetWidth(), 320u);
    EXPECT_EQ(smaller->GetHeight(), 200u);
    EXPECT_EQ(colourOf(smaller) & 0xFFFFFF, 0x282828u);
}

TEST_F(PlayfieldLayerTest, OnlyALayerNamedBackgroundIsCaptured) {
    auto backdrop = LayerNamed("Backdrop");
    auto unflattened = LayerNamed("BACKGROUND");
    // The name would match, as its case is ignored, so this flag alone keeps the layer from being
    // captured. Four rounds give it more than the two draws a capture needs.
    unflattened->SetFlattenIfNamedBackground(false);
    for (int i = 0; i < 4; ++i) {
        backdrop->Draw();
        unflattened->Draw();
    }
    EXPECT_FALSE(backdrop->IsFlattened());
    EXPECT_FALSE(unflattened->IsFlattened());
}

TEST_F(PlayfieldLayerTest, TheOpenEditorUnflattensAtTheNextDraw) {
    auto layer = LayerNamed("background");
    layer->Draw();
    layer->Draw();
    ASSERT_TRUE(layer->IsFlattened());
    // Nothing tells the layer about this change; it finds out during its next Draw and lets the
    // picture go there.
    m_Screen.Hooks().editorOpen = true;
    layer->Draw();
    EXPECT_FALSE(layer->IsFlattened());
    EXPECT_EQ(m_Screen.Screen().GetBackgroundFrame(), nullptr);
}

TEST_F(PlayfieldLayerTest, FindsTheNextNumberedProp) {
    auto layer = LayerNamed("Points");
    const char* names[] = {"Light9", "Light10", "Light09", "Step007", "Step008", "Light", "Lone"};
    for (const char* name : names)
        AddNamed(*layer, name);
    // Each pair holds a start index and the name expected next. Light9 and Light09 both lead to
    // Light10, and Step007 keeps its zeros to reach Step008. Light and Lone carry no number and
    // lead nowhere, even though Light has numbered namesakes.
    const std::pair<uint32_t, const char*> cases[] = {
        {0, "Light10"}, {2, "Light10"}, {3, "Step008"}, {5, nullptr}, {6, nullptr}};
    for (auto [index, expected] : cases) {
        const CProp* next = layer->FindNextNumberedProp(layer->GetProp(index));
        if (expected == nullptr)
            EXPECT_EQ(next, nullptr) << names[index];
        else
            EXPECT_EQ(next != nullptr ? next->GetName().CStr() : "", std::string(expected))
                << names[index];
    }
    // A prop of the same name wins over the numbered one, the nearest first.
    AddNamed(*layer, "Light9", IPoint{50, 0});
    AddNamed(*layer, "Light9", IPoint{10, 0});
    // Index 8 at x 10 beats index 7 at x 50 although it was added later, so distance decides and
    // not list order.
    EXPECT_EQ(layer->FindNextNumberedProp(layer->GetProp(0)), layer->GetProp(8));
}

TEST_F(PlayfieldLayerTest, PassesSkipMarkedPropsAndGhostStandIns) {
    auto layer = LayerNamed("Play");
    AddNamed(*layer, "Marked")->MarkForDeletion();
    auto ghost = std::make_unique<CTestLogProp>();
    ghost->SetName("Ghost");
    ghost->m_RecordedForGhost = true;
    layer->AddProp(std::move(ghost));
    m_Screen.Hooks().ghostPlaying = true;

    layer->RunScripts(0);
    layer->Update(0);
    layer->Draw();
    EXPECT_EQ(fixtures::PropLog(), (std::vector<std::string>{"script Marked"}));
}

TEST_F(PlayfieldLayerTest, ReadingDropsEmptyEntriesAndPropsAreInsertedWhereAsked) {
    auto layout = fixtures::ReadAsLayout(fixtures::LayoutText("L", "Play:A,B"));
    ASSERT_NE(layout, nullptr);
    CPlayfieldLayer& layer = *layout->GetLayer(0);
    AddNamed(layer, "First");
    // First landing at index 2 shows that reading left just A and B in the layer.
    EXPECT_EQ(layer.GetProp(2)->GetName(), "First");
    auto middle = std::make_unique<CTestLogProp>();
    middle->SetName("Middle");
    layer.AddProp(std::move(middle), 1);
    EXPECT_EQ(layer.GetProp(1)->GetName(), "Middle");
    EXPECT_EQ(layer.GetProp(4), nullptr);
    // The order is now A, Middle, B, First. RemoveProp hands ownership of B back, so the prop
    // outlives its place in the layer and its pointer can still be compared.
    CProp* b = layer.GetProp(2);
    std::unique_ptr<CProp> removed = layer.RemoveProp(b);
    EXPECT_EQ(removed.get(), b);
    EXPECT_FALSE(layer.ContainsProp(b));
    EXPECT_EQ(layer.GetPropCount(), 3u);
}
