#pragma once
// A prop that shows one frame sequence of the sequence library with an angle, a scale and a
// tint, optionally animating it and deleting itself when the animation has played once. Game
// props spawn their one-shot effects as these (SpawnFrameSequenceAtProp). The layer owns it.

#include <memory>

#include "objects/properties/list_item_property.h"
#include "pixels/color_value.h"
#include "props/prop.h"

class CExpression;
class CSequence;

class CPropFrameSequence : public CProp {
    PARVEL_CLASS(CPropFrameSequence, CProp);

public:
    CPropFrameSequence();
    ~CPropFrameSequence() override;

    void Update(float dt) override;
    void Draw() override;
    bool HitTestEditorPoint(const IPoint& point) const override;
    void Rotate(float degrees) override { m_InitialAngle += degrees; }
    float GetScale() const override { return m_InitialScale; }
    void AddScale(float scale) override { m_InitialScale += scale; }
    bool IsRecordedForGhost() const override { return m_RecordForGhost; }

    // "Alternate Frame Sequence" while "Use Alternate If" holds for the prop, else "Frame
    // Sequence".
    ListIndex GetActiveSequence() const;

    float GetPlayhead() const { return m_Playhead; }
    float GetInitialAngle() const { return m_InitialAngle; }
    void SetPlayhead(float fraction) { m_Playhead = fraction; }
    ListIndex GetFrameSequence() const { return m_FrameSequence; }
    void SetFrameSequence(ListIndex sequence) { m_FrameSequence = sequence; }
    // Reads "Frame Sequence" from its library now if it is not read yet, so that the prop's
    // first draw finds it there.
    void ReadFrameSequence() const;
    // The same a share per call, for reading ahead; true once it is read.
    bool ReadFrameSequenceInPieces() const;
    // Once it is read, makes the next of its frames that the first draw would turn 32-bit so now,
    // a frame a call, for reading ahead; false once none is left.
    bool MakeFramesBlittableAhead() const;
    void SetAnimated(bool animate, bool deleteWhenDone);
    // The tint and opacity the frames are drawn with.
    const ColorValue& GetColor() const { return m_Color; }
    void SetColor(const ColorValue& colour) { m_Color = colour; }

private:
    // The slot of the active sequence shown at the playhead, within its frames.
    static uint32_t FrameIndexAt(float playhead, uint32_t frameCount);
    // The playhead once more over the frame, tinted by how well it sits on whole pixels.
    void DrawSelectionHighlight(ListIndex sequence, const FPoint& position, uint32_t options);

    ListIndex m_FrameSequence = 0;
    float m_Playhead = 0;
    ColorValue m_Color{255, 255, 255, 255};
    float m_InitialAngle = 0;
    float m_InitialScale = 1.0f;
    std::unique_ptr<CExpression> m_UseAlternateIf;
    ListIndex m_AlternateFrameSequence = 0;
    bool m_RecordForGhost = false;
    bool m_ShouldAnimate = false;
    bool m_DeleteWhenDone = false;
};

// A new animated, self-deleting frame-sequence prop at the prop's current position, in the
// current layout's layer of that name; null (and nothing made) without such a layer.
CPropFrameSequence* SpawnFrameSequenceAtProp(const CProp& prop, const char* layerName,
                                             ListIndex sequence);
