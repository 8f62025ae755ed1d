/*
 * Holds a blit type's functions by source and destination format and finds the one for a pair of
 * frames. AddFunction fills the list, GetFunction answers from a one-entry cache or searches the
 * list through FindFunction, and SetAlpha turns the alpha into the byte and blend level kept
 * beside it.
 */
#include "pixels/blit_type.h"

#include <cmath>

#include "pixels/pixel_tables.h"

std::uint32_t BlitFunctionArray::Append(const BlitFunctionEntry& entry) {
    m_Entries.push_back(entry);
    return GetCount() - 1;
}

void CBlitType::AddFunction(std::uint32_t sourceBits, std::uint32_t sourceStorage,
                            std::uint32_t destinationBits, std::uint32_t destinationStorage,
                            BlitFunction function) {
    // A new function may replace the one the last lookup remembered.
    m_CachedKey = 0;
    m_CachedFunction = nullptr;
    for (std::uint32_t i = 0; i < m_Functions.GetCount(); ++i) {
        BlitFunctionEntry& entry = m_Functions[i];
        if (entry.sourceBits == sourceBits && entry.sourceStorage == sourceStorage &&
            entry.destinationBits == destinationBits &&
            entry.destinationStorage == destinationStorage) {
            // Overwriting in place keeps the four numbers unique in the list, so the first match
            // in FindFunction is also the only one.
            entry.function = function;
            return;
        }
    }
    m_Functions.Append({sourceBits, sourceStorage, destinationBits, destinationStorage, function});
}

BlitFunction CBlitType::FindFunction(std::uint32_t sourceBits, std::uint32_t sourceStorage,
                                     std::uint32_t destinationBits,
                                     std::uint32_t destinationStorage) const {
    for (std::uint32_t i = 0; i < m_Functions.GetCount(); ++i) {
        const BlitFunctionEntry& entry = m_Functions[i];
        if (entry.sourceBits == sourceBits && entry.sourceStorage == sourceStorage &&
            entry.destinationBits == destinationBits &&
            entry.destinationStorage == destinationStorage)
            return entry.function;
    }
    return nullptr;
}

std::uint32_t CBlitType::FormatKey(std::uint32_t sourceFlags, std::uint32_t destinationFlags) {
    // Both masked values fit in 16 bits, so the halves cannot overlap: 0x22 and 0x04 give
    // 0x00220004.
    return ((sourceFlags & kPixelFormatMask) << 16) + (destinationFlags & kPixelFormatMask);
}

BlitFunction CBlitType::GetFunction(const CFramePixels& source,
                                    const CFramePixels& destination) const {
    const std::uint32_t sourceFlags = source.GetFlags();
    const std::uint32_t destinationFlags = destination.GetFlags();
    const std::uint32_t key = FormatKey(sourceFlags, destinationFlags);
    if (key == m_CachedKey)
        return m_CachedFunction;
    m_CachedFunction =
        FindFunction(source.GetBitsPerPixel(), sourceFlags & kPixelStorageMask,
                     destination.GetBitsPerPixel(), destinationFlags & kPixelStorageMask);
    m_CachedKey = key;
    return m_CachedFunction;
}

void CBlitType::SetAlpha(float alpha) {
    // Kept as given, not clamped: an alpha of 2.0 gets the alpha byte 255 but does not count as
    // opaque.
    m_Alpha = alpha;
    // The alpha byte indexes 256-entry tables, so an alpha outside 0..1 is held to its ends.
    const float scaled = alpha * 255.0f;
    // Written as a negation so that a NaN, which fails the comparison, ends here and does not
    // reach lrintf. An alpha of 0.5 scales to 127.5 and becomes 128.
    if (!(scaled > 0.0f))
        m_AlphaByte = 0;
    else if (scaled >= 255.0f)
        m_AlphaByte = 255;
    else
        m_AlphaByte = static_cast<std::uint32_t>(std::lrintf(scaled));
    m_BlendLevel = BlendLevelTable[m_AlphaByte];
}
