#pragma once
// The rows that frames and sequences add to the editor's property window below their
// properties. The rows belong to the editor, which installs their makers at start-up; without
// one nothing is added.

class CFrame;
class CJPropertyWindow;
class CSequence;

using FramePreviewRowMaker = void (*)(CJPropertyWindow& window, CFrame& frame);
using SequencePreviewRowMaker = void (*)(CJPropertyWindow& window, CSequence& sequence);

void SetFramePreviewRowMaker(FramePreviewRowMaker maker);
void SetSequencePreviewRowMaker(SequencePreviewRowMaker maker);
void AddFramePreviewRow(CJPropertyWindow& window, CFrame& frame);
void AddSequencePreviewRow(CJPropertyWindow& window, CSequence& sequence);
