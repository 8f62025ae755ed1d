#pragma once
// CAggRenderingBufferFrameProperty: the frame property that keeps a frame's rendering buffer for
// the vector renderers (shapes, transformed blits). The frame's dynamic-property store owns it and
// frees it with the frame; it is never saved. GetAggRenderingBuffer brings it up to date with the
// frame's current pixel memory, size and stride before every use, so a frame that was freed and
// made again (even at the same address) is never drawn through a stale table of rows.

#include <cstdint>
#include <memory>

#include "objects/reflection/object.h"

class AggRenderingBuffer;
class CFrameInterface;
class ObjectProperty;

class CAggRenderingBufferFrameProperty : public CObject {
    PARVEL_CLASS(CAggRenderingBufferFrameProperty, CObject);

public:
    CAggRenderingBufferFrameProperty();
    ~CAggRenderingBufferFrameProperty() override;

    // Defined in shapes/rendering/agg_rendering_buffer.h.
    AggRenderingBuffer& GetBuffer() { return *m_Buffer; }
    // Re-attaches the buffer when the frame's pixels, width, height or stride differ from what
    // it was attached to. A frame without pixels leaves an empty buffer (width and height 0).
    void Update(const CFrameInterface& frame);

    // What the buffer is attached to now.
    const std::uint8_t* GetAttachedPixels() const;
    std::uint32_t GetAttachedWidth() const;
    std::uint32_t GetAttachedHeight() const;
    std::int32_t GetAttachedStride() const;

    // "Agg Rendering Buffer Frame Property" of every frame class.
    static const ObjectProperty& Descriptor();

private:
    std::unique_ptr<AggRenderingBuffer> m_Buffer;
};

// Attaches the rendering-buffer property to CFrameInterface and its subclasses; start-up calls
// it (again: nothing), and so does the first GetAggRenderingBuffer.
void RegisterAggRenderingBufferProperty();

// The frame's property, created when the frame has none, brought up to date (Update).
CAggRenderingBufferFrameProperty& GetAggRenderingBuffer(CFrameInterface& frame);
