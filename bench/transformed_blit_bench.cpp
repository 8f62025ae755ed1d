// The soft disc sprite turned 30 degrees and scaled 1.5 with bilinear sampling, at 64 places per
// pass on an 800 x 600 screen of noise: by the transformed blit, and beside it by pixman as its
// users draw a transformed image (a premultiplied a8r8g8b8 source with a bilinear filter, no
// repeat, composited OVER an x8r8g8b8 target across the drawing's bounding box). Items are the
// pixels of that bounding box, counted alike for both.
//
// Both sides draw the same picture, placed alike to the sub-pixel: colour_difference gives the
// largest byte difference of one sprite drawn by each over the same screen, 10 levels in the runs
// we made. Our sampler mixes straight colours, pixman premultiplied ones, which differ where the
// alpha changes steeply (the sprite's ring and rim); elsewhere what is left is the precision of
// the sample positions (256ths of a pixel for ours, 128ths for pixman) and of the blends.

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "drawing_start.h"
#include "frames/frame.h"
#include "pixel_jobs.h"
#include "shapes/blits/transformed_blit.h"

namespace {

using namespace PixelJobs;

constexpr float kAngle = 30.0f;  // degrees
constexpr float kScale = 1.5f;
constexpr double kRadiansPerDegree = M_PI / 180.0;

// Half the side of the bounding box of the turned, scaled sprite about its centre, and the side.
const double kHalfBox = kSprite * kScale / 2.0 *
                        (std::fabs(std::cos(kAngle * kRadiansPerDegree)) +
                         std::fabs(std::sin(kAngle * kRadiansPerDegree)));
const std::uint32_t kBox = static_cast<std::uint32_t>(std::ceil(2 * kHalfBox));

class RotatedSpriteJob {
public:
    using Screen = std::unique_ptr<CFrame>;
    static inline const std::uint64_t kPixelsPerPass = std::uint64_t{kPlacesPerPass} * kBox * kBox;

    static Screen MakeScreen() {
        StartDrawingOnce();
        auto screen = std::make_unique<CFrame>();
        screen->Create(kScreenWidth, kScreenHeight, 32);
        FillNoise(reinterpret_cast<std::uint32_t*>(screen->GetPixels()),
                  std::size_t{kScreenWidth} * kScreenHeight, 7);
        return screen;
    }
    static const std::uint32_t* ScreenPixels(const Screen& screen) {
        return reinterpret_cast<const std::uint32_t*>(screen->GetPixels());
    }

    explicit RotatedSpriteJob(int places = kPlacesPerPass)
        : m_Premultiplied(Premultiplied(MakeDisc())), m_Places(ScatterPlaces(kBox, 13, places)) {
        StartDrawingOnce();
        const std::vector<std::uint32_t> disc = MakeDisc();
        m_Sprite.Create(kSprite, kSprite, 32);
        std::memcpy(m_Sprite.GetPixels(), disc.data(), disc.size() * 4);
        // The hot spot, frame coordinate (0, 0), is the centre.
        m_Sprite.SetOrigin(-static_cast<int>(kSprite / 2), -static_cast<int>(kSprite / 2));

        m_PeerSprite.reset(pixman_image_create_bits(PIXMAN_a8r8g8b8, kSprite, kSprite,
                                                    m_Premultiplied.data(), kSprite * 4));
        pixman_image_set_filter(m_PeerSprite.get(), PIXMAN_FILTER_BILINEAR, nullptr, 0);
        pixman_image_set_repeat(m_PeerSprite.get(), PIXMAN_REPEAT_NONE);
        // Box to sprite: about the box's centre, back through the rotation and the scale.
        const double angle = kAngle * kRadiansPerDegree;
        pixman_f_transform forward;
        pixman_f_transform_init_identity(&forward);
        pixman_f_transform_translate(&forward, nullptr, -(kSprite / 2.0), -(kSprite / 2.0));
        pixman_f_transform_scale(&forward, nullptr, kScale, kScale);
        pixman_f_transform_rotate(&forward, nullptr, std::cos(angle), std::sin(angle));
        pixman_f_transform_translate(&forward, nullptr, kHalfBox, kHalfBox);
        pixman_f_transform inverse;
        pixman_f_transform_invert(&inverse, &forward);
        pixman_transform transform;
        pixman_transform_from_pixman_f_transform(&transform, &inverse);
        pixman_image_set_transform(m_PeerSprite.get(), &transform);
    }

    void Ours(Screen& screen) {
        SmoothBlitPropSwitch = 1;
        for (const Place& place : m_Places) {
            // The sprite's centre at the centre of the box that pixman draws.
            CBlitXParams blit(&m_Sprite, static_cast<float>(place.x + kHalfBox),
                              static_cast<float>(place.y + kHalfBox), kAngle, kScale, kScale,
                              ColorValue(255, 255, 255, 255), 0, 0, 0, 1);
            benchmark::DoNotOptimize(blit.Render(*screen));
        }
    }
    void BindPeer(Screen& screen) {
        m_PeerScreen.reset(pixman_image_create_bits(
            PIXMAN_x8r8g8b8, kScreenWidth, kScreenHeight,
            reinterpret_cast<std::uint32_t*>(screen->GetPixels()), kScreenWidth * 4));
    }
    void Peer() const {
        for (const Place& place : m_Places)
            pixman_image_composite32(PIXMAN_OP_OVER, m_PeerSprite.get(), nullptr,
                                     m_PeerScreen.get(), 0, 0, 0, 0, place.x, place.y, kBox, kBox);
    }

private:
    CFrame m_Sprite;
    std::vector<std::uint32_t> m_Premultiplied;
    std::vector<Place> m_Places;
    PixmanImage m_PeerSprite;
    PixmanImage m_PeerScreen;
};

PIXEL_JOB(RotatedScaledSprite, RotatedSpriteJob, Pixman);

}  // namespace
