#pragma once

// An owned colour table whose layout is given by its kind: a 256-colour palette, an index remap,
// a 256 x 256 pair table or an inverse table from a packed colour to a palette index. The 8-bit
// drawing paths turn colours into indices, remap indices and blend indices through palettes.
// The global tables below live for the whole process; nothing in this folder fills them.

#include <cstdint>
#include <memory>
#include <span>

enum class PaletteKind : uint32_t {
    kNone = 0,
    kColors = 1,              // 256 entries of blue, green, red; entry i at byte 3i
    kRemap = 2,               // entry i is the index that index i becomes
    kRaw1024 = 3,             // 1024 bytes with no further layout
    kPairTable = 4,           // 256 x 256 bytes addressed [first * 256 + second]
    kInverse555 = 5,          // entry MakeRGB15(r, g, b) is the index of that colour
    kInverse555OnDemand = 6,  // as kInverse555, filled from the linked palette; 0 = not known
    kInverse565 = 7,          // entry MakeRGB16(r, g, b) is the index of that colour
};

class Palette {
public:
    static constexpr int kEntries = 256;
    static constexpr int kBytesPerEntry = 3;

    constexpr Palette() = default;
    Palette(const Palette&) = delete;
    Palette& operator=(const Palette&) = delete;

    // Bytes of a table of that kind; 0 for an unknown kind.
    static uint32_t GetSizeOfKind(PaletteKind kind);

    // Makes the table of that kind. Another kind (or kNone) frees the old data first; when there
    // is no data a block is allocated whose byte i is i mod 256. The same kind keeps the contents.
    void Create(PaletteKind kind);
    // Frees the data; the kind stays.
    void Free();
    // Copies kind and bytes unless the other is empty or this palette itself.
    void CopyFrom(const Palette& other);

    // Entries of a colour palette; out-of-range indices and other kinds are ignored (read black).
    void SetEntry(int index, uint8_t r, uint8_t g, uint8_t b);
    void GetEntry(int index, uint8_t& r, uint8_t& g, uint8_t& b) const;

    // The palette index for a colour. A colour palette searches the entries [first, last) by
    // 30 dr^2 + 59 dg^2 + 11 db^2, the first best entry winning; the inverse kinds look the
    // colour up (the on-demand kind asks its link once per colour and remembers the answer, the
    // only write this makes). Other kinds, and a palette without data, answer 0.
    uint8_t FindNearest(int r, int g, int b, int first, int last) const;

    // Turns this palette into a remap table: entries [first, last) become the index, searched in
    // [searchFirst, searchLast) of target (or of source when target is null), nearest to the
    // source entry with its lightness scaled by factor / 128; the other entries map to
    // themselves. A factor of 128 gives the identity.
    void BuildLightnessRemap(const Palette& source, int factor, int first, int last,
                             int searchFirst, int searchLast, const Palette* target);
    // Turns this palette into a colour palette made from a 64 x 64 x 64 histogram (see
    // ColorQuantizer): all black but entry 255 white, then up to count entries from first on.
    // False when the quantiser could not run; the palette is then black and white only.
    [[nodiscard]] bool BuildQuantized(std::span<const uint32_t> histogram, int first, int count);

    bool HasData() const { return m_Data != nullptr; }
    uint8_t* GetData() { return m_Data.get(); }
    const uint8_t* GetData() const { return m_Data.get(); }
    PaletteKind GetKind() const { return m_Kind; }
    // Bytes held: the size of the kind while there is data, else 0.
    uint32_t GetSize() const { return HasData() ? GetSizeOfKind(m_Kind) : 0; }
    const Palette* GetLink() const { return m_Link; }
    void SetLink(const Palette* link) { m_Link = link; }

private:
    uint8_t FindNearestColor(int r, int g, int b, int first, int last) const;

    std::unique_ptr<uint8_t[]> m_Data;
    PaletteKind m_Kind = PaletteKind::kNone;
    const Palette* m_Link = nullptr;
};

// The game's 256 colours; empty until the game palette is loaded.
Palette& GetGamePalette();

// Palette index of a 5:5:5 colour: marked colours and the 24-to-8-bit conversions.
extern constinit Palette IndexTable15;
// Palette index of a 5:6:5 pixel: the 16-to-8-bit conversion.
extern constinit Palette IndexTable16;
// The two 256 x 256 tables of the 8-bit lookup kernels, addressed [first * 256 + second].
extern constinit Palette LookupTableA;
extern constinit Palette LookupTableB;
