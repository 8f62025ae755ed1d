/*
 * Draws a design's overlays onto a frame and finds its position markers, both by walking the one
 * list the design owns. ShowFrameWithOverlays is the path for a frame about to be shown: it
 * replaces the frame with a working copy where needed and then draws the design on it. The library
 * of designs is a single shared object, and its browser previews redraw a design at intervals onto
 * a private copy of a library frame.
 */
#include "app/overlays/frame_overlay_options.h"

#include "frames/filtered_frame_library.h"
#include "frames/proxies/opacity_proxy_frame.h"
#include "objects/reflection/class_registration.h"
#include "pixels/normal_blit_type.h"
#include "shapes/fonts/font_library.h"

PARVEL_REGISTER(CFrameOverlayOptions, 1.0f) {
    r.ListItem<&Self::m_TextFont>("Text Font", GetFontLibrary);
    r.ListItem<&Self::m_FrameToPreviewOn>("Frame To Preview On", EngineFrameLibrary);
    // AddOverlay finds this property by the name "Text Overlays", so the two strings must be
    // changed together.
    r.Array<&Self::m_ListOfOverlays>("Text Overlays", "Array Item")
        .SetMemberName("m_ListOfOverlays");
}

namespace {

// The preview is tied to the shared library, and its constructor already loads and draws the
// design.
std::unique_ptr<ItemView> MakeOverlayPreview(FolderTree*, std::uint32_t index) {
    return std::make_unique<FrameOverlayOptionsPreview>(GetFrameOverlayOptionsLibrary(), index);
}

}  // namespace

// --- Design ----------------------------------------------------------------------------------

void CFrameOverlayOptions::Draw(CFrameInterface& target, const OverlayVariableList* variables,
                                bool guides) const {
    // The design passes itself along so that overlays without a font of their own can ask for its
    // text font.
    FrameOverlayContext context{&target, variables, this, guides};
    // List order is drawing order: later overlays cover earlier ones. Empty slots are skipped.
    for (const std::unique_ptr<CFrameOverlayOverlay>& overlay : m_ListOfOverlays) {
        if (!overlay)
            continue;
        if (overlay->GetOpacity() >= 1.0f) {
            overlay->Draw(context);
            continue;
        }
        // The faded target goes into a copy of the context, so the next overlay starts again from
        // the real target. The proxy lasts for this one draw.
        COpacityProxyFrame proxy(&target, overlay->GetOpacity());
        FrameOverlayContext faded = context;
        faded.target = &proxy;
        overlay->Draw(faded);
    }
}

// Ignores case, and the first of several markers with the same ID wins. Markers held inside a
// conditional overlay are not searched. The design keeps ownership of the result.
CFrameOverlayPositionMarker* CFrameOverlayOptions::FindPositionMarker(const char* name) const {
    for (const std::unique_ptr<CFrameOverlayOverlay>& overlay : m_ListOfOverlays)
        if (CFrameOverlayPositionMarker* marker = AsFrameOverlayPositionMarker(overlay.get()))
            if (marker->m_ID.CompareNoCase(name) == 0)
                return marker;
    return nullptr;
}

// Where markers overlap, the one earlier in the list is returned.
CFrameOverlayPositionMarker* CFrameOverlayOptions::FindPositionMarkerAt(IntPoint point) const {
    for (const std::unique_ptr<CFrameOverlayOverlay>& overlay : m_ListOfOverlays)
        if (CFrameOverlayPositionMarker* marker = AsFrameOverlayPositionMarker(overlay.get()))
            if (marker->Contains(point))
                return marker;
    return nullptr;
}

void CFrameOverlayOptions::AddOverlay(std::unique_ptr<CFrameOverlayOverlay> overlay) {
    const auto* array =
        static_cast<const ArrayProperty*>(GetClass()->FindProperty("Text Overlays"));
    // Append hands back an untyped pointer to the new element, so this cast must name exactly the
    // element type of m_ListOfOverlays. The overlay is then moved in, and the design owns it.
    auto* element = static_cast<std::unique_ptr<CFrameOverlayOverlay>*>(array->Append(this));
    *element = std::move(overlay);
}

// --- Library ---------------------------------------------------------------------------------

ItemViewFactory CFrameOverlayOptionsLibrary::GetItemViewFactory() const {
    return &MakeOverlayPreview;
}

CFrameOverlayOptionsLibrary& GetFrameOverlayOptionsLibrary() {
    static CFrameOverlayOptionsLibrary library;
    return library;
}

void RegisterFrameOverlayOptionsLibrary() {
    GetFrameOverlayOptionsLibrary().SetPendingFolder(CFrameOverlayOptionsLibrary::kListName,
                                                     CFrameOverlayOptionsLibrary::kFolderText, 0);
}

// --- Showing a frame -------------------------------------------------------------------------

bool NeedsWorkingCopy(const FrameHolder& holder, bool willDrawOn) {
    // The holder must have a frame; ShowFrameWithOverlays tests that first.
    const CFrame& frame = *holder.GetFrame();
    // A compressed frame is copied in any case. The other two reasons count just when something
    // will be drawn: a frame the holder does not own must stay unmarked, and the depth must be the
    // default one. An owned, uncompressed 8-bit frame with a default of 32 is thus kept without a
    // design and copied with one.
    return frame.IsCompressed() ||
           (willDrawOn && (!holder.IsOwned() || frame.GetBitsPerPixel() != GetDefaultBitDepth()));
}

std::unique_ptr<FrameHolder> MakeWorkingCopy(const CFrame& frame) {
    std::unique_ptr<CObject> made = frame.CreateSameClass();
    // For a moment both pointers own the same object, so release must follow a successful cast. If
    // the cast fails, the first pointer destroys the object and a plain CFrame is used.
    std::unique_ptr<CFrame> copy(dynamic_cast<CFrame*>(made.get()));
    if (copy)
        (void)made.release();
    else
        copy = std::make_unique<CFrame>();
    copy->Create(frame.GetWidth(), frame.GetHeight(), GetDefaultBitDepth());
    IRect source = frame.GetRect();
    // The source rectangle need not start at the origin: {5, 5, 25, 15} is copied to {0, 0, 20,
    // 10}.
    IRect destination{0, 0, source.Width(), source.Height()};
    (void)copy->Blit(frame, source, destination, NormalBlitType);
    return std::make_unique<FrameHolder>(std::move(copy));
}

std::unique_ptr<FrameHolder> ShowFrameWithOverlays(std::unique_ptr<FrameHolder> holder,
                                                   const CFrameOverlayOptions* options,
                                                   const OverlayVariableList* variables) {
    if (!holder || !holder->GetFrame())
        return holder;
    // The copy is finished before the assignment destroys the old holder, so the source frame is
    // still alive while it is read.
    if (NeedsWorkingCopy(*holder, options != nullptr))
        holder = MakeWorkingCopy(*holder->GetFrame());
    if (options)
        options->Draw(*holder->GetFrame(), variables, false);
    return holder;
}

// --- Browser item ----------------------------------------------------------------------------

FrameOverlayOptionsPreview::FrameOverlayOptionsPreview(ObjectLibraryBase& library,
                                                       std::uint32_t index)
    : CBrowsableImage(&library, index), m_Library(library) {
    Build();
}

void FrameOverlayOptionsPreview::Update(float seconds) {
    m_Countdown -= seconds;
    if (m_Countdown > 0)
        return;
    // Set afresh rather than added to, so one long pause leads to one rebuild and not several.
    m_Countdown = kRefreshSeconds;
    Build();
}

void FrameOverlayOptionsPreview::Build() {
    // Dropped first, so each early return below leaves no preview, and Draw and GetBounds then do
    // nothing.
    m_Preview.reset();
    auto* options = dynamic_cast<CFrameOverlayOptions*>(m_Library.LoadItem(GetIndex()));
    if (!options)
        return;
    FilteredFrameLibrary& frames = EngineFrameLibrary();
    ListIndex frameIndex = options->GetFrameToPreviewOn();
    if (frameIndex == 0) {
        // A design previews on the frame of its own name when there is one.
        DString name;
        m_Library.GetNameString(name, GetIndex());
        const int found = frames.Find(name);
        frameIndex = found >= 0 ? static_cast<ListIndex>(found) : 0;
    }
    // Also catches an empty library, where index 0 is already past the end.
    if (frameIndex >= frames.GetCount())
        return;
    auto* frame = dynamic_cast<CFrame*>(frames.GetByIndex(frameIndex));
    if (!frame)
        return;
    // The overlays are drawn on this copy, so the library's own frame stays unmarked.
    m_Preview = std::make_unique<CFrame>();
    m_Preview->Create(frame->GetWidth(), frame->GetHeight(), GetDefaultBitDepth());
    IRect source = frame->GetRect();
    IRect destination{0, 0, source.Width(), source.Height()};
    (void)m_Preview->Blit(*frame, source, destination, NormalBlitType);
    // Guides are on so that position markers show, and there are no variables to pass.
    options->Draw(*m_Preview, nullptr, true);
}

void FrameOverlayOptionsPreview::Draw(CFrameInterface& target, IntPoint point) {
    if (m_Preview)
        target.BlitAt(*m_Preview, point.x, point.y, NormalBlitType);
}

void FrameOverlayOptionsPreview::GetBounds(IRect& out) {
    // Without a preview the caller's rectangle keeps the values it came with.
    if (m_Preview)
        out = m_Preview->GetRect();
}
