#pragma once
// Stage 8 of the frame filter chain: turns an uncompressed frame into run-coded rows of skip,
// literal and repeat codes, which the blitters draw directly. 8- and 16-bit frames are coded
// whole; 24- and 32-bit frames are first split into bands of alpha, each coded into a block of its
// own: five bands for 8-bit targets (the banded form) or opaque and translucent pixels (the alpha
// form, for 8- and 16-bit targets, whose translucent band is kept twice so that the depth
// conversion can make colours of one and alpha bytes of the other). A process-wide switch turns
// the stage off, as the game does.

#include <cstdint>

#include "frames/filters/frame_filter.h"

class CFrame;

class CRunLengthStage : public CFrameFilter {
public:
    enum class Form : std::uint32_t {
        kBanded = 0,  // added as 8 for an 8-bit target
        kAlpha = 1,   // added as 9, or as 8 for another target
    };

    explicit CRunLengthStage(Form form);

    [[nodiscard]] std::unique_ptr<CFrameFilter> Clone() const override;
    bool Apply(CFrameInterface& frame, const IRect& rect) override;

    [[nodiscard]] Form GetForm() const { return m_Form; }

private:
    bool CodeBandedForm(CFrame& frame) const;
    bool CodeAlphaForm(CFrame& frame, std::int32_t target) const;
    // A depth conversion stage follows this one and dithers.
    bool DithersAfter() const;

    Form m_Form;
};

// While off the stage answers true and changes nothing. On at start.
void SetRunLengthEnabled(bool enabled);
[[nodiscard]] bool IsRunLengthEnabled();
// A repeat code is written only for more than this many equal pixels (8 at start; 64 or more
// writes literals only). Must be at least 1.
void SetMinimumRunLength(std::uint32_t count);
[[nodiscard]] std::uint32_t GetMinimumRunLength();

// How two pixels of a row compare for repeat codes.
enum class RunEquality {
    kSameBytes,        // 8- and 16-bit frames: the same stored value
    kSameIndex,        // 32-bit pixels whose nearest 8-bit palette entries agree
    kNeverEqual,       // literal and skip codes only
    kSame16,           // 32-bit pixels with the same 5:6:5 value
    kSame16AndAlpha5,  // ... and the same upper five alpha bits
};

// Codes a 32-bit frame's row into the run form (codes are appended at `out`, which must hold
// 2 bytes per pixel for byte pixels, 8 for 4-byte pixels); answers the bytes written.
std::uint32_t CodeRunLengthRow(const std::uint8_t* row, std::uint32_t width,
                               std::uint32_t bytesPerPixel, RunEquality equality,
                               std::uint8_t* out);

// The frame becomes its rows coded whole into block 1, with the storage flag given.
void CodeRunLengthFrame(CFrame& frame, RunEquality equality, std::uint32_t storageFlag);

// The destination becomes a frame of the source's size and depth (32 bits) holding the source's
// pixels whose alpha lies in (low, high], and clear pixels elsewhere.
void SplitAlphaBand(CFrame& destination, const CFrame& source, std::int32_t low, std::int32_t high);

// Error-diffuses a 32-bit frame's colours to the game palette (alpha kept), or to the 32 x 64 x 32
// levels of 5:6:5 pixels.
void DitherToGamePalette(CFrame& frame);
void DitherTo565Levels(CFrame& frame);
