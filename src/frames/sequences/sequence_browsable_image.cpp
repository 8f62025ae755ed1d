/*
 * Shows one sequence as a browser item. A fractional position counts in frames, and its whole part
 * selects the frame drawn, the coordinate marked and the coordinate a click sets. Update moves the
 * position only while playing, whereas the step methods move it at any time. A null sequence is
 * accepted throughout.
 */
#include "frames/sequences/sequence_browsable_image.h"

#include <cmath>

#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_coordinates.h"
#include "frames/sequences/sequence_library.h"

namespace {

constexpr int kFirstButton = 0;

ColorValue MarkerCentre() {
    return ColorValue(255, 255, 255, 255);
}

ColorValue MarkerRing() {
    return ColorValue(0, 0, 0, 255);
}

}  // namespace

void DrawPointMarker(CFrameInterface& target, std::int32_t x, std::int32_t y, ColorValue centre,
                     ColorValue ring) {
    for (std::int32_t dy = -1; dy <= 1; ++dy) {
        for (std::int32_t dx = -1; dx <= 1; ++dx) {
            if (dx != 0 || dy != 0)
                target.SetPixel(x + dx, y + dy, ring);
        }
    }
    target.SetPixel(x, y, centre);
}

CSequenceBrowsableImage::CSequenceBrowsableImage(CSequence* sequence)
    : CBrowsableImage(nullptr, 0), m_Sequence(sequence) {}

CSequenceBrowsableImage::CSequenceBrowsableImage(CSequenceLibrary& library, std::uint32_t index)
    : CBrowsableImage(&library, index), m_Sequence(library.GetByIndex(index)) {}

void CSequenceBrowsableImage::Draw(CFrameInterface& target, IntPoint point) {
    if (m_Sequence == nullptr)
        return;
    m_Sequence->OnBeforeAccess();
    const CFrame* frame = m_Sequence->GetFrame(GetFrameIndex());
    if (frame != nullptr) {
        // Without a blit type the frame is not drawn, but the markers below still are.
        if (const CBlitType* blitType = m_Sequence->GetBlitType())
            target.BlitAt(*frame, point.x, point.y, *blitType);
    }
    if (m_ShowHotSpot)
        DrawPointMarker(target, point.x, point.y, MarkerCentre(), MarkerRing());
    if (!m_EditCoordinates)
        return;
    const CSequenceOfCoordinates* list = GetSequenceCoordinates(*m_Sequence);
    // The list can be shorter than the sequence until a click grows it; frames past its end show
    // no marker.
    if (list != nullptr && GetFrameIndex() < list->GetCount()) {
        const IntPoint& at = list->GetAt(GetFrameIndex());
        // Coordinates are relative to the hot spot: (4, -6) with the item at (100, 50) is marked
        // at (104, 44).
        DrawPointMarker(target, point.x + at.x, point.y + at.y, MarkerCentre(), MarkerRing());
    }
}

void CSequenceBrowsableImage::Update(float seconds) {
    if (!m_Playing || m_Sequence == nullptr || m_Sequence->GetFrameCount() == 0)
        return;
    const auto count = static_cast<float>(m_Sequence->GetFrameCount());
    // A remainder, not a loop of subtractions: a huge rate would step for ever, and a
    // position that is not finite starts again at the first frame.
    m_Position = std::fmod(m_Position + m_Sequence->GetFramesPerSecond() * seconds, count);
    if (!std::isfinite(m_Position) || m_Position < 0 || m_Position >= count)
        m_Position = 0;
}

bool CSequenceBrowsableImage::Click(int button, IntPoint point) {
    if (!m_EditCoordinates || m_Playing || button != kFirstButton || m_Sequence == nullptr)
        return false;
    CSequenceOfCoordinates* list = GetSequenceCoordinates(*m_Sequence);
    if (list == nullptr)
        return false;
    list->GrowTo(m_Sequence->GetFrameCount());
    // SetFrame does not check its index, so the position may lie past the last frame even after
    // the list has grown.
    if (GetFrameIndex() >= list->GetCount())
        return false;
    list->GetAt(GetFrameIndex()) = point;
    return true;
}

void CSequenceBrowsableImage::GetBounds(IRect& out) {
    if (m_Sequence == nullptr) {
        out = {};
        return;
    }
    m_Sequence->OnBeforeAccess();
    m_Sequence->GetBounds(&out);
}

// Drops the fraction, so a step lands on a whole frame: 3.7 goes to 2, and 0.4 wraps to 11 of 12
// frames.
void CSequenceBrowsableImage::PreviousFrame() {
    const auto whole = static_cast<std::int32_t>(m_Position) - 1;
    const std::uint32_t count = m_Sequence ? m_Sequence->GetFrameCount() : 0;
    m_Position = whole < 0 ? static_cast<float>(count) - 1 : static_cast<float>(whole);
}

// 11.6 of 12 frames wraps to 0, as does any position when there are no frames.
void CSequenceBrowsableImage::NextFrame() {
    const auto whole = static_cast<std::uint32_t>(m_Position) + 1;
    const std::uint32_t count = m_Sequence ? m_Sequence->GetFrameCount() : 0;
    m_Position = whole >= count ? 0.0f : static_cast<float>(whole);
}
