#pragma once
// The playfield's questions about ghosts, answered by the ghost recorder: whether a recording
// plays in place of gameplay or records, and the blits and particle spawns that props report
// while it records. The game's playfield hooks derive from it.

#include "props/playfield_hooks.h"

class GhostRecorderPlayfieldHooks : public PlayfieldHooks {
public:
    bool IsGhostPlayingInPlaceOfGameplay() override;
    bool IsGhostRecording() override;
    // Props blit a sequence frame about its own origin, so the hot spot is (0, 0).
    void RecordSequenceBlit(const RecordedSequenceBlit& blit) override;
    void RecordParticleSpawn(bool ghostFlag, const FloatPoint& position,
                             uint32_t libraryIndex) override;
};
