#include "frames/proxies/proxy_frame.h"

#include <gtest/gtest.h>

#include "frames/frame.h"
#include "frames/proxies/batched_proxy_frame.h"
#include "frames/proxies/opacity_proxy_frame.h"
#include "pixels/blit_type_list.h"
#include "pixels/normal_blit_type.h"
#include "pixels/pixel_tables.h"
#include "support/frames/rect_renderable.h"

namespace {

const ColorValue kRed(255, 0, 0);

class ProxyFrames : public ::testing::Test {
protected:
    void SetUp() override {
        BuildPixelTables();
        RegisterBlitTypes();
        target.Create(40, 30, 32);
        sprite.Create(4, 4, 32);
        sprite.Fill(ColorValue(0, 0, 255));
    }
    void TearDown() override { NormalBlitType.SetAlpha(1.0f); }

    std::uint32_t At(std::int32_t x, std::int32_t y) const { return target.GetPixel(x, y); }
    int CountSet() const {
        int count = 0;
        for (std::int32_t y = 0; y < 30; ++y)
            for (std::int32_t x = 0; x < 40; ++x)
                count += At(x, y) != 0;
        return count;
    }

    CFrame target;
    CFrame sprite;
};

// Records the alpha each blit arrives with.
class BlitAlphaProbe final : public CProxyFrame {
public:
    using CProxyFrame::CProxyFrame;
    bool Blit(const CFrameInterface& source, IRect& sourceRect, IRect& destinationRect,
              const CBlitType& blitType) override {
        alphas.push_back(blitType.GetAlpha());
        return CProxyFrame::Blit(source, sourceRect, destinationRect, blitType);
    }
    std::vector<float> alphas;
};

}  // namespace

TEST_F(ProxyFrames, PlainProxyForwardsEverythingAndHasNoPaletteOfItsOwn) {
    target.EnsurePaletteHolder();
    CProxyFrame proxy(&target);
    proxy.SetPixel(3, 4, kRed);
    EXPECT_EQ(At(3, 4), kRed.GetPixel32());
    EXPECT_EQ(proxy.GetFrame(), &target);
    EXPECT_EQ(proxy.GetRect(), target.GetRect());
    EXPECT_EQ(proxy.GetPixels(), target.GetPixels());
    EXPECT_EQ(proxy.GetPalette(), nullptr);
    EXPECT_EQ(proxy.GetMemoryUsage(), target.GetMemoryUsage() + 4);

    CProxyFrame unset;
    unset.SetPixel(0, 0, kRed);
    EXPECT_FALSE(unset.IsPixelSet(0, 0));
    EXPECT_EQ(unset.GetFrame(), nullptr);
}

TEST_F(ProxyFrames, ClippedProxyDrawsOnlyInsideItsClip) {
    CClippedProxyFrame proxy(&target);
    EXPECT_EQ(proxy.GetRect(), target.GetRect());
    proxy.SetClipRect({10, 10, 20, 20});

    proxy.FillRect({0, 0, 40, 30}, kRed);
    EXPECT_EQ(CountSet(), 100);
    target.Clear();
    proxy.FillRect({25, 25, 5, 5}, kRed);  // reversed: normalised before the cut
    EXPECT_EQ(CountSet(), 100);
    target.Clear();

    proxy.SetPixel(20, 15, kRed);  // right edge is outside
    proxy.SetPixel(19, 19, kRed);
    proxy.DrawLine(0, 12, 39, 12, kRed);
    EXPECT_EQ(CountSet(), 11);
    EXPECT_EQ(proxy.GetPixel(19, 19), kRed.GetPixel32());
    EXPECT_EQ(proxy.GetPixel(25, 12), 0u);
    EXPECT_TRUE(target.IsPixelSet(10, 12));
    EXPECT_FALSE(target.IsPixelSet(9, 12));

    ColorValue colour(1, 2, 3, 4);
    EXPECT_FALSE(proxy.GetPixelColor(5, 5, colour));
    EXPECT_EQ(colour.GetPixel32(), ColorValue(1, 2, 3, 4).GetPixel32());

    IRect source = sprite.GetRect();
    IRect destination{8, 8, 12, 12};
    EXPECT_TRUE(proxy.Blit(sprite, source, destination, NormalBlitType));
    EXPECT_EQ(destination, (IRect{10, 10, 12, 12}));
    EXPECT_EQ(source, (IRect{2, 2, 4, 4}));
}

TEST_F(ProxyFrames, EmptyClipDrawsNothingAndReportsNoSize) {
    CClippedProxyFrame proxy(&target);
    proxy.SetClipRect({15, 15, 15, 25});
    proxy.FillRect({0, 0, 40, 30}, kRed);
    proxy.SetPixel(15, 15, kRed);
    IRect source = sprite.GetRect();
    IRect destination{13, 13, 17, 17};
    EXPECT_FALSE(proxy.Blit(sprite, source, destination, NormalBlitType));
    EXPECT_EQ(CountSet(), 0);
    EXPECT_TRUE(proxy.GetRect().IsEmpty());
    EXPECT_EQ(proxy.GetWidth(), 0u);
    EXPECT_EQ(proxy.GetHeight(), 10u);

    proxy.SetClipRect({30, 20, 10, 5});
    EXPECT_EQ(proxy.GetWidth(), 0u);
    EXPECT_EQ(proxy.GetHeight(), 0u);

    CFrame other;
    other.Create(8, 6, 32);
    proxy.SetTarget(&other);
    EXPECT_EQ(proxy.GetClipRect(), other.GetRect());
}

TEST_F(ProxyFrames, OffsetClippedProxyKeepsItsClipInTargetCoordinates) {
    COffsetClippedProxyFrame proxy(&target);
    proxy.SetOffset(10, 10);
    proxy.SetClipRect({10, 10, 20, 20});
    EXPECT_EQ(proxy.GetRect(), (IRect{10, 10, 20, 20}));
    EXPECT_EQ(proxy.GetOriginX(), 10);
    EXPECT_EQ(proxy.GetWidth(), 10u);

    proxy.SetPixel(15, 15, kRed);
    proxy.SetPixel(25, 15, kRed);
    EXPECT_EQ(CountSet(), 1);
    EXPECT_EQ(At(5, 5), kRed.GetPixel32());
    EXPECT_TRUE(proxy.IsPixelSet(15, 15));

    proxy.SetOffset(0, 0);  // the clip stays where it was
    proxy.FillRect({0, 0, 40, 30}, kRed);
    EXPECT_EQ(CountSet(), 100);
    EXPECT_TRUE(target.IsPixelSet(9, 9));
    EXPECT_FALSE(target.IsPixelSet(10, 10));

    CFrame other;
    other.Create(8, 6, 32);
    proxy.SetTarget(&other);
    EXPECT_EQ(proxy.GetRect(), other.GetRect());
}

TEST_F(ProxyFrames, OffsetProxyMovesEveryCoordinate) {
    COffsetProxyFrame proxy(&target, {5, -2});
    EXPECT_EQ(proxy.GetRect(), (IRect{5, -2, 45, 28}));
    EXPECT_EQ(proxy.GetOriginX(), 5);
    proxy.DrawLine(5, -2, 9, -2, kRed);
    EXPECT_EQ(CountSet(), 5);
    EXPECT_TRUE(target.IsPixelSet(4, 0));
    EXPECT_EQ(proxy.GetPixel(9, -2), kRed.GetPixel32());

    target.Clear();
    proxy.BlitAt(sprite, 10, 10, NormalBlitType);
    EXPECT_TRUE(target.IsPixelSet(5, 12));
    EXPECT_TRUE(target.IsPixelSet(8, 15));
    EXPECT_EQ(CountSet(), 16);
}

TEST_F(ProxyFrames, RenderablesAreMovedAndClippedForTheCallOnly) {
    COffsetClippedProxyFrame proxy(&target);
    proxy.SetOffset(10, 10);
    proxy.SetClipRect({10, 10, 30, 30});
    RectRenderable box(12, 12, 100, 100, kRed);
    box.m_UseClipRect = 1;
    box.m_ClipRect = {10, 10, 15, 40};  // its own limit, in the proxy's coordinates
    EXPECT_TRUE(proxy.DrawRenderable(box));
    EXPECT_EQ(box.lastClip, (IRect{0, 0, 5, 20}));
    EXPECT_EQ(CountSet(), 3 * 18);
    EXPECT_EQ(box.m_X, 12);
    EXPECT_EQ(box.m_ClipRect, (IRect{10, 10, 15, 40}));
    EXPECT_EQ(box.m_UseClipRect, 1);

    box.m_UseClipRect = 0;
    target.Clear();
    EXPECT_TRUE(proxy.DrawRenderable(box));
    EXPECT_EQ(box.lastClip, (IRect{0, 0, 20, 20}));
    EXPECT_EQ(CountSet(), 18 * 18);
    EXPECT_EQ(box.m_UseClipRect, 0);
}

TEST_F(ProxyFrames, OpacityScalesAlphaRoundingColoursToEvenAndTruncatingRenderables) {
    COpacityProxyFrame proxy(&target, 0.5f);
    const std::pair<int, int> cases[] = {{255, 128}, {3, 2}, {1, 0}, {128, 64}};
    for (auto [alpha, expected] : cases) {
        proxy.SetPixel(0, 0, ColorValue(10, 20, 30, alpha));
        EXPECT_EQ(At(0, 0) >> 24, static_cast<std::uint32_t>(expected)) << alpha;
    }
    RectRenderable box(0, 0, 2, 2, ColorValue(1, 2, 3, 255));
    EXPECT_TRUE(proxy.DrawRenderable(box));
    EXPECT_EQ(box.lastColour.GetAlpha(), 127);
    EXPECT_EQ(box.m_Color.GetAlpha(), 255);
}

TEST_F(ProxyFrames, OpacityScalesTheBlitTypeForTheCallAndNothingAtZero) {
    BlitAlphaProbe probe(&target);
    COpacityProxyFrame proxy(&probe, 0.5f);
    NormalBlitType.SetAlpha(0.8f);
    proxy.BlitAt(sprite, 0, 0, NormalBlitType);
    ASSERT_EQ(probe.alphas.size(), 1u);
    EXPECT_FLOAT_EQ(probe.alphas[0], 0.4f);
    EXPECT_EQ(NormalBlitType.GetAlpha(), 0.8f);

    for (float opacity : {0.0f, -1.0f, std::nanf("")}) {
        proxy.SetOpacity(opacity);
        IRect source = sprite.GetRect();
        IRect destination = source;
        EXPECT_FALSE(proxy.Blit(sprite, source, destination, NormalBlitType));
        proxy.FillRect({0, 0, 40, 30}, kRed);
        RectRenderable box(0, 0, 2, 2, kRed);
        EXPECT_FALSE(proxy.DrawRenderable(box));
        EXPECT_EQ(box.renders, 0);
    }
    EXPECT_EQ(probe.alphas.size(), 1u);
    EXPECT_EQ(NormalBlitType.GetAlpha(), 0.8f);
    EXPECT_EQ(CountSet(), 16);
}

TEST_F(ProxyFrames, BatchedProxyRecordsAndReplaysOntoItsCurrentTarget) {
    CBatchedProxyFrame batch(&target);
    batch.Reset();
    IRect source = sprite.GetRect();
    IRect destination{30, 20, 34, 24};
    NormalBlitType.SetAlpha(0.5f);
    EXPECT_TRUE(batch.Blit(sprite, source, destination, NormalBlitType));
    batch.FillRect({0, 0, 2, 2}, ColorValue(0, 255, 0, 100));  // replays opaque
    batch.SetPixel(5, 5, kRed);
    batch.DrawLine(0, 10, 3, 10, kRed);
    batch.EndBatch();
    batch.SetPixel(6, 6, kRed);  // behind the end: never replayed
    EXPECT_EQ(CountSet(), 0);

    BlitAlphaProbe probe(&target);
    batch.SetTarget(&probe);
    NormalBlitType.SetAlpha(1.0f);
    batch.Replay();
    batch.Replay();
    ASSERT_EQ(probe.alphas.size(), 2u);
    EXPECT_EQ(probe.alphas[0], 0.5f);
    EXPECT_EQ(NormalBlitType.GetAlpha(), 1.0f);
    EXPECT_EQ(At(1, 1), ColorValue(0, 255, 0).GetPixel32());
    EXPECT_EQ(At(5, 5), kRed.GetPixel32());
    EXPECT_EQ(At(6, 6), 0u);
    EXPECT_TRUE(target.IsPixelSet(3, 10));
    EXPECT_TRUE(target.IsPixelSet(31, 21));
    EXPECT_EQ(CountSet(), 4 + 1 + 4 + 16);

    batch.Reset();
    batch.EndBatch();
    target.Clear();
    batch.Replay();
    EXPECT_EQ(CountSet(), 0);
}
