// A blit type is a blend mode: for every pair of source and destination pixel formats it
// supports, the function that draws a rectangle of one frame into another in that mode, plus the
// mode's alpha and colour table. Blit types are process-wide objects shared by all their users:
// whoever draws with one sets its alpha first. RegisterBlitTypes (blit_type_list.h) fills their
// function tables at start-up.
#pragma once

#include <bit>
#include <cstdint>
#include <vector>

#include "pixels/frame_pixels.h"
#include "pixels/palette.h"

class CBlitType;

// Draws the destination rectangle's size from the source, starting at the source rectangle's
// left and top. The frame's blit has clipped both rectangles and made them relative to each
// frame's pixels. Blit functions never fail and report nothing.
using BlitFunction = void (*)(const CFramePixels& source, const IRect& sourceRect,
                              CFramePixels& destination, const IRect& destinationRect,
                              const CBlitType& blitType);

struct BlitFunctionEntry {
    std::uint32_t sourceBits = 0;     // 8, 16, 24 or 32
    std::uint32_t sourceStorage = 0;  // storage bits of the flags word (kPixelStorageMask)
    std::uint32_t destinationBits = 0;
    std::uint32_t destinationStorage = 0;
    BlitFunction function = nullptr;
};

// The registered functions of one blit type, in registration order.
class BlitFunctionArray {
public:
    void Clear() { m_Entries.clear(); }
    // Answers the new entry's index.
    std::uint32_t Append(const BlitFunctionEntry& entry);
    std::uint32_t GetCount() const { return static_cast<std::uint32_t>(m_Entries.size()); }
    const BlitFunctionEntry& operator[](std::uint32_t index) const { return m_Entries[index]; }
    BlitFunctionEntry& operator[](std::uint32_t index) { return m_Entries[index]; }

private:
    std::vector<BlitFunctionEntry> m_Entries;
};

class CBlitType {
public:
    // Alpha 1.0 draws opaque; only exactly 1.0 counts as opaque.
    static constexpr float kOpaqueAlpha = 1.0f;

    CBlitType() = default;
    CBlitType(const CBlitType&) = delete;
    CBlitType& operator=(const CBlitType&) = delete;
    virtual ~CBlitType() = default;

    // Registers every function of the type; RegisterBlitTypes calls it at start-up and may call
    // it again (after a test changes the processor features), which replaces the functions.
    virtual void AddFunctions() = 0;

    // Replaces the function of an entry with the same four numbers, else appends an entry.
    void AddFunction(std::uint32_t sourceBits, std::uint32_t sourceStorage,
                     std::uint32_t destinationBits, std::uint32_t destinationStorage,
                     BlitFunction function);
    // The first entry whose four numbers all match, or null.
    BlitFunction FindFunction(std::uint32_t sourceBits, std::uint32_t sourceStorage,
                              std::uint32_t destinationBits,
                              std::uint32_t destinationStorage) const;
    // The function for the two frames' formats, or null when the pair has none. The last answer
    // is cached by format key (a null one too), so repeated blits of one pair cost a comparison.
    BlitFunction GetFunction(const CFramePixels& source, const CFramePixels& destination) const;
    // ((source flags & 0x1ee) << 16) + (destination flags & 0x1ee).
    static std::uint32_t FormatKey(std::uint32_t sourceFlags, std::uint32_t destinationFlags);

    // Stores the alpha and derives the alpha byte (alpha * 255 rounded to even, kept to 0..255,
    // a NaN giving 0) and the blend level of the 8-bit paths.
    void SetAlpha(float alpha);
    float GetAlpha() const { return m_Alpha; }
    bool IsOpaque() const { return m_Alpha == kOpaqueAlpha; }
    std::uint32_t GetAlphaByte() const { return m_AlphaByte; }
    std::uint32_t GetBlendLevel() const { return m_BlendLevel; }

    const Palette& GetColorTable() const { return m_ColorTable; }
    Palette& GetColorTable() { return m_ColorTable; }
    const BlitFunctionArray& GetFunctions() const { return m_Functions; }

    // The alpha as a 4-byte little-endian float, through a stream's Write (data, byte count).
    template <class Stream>
    void WriteState(Stream& stream) const;
    // Reads the 4 bytes back through the stream's Read (buffer, byte count) and applies them
    // with SetAlpha; a short read leaves the alpha as it was.
    template <class Stream>
    void ReadState(Stream& stream);

private:
    Palette m_ColorTable;
    BlitFunctionArray m_Functions;
    float m_Alpha = kOpaqueAlpha;
    std::uint32_t m_BlendLevel = 0;
    std::uint32_t m_AlphaByte = 255;
    mutable std::uint32_t m_CachedKey = 0;
    mutable BlitFunction m_CachedFunction = nullptr;
};

template <class Stream>
void CBlitType::WriteState(Stream& stream) const {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(m_Alpha);
    const std::uint8_t bytes[4] = {
        static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
        static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
    stream.Write(bytes, 4);
}

template <class Stream>
void CBlitType::ReadState(Stream& stream) {
    std::uint8_t bytes[4] = {};
    if (stream.Read(bytes, 4) != 4)
        return;
    const std::uint32_t bits =
        bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    SetAlpha(std::bit_cast<float>(bits));
}
