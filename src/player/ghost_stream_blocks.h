#pragma once
// The field codings of the ghost stream's blocks. A recording's bytes are stored whole in its
// file, so these widths and ranges are a file format: recordings made with them must play back
// unchanged, loss included (a scale of 1.0 on a turned blit comes back as 16/15).

#include <cstdint>

class CBlockStream;

// A float sent as `bits` bits over [low, high]: rounded to the nearest step, clamped into range.
struct QuantizedCoding {
    float low;
    float high;
    std::uint32_t bits;
};

inline constexpr QuantizedCoding kFrameTimeCoding{0.0f, 0.25f, 4};  // seconds
inline constexpr QuantizedCoding kPlayfieldXCoding{-400.0f, 1200.0f, 12};
inline constexpr QuantizedCoding kPlayfieldYCoding{-300.0f, 900.0f, 11};
inline constexpr QuantizedCoding kAngleCoding{0.0f, 6.2831855f, 8};  // radians
inline constexpr QuantizedCoding kScaleCoding{0.0f, 2.0f, 4};
inline constexpr QuantizedCoding kTongueEndXCoding{-400.0f, 1200.0f, 9};
inline constexpr QuantizedCoding kTongueEndYCoding{-300.0f, 900.0f, 9};
inline constexpr QuantizedCoding kMouseXCoding{0.0f, 800.0f, 10};
inline constexpr QuantizedCoding kMouseYCoding{0.0f, 600.0f, 9};

void WriteQuantizedFloat(CBlockStream& stream, float value, const QuantizedCoding& coding);
float ReadQuantizedFloat(CBlockStream& stream, const QuantizedCoding& coding);
// A fraction of 0 to 1 as one byte at the next byte boundary, in steps of 1/255, truncated.
void WriteFractionByte(CBlockStream& stream, float fraction);
// False when no byte is left.
[[nodiscard]] bool ReadFractionByte(CBlockStream& stream, float& fraction);

// The readers' names as the streams store them.
inline constexpr const char* kDrawMouseReaderName = "!CGhostRecorder::DrawMouseFromStream";
inline constexpr const char* kDrawTongueReaderName = "!CGhostRecorder::DrawTongueFromStream";
inline constexpr const char* kReInitReaderName = "!CGhostRecorder::ReInitFromStream";
inline constexpr const char* kSimpleBlitReaderName = "!CGhostRecorder::SimpleBlitFromStream";
inline constexpr const char* kSpawnParticlesReaderName =
    "!CGhostRecorder::SpawnParticlesFromStream";
inline constexpr const char* kUncoloredBlitReaderName = "!CGhostRecorder::UncoloredBlitFromStream";
inline constexpr const char* kEndOfFrameReaderName = "!EndOfFrameBlockReader";
inline constexpr const char* kStartDrawReaderName = "!StartDrawBlockReader";
