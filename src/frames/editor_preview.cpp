/*
 * Keeps one maker pointer for frames and one for sequences and forwards each row request to it;
 * setting a maker replaces the previous one, and null turns requests into no-ops.
 */
#include "frames/editor_preview.h"

namespace {

FramePreviewRowMaker g_FrameMaker = nullptr;
SequencePreviewRowMaker g_SequenceMaker = nullptr;

}  // namespace

void SetFramePreviewRowMaker(FramePreviewRowMaker maker) {
    g_FrameMaker = maker;
}

void SetSequencePreviewRowMaker(SequencePreviewRowMaker maker) {
    g_SequenceMaker = maker;
}

void AddFramePreviewRow(CJPropertyWindow& window, CFrame& frame) {
    if (g_FrameMaker != nullptr)
        g_FrameMaker(window, frame);
}

void AddSequencePreviewRow(CJPropertyWindow& window, CSequence& sequence) {
    if (g_SequenceMaker != nullptr)
        g_SequenceMaker(window, sequence);
}
