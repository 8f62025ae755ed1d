#pragma once

// CFrameOverlayOptions: one frame-overlay design, an ordered list of overlays with a default text
// font and a frame to preview on. Designs are content of their own, the object files of type
// "FOO" in the "Frame Overlay Options" library, loaded by name; they own their overlays. Also
// here: drawing a design onto a frame that is about to be shown (ShowFrameWithOverlays), and the
// asset browser's item that shows a design on its preview frame with the editor's guides.

#include <cstdint>
#include <memory>

#include "app/frame_holder.h"
#include "app/overlays/frame_overlay.h"
#include "frames/browsable_image.h"
#include "objects/libraries/object_library.h"
#include "objects/properties/array_property.h"

class CFrameOverlayOptions : public CObject {
    PARVEL_CLASS(CFrameOverlayOptions, CObject);

public:
    // Overlays with an opacity below 1 draw through an opacity proxy over the target.
    void Draw(CFrameInterface& target, const OverlayVariableList* variables, bool guides) const;
    // Ignoring case; null when there is none.
    CFrameOverlayPositionMarker* FindPositionMarker(const char* name) const;
    CFrameOverlayPositionMarker* FindPositionMarkerAt(IntPoint point) const;

    ListIndex GetTextFont() const { return m_TextFont; }
    ListIndex GetFrameToPreviewOn() const { return m_FrameToPreviewOn; }
    PropertyArray<std::unique_ptr<CFrameOverlayOverlay>>& GetOverlays() { return m_ListOfOverlays; }
    // Takes the overlay at the end of the list.
    void AddOverlay(std::unique_ptr<CFrameOverlayOverlay> overlay);

    ListIndex m_TextFont = 0;
    ListIndex m_FrameToPreviewOn = 0;
    PropertyArray<std::unique_ptr<CFrameOverlayOverlay>> m_ListOfOverlays;
};

class CFrameOverlayOptionsLibrary : public ObjectLibraryOf<CFrameOverlayOptions> {
public:
    static constexpr const char* kListName = "Frame Overlay Options";
    static constexpr const char* kFolderText = "Resources";
    static constexpr const char* kTypeName = "FOO";

    CFrameOverlayOptionsLibrary() : ObjectLibraryOf<CFrameOverlayOptions>(kTypeName) {}
    ItemViewFactory GetItemViewFactory() const override;
};

CFrameOverlayOptionsLibrary& GetFrameOverlayOptionsLibrary();
// The start-up's registration: the list name and the folder to scan on first use.
void RegisterFrameOverlayOptionsLibrary();

// The frame to show, ready for the overlays: a run-coded frame, or one that overlays will draw
// on while it is borrowed or not in the default depth, is replaced by an owned copy in the
// default depth; then the design (when given) is drawn onto it with the variables.
std::unique_ptr<FrameHolder> ShowFrameWithOverlays(std::unique_ptr<FrameHolder> holder,
                                                   const CFrameOverlayOptions* options,
                                                   const OverlayVariableList* variables);
// Whether the frame must be copied before it is shown that way.
bool NeedsWorkingCopy(const FrameHolder& holder, bool willDrawOn);
// An owned copy of the frame in the default depth (same class), drawn with the plain blit.
std::unique_ptr<FrameHolder> MakeWorkingCopy(const CFrame& frame);

class FrameOverlayOptionsPreview : public CBrowsableImage {
public:
    static constexpr float kRefreshSeconds = 0.33333f;

    FrameOverlayOptionsPreview(ObjectLibraryBase& library, std::uint32_t index);

    void Draw(CFrameInterface& target, IntPoint point) override;
    // Rebuilds the preview at most three times a second.
    void Update(float seconds) override;
    void GetBounds(IRect& out) override;
    const CFrame* GetPreview() const { return m_Preview.get(); }

private:
    void Build();

    ObjectLibraryBase& m_Library;
    std::unique_ptr<CFrame> m_Preview;
    float m_Countdown = kRefreshSeconds;
};
