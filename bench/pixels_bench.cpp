// Our hot blits beside a peer doing the same work on the same pixels, each peer called as its
// own users call it: the alpha sprite beside pixman's OVER of a premultiplied a8r8g8b8 sprite,
// the additive sprite beside pixman's ADD of the same, the cross-fade at opacity 100/255 beside
// pixman's OVER of an x8r8g8b8 frame through a solid mask, the 24-to-32 copy beside
// SDL_BlitSurface, the 32-bit copy beside memcpy. Targets are x8r8g8b8 screens of noise.
//
// Both sides draw the same picture: colour_difference gives the largest byte difference of one
// sprite or one frame drawn by each over the same screen. It is 0 for the copies; for the blends
// it is the rounding of our rules (weights in 128ths for the sprite and the cross-fade, the tint's
// and the alpha's 255/256 for the additive sprite) against pixman's division by 255: 3 or 4 levels
// in the runs we made.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstring>
#include <memory>

#include "pixel_jobs.h"
#include "pixels/blit_state.h"
#include "pixels/blit_type_list.h"
#include "pixels/normal_blit_type.h"
#include "pixels/pixel_tables.h"
#include "pixels/tinted_blit_types.h"
#include "pixels/transparent_mask_blit_type.h"
#include "support/pixels/pixel_frame.h"

namespace {

using namespace PixelJobs;

void StartPixels() {
    static const bool started = [] {
        BuildPixelTables();
        RegisterBlitTypes();
        return true;
    }();
    (void)started;
}

std::uint32_t* Pixels32(const PixelFrame& frame) {
    return reinterpret_cast<std::uint32_t*>(frame.GetPixels());
}

// A screen-like frame with no padding between rows, as the screen's draw frame has.
PixelFrame MakeNoise(std::uint32_t seed) {
    PixelFrame frame(32, kScreenWidth, kScreenHeight, 0);
    FillNoise(Pixels32(frame), std::size_t{kScreenWidth} * kScreenHeight, seed);
    return frame;
}

PixelFrame MakeSpriteFrame() {
    PixelFrame sprite(32, kSprite, kSprite, 0);
    const std::vector<std::uint32_t> disc = MakeDisc();
    std::memcpy(sprite.GetPixels(), disc.data(), disc.size() * 4);
    return sprite;
}

// pixman's view of a frame's pixels.
pixman_image_t* WrapForPixman(const PixelFrame& frame, pixman_format_code_t format) {
    return pixman_image_create_bits(format, static_cast<int>(frame.GetWidth()),
                                    static_cast<int>(frame.GetHeight()), Pixels32(frame),
                                    static_cast<int>(frame.RowBytes()));
}

void Blit(const PixelFrame& source, PixelFrame& destination, std::int32_t x, std::int32_t y,
          const CBlitType& type) {
    const IRect to{x, y, x + static_cast<std::int32_t>(source.GetWidth()),
                   y + static_cast<std::int32_t>(source.GetHeight())};
    type.GetFunction(source, destination)(source, source.Rect(), destination, to, type);
}

// What the jobs over a screen of noise share: the screen and the peer's hold on it.
struct ScreenJob {
    static PixelFrame MakeScreen() {
        StartPixels();
        return MakeNoise(7);
    }
    static const std::uint32_t* ScreenPixels(const PixelFrame& screen) { return Pixels32(screen); }
};

// The sprite at 64 places per pass, with a blit type of ours and a pixman operator.
class SpriteJob : public ScreenJob {
public:
    static constexpr std::uint64_t kPixelsPerPass =
        std::uint64_t{kPlacesPerPass} * kSprite * kSprite;

    explicit SpriteJob(int places)
        : m_Sprite(MakeSpriteFrame()),
          m_Premultiplied(Premultiplied(MakeDisc())),
          m_Places(ScatterPlaces(kSprite, 5, places)) {
        m_PeerSprite.reset(pixman_image_create_bits(PIXMAN_a8r8g8b8, kSprite, kSprite,
                                                    m_Premultiplied.data(), kSprite * 4));
    }

    void BindPeer(PixelFrame& screen) {
        // The screen's fourth byte means nothing, which pixman knows as x8r8g8b8.
        m_PeerScreen.reset(WrapForPixman(screen, PIXMAN_x8r8g8b8));
    }

protected:
    void DrawOurs(PixelFrame& screen, const CBlitType& type) const {
        for (const Place& place : m_Places)
            Blit(m_Sprite, screen, place.x, place.y, type);
    }
    void DrawPeer(pixman_op_t op) const {
        for (const Place& place : m_Places)
            pixman_image_composite32(op, m_PeerSprite.get(), nullptr, m_PeerScreen.get(), 0, 0, 0,
                                     0, place.x, place.y, kSprite, kSprite);
    }

private:
    PixelFrame m_Sprite;
    std::vector<std::uint32_t> m_Premultiplied;
    std::vector<Place> m_Places;
    PixmanImage m_PeerSprite;
    PixmanImage m_PeerScreen;
};

// The sprite over the screen by its alpha.
struct SpriteOverJob : SpriteJob {
    explicit SpriteOverJob(int places = kPlacesPerPass) : SpriteJob(places) {}
    void Ours(PixelFrame& screen) const {
        TransparentMaskBlitType.SetAlpha(1.0f);
        DrawOurs(screen, TransparentMaskBlitType);
    }
    void Peer() const { DrawPeer(PIXMAN_OP_OVER); }
};

// The sprite added to the screen, untinted: how glows are drawn.
struct SpriteAddJob : SpriteJob {
    explicit SpriteAddJob(int places = kPlacesPerPass) : SpriteJob(places) {}
    void Ours(PixelFrame& screen) const {
        CurrentBlitColor = {255, 255, 255, 255};
        DrawOurs(screen, m_Additive);
    }
    void Peer() const { DrawPeer(PIXMAN_OP_ADD); }

    CBlitType32Additive m_Additive;
};

// One whole frame drawn at opacity 100/255 over another.
class CrossFadeJob : public ScreenJob {
public:
    static constexpr std::uint64_t kPixelsPerPass = std::uint64_t{kScreenWidth} * kScreenHeight;

    explicit CrossFadeJob(int = 1) : m_Next(MakeNoise(8)) {
        m_PeerNext.reset(WrapForPixman(m_Next, PIXMAN_x8r8g8b8));
        const pixman_color_t opacity = {0, 0, 0,
                                        static_cast<std::uint16_t>(kCrossFadeOpacity * 257)};
        m_PeerOpacity.reset(pixman_image_create_solid_fill(&opacity));
    }

    void Ours(PixelFrame& screen) const {
        TransparentMaskBlitType.SetAlpha(static_cast<float>(kCrossFadeOpacity) / 255.0f);
        Blit(m_Next, screen, 0, 0, TransparentMaskBlitType);
        TransparentMaskBlitType.SetAlpha(1.0f);
    }
    void BindPeer(PixelFrame& screen) {
        m_PeerScreen.reset(WrapForPixman(screen, PIXMAN_x8r8g8b8));
    }
    void Peer() const {
        pixman_image_composite32(PIXMAN_OP_OVER, m_PeerNext.get(), m_PeerOpacity.get(),
                                 m_PeerScreen.get(), 0, 0, 0, 0, 0, 0, kScreenWidth, kScreenHeight);
    }

private:
    PixelFrame m_Next;
    PixmanImage m_PeerNext;
    PixmanImage m_PeerOpacity;
    PixmanImage m_PeerScreen;
};

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// A 24-bit picture (bytes blue, green, red) copied onto the screen whole.
class Copy24Job : public ScreenJob {
public:
    static constexpr std::uint64_t kPixelsPerPass = std::uint64_t{kScreenWidth} * kScreenHeight;
    static constexpr bool kSameBuffersEveryTurn = true;

    explicit Copy24Job(int = 1) : m_Picture(24, kScreenWidth, kScreenHeight, 0) {
        std::mt19937 random(9);
        for (std::uint32_t y = 0; y < kScreenHeight; ++y)
            for (std::uint32_t x = 0; x < kScreenWidth; ++x)
                m_Picture.Set(x, y, random() & 0xffffff);
        m_PeerPicture.reset(SDL_CreateRGBSurfaceWithFormatFrom(
            m_Picture.GetPixels(), kScreenWidth, kScreenHeight, 24,
            static_cast<int>(m_Picture.RowBytes()), SDL_PIXELFORMAT_BGR24));
    }

    void Ours(PixelFrame& screen) const {
        NormalBlitType.SetAlpha(1.0f);
        Blit(m_Picture, screen, 0, 0, NormalBlitType);
    }
    void BindPeer(PixelFrame& screen) {
        m_PeerScreen.reset(SDL_CreateRGBSurfaceWithFormatFrom(
            screen.GetPixels(), kScreenWidth, kScreenHeight, 32,
            static_cast<int>(screen.RowBytes()), SDL_PIXELFORMAT_RGB888));
    }
    void Peer() const {
        SDL_BlitSurface(m_PeerPicture.get(), nullptr, m_PeerScreen.get(), nullptr);
    }

private:
    PixelFrame m_Picture;
    Surface m_PeerPicture;
    Surface m_PeerScreen;
};

// A 32-bit picture copied onto the screen whole.
class Copy32Job : public ScreenJob {
public:
    static constexpr std::uint64_t kPixelsPerPass = std::uint64_t{kScreenWidth} * kScreenHeight;
    static constexpr bool kSameBuffersEveryTurn = true;

    explicit Copy32Job(int = 1) : m_Picture(MakeNoise(8)) {}

    void Ours(PixelFrame& screen) const {
        NormalBlitType.SetAlpha(1.0f);
        Blit(m_Picture, screen, 0, 0, NormalBlitType);
    }
    void BindPeer(PixelFrame& screen) { m_PeerScreen = screen.GetPixels(); }
    void Peer() const {
        std::memcpy(m_PeerScreen, m_Picture.GetPixels(),
                    std::size_t{kScreenWidth} * kScreenHeight * 4);
    }

private:
    PixelFrame m_Picture;
    std::uint8_t* m_PeerScreen = nullptr;
};

PIXEL_JOB(SpriteOver32, SpriteOverJob, Pixman);
PIXEL_JOB(SpriteAdd32, SpriteAddJob, Pixman);
PIXEL_JOB(CrossFade32, CrossFadeJob, Pixman);
PIXEL_JOB(Copy24To32, Copy24Job, SDL2);
PIXEL_JOB(Copy32To32, Copy32Job, Memcpy);

}  // namespace
