/*
 * Computes the data that frame properties hold and registers the dynamic properties they hang on.
 * A getter goes through GetOrCreateFrameProperty, which asks the kind's Descriptor, and that makes
 * sure RegisterFrameProperties has filled the shared descriptor table. If the frame has no such
 * object yet, one is stored on it and its Build reads the frame's pixels. The grey and shadow
 * copies share one pixel walk and one test for usable frames, while the largest alpha has its own
 * search.
 */
#include "frames/properties/frame_properties.h"

#include <algorithm>
#include <cmath>

#include "frames/properties/mip_map_frame_property.h"
#include "objects/properties/dynamic_properties.h"
#include "objects/reflection/class_registration.h"
#include "pixels/color_space.h"
#include "pixels/pixel_access.h"

namespace {

constexpr float kInverseByte = 1.0f / 255.0f;
constexpr float kByteScale = 255.0f;
// A shadow pixel's alpha: half of the source's.
constexpr std::uint32_t kShadowAlphaScale = 128;

// Borrowed pointers to the registered descriptors, null until RegisterFrameProperties has run.
struct FramePropertyDescriptors {
    const ObjectProperty* grayscale = nullptr;
    const ObjectProperty* withShadow = nullptr;
    const ObjectProperty* maxAlpha = nullptr;
    const ObjectProperty* mipMap = nullptr;
};

FramePropertyDescriptors g_Descriptors;

const ObjectProperty* RegisterOne(const char* name, const ClassInfo* memberClass) {
    // The descriptor is moved into the dynamic-property registry, which hands back a reference to
    // it. The cast down is valid because the object given in is an ObjectProperty.
    auto descriptor = std::make_unique<ObjectProperty>(
        name, 0, memberClass, Property::Visibility::kHidden, nullptr, nullptr);
    // Derived data is rebuilt on demand, never stored with the frame.
    descriptor->SetSaved(false, false);
    // The editor's "Insert Property" menu shows them greyed: only code attaches them.
    return &static_cast<ObjectProperty&>(
        RegisterDynamicProperty(std::move(descriptor), *CFrameInterface::SGetClassInfo(),
                                static_cast<std::uint32_t>(DynamicPropertyOffer::kDisabled)));
}

// Calls pixel(source bytes, destination bytes) for every pixel of two plain frames of one size
// and depth, through their row tables.
template <class Pixel>
void ForEachPixelPair(const CFrameInterface& source, CFrame& destination, Pixel&& pixel) {
    // Size and pixel step are taken from the source alone, so a destination that is smaller or of
    // another depth would be written past its end. Callers create it from the source's own width,
    // height and depth.
    const std::uint32_t bytes = source.GetBytesPerPixel();
    for (std::uint32_t y = 0; y < source.GetHeight(); ++y) {
        // The address is looked up anew for each row, so the two frames may have different
        // pitches.
        const std::uint8_t* in = source.PixelAddress(0, static_cast<std::int32_t>(y));
        std::uint8_t* out = destination.PixelAddress(0, static_cast<std::int32_t>(y));
        for (std::uint32_t x = 0; x < source.GetWidth(); ++x, in += bytes, out += bytes)
            pixel(in, out);
    }
}

// A plain 24- or 32-bit frame with pixels: the only kind the copies are made from.
bool IsPlainTrueColour(const CFrameInterface& frame) {
    // The row table is tested as well as the pixels because ForEachPixelPair reaches each row
    // through it.
    const std::uint32_t bits = frame.GetBitsPerPixel();
    return (bits == 24 || bits == 32) && frame.GetPixels() && frame.GetRowTable() &&
           !frame.IsCompressed();
}

// Grey is the HLS lightness, the mean of the largest and smallest channel, not a weighted
// brightness. Pure red, green and blue therefore come out alike: lightness 0.5 gives 127.5, which
// the cast cuts to 127.
std::uint8_t GreyOf(const std::uint8_t* bgr) {
    float hue = 0, saturation = 0, lightness = 0;
    RGBToHLS(bgr[kRedByte] * kInverseByte, bgr[kGreenByte] * kInverseByte,
             bgr[kBlueByte] * kInverseByte, hue, saturation, lightness);
    return static_cast<std::uint8_t>(kByteScale * lightness);
}

// round(product / 255) in single precision, halves to even.
std::uint8_t ScaledByte(std::uint32_t product) {
    // The product must not pass 255 * 255 = 65025, or the result no longer fits a byte. Both uses
    // multiply two values of at most 255.
    return static_cast<std::uint8_t>(std::lrintf(static_cast<float>(product) * kInverseByte));
}

}  // namespace

void RegisterFrameProperties() {
    // The first pointer doubles as the mark that registration is done; without this test a second
    // call would register each property again.
    if (g_Descriptors.grayscale)
        return;
    g_Descriptors.grayscale =
        RegisterOne("Grayscale Frame Texture", CGrayscaleFrameProperty::SGetClassInfo());
    g_Descriptors.withShadow =
        RegisterOne("WithShadow Frame Texture", CWithShadowFrameProperty::SGetClassInfo());
    g_Descriptors.maxAlpha =
        RegisterOne("Max Alpha Frame Property", CMaxAlphaFrameProperty::SGetClassInfo());
    g_Descriptors.mipMap =
        RegisterOne("Mip Map Frame Texture", CMipMapFrameProperty::SGetClassInfo());
}

const ObjectProperty& CGrayscaleFrameProperty::Descriptor() {
    RegisterFrameProperties();
    return *g_Descriptors.grayscale;
}

const ObjectProperty& CWithShadowFrameProperty::Descriptor() {
    RegisterFrameProperties();
    return *g_Descriptors.withShadow;
}

const ObjectProperty& CMaxAlphaFrameProperty::Descriptor() {
    RegisterFrameProperties();
    return *g_Descriptors.maxAlpha;
}

// Defined here rather than with the rest of its class because the descriptor table is private to
// this file.
const ObjectProperty& CMipMapFrameProperty::Descriptor() {
    RegisterFrameProperties();
    return *g_Descriptors.mipMap;
}

void CGrayscaleFrameProperty::Build(const CFrameInterface& frame) {
    // The frame object is made before the format is checked, so after Build the getter returns a
    // frame even when nothing could be copied; users must expect one without pixels.
    m_GrayFrame = std::make_unique<CFrame>();
    if (IsPlainTrueColour(frame)) {
        m_GrayFrame->Create(frame.GetWidth(), frame.GetHeight(), frame.GetBitsPerPixel());
        // A 24-bit pixel has no fourth byte, so writing alpha there would spill into the next
        // pixel.
        const bool withAlpha = frame.GetBitsPerPixel() == 32;
        ForEachPixelPair(frame, *m_GrayFrame,
                         [withAlpha](const std::uint8_t* in, std::uint8_t* out) {
                             const std::uint8_t grey = GreyOf(in);
                             out[kBlueByte] = out[kGreenByte] = out[kRedByte] = grey;
                             if (withAlpha)
                                 out[kAlphaByte] = in[kAlphaByte];
                         });
    }
    // Set for the empty frame too, so the copy has the same origin as its source in every case.
    m_GrayFrame->SetOrigin(frame.GetOriginX(), frame.GetOriginY());
}

void CWithShadowFrameProperty::Build(const CFrameInterface& frame) {
    m_ShadowFrame = std::make_unique<CFrame>();
    if (IsPlainTrueColour(frame)) {
        m_ShadowFrame->Create(frame.GetWidth(), frame.GetHeight(), frame.GetBitsPerPixel());
        if (frame.GetBitsPerPixel() == 32) {
            ForEachPixelPair(frame, *m_ShadowFrame, [](const std::uint8_t* in, std::uint8_t* out) {
                const std::uint32_t alpha = in[kAlphaByte];
                // Colour fades as alpha grows: an opaque pixel turns black with alpha 128, and a
                // fully transparent one keeps its colour with alpha 0. For alpha 200 and a channel
                // of 100, 55 * 100 / 255 gives 22, and the new alpha is 200 * 128 / 255, rounded
                // to 100. The loop needs blue, green and red to be consecutive byte positions.
                for (int c = kBlueByte; c <= kRedByte; ++c)
                    out[c] = ScaledByte((255 - alpha) * in[c]);
                out[kAlphaByte] = ScaledByte(alpha * kShadowAlphaScale);
            });
        } else {
            ForEachPixelPair(frame, *m_ShadowFrame, [](const std::uint8_t* in, std::uint8_t* out) {
                std::copy(in, in + 3, out);
            });
        }
    }
    m_ShadowFrame->SetOrigin(frame.GetOriginX(), frame.GetOriginY());
}

// Returning here keeps the member's initial 255, so a frame whose alpha is not examined counts as
// opaque.
void CMaxAlphaFrameProperty::Build(const CFrameInterface& frame) {
    if (frame.GetBitsPerPixel() != 32 || frame.IsCompressed())
        return;
    // The search needs to start from 0. An uncompressed 32-bit frame without pixels or a row table
    // keeps this 0 and so counts as invisible.
    m_MaxAlpha = 0;
    if (!frame.GetPixels() || !frame.GetRowTable())
        return;
    // The sizes are read once, and no alpha can pass an opaque one: the search ends at the first
    // row that holds one, which for most pictures is the first rows.
    const std::uint32_t width = frame.GetWidth();
    const std::uint32_t height = frame.GetHeight();
    for (std::uint32_t y = 0; y < height && m_MaxAlpha < kOpaqueAlpha; ++y) {
        const std::uint8_t* pixel = frame.PixelAddress(0, static_cast<std::int32_t>(y));
        // The limit is tested between rows, not between pixels, so the row that holds an opaque
        // pixel is still read to its end.
        std::uint32_t largest = m_MaxAlpha;
        for (std::uint32_t x = 0; x < width; ++x, pixel += 4)
            largest = std::max<std::uint32_t>(largest, pixel[kAlphaByte]);
        m_MaxAlpha = largest;
    }
}

CGrayscaleFrameProperty* GetGrayscaleFrameProperty(CFrameInterface& frame) {
    return GetOrCreateFrameProperty<CGrayscaleFrameProperty>(frame);
}

CWithShadowFrameProperty* GetWithShadowFrameProperty(CFrameInterface& frame) {
    return GetOrCreateFrameProperty<CWithShadowFrameProperty>(frame);
}

CMaxAlphaFrameProperty* GetMaxAlphaFrameProperty(CFrameInterface& frame) {
    return GetOrCreateFrameProperty<CMaxAlphaFrameProperty>(frame);
}

PARVEL_REGISTER(CGrayscaleFrameProperty, 1.0f) {}
PARVEL_REGISTER(CWithShadowFrameProperty, 1.0f) {}
PARVEL_REGISTER(CMaxAlphaFrameProperty, 1.0f) {}
