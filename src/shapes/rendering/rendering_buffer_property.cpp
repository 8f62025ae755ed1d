#include "shapes/rendering/rendering_buffer_property.h"

#include "frames/frame_interface.h"
#include "objects/properties/dynamic_properties.h"
#include "objects/properties/object_property.h"
#include "objects/reflection/class_registration.h"
#include "shapes/rendering/agg_rendering_buffer.h"

PARVEL_REGISTER(CAggRenderingBufferFrameProperty, 1.0f) {}

namespace {

const ObjectProperty* g_Descriptor = nullptr;

}  // namespace

void RegisterAggRenderingBufferProperty() {
    if (g_Descriptor)
        return;
    auto descriptor = std::make_unique<ObjectProperty>(
        "Agg Rendering Buffer Frame Property", 0, CAggRenderingBufferFrameProperty::SGetClassInfo(),
        Property::Visibility::kHidden, nullptr, nullptr);
    // The buffer only borrows the frame's pixels: it is made again on demand, never stored.
    descriptor->SetSaved(false, false);
    g_Descriptor = &static_cast<ObjectProperty&>(
        RegisterDynamicProperty(std::move(descriptor), *CFrameInterface::SGetClassInfo(), 0));
}

const ObjectProperty& CAggRenderingBufferFrameProperty::Descriptor() {
    RegisterAggRenderingBufferProperty();
    return *g_Descriptor;
}

CAggRenderingBufferFrameProperty::CAggRenderingBufferFrameProperty()
    : m_Buffer(std::make_unique<AggRenderingBuffer>()) {}

CAggRenderingBufferFrameProperty::~CAggRenderingBufferFrameProperty() = default;

void CAggRenderingBufferFrameProperty::Update(const CFrameInterface& frame) {
    std::uint8_t* pixels = frame.GetPixels();
    // A frame without a plain pixel block (none, or run-coded) offers no rows to draw into.
    if (!pixels || frame.IsCompressed() || frame.GetWidth() == 0 || frame.GetHeight() == 0) {
        // Rows exist whenever something was attached before; an empty buffer stays as it is.
        if (m_Buffer->buf() || m_Buffer->height() > 0)
            m_Buffer->attach(nullptr, 0, 0, 0);
        return;
    }
    const std::uint32_t width = frame.GetWidth();
    const std::uint32_t height = frame.GetHeight();
    const auto stride = static_cast<std::int32_t>(frame.RowBytes());
    // The pixel pointer alone would miss a frame made again at the same address with another
    // size, whose old row table then runs past the new block.
    if (m_Buffer->buf() == pixels && m_Buffer->width() == width && m_Buffer->height() == height &&
        m_Buffer->stride() == stride)
        return;
    m_Buffer->attach(pixels, width, height, stride);
}

const std::uint8_t* CAggRenderingBufferFrameProperty::GetAttachedPixels() const {
    return m_Buffer->buf();
}

std::uint32_t CAggRenderingBufferFrameProperty::GetAttachedWidth() const {
    return m_Buffer->width();
}

std::uint32_t CAggRenderingBufferFrameProperty::GetAttachedHeight() const {
    return m_Buffer->height();
}

std::int32_t CAggRenderingBufferFrameProperty::GetAttachedStride() const {
    return m_Buffer->stride();
}

CAggRenderingBufferFrameProperty& GetAggRenderingBuffer(CFrameInterface& frame) {
    const ObjectProperty& descriptor = CAggRenderingBufferFrameProperty::Descriptor();
    CObject* held = descriptor.GetDynamicObject(frame);
    if (!held || !held->IsKindOf(CAggRenderingBufferFrameProperty::SGetClassInfo())) {
        auto created = std::make_unique<CAggRenderingBufferFrameProperty>();
        held = created.get();
        descriptor.SetDynamicObject(frame, std::move(created));
    }
    auto& property = static_cast<CAggRenderingBufferFrameProperty&>(*held);
    property.Update(frame);
    return property;
}
