#pragma once
// PreviewRow: a row of the property window that shows something other than a property (a frame,
// a playing sequence, a font's glyphs), added by the object's editor preview. The window owns it;
// its controls belong to the tab they are placed on. FramePreviewRow, SequencePreviewRow and
// FontPreviewRow are the ones the editor has; InstallEditorPreviews lets frames, sequences and
// fonts add them.

#include "app/gui/window.h"

class CFont;
class CFrame;
class CJButton;
class CJCheckBox;
class CObject;
class CSequence;
class CSequenceBrowsableImage;
class CWindowedBrowsableImage;

class PreviewRow {
public:
    // The tab's name, null for the default tab.
    explicit PreviewRow(const char* category) : m_Category(category) {}
    virtual ~PreviewRow() = default;
    // Places the row's controls on the tab, below the previous row window (null: at the top).
    virtual void LayOut(CJWindow& page, CJWindow* previous, CObject& object) = 0;
    // A control of the tab notified the code; true when the row handled it.
    virtual bool OnControl(CJWindow* control, int code) = 0;
    const char* GetCategory() const { return m_Category; }

protected:
    // Adds the "Preview:" caption below the previous row window.
    static void AddCaption(CJWindow& page, CJWindow* previous);

private:
    const char* m_Category;
};

// "Preview:" and the frame's picture.
class FramePreviewRow : public PreviewRow {
public:
    FramePreviewRow() : PreviewRow(nullptr) {}
    void LayOut(CJWindow& page, CJWindow* previous, CObject& object) override;
    bool OnControl(CJWindow*, int) override { return false; }
    CWindowedBrowsableImage* GetViewer() const { return m_Viewer; }

private:
    CFrame* m_Frame = nullptr;
    CWindowedBrowsableImage* m_Viewer = nullptr;
};

// The sequence playing, with markers and transport buttons, on the "Image" tab.
class SequencePreviewRow : public PreviewRow {
public:
    static constexpr const char* kCategory = "Image";
    SequencePreviewRow() : PreviewRow(kCategory) {}
    void LayOut(CJWindow& page, CJWindow* previous, CObject& object) override;
    bool OnControl(CJWindow* control, int code) override;

    CJCheckBox* GetHotSpotBox() const { return m_HotSpot; }
    CJCheckBox* GetCoordinatesBox() const { return m_Coordinates; }
    CJButton* GetPlayButton() const { return m_Play; }
    CJButton* GetPauseButton() const { return m_Pause; }
    CJButton* GetPreviousButton() const { return m_Previous; }
    CJButton* GetNextButton() const { return m_Next; }
    CSequenceBrowsableImage* GetImage() const { return m_Image; }

private:
    CJCheckBox* m_HotSpot = nullptr;
    CJCheckBox* m_Coordinates = nullptr;
    CJButton* m_Play = nullptr;
    CJButton* m_Pause = nullptr;
    CJButton* m_Previous = nullptr;
    CJButton* m_Next = nullptr;
    CWindowedBrowsableImage* m_Viewer = nullptr;
    CSequenceBrowsableImage* m_Image = nullptr;
};

// "Preview:" and the grid of the font's glyphs beside the window font's, on the "Load" tab.
class FontPreviewRow : public PreviewRow {
public:
    FontPreviewRow();
    ~FontPreviewRow() override;
    void LayOut(CJWindow& page, CJWindow* previous, CObject& object) override;
    bool OnControl(CJWindow*, int) override { return false; }

private:
    std::unique_ptr<CFrame> m_Grid;
};

// Frames, sequences and fonts add their rows to the property window.
void InstallEditorPreviews();
