// The eight blocks of a ghost stream: their writers, which the recorder calls as the game reports
// what it draws, and their readers, which replay them. Each reader reads all its fields before it
// acts, and acts only when the block was whole and named what this program has.

#include "player/ghost_stream_blocks.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/fast_trig.h"
#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "objects/streams/block_reader.h"
#include "objects/streams/block_stream.h"
#include "player/ghost_recorder.h"
#include "props/particles/particle_plugin.h"
#include "props/particles/particle_system.h"
#include "props/playfield_hooks.h"
#include "shapes/blits/transformed_blit.h"

namespace {

// Both streams of the recorder install every reader; the kinds say what the blocks are for.
constexpr std::uint32_t kGhostReaderKinds = 3;
// The kind passed with the drawing and frame blocks written here; the ReInit block has its own.
constexpr std::uint32_t kGhostBlockKind = 2;
constexpr std::uint32_t kReInitBlockKind = 4;

// Cap on a stored frame time: a stall of 0.4 seconds is recorded as 0.25.
constexpr float kLongestFrame = 0.25f;  // seconds
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;
// The largest value of a byte, so that 0 and 1 are both stored exactly, as 0 and 255.
constexpr std::uint32_t kFractionSteps = 255;

// The area that blits and particle spawns are recorded in; outside it they are left out.
constexpr float kRecordedLeft = -400.0f;
constexpr float kRecordedRight = 1200.0f;
constexpr float kRecordedTop = -300.0f;
constexpr float kRecordedBottom = 900.0f;
// The screen, to which mouse positions are clamped. The recorded area reaches half a screen beyond
// it on each side: 400 to the left and right, 300 above and below.
constexpr float kScreenWidth = 800.0f;
constexpr float kScreenHeight = 600.0f;

// Pairs each block's reader name with the function that decodes it. The writers pass these same
// objects to WriteMessageType, so a new kind of block needs an entry here before it can be written
// or read.
struct GhostBlockReaders {
    CFunctionBlockReader drawMouse{kDrawMouseReaderName, kGhostReaderKinds,
                                   &CGhostRecorder::DrawMouseFromStream};
    CFunctionBlockReader drawTongue{kDrawTongueReaderName, kGhostReaderKinds,
                                    &CGhostRecorder::DrawTongueFromStream};
    CFunctionBlockReader reInit{kReInitReaderName, kGhostReaderKinds,
                                &CGhostRecorder::ReInitFromStream};
    CFunctionBlockReader simpleBlit{kSimpleBlitReaderName, kGhostReaderKinds,
                                    &CGhostRecorder::SimpleBlitFromStream};
    CFunctionBlockReader spawnParticles{kSpawnParticlesReaderName, kGhostReaderKinds,
                                        &CGhostRecorder::SpawnParticlesFromStream};
    CFunctionBlockReader uncoloredBlit{kUncoloredBlitReaderName, kGhostReaderKinds,
                                       &CGhostRecorder::UncoloredBlitFromStream};
    CFunctionBlockReader endOfFrame{kEndOfFrameReaderName, kGhostReaderKinds,
                                    &CGhostRecorder::EndOfFrameFromStream};
    CFunctionBlockReader startDraw{kStartDrawReaderName, kGhostReaderKinds,
                                   &CGhostRecorder::StartDrawFromStream};
};

// Built on the first call and kept until the program ends, so references to the readers stay valid
// while streams use them.
GhostBlockReaders& Readers() {
    static GhostBlockReaders readers;
    return readers;
}

// The edges count as inside. A coordinate that is not a number fails the comparisons and so counts
// as outside.
bool IsInRecordedArea(float x, float y) {
    return x >= kRecordedLeft && x <= kRecordedRight && y >= kRecordedTop && y <= kRecordedBottom;
}

// The highest code that fits, and so the number of steps between low and high: 8 bits give 255.
// The width has to be from 1 to 31, since 0 would make the reader divide by zero and 32 would
// overflow the shift.
std::uint32_t StepCount(const QuantizedCoding& coding) {
    return (1u << coding.bits) - 1;
}

// Has to mirror WritePlayfieldPoint: x first, then y, each with the same coding.
FloatPoint ReadPlayfieldPoint(CBlockStream& stream) {
    FloatPoint point;
    point.x = ReadQuantizedFloat(stream, kPlayfieldXCoding);
    point.y = ReadQuantizedFloat(stream, kPlayfieldYCoding);
    return point;
}

void WritePlayfieldPoint(CBlockStream& stream, float x, float y) {
    WriteQuantizedFloat(stream, x, kPlayfieldXCoding);
    WriteQuantizedFloat(stream, y, kPlayfieldYCoding);
}

}  // namespace

// Builds the readers for their own sake. Otherwise only the writers would do so, and a program
// that plays a ghost without having recorded one would have no readers.
void RegisterGhostBlockReaders() {
    (void)Readers();
}

// --- Codings ----------------------------------------------------------------------------------

void WriteQuantizedFloat(CBlockStream& stream, float value, const QuantizedCoding& coding) {
    // Maps low to high onto 0 to the highest code. With 4 bits and a range of 0 to 30 a step is 2
    // wide: 7 becomes 3.5, is rounded to 4 and reads back as 8.
    const float steps = static_cast<float>(StepCount(coding));
    float q = (value - coding.low) * steps / (coding.high - coding.low);
    // Not-a-number goes as the lowest value.
    if (!(q > 0))
        q = 0;
    // Values above the range are stored as its top. Without the cap the code could need more than
    // coding.bits bits.
    if (q > steps)
        q = steps;
    stream.WriteBits(static_cast<std::uint32_t>(std::floor(q + 0.5f)), coding.bits);
}

// The inverse of WriteQuantizedFloat, exact to within half a step for values that were in range.
// Both sides have to use the same coding, as the stream carries only the bits. A failed read is
// not reported here; the callers find out through AcceptBlock.
float ReadQuantizedFloat(CBlockStream& stream, const QuantizedCoding& coding) {
    const float steps = static_cast<float>(StepCount(coding));
    const float q = static_cast<float>(stream.ReadBits(coding.bits));
    return coding.low + q * (coding.high - coding.low) / steps;
}

void WriteFractionByte(CBlockStream& stream, float fraction) {
    const float steps = static_cast<float>(kFractionSteps);
    const float scaled = std::clamp(fraction * steps, 0.0f, steps);
    // The cast cuts off instead of rounding: 0.75 gives 191.25, is stored as 191 and reads back as
    // about 0.749. Not-a-number passes through the clamp, and converting it to an integer is
    // undefined, hence the test.
    stream.WriteU8(static_cast<std::uint8_t>(std::isnan(scaled) ? 0.0f : scaled));
}

// Leaves the fraction untouched when no byte could be read.
bool ReadFractionByte(CBlockStream& stream, float& fraction) {
    std::uint8_t byte = 0;
    if (!stream.ReadU8(byte))
        return false;
    fraction = static_cast<float>(byte) / static_cast<float>(kFractionSteps);
    return true;
}

// --- Writers ----------------------------------------------------------------------------------

struct CGhostRecorder::DecodedBlit {
    // Has no effect on drawing; it is kept so that PlayBlit can pass it on when the playback is
    // itself being recorded.
    bool ghostFlag = false;
    std::uint32_t sequenceIndex = 0;
    // Place in the sequence, from 0 for the first frame to 1 for the last, instead of a frame
    // number.
    float fraction = 0;
    // Where the frame's own origin goes; the writer has already taken out the hot spot.
    FloatPoint position;
    float angle = 0;  // degrees
    // The defaults for angle, scale and vertical flip are what a simple blit means, because its
    // block leaves those fields out.
    float scale = 1.0f;
    std::uint32_t flipFlags = 0;
};

// Opens a frame in the recording. A draw that comes sooner than kShortestFrame writes nothing and
// leaves the accumulated time in place to count towards a later one; false tells the caller that
// no frame was opened.
bool CGhostRecorder::WriteStartDraw() {
    if (!IsRecording() || m_FrameTimeAccumulator < kShortestFrame)
        return false;
    m_WriteStream->WriteMessageType(Readers().startDraw, kGhostBlockKind);
    WriteQuantizedFloat(*m_WriteStream, std::min(m_FrameTimeAccumulator, kLongestFrame),
                        kFrameTimeCoding);
    // Goes back to 0 even when the time was capped: of 0.4 seconds, the 0.15 above the cap is
    // dropped and not carried over.
    m_FrameTimeAccumulator = 0;
    return true;
}

void CGhostRecorder::RecordSequenceBlit(bool ghostFlag, std::uint32_t sequenceIndex,
                                        std::uint32_t frame, float x, float y, float angle,
                                        float scale, const ColorValue& colour,
                                        std::uint32_t flipFlags, float hotSpotX, float hotSpotY) {
    // In this state the recording is made from the blocks being played, which PlayBlit passes
    // straight to WriteBlit. Taking the game's own blits as well would mix two pictures in one
    // stream.
    if (m_State == GhostRecorderState::kPlayingInsteadAndRecording)
        return;
    CSequenceLibrary& sequences = GetSequenceLibrary();
    float fraction = 0;
    if (sequenceIndex < sequences.GetCount()) {
        const CSequence* sequence = sequences.GetByIndex(sequenceIndex);
        const std::uint32_t count = sequence != nullptr ? sequence->GetFrameCount() : 0;
        // Frame 3 of 5 gives 3 / 4 = 0.75. A sequence of one frame stays at 0, which also avoids
        // dividing by zero.
        if (count > 1)
            fraction = static_cast<float>(frame) / static_cast<float>(count - 1);
    }
    WriteBlit(ghostFlag, sequenceIndex, fraction, x, y, angle, scale, colour, flipFlags, hotSpotX,
              hotSpotY);
}

// Writes one blit in the shorter of two forms. The colour is not stored: playback tints every blit
// with its own colour. The area test uses the position as given, before the hot spot is taken out.
void CGhostRecorder::WriteBlit(bool ghostFlag, std::uint32_t sequenceIndex, float fraction, float x,
                               float y, float angle, float scale, const ColorValue& /*colour*/,
                               std::uint32_t flipFlags, float hotSpotX, float hotSpotY) {
    if (!IsInRecordedArea(x, y) || m_NoFrame)
        return;
    // The stream names where the frame's own origin went, so that playback needs no hot spot.
    if (hotSpotX != 0 || hotSpotY != 0) {
        // A flipped frame has its hot spot on the mirrored side, so the offset changes sign before
        // it is rotated.
        if (flipFlags & kGhostFlipHorizontal)
            hotSpotX = -hotSpotX;
        if (flipFlags & kGhostFlipVertical)
            hotSpotY = -hotSpotY;
        if (angle == 0) {
            x -= scale * hotSpotX;
            y -= scale * hotSpotY;
        } else {
            // Rotates the hot spot with the frame, then scales it. For a hot spot of (10, 0), an
            // angle of 90 and a scale of 2, x stays as it is and y drops by 20. An angle of 0
            // would give the result of the branch above, without the trigonometry.
            const float radians = angle * kDegreesToRadians;
            const float c = std::cos(radians);
            const float s = std::sin(radians);
            x -= (hotSpotX * c - hotSpotY * s) * scale;
            y -= (hotSpotX * s + hotSpotY * c) * scale;
        }
    }
    // Horizontal flip is stored in both forms, so it does not rule out the simple one. The
    // comparisons are exact: a scale of 1.001 takes the long form.
    const bool simple = scale == 1.0f && angle == 0 && (flipFlags & kGhostFlipVertical) == 0;
    CBlockStream& stream = *m_WriteStream;
    stream.WriteMessageType(simple ? Readers().simpleBlit : Readers().uncoloredBlit,
                            kGhostBlockKind);
    // The order and codings from here on have to match ReadBlitFields, and after it the tail of
    // UncoloredBlitFromStream; the stream does not mark its fields.
    stream.WriteBit(ghostFlag);
    stream.WriteListItem(sequenceIndex, GetSequenceLibrary());
    WriteFractionByte(stream, fraction);
    WritePlayfieldPoint(stream, x, y);
    stream.WriteBit((flipFlags & kGhostFlipHorizontal) != 0);
    if (simple)
        return;
    stream.WriteBit((flipFlags & kGhostFlipVertical) != 0);
    // Brings the angle into one turn before it is stored: -90 degrees becomes 270. The second test
    // also catches a tiny negative angle that rounds to a full turn when one is added. At most one
    // turn is added, so angles are expected to lie from -360 to below 720.
    float radians = angle * kDegreesToRadians;
    if (radians < 0)
        radians += trig::kTwoPi;
    if (radians >= trig::kTwoPi)
        radians -= trig::kTwoPi;
    WriteQuantizedFloat(stream, radians, kAngleCoding);
    WriteQuantizedFloat(stream, scale, kScaleCoding);
}

// The same split as for blits: the Record methods take what the game draws and ignore it while a
// playback is being recorded, and the readers call the Write methods directly.
void CGhostRecorder::RecordTongue(const FloatPoint& first, const FloatPoint& second, bool flag) {
    if (m_State != GhostRecorderState::kPlayingInsteadAndRecording)
        WriteTongue(first, second, flag);
}

void CGhostRecorder::WriteTongue(const FloatPoint& first, const FloatPoint& second, bool flag) {
    if (m_NoFrame)
        return;
    CBlockStream& stream = *m_WriteStream;
    stream.WriteMessageType(Readers().drawTongue, kGhostBlockKind);
    WritePlayfieldPoint(stream, first.x, first.y);
    WriteQuantizedFloat(stream, second.x, kTongueEndXCoding);
    WriteQuantizedFloat(stream, second.y, kTongueEndYCoding);
    stream.WriteBit(flag);
}

void CGhostRecorder::RecordMouse(const FloatPoint& position, bool left, bool right) {
    if (m_State != GhostRecorderState::kPlayingInsteadAndRecording)
        WriteMouse(position, left, right);
}

void CGhostRecorder::WriteMouse(const FloatPoint& position, bool left, bool right) {
    CBlockStream& stream = *m_WriteStream;
    stream.WriteMessageType(Readers().drawMouse, kGhostBlockKind);
    // A mouse off the screen is stored at the nearest edge instead of being left out: x = -40
    // becomes 0 and x = 900 becomes 800.
    WriteQuantizedFloat(stream, std::clamp(position.x, 0.0f, kScreenWidth), kMouseXCoding);
    WriteQuantizedFloat(stream, std::clamp(position.y, 0.0f, kScreenHeight), kMouseYCoding);
    stream.WriteBit(left);
    stream.WriteBit(right);
}

void CGhostRecorder::RecordParticleSpawn(bool ghostFlag, const FloatPoint& position,
                                         std::uint32_t libraryIndex) {
    if (m_State != GhostRecorderState::kPlayingInsteadAndRecording)
        WriteParticleSpawn(ghostFlag, position, libraryIndex);
}

void CGhostRecorder::WriteParticleSpawn(bool ghostFlag, const FloatPoint& position,
                                        std::uint32_t libraryIndex) {
    // A spawn outside the recorded area is dropped whole, before the block's type is written, so
    // no half block is left behind.
    if (!IsInRecordedArea(position.x, position.y))
        return;
    CBlockStream& stream = *m_WriteStream;
    stream.WriteMessageType(Readers().spawnParticles, kGhostBlockKind);
    stream.WriteBit(ghostFlag);
    WritePlayfieldPoint(stream, position.x, position.y);
    stream.WriteListItem(libraryIndex, GetParticleSystemLibrary());
}

void CGhostRecorder::WriteReInit() {
    if (IsRecording())
        m_WriteStream->WriteMessageType(Readers().reInit, kReInitBlockKind);
}

// --- Readers ----------------------------------------------------------------------------------

void CGhostRecorder::StartDrawFromStream(CBlockStream& stream) {
    CGhostRecorder& recorder = GetGhostRecorder();
    const float frameTime = ReadQuantizedFloat(stream, kFrameTimeCoding);
    if (!recorder.AcceptBlock(stream))
        return;
    recorder.OnFrameStart(stream, frameTime);
    // A frame that is read again must not be recorded again, so this test guards the copying in
    // the other readers too.
    if (!recorder.m_ReReading &&
        recorder.m_State == GhostRecorderState::kPlayingInsteadAndRecording) {
        // WriteStartDraw takes its time from the accumulator, so the played frame's time goes
        // there first; the copy then keeps the ghost's timing instead of that of the current draw.
        recorder.m_FrameTimeAccumulator = frameTime;
        (void)recorder.WriteStartDraw();
    }
}

namespace {

// The fields the two blit blocks share; false when the sequence could not be named.
[[nodiscard]] bool ReadBlitFields(CBlockStream& stream, bool& ghostFlag, std::uint32_t& sequence,
                                  float& fraction, FloatPoint& position, bool& horizontalFlip) {
    // A sequence that cannot be named does not end the reading early: the remaining fields are
    // still consumed, so the caller goes on at the right place in the block.
    stream.ReadBit(ghostFlag);
    const bool named = stream.TryReadListItem(GetSequenceLibrary(), sequence);
    const bool hasFraction = ReadFractionByte(stream, fraction);
    position = ReadPlayfieldPoint(stream);
    stream.ReadBit(horizontalFlip);
    return named && hasFraction;
}

}  // namespace

void CGhostRecorder::SimpleBlitFromStream(CBlockStream& stream) {
    CGhostRecorder& recorder = GetGhostRecorder();
    DecodedBlit blit;
    bool horizontalFlip = false;
    const bool read = ReadBlitFields(stream, blit.ghostFlag, blit.sequenceIndex, blit.fraction,
                                     blit.position, horizontalFlip);
    blit.flipFlags = horizontalFlip ? std::uint32_t{kGhostFlipHorizontal} : 0u;
    // AcceptBlock stands first so that it runs even when the fields were bad; with the operands
    // swapped, a failed read would skip it.
    if (recorder.AcceptBlock(stream) && read)
        recorder.PlayBlit(blit);
    else
        recorder.m_BlockRejected = true;
}

void CGhostRecorder::UncoloredBlitFromStream(CBlockStream& stream) {
    CGhostRecorder& recorder = GetGhostRecorder();
    DecodedBlit blit;
    bool horizontalFlip = false;
    bool verticalFlip = false;
    const bool read = ReadBlitFields(stream, blit.ghostFlag, blit.sequenceIndex, blit.fraction,
                                     blit.position, horizontalFlip);
    stream.ReadBit(verticalFlip);
    // Stored in radians but handled in degrees, the unit that WriteBlit converts from: a quarter
    // turn of about 1.5708 becomes 90.
    blit.angle = ReadQuantizedFloat(stream, kAngleCoding) * kRadiansToDegrees;
    blit.scale = ReadQuantizedFloat(stream, kScaleCoding);
    blit.flipFlags = (horizontalFlip ? std::uint32_t{kGhostFlipHorizontal} : 0u) |
                     (verticalFlip ? std::uint32_t{kGhostFlipVertical} : 0u);
    if (recorder.AcceptBlock(stream) && read)
        recorder.PlayBlit(blit);
    else
        recorder.m_BlockRejected = true;
}

// Draws a decoded blit and, when the playback is being recorded, writes it to the new stream. The
// two are independent: suppressed drawing, a missing frame or a missing screen does not keep the
// blit out of the copy.
void CGhostRecorder::PlayBlit(const DecodedBlit& blit) {
    CSequenceLibrary& sequences = GetSequenceLibrary();
    if (!m_DrawingSuppressed && blit.sequenceIndex < sequences.GetCount()) {
        const CSequence* sequence = sequences.GetByIndex(blit.sequenceIndex);
        CFrame* frame = sequence != nullptr ? sequence->GetFrameAtFraction(blit.fraction) : nullptr;
        CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame();
        if (frame != nullptr && screen != nullptr) {
            // The hot spot is 0, 0 because the position already allows for it; giving one here
            // would shift the frame twice.
            CBlitXParams params(frame, blit.position.x, blit.position.y, blit.angle, blit.scale,
                                blit.scale, m_PlaybackColour, blit.flipFlags, 0, 0);
            (void)screen->DrawRenderable(params);
        }
    }
    if (!m_ReReading && m_State == GhostRecorderState::kPlayingInsteadAndRecording)
        WriteBlit(blit.ghostFlag, blit.sequenceIndex, blit.fraction, blit.position.x,
                  blit.position.y, blit.angle, blit.scale, ColorValue(255, 255, 255, 255),
                  blit.flipFlags, 0, 0);
}

void CGhostRecorder::DrawTongueFromStream(CBlockStream& stream) {
    CGhostRecorder& recorder = GetGhostRecorder();
    const FloatPoint first = ReadPlayfieldPoint(stream);
    FloatPoint second;
    // The second point has codings of its own, which have to be the pair that WriteTongue used.
    second.x = ReadQuantizedFloat(stream, kTongueEndXCoding);
    second.y = ReadQuantizedFloat(stream, kTongueEndYCoding);
    bool flag = false;
    stream.ReadBit(flag);
    if (!recorder.AcceptBlock(stream))
        return;
    if (!recorder.m_ReReading &&
        recorder.m_State == GhostRecorderState::kPlayingInsteadAndRecording)
        recorder.WriteTongue(first, second, flag);
}

void CGhostRecorder::DrawMouseFromStream(CBlockStream& stream) {
    CGhostRecorder& recorder = GetGhostRecorder();
    FloatPoint position;
    position.x = ReadQuantizedFloat(stream, kMouseXCoding);
    position.y = ReadQuantizedFloat(stream, kMouseYCoding);
    bool left = false;
    bool right = false;
    stream.ReadBit(left);
    stream.ReadBit(right);
    if (!recorder.AcceptBlock(stream))
        return;
    // Updated on a re-read as well, which just sets the same values again; only the copy into a
    // new recording has to happen once.
    recorder.m_GhostMouse = position;
    recorder.m_GhostMouseLeft = left;
    recorder.m_GhostMouseRight = right;
    if (!recorder.m_ReReading &&
        recorder.m_State == GhostRecorderState::kPlayingInsteadAndRecording)
        recorder.WriteMouse(position, left, right);
}

void CGhostRecorder::SpawnParticlesFromStream(CBlockStream& stream) {
    CGhostRecorder& recorder = GetGhostRecorder();
    bool ghostFlag = false;
    stream.ReadBit(ghostFlag);
    const FloatPoint position = ReadPlayfieldPoint(stream);
    std::uint32_t particles = 0;
    const bool named = stream.TryReadListItem(GetParticleSystemLibrary(), particles);
    // A particle system that cannot be named rejects the block, as an unknown sequence does for a
    // blit.
    if (!recorder.AcceptBlock(stream) || !named) {
        recorder.m_BlockRejected = true;
        return;
    }
    // A frame shown several times spawns its particles once.
    if (recorder.m_ReReading)
        return;
    (void)SpawnParticleSystemAt(position, particles, false);
    // Needs no test for a re-read, since that case has already returned.
    if (recorder.m_State == GhostRecorderState::kPlayingInsteadAndRecording)
        recorder.WriteParticleSpawn(ghostFlag, position, particles);
}

void CGhostRecorder::ReInitFromStream(CBlockStream& stream) {
    CGhostRecorder& recorder = GetGhostRecorder();
    // Affects only the stream being read: nothing is passed on to a recording in progress, whose
    // dictionary is separate from this one.
    if (!recorder.AcceptBlock(stream))
        return;
    // The writer named every list and item afresh from here on.
    if (ListItemDictionary* dictionary = stream.GetReadDictionary())
        dictionary->Clear();
}

// This block has no fields, so accepting it is all there is to do.
void CGhostRecorder::EndOfFrameFromStream(CBlockStream& stream) {
    (void)GetGhostRecorder().AcceptBlock(stream);
}
