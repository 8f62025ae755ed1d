/*
 * Checks a window that shows one browsable image: how it takes its size and offset from the item's
 * bounds, how a timed slide swaps one item for the next, who gets a mouse press, and when the
 * background is painted. Tests build the window under the fixture's root, hand it probe items and
 * read back what those recorded. Drawing goes through an offset, clipped proxy over a real frame,
 * so a test that draws must create that frame first.
 */
#include "app/gui/windowed_browsable_image.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/gui/command.h"
#include "frames/browsable_image.h"
#include "frames/frame.h"
#include "frames/proxies/proxy_frame.h"
#include "support/app/gui/control_fixture.h"

namespace {

// An item that reports the bounds it is given and records where it is drawn and clicked.
class ProbeImage : public CBrowsableImage {
public:
    // The draw list belongs to the test and is shared by its items, so the order of its entries
    // shows which item was drawn first. The alive flag is written by the destructor as well, so it
    // must outlive the item.
    ProbeImage(IRect bounds, std::vector<IntPoint>* draws, bool* alive = nullptr)
        : CBrowsableImage(nullptr, 0), m_Bounds(bounds), m_Draws(draws), m_Alive(alive) {
        if (m_Alive)
            *m_Alive = true;
    }
    ~ProbeImage() override {
        if (m_Alive)
            *m_Alive = false;
    }
    void Draw(CFrameInterface&, IntPoint point) override { m_Draws->push_back(point); }
    void Update(float) override {}
    void GetBounds(IRect& out) override { out = m_Bounds; }
    // The point is recorded before the answer, so a refused click can be counted too.
    bool Click(int, IntPoint point) override {
        clicks.push_back(point);
        return takesClicks;
    }

    std::vector<IntPoint> clicks;
    bool takesClicks = false;

private:
    IRect m_Bounds;
    std::vector<IntPoint>* m_Draws;
    bool* m_Alive;
};

class WindowedBrowsableImageTest : public fixtures::ControlTest {
protected:
    CWindowedBrowsableImage& Make() {
        auto* window = new CWindowedBrowsableImage(m_Root.get());
        m_Root->AddChild(window, Placement::None, nullptr, kDefaultGap, kDefaultGap,
                         PlaceFlag::NoGrow);
        return *window;
    }
    // A new proxy for each call, so no offset or clip carries over from an earlier draw. The
    // window sets it up before it draws through it.
    void Draw(CWindowedBrowsableImage& window) {
        COffsetClippedProxyFrame proxy(&m_Frame);
        window.SetUpContentProxy(proxy);
        window.Draw(proxy);
    }

    CFrame m_Frame;
    std::vector<IntPoint> m_Draws;
};

ColorValue PixelAt(const CFrame& frame, int x, int y) {
    ColorValue colour;
    // EXPECT and not ASSERT: a fatal assertion can't stand in a function that returns a value.
    EXPECT_TRUE(frame.GetPixelColor(x, y, colour));
    return colour;
}

TEST_F(WindowedBrowsableImageTest, TheWindowTakesTheItemsSizeOrAStandInForUnknownBounds) {
    CWindowedBrowsableImage& window = Make();
    // From -50 to 250 is 300 wide and from -50 to 150 is 200 high. The offset of 50 undoes the
    // negative corner, so the whole item fits inside the window.
    window.SetImage(std::make_unique<ProbeImage>(IRect{-50, -50, 250, 150}, &m_Draws));
    EXPECT_EQ(window.GetWidth(), 300);
    EXPECT_EQ(window.GetHeight(), 200);
    EXPECT_EQ(window.GetImageOffset().x, 50);
    EXPECT_EQ(window.GetImageOffset().y, 50);

    // The right and bottom edges lie before the left and top, which counts as unknown bounds: the
    // window becomes 300 by 300 with the item's origin in the middle, at 150.
    window.SetImage(std::make_unique<ProbeImage>(IRect{0, 0, -9999, -9999}, &m_Draws));
    EXPECT_EQ(window.GetWidth(), 300);
    EXPECT_EQ(window.GetHeight(), 300);
    EXPECT_EQ(window.GetImageOffset().x, 150);
    EXPECT_EQ(window.GetImageOffset().y, 150);
}

TEST_F(WindowedBrowsableImageTest, ASlideEndsOnTimeAndDeletesTheOldItem) {
    m_Frame.Create(400, 400, 32);
    CWindowedBrowsableImage& window = Make();
    bool oldAlive = false;
    window.SetImage(std::make_unique<ProbeImage>(IRect{0, 0, 100, 50}, &m_Draws, &oldAlive));
    // The slide is started before the item is set; the next SetImage then keeps the old item alive
    // beside the new one.
    window.StartSlide(0.5f, 1);
    window.SetImage(std::make_unique<ProbeImage>(IRect{0, 0, 100, 50}, &m_Draws));
    Draw(window);
    // At the start the new item stands one width to the left, the old one in its place.
    ASSERT_EQ(m_Draws.size(), 2u);
    EXPECT_EQ(m_Draws[0].x, -100);
    EXPECT_EQ(m_Draws[1].x, 0);
    for (int step = 1; step <= 4; ++step) {
        window.Update(0.1f);
        EXPECT_TRUE(oldAlive) << step;
    }
    // The fifth step of 0.1 completes the 0.5 of the slide, and this same update deletes the old
    // item.
    window.Update(0.1f);
    EXPECT_FALSE(oldAlive);
    EXPECT_EQ(window.GetSlideProgress(), 1.0f);
    m_Draws.clear();
    Draw(window);
    ASSERT_EQ(m_Draws.size(), 1u);
    EXPECT_EQ(m_Draws[0].x, 0);
}

TEST_F(WindowedBrowsableImageTest, PressesGoToTheItemThenTheCommandThenTheParent) {
    CWindowedBrowsableImage& window = Make();
    window.SetPosition(10, 20);
    // With neither item nor command the left press is reported to the parent, while a right press
    // is refused.
    EXPECT_TRUE(window.OnMouseDown(MouseButton::Left, IntPoint{15, 25}));
    EXPECT_EQ(m_Root->CountCode(NotifyCode::Activated), 1);
    EXPECT_FALSE(window.OnMouseDown(MouseButton::Right, IntPoint{15, 25}));

    auto probe = std::make_unique<ProbeImage>(IRect{-5, -5, 45, 45}, &m_Draws);
    // The raw pointer is taken before the move, as the window owns the item afterwards.
    ProbeImage* item = probe.get();
    window.SetImage(std::move(probe));
    item->takesClicks = true;
    EXPECT_TRUE(window.OnMouseDown(MouseButton::Right, IntPoint{15, 25}));
    ASSERT_EQ(item->clicks.size(), 1u);
    // (5, 5) into the window is the item's origin.
    EXPECT_EQ(item->clicks[0].x, 0);
    EXPECT_EQ(item->clicks[0].y, 0);

    // Once the item refuses the click, the command takes it, and the parent's count stays at 1.
    item->takesClicks = false;
    int runs = 0;
    window.SetClickCommand(std::make_unique<CJMethodCommand>([&runs] { ++runs; }));
    EXPECT_TRUE(window.OnMouseDown(MouseButton::Left, IntPoint{15, 25}));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(m_Root->CountCode(NotifyCode::Activated), 1);
}

TEST_F(WindowedBrowsableImageTest, ATransparentBackgroundIsNotDrawn) {
    m_Frame.Create(50, 50, 32);
    const ColorValue paper(9, 8, 7);
    m_Frame.Fill(paper);
    CWindowedBrowsableImage& window = Make();
    window.SetSize(50, 50);
    Draw(window);
    EXPECT_EQ(PixelAt(m_Frame, 10, 10).GetRed(), paper.GetRed());
    window.SetColour0(ColorValue(200, 0, 0, 255));
    Draw(window);
    EXPECT_EQ(PixelAt(m_Frame, 10, 10).GetRed(), 200);
}

}  // namespace
