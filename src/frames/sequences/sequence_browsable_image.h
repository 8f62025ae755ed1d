#pragma once
// CSequenceBrowsableImage: the browser item that shows a sequence playing, in the editor's asset
// browser and in the property window's preview, with markers for the hot spot and for the current
// frame's coordinate; a click sets that coordinate while the item is paused. It holds the sequence
// without owning it.

#include <cstdint>

#include "frames/browsable_image.h"
#include "pixels/color_value.h"

class CSequence;
class CSequenceLibrary;

// Sets the pixel to the centre colour and its eight neighbours to the ring colour.
void DrawPointMarker(CFrameInterface& target, std::int32_t x, std::int32_t y, ColorValue centre,
                     ColorValue ring);

class CSequenceBrowsableImage : public CBrowsableImage {
public:
    // An item for one sequence, owned by no list.
    explicit CSequenceBrowsableImage(CSequence* sequence);
    // The entry's sequence, loaded on demand.
    CSequenceBrowsableImage(CSequenceLibrary& library, std::uint32_t index);

    void Draw(CFrameInterface& target, IntPoint point) override;
    // Advances by the frame rate while playing, wrapping at the end.
    void Update(float seconds) override;
    // Sets the current frame's coordinate to the point (first button, editing on, paused).
    bool Click(int button, IntPoint point) override;
    void GetBounds(IRect& out) override;

    void PreviousFrame();
    void NextFrame();
    void SetFrame(std::uint32_t index) { m_Position = static_cast<float>(index); }
    std::uint32_t GetFrameIndex() const { return static_cast<std::uint32_t>(m_Position); }
    float GetPosition() const { return m_Position; }
    void SetShowHotSpot(bool show) { m_ShowHotSpot = show; }
    void SetShowCoordinates(bool show) { m_EditCoordinates = show; }
    void Play() { m_Playing = true; }
    void Pause() { m_Playing = false; }
    bool IsPlaying() const { return m_Playing; }
    CSequence* GetSequence() const { return m_Sequence; }

private:
    bool m_Playing = true;
    bool m_ShowHotSpot = false;
    bool m_EditCoordinates = false;
    CSequence* m_Sequence;
    float m_Position = 0;
};
