/*
 * Builds the preview rows of the property window from a caption, an image viewer and buttons, and
 * turns button notices into playback commands. InstallEditorPreviews registers one maker per kind
 * of object; a maker hands a new row to AddCustomRow, which then calls LayOut with the tab and the
 * shown object. The order of the AddChild calls matters, because many controls are placed relative
 * to the last one. The sequence row keeps receiving notices through OnControl and steers the image
 * held by its viewer, while the frame and font rows just show a picture.
 */
#include "editor/previews/preview_row.h"

#include "app/gui/button.h"
#include "app/gui/static_text.h"
#include "app/gui/windowed_browsable_image.h"
#include "app/message_pump.h"
#include "editor/property_window/property_window.h"
#include "frames/editor_preview.h"
#include "frames/filtered_frame_library.h"
#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_browsable_image.h"
#include "frames/sequences/sequence_coordinates.h"
#include "shapes/fonts/font.h"
#include "shapes/fonts/font_preview.h"

namespace {

constexpr const char* kCaption = "Preview:";

// Each control goes below the previous one (the first at the top) or right of it.
void Below(CJWindow& page, CJWindow* control, CJWindow* reference) {
    // A null reference means the top only on an empty page; on a page with children the control
    // goes under the last one.
    if (reference != nullptr)
        page.AddChild(control, Placement::BelowRef, reference);
    else if (page.GetLastChild() != nullptr)
        page.AddChild(control, Placement::BelowPrev);
    else
        page.AddChild(control, Placement::TopLeft);
}

void RightOf(CJWindow& page, CJWindow* control) {
    page.AddChild(control, Placement::RightOfPrev);
}

}  // namespace

void PreviewRow::AddCaption(CJWindow& page, CJWindow* previous) {
    auto* caption = new CJStaticText(&page, kCaption);
    Below(page, caption, previous);
}

void FramePreviewRow::LayOut(CJWindow& page, CJWindow* previous, CObject& object) {
    m_Frame = dynamic_cast<CFrame*>(&object);
    AddCaption(page, previous);
    m_Viewer = new CWindowedBrowsableImage(&page);
    m_Viewer->SetImage(std::make_unique<CFrameBrowsableImage>(m_Frame));
    // The null reference hangs the viewer from the caption just added, not from the previous row.
    Below(page, m_Viewer, nullptr);
}

void SequencePreviewRow::LayOut(CJWindow& page, CJWindow* previous, CObject& object) {
    auto* sequence = dynamic_cast<CSequence*>(&object);
    AddCaption(page, previous);
    m_HotSpot = new CJCheckBox(&page, "Show Hot Spot");
    RightOf(page, m_HotSpot);
    // m_Coordinates stays null for a sequence without coordinates, so OnControl tests it before
    // comparing.
    if (sequence != nullptr && GetSequenceCoordinates(*sequence) != nullptr) {
        m_Coordinates = new CJCheckBox(&page, "Show Coordinates");
        RightOf(page, m_Coordinates);
    }
    m_Play = new CJToggleButton(&page, DString(u"\u25BA"));
    m_Play->SetToolTip("Play", 0);
    m_Play->SetChecked(1);
    // Hung from the hot spot box, so the button line starts at the same place with or without a
    // coordinates box.
    page.AddChild(m_Play, Placement::BelowRef, m_HotSpot);
    m_Pause = new CJToggleButton(&page, DString("||"), m_Play);
    m_Pause->SetToolTip("Pause", 0);
    RightOf(page, m_Pause);
    m_Previous = new CJButton(&page, "|<");
    m_Previous->SetToolTip("Previous", 0);
    m_Previous->SetShortcutKey(kEngineKeyLeft);
    RightOf(page, m_Previous);
    m_Next = new CJButton(&page, ">|");
    m_Next->SetToolTip("Next", 0);
    m_Next->SetShortcutKey(kEngineKeyRight);
    RightOf(page, m_Next);
    m_Viewer = new CWindowedBrowsableImage(&page);
    auto image = std::make_unique<CSequenceBrowsableImage>(sequence);
    // Taken before the move empties image; the viewer then holds the image and m_Image just refers
    // to it.
    m_Image = image.get();
    m_Image->Play();
    m_Viewer->SetImage(std::move(image));
    page.AddChild(m_Viewer, Placement::BelowRef, m_Play);
}

bool SequencePreviewRow::OnControl(CJWindow* control, int code) {
    // The property window also sends Changed with itself as the control when the focused row
    // changes; this test turns that away.
    if (code != NotifyCode::Activated || control == nullptr || m_Image == nullptr)
        return false;
    if (control == m_HotSpot) {
        m_Image->SetShowHotSpot(m_HotSpot->IsChecked() != 0);
    } else if (m_Coordinates != nullptr && control == m_Coordinates) {
        m_Image->SetShowCoordinates(m_Coordinates->IsChecked() != 0);
    } else if (control == m_Play) {
        m_Image->Play();
    } else if (control == m_Pause) {
        m_Image->Pause();
    } else if (control == m_Previous || control == m_Next) {
        // Stepping stops playback first so that the chosen frame stays in view. The click was on
        // neither toggle, so both are set by hand to show the paused state.
        m_Image->Pause();
        m_Pause->SetChecked(1);
        m_Play->SetChecked(0);
        if (control == m_Previous)
            m_Image->PreviousFrame();
        else
            m_Image->NextFrame();
    } else {
        return false;
    }
    return true;
}

FontPreviewRow::FontPreviewRow() : PreviewRow(kFontPreviewTab) {}
// Defined here because the header only declares CFrame, and deleting m_Grid needs the full type.
FontPreviewRow::~FontPreviewRow() = default;

void FontPreviewRow::LayOut(CJWindow& page, CJWindow* previous, CObject& object) {
    auto* font = dynamic_cast<CFont*>(&object);
    AddCaption(page, previous);
    CFont* windowFont = page.GetFont();
    if (font == nullptr || windowFont == nullptr)
        return;
    // The row owns the grid frame; the image made below gets a bare pointer to it.
    m_Grid = std::make_unique<CFrame>();
    DrawFontPreviewGrid(*m_Grid, *font, *windowFont);
    auto* viewer = new CWindowedBrowsableImage(&page);
    viewer->SetImage(std::make_unique<CFrameBrowsableImage>(m_Grid.get()));
    Below(page, viewer, nullptr);
}

void InstallEditorPreviews() {
    // The frame argument is not needed, since AddCustomRow passes the window's shown object to
    // LayOut.
    SetFramePreviewRowMaker([](CJPropertyWindow& window, CFrame&) {
        window.AddCustomRow(std::make_unique<FramePreviewRow>());
    });
    SetSequencePreviewRowMaker([](CJPropertyWindow& window, CSequence&) {
        window.AddCustomRow(std::make_unique<SequencePreviewRow>());
    });
    SetFontPreviewRowMaker([](CJPropertyWindow& window, CFont&) {
        window.AddCustomRow(std::make_unique<FontPreviewRow>());
    });
}
