#pragma once

// Blend modes whose blit functions are one row routine over the rectangle, and how their hot rows
// choose a form: the widest vector form the row level allows draws as many whole groups as it
// can, a narrower one the next groups, and the scalar rule the last pixels. Every form gives the
// scalar rule's bytes.

#include <cstdint>

#include "pixels/blit_rows.h"
#include "pixels/row_kernels.h"

using RowRoutine = void (*)(uint8_t* destination, const uint8_t* source, int count);

// A blit function that hands each row to Row. The alpha path only selects the alpha row.
template <RowRoutine Row>
void BlitEachRow(const CFramePixels& source, const IRect& sourceRect, CFramePixels& destination,
                 const IRect& destinationRect, const CBlitType& blitType) {
    BeginBlit(blitType);
    ForEachBlitRow(LocateBlitRows(source, sourceRect, destination, destinationRect), Row);
}

#if defined(__x86_64__) || defined(__i386__)
#define PARVEL_VECTOR_ROWS 1
#endif

#ifdef PARVEL_VECTOR_ROWS
#include <immintrin.h>

#include <cstring>

// Up to eight coverage bytes of a run, each widened into a 32-bit lane; the lanes past count are
// 0, and their bytes are not read.
[[gnu::target("avx2")]] inline __m256i CoverLanesAvx2(const uint8_t* covers, unsigned count) {
    std::uint64_t bytes = 0;
    if (count >= 8)
        std::memcpy(&bytes, covers, 8);
    else
        for (unsigned k = 0; k < count; ++k)
            bytes |= std::uint64_t{covers[k]} << (8 * k);
    return _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(static_cast<long long>(bytes)));
}
#endif

struct RowForms {
    // Each draws whole groups from the start of the row and answers how many pixels it drew.
    int (*avx2)(uint8_t* destination, const uint8_t* source, int count) = nullptr;
    int (*sse)(uint8_t* destination, const uint8_t* source, int count) = nullptr;
    RowRoutine scalar = nullptr;
    int sourceBytes = 4;
    int destinationBytes = 4;
};

inline void DrawRowByLevel(const RowForms& forms, uint8_t* destination, const uint8_t* source,
                           int count) {
    const RowLevel level = GetRowLevel();
    int done = 0;
    if (forms.avx2 && level >= RowLevel::kAvx2)
        done += forms.avx2(destination, source, count);
    if (forms.sse && level >= RowLevel::kSse && done < count)
        done += forms.sse(destination + done * forms.destinationBytes,
                          source + done * forms.sourceBytes, count - done);
    if (done < count)
        forms.scalar(destination + done * forms.destinationBytes, source + done * forms.sourceBytes,
                     count - done);
}
