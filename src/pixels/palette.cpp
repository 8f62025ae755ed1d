/*
 * Allocates, fills and searches byte tables whose kind fixes both their size and the meaning of
 * their bytes. Create is the base of the builders: CopyFrom, BuildLightnessRemap and
 * BuildQuantized call it to get a block of the right size before they write. FindNearest chooses
 * between a search and a table lookup by kind, and BuildLightnessRemap uses it to turn changed
 * colours back into indices. The linked palette is not owned and must outlive its use here.
 */
#include "pixels/palette.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "pixels/color_quantizer.h"
#include "pixels/color_space.h"
#include "pixels/pixel_tables.h"

// Constant initialisation makes these valid, empty palettes before any constructor of another
// global runs. Until they are filled, GetSize answers 0.
constinit Palette IndexTable15;
constinit Palette IndexTable16;
constinit Palette LookupTableA;
constinit Palette LookupTableB;

namespace {

constexpr int kColorBytes = Palette::kEntries * Palette::kBytesPerEntry;
// Weights of red, green and blue in the nearest-colour distance, after the eye's sensitivity.
constexpr int kRedWeight = 30;
constexpr int kGreenWeight = 59;
constexpr int kBlueWeight = 11;
constexpr int kNeutralLightness = 128;  // the remap factor that leaves lightness as it is
constexpr float kByteScale = 255.0f;
constexpr int kWhiteEntry = 255;

uint8_t ToByte(int channel) {
    return static_cast<uint8_t>(std::clamp(channel, 0, 255));
}

int ClampToEntries(int index) {
    // 256 is allowed because the bounds are used as exclusive ends as well as starts.
    return std::clamp(index, 0, Palette::kEntries);
}

uint8_t UnitToByte(float value) {
    // Rounds to the nearest byte: 0.5 gives 128 and 1.0 gives 255. The value must already lie
    // within 0 and 1, or the result may not fit the cast.
    return static_cast<uint8_t>(value * kByteScale + 0.5f);
}

}  // namespace

Palette& GetGamePalette() {
    static constinit Palette palette;
    return palette;
}

uint32_t Palette::GetSizeOfKind(PaletteKind kind) {
    switch (kind) {
    case PaletteKind::kColors:
        return kColorBytes;
    case PaletteKind::kRemap:
        return 256;
    case PaletteKind::kRaw1024:
        return 1024;
    case PaletteKind::kPairTable:
        return 256 * 256;
    case PaletteKind::kInverse555:
    case PaletteKind::kInverse555OnDemand:
        return 1 << 15;
    case PaletteKind::kInverse565:
        return 1 << 16;
    case PaletteKind::kNone:
        break;
    }
    return 0;
}

void Palette::Create(PaletteKind kind) {
    // Free leaves the kind in place, so a later Create of the same kind skips this and allocates a
    // new block below.
    if (kind != m_Kind || kind == PaletteKind::kNone)
        m_Data.reset();
    m_Kind = kind;
    if (m_Data)
        return;
    const uint32_t size = GetSizeOfKind(kind);
    if (size == 0)
        return;
    m_Data = std::make_unique<uint8_t[]>(size);
    // For a remap this is the identity. In a pair table it makes each pair answer its second
    // index: byte 3 * 256 + 5 holds 5.
    for (uint32_t i = 0; i < size; ++i)
        m_Data[i] = static_cast<uint8_t>(i);
}

void Palette::Free() {
    m_Data.reset();
}

void Palette::CopyFrom(const Palette& other) {
    // An empty source leaves this palette as it was rather than emptying it. The link is not
    // copied either.
    if (!other.HasData() || &other == this)
        return;
    Create(other.m_Kind);
    std::memcpy(m_Data.get(), other.m_Data.get(), GetSizeOfKind(m_Kind));
}

void Palette::SetEntry(int index, uint8_t r, uint8_t g, uint8_t b) {
    // Kind and data are both tested, because after Free the kind still says colours while there is
    // no block.
    if (m_Kind != PaletteKind::kColors || !m_Data || index < 0 || index >= kEntries)
        return;
    uint8_t* entry = &m_Data[index * kBytesPerEntry];
    entry[0] = b;
    entry[1] = g;
    entry[2] = r;
}

void Palette::GetEntry(int index, uint8_t& r, uint8_t& g, uint8_t& b) const {
    r = g = b = 0;
    if (m_Kind != PaletteKind::kColors || !m_Data || index < 0 || index >= kEntries)
        return;
    const uint8_t* entry = &m_Data[index * kBytesPerEntry];
    b = entry[0];
    g = entry[1];
    r = entry[2];
}

uint8_t Palette::FindNearestColor(int r, int g, int b, int first, int last) const {
    first = ClampToEntries(first);
    last = ClampToEntries(last);
    // An empty range answers its start, since the loop then never runs.
    int best = first;
    int bestDistance = std::numeric_limits<int>::max();
    for (int i = first; i < last; ++i) {
        const uint8_t* entry = &m_Data[i * kBytesPerEntry];
        const int db = b - entry[0];
        const int dg = g - entry[1];
        const int dr = r - entry[2];
        // The weights add up to 100, so the largest distance is 100 * 255 * 255 = 6502500, well
        // within an int. That relies on the caller passing channels from 0 to 255.
        const int distance = kRedWeight * dr * dr + kGreenWeight * dg * dg + kBlueWeight * db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
            if (distance == 0)
                break;
        }
    }
    return static_cast<uint8_t>(best);
}

uint8_t Palette::FindNearest(int r, int g, int b, int first, int last) const {
    if (!m_Data)
        return 0;
    // Clamped rather than cut to eight bits: 300 becomes 255, where a bare cast would give 44.
    const uint8_t red = ToByte(r);
    const uint8_t green = ToByte(g);
    const uint8_t blue = ToByte(b);
    switch (m_Kind) {
    case PaletteKind::kColors:
        return FindNearestColor(red, green, blue, first, last);
    case PaletteKind::kInverse555:
        return m_Data[MakeRGB15(red, green, blue)];
    case PaletteKind::kInverse555OnDemand: {
        uint8_t& known = m_Data[MakeRGB15(red, green, blue)];
        // The search covers entries 1 to 254, so a colour palette as link never answers 0 and 0
        // can mean "not known". Colours that share a 5:5:5 cell all get the answer found for the
        // first one asked. The store happens in a const method, so a shared table is not read-only
        // during lookups.
        if (known == 0 && m_Link)
            known = m_Link->FindNearest(red, green, blue, 1, kEntries - 1);
        return known;
    }
    case PaletteKind::kInverse565:
        return m_Data[MakeRGB16(red, green, blue)];
    default:
        return 0;
    }
}

void Palette::BuildLightnessRemap(const Palette& source, int factor, int first, int last,
                                  int searchFirst, int searchLast, const Palette* target) {
    // Read the colours first: the source may be about to be replaced, being this palette.
    std::array<uint8_t, kColorBytes> colors{};
    for (int i = 0; i < kEntries; ++i)
        source.GetEntry(i, colors[i * 3 + 2], colors[i * 3 + 1], colors[i * 3]);
    const Palette& searched = target ? *target : source;

    // From here on the old contents may be gone, so the loop below takes its source colours from
    // the local copy.
    Create(PaletteKind::kRemap);
    first = ClampToEntries(first);
    last = std::max(first, ClampToEntries(last));
    for (int i = 0; i < kEntries; ++i)
        m_Data[i] = static_cast<uint8_t>(i);
    // Searching at a neutral factor could still change indices: if entries 5 and 9 had the same
    // colour, 9 would become 5.
    if (factor == kNeutralLightness)
        return;
    const float scale = static_cast<float>(factor) / kNeutralLightness;
    for (int i = first; i < last; ++i) {
        float hue = 0;
        float saturation = 0;
        float lightness = 0;
        RGBToHLS(colors[i * 3 + 2] / kByteScale, colors[i * 3 + 1] / kByteScale,
                 colors[i * 3] / kByteScale, hue, saturation, lightness);
        float r = 0;
        float g = 0;
        float b = 0;
        HLSToRGB(hue, saturation, lightness * scale, r, g, b);
        // A factor above 128 can push lightness past 1; the channels are clamped before UnitToByte
        // casts them.
        ClampUnit(r, g, b);
        m_Data[i] = searched.FindNearest(UnitToByte(r), UnitToByte(g), UnitToByte(b), searchFirst,
                                         searchLast);
    }
}

bool Palette::BuildQuantized(std::span<const uint32_t> histogram, int first, int count) {
    Create(PaletteKind::kColors);
    // Create leaves old colours or a counting pattern in the block, so it is cleared before the
    // new entries go in.
    std::memset(m_Data.get(), 0, kColorBytes);
    // Set before quantising, so a range that reaches entry 255 may replace the white.
    SetEntry(kWhiteEntry, 255, 255, 255);
    first = std::clamp(first, 0, kEntries);
    // Cuts the range at the table's end: first 250 with count 20 leaves 6 entries, and the span
    // below stays inside the block.
    count = std::clamp(count, 0, kEntries - first);
    int made = 0;
    std::span<uint8_t> entries(m_Data.get() + first * kBytesPerEntry, count * kBytesPerEntry);
    // The number of entries made is not passed on; the caller learns only whether the quantiser
    // ran.
    return ColorQuantizer::Quantize(histogram, count, entries, made);
}
