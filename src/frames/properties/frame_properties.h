// Frame properties: small reflected objects attached to one frame, holding data derived from its
// pixels (a grey-scale copy, a shadow copy, the largest alpha). Each kind rides on an object-valued
// dynamic property of CFrameInterface, so every frame can carry one of each without a field of
// its own. A getter builds its object on first request; the frame's dynamic-property store then
// owns it until the frame dies, and it is never refreshed: later changes to the frame's pixels
// leave it as it was computed. None of them is ever saved with a frame.
#pragma once

#include <cstdint>
#include <memory>

#include "frames/frame.h"
#include "objects/properties/object_property.h"
#include "objects/reflection/object.h"

// Attaches the frame-property kinds (also the mip-map chain's) to CFrameInterface and its
// subclasses. Start-up calls it; the getters make sure of it as well, so calling it again does
// nothing.
void RegisterFrameProperties();

// A grey-scale copy of a 24- or 32-bit frame (alpha kept); other depths give an empty frame at
// the source's origin.
class CGrayscaleFrameProperty : public CObject {
    PARVEL_CLASS(CGrayscaleFrameProperty, CObject);

public:
    CFrame* GetGrayscaleFrame() const { return m_GrayFrame.get(); }
    const CFrameInterface* GetSourceFrame() const { return m_SourceFrame; }

    void Build(const CFrameInterface& frame);
    void SetSourceFrame(const CFrameInterface* frame) { m_SourceFrame = frame; }

    static const ObjectProperty& Descriptor();

private:
    const CFrameInterface* m_SourceFrame = nullptr;
    std::unique_ptr<CFrame> m_GrayFrame;
};

// A dark, half-transparent copy of a 32-bit frame; a 24-bit frame's copy is the frame itself.
class CWithShadowFrameProperty : public CObject {
    PARVEL_CLASS(CWithShadowFrameProperty, CObject);

public:
    CFrame* GetShadowFrame() const { return m_ShadowFrame.get(); }
    const CFrameInterface* GetSourceFrame() const { return m_SourceFrame; }

    void Build(const CFrameInterface& frame);
    void SetSourceFrame(const CFrameInterface* frame) { m_SourceFrame = frame; }

    static const ObjectProperty& Descriptor();

private:
    const CFrameInterface* m_SourceFrame = nullptr;
    std::unique_ptr<CFrame> m_ShadowFrame;
};

// The largest alpha of a plain 32-bit frame's pixels; 255 for every other frame, so that only a
// frame known to be invisible is skipped by its users.
class CMaxAlphaFrameProperty : public CObject {
    PARVEL_CLASS(CMaxAlphaFrameProperty, CObject);

public:
    static constexpr std::uint32_t kOpaqueAlpha = 255;

    void Build(const CFrameInterface& frame);

    static const ObjectProperty& Descriptor();

    std::uint32_t m_MaxAlpha = kOpaqueAlpha;
};

// The frame's object of each kind, built on first use; null when the object held under the
// property is of another class (it is then left as it is).
CGrayscaleFrameProperty* GetGrayscaleFrameProperty(CFrameInterface& frame);
CWithShadowFrameProperty* GetWithShadowFrameProperty(CFrameInterface& frame);
CMaxAlphaFrameProperty* GetMaxAlphaFrameProperty(CFrameInterface& frame);

// The get-or-create rule all kinds share: when the frame lacks the property, a new object is
// stored on it, built from the frame, and told its source frame.
template <class Member>
Member* GetOrCreateFrameProperty(CFrameInterface& frame) {
    const ObjectProperty& descriptor = Member::Descriptor();
    // Every transformed blit asks, so the frame's values are searched once when the object is
    // there, and again only when the property holds nothing.
    CObject* held = descriptor.GetDynamicObject(frame);
    if (held == nullptr && !descriptor.IsOnObject(frame)) {
        auto created = std::make_unique<Member>();
        Member& member = *created;
        descriptor.SetDynamicObject(frame, std::move(created));
        member.Build(frame);
        if constexpr (requires { member.SetSourceFrame(&frame); })
            member.SetSourceFrame(&frame);
        held = descriptor.GetDynamicObject(frame);
    }
    if (!held || !held->IsKindOf(Member::SGetClassInfo()))
        return nullptr;
    return static_cast<Member*>(held);
}
