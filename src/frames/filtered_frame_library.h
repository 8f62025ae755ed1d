#pragma once
// FilteredFrameLibrary: a frame library that builds every frame it loads through a filter chain
// of its own, as frames of its item class (the engine's libraries use the stand-alone frame). A
// library whose chain was never set takes the default frame chain on first use. The engine's
// frame library lives for the whole process; the editor's browser shows its frames through
// CFrameBrowsableImage.

#include <cstdint>
#include <memory>

#include "foundation/math/points.h"
#include "frames/browsable_image.h"
#include "frames/filters/frame_filter.h"
#include "frames/frame_library.h"

class ClassInfo;

class FilteredFrameLibrary : public FrameLibrary {
public:
    // Empty, not registered, with an empty chain that is not set yet.
    explicit FilteredFrameLibrary(const ClassInfo* itemClass);

    // The library's chain becomes a copy of the stages (stages it holds already stay).
    void SetFilterChain(const CFrameFilter& chain);
    // Copies the library's stages into the destination, after filling the chain from the default
    // frame chain if it was never set.
    void GetFilterChain(CFrameFilter& destination);
    [[nodiscard]] bool IsFilterChainSet() const { return m_ChainSet; }
    [[nodiscard]] const ClassInfo* GetItemClass() const { return m_ItemClass; }

    // What the editor's browsers ask for the items: a CFrameBrowsableImage of each frame.
    [[nodiscard]] static ItemViewFactory GetBrowsableImageFactory();
    [[nodiscard]] ItemViewFactory GetItemViewFactory() const override {
        return GetBrowsableImageFactory();
    }

protected:
    // Builds the frame from its description and source through the library's chain.
    std::unique_ptr<CObject> CreateItemObject(const char* folder, const char* fileName,
                                              CObject** slot) override;

private:
    CFrameFilter m_Chain;
    const ClassInfo* m_ItemClass;
    bool m_ChainSet = false;
};

// The engine's frame library ("Frames"), of stand-alone frames.
FilteredFrameLibrary& EngineFrameLibrary();

// A browser item that shows one frame, with the frame's own blit type when it is a stand-alone
// frame and "Transparent Mask" otherwise. The frame belongs to its library (or to the caller).
class CFrameBrowsableImage : public CBrowsableImage {
public:
    explicit CFrameBrowsableImage(CFrame* frame);
    // The library's item at the index, loaded on first use.
    CFrameBrowsableImage(CObjectLibrary& library, std::uint32_t index);
    // The engine frame library's item of that name.
    explicit CFrameBrowsableImage(const char* name);

    void Draw(CFrameInterface& target, IntPoint point) override;
    void Update(float) override {}
    void GetBounds(IRect& out) override;

    [[nodiscard]] CFrame* GetFrame() const { return m_Frame; }

private:
    CFrame* m_Frame;
};
