/*
 * Passes the playfield's ghost questions and reports on to the one recorder. The two questions
 * look it up without creating it and answer false when there is none, whereas a report creates it
 * on demand.
 */
#include "player/ghost_playfield_hooks.h"

#include "player/ghost_recorder.h"

bool GhostRecorderPlayfieldHooks::IsGhostPlayingInPlaceOfGameplay() {
    const CGhostRecorder* recorder = FindGhostRecorder();
    return recorder != nullptr && recorder->IsPlayingInsteadOfGameplay();
}

bool GhostRecorderPlayfieldHooks::IsGhostRecording() {
    const CGhostRecorder* recorder = FindGhostRecorder();
    return recorder != nullptr && recorder->IsRecording();
}

void GhostRecorderPlayfieldHooks::RecordSequenceBlit(const RecordedSequenceBlit& blit) {
    // Option bits other than the two flips are dropped: options of 13 (8 + 4 + 1) are recorded as
    // 12.
    constexpr uint32_t kFlips = kGhostFlipHorizontal | kGhostFlipVertical;
    GetGhostRecorder().RecordSequenceBlit(
        blit.ghostFlag, blit.sequenceIndex, blit.frameIndex, blit.x, blit.y, blit.angle, blit.scale,
        ColorValue(255, 255, 255, 255), blit.blitOptions & kFlips, 0, 0);
}

void GhostRecorderPlayfieldHooks::RecordParticleSpawn(bool ghostFlag, const FloatPoint& position,
                                                      uint32_t libraryIndex) {
    GetGhostRecorder().RecordParticleSpawn(ghostFlag, position, libraryIndex);
}
