#pragma once

// The overlays of a frame-overlay design: things drawn on top of an image about to be shown.
// Captions in a font or in letter pictures, further images, toolkit windows and buttons, texts
// chosen by a condition, and named position markers that only the editor's guides show. Each is
// a reflected object owned by its design (CFrameOverlayOptions) or by a conditional overlay; a
// draw leaves nothing behind in them.

#include <cstdint>
#include <memory>

#include "foundation/math/points.h"
#include "foundation/strings/dstring.h"
#include "objects/properties/list_item_property.h"
#include "objects/properties/localized_text.h"
#include "objects/reflection/object.h"

class CFont;
class CFrameInterface;
class CFrameOverlayOptions;
class OverlayVariableList;
class VirtualArray;

// What every overlay draws with.
struct FrameOverlayContext {
    CFrameInterface* target = nullptr;
    const OverlayVariableList* variables = nullptr;
    const CFrameOverlayOptions* options = nullptr;
    bool guides = false;  // the editor's guides are drawn too
};

// How the window and button overlays get their toolkit window drawn. The window toolkit installs
// the real painter; until then a plain bevelled panel stands in. Both draw in the window's own
// coordinates, (0, 0) being its top-left corner.
class OverlayWindowPainter {
public:
    virtual ~OverlayWindowPainter() = default;
    virtual void DrawDialog(CFrameInterface& target, ListIndex skinTheme, const DString& title,
                            IntPoint size);
    virtual IntPoint GetButtonSize(ListIndex skinTheme, const DString& title);
    virtual void DrawButton(CFrameInterface& target, ListIndex skinTheme, const DString& title);
};
// Null restores the stand-in. The painter is borrowed.
void SetOverlayWindowPainter(OverlayWindowPainter* painter);
// The skin themes the window overlays refer to; the toolkit installs its list, until then an
// empty one stands in.
void SetOverlaySkinThemeList(VirtualArray* list);
VirtualArray& OverlaySkinThemeList();

class CFrameOverlayOverlay : public CObject {
    PARVEL_CLASS(CFrameOverlayOverlay, CObject);

public:
    // The editor's name of the class, a space, then what tells this overlay apart.
    void GetDescription(DString& out, const char* wordToRemove = nullptr) const override;
    virtual void Draw(const FrameOverlayContext& context) = 0;

    float GetOpacity() const { return m_Opacity; }
    void SetOpacity(float opacity) { m_Opacity = opacity; }

protected:
    virtual void DescribeDetail(DString& out) const = 0;
    // The translation of the text with the context's variables substituted.
    static DString Substituted(const FrameOverlayContext& context, const DString& text);

private:
    float m_Opacity = 1.0f;
};

class CConditionalFrameOverlay : public CFrameOverlayOverlay {
    PARVEL_CLASS(CConditionalFrameOverlay, CFrameOverlayOverlay);

public:
    // The "not empty" overlay draws when the substituted text is neither empty nor "0".
    void Draw(const FrameOverlayContext& context) override;

    DString m_StringToCheck{"%s[Something]"};
    std::unique_ptr<CFrameOverlayOverlay> m_WhenNotEmpty;
    std::unique_ptr<CFrameOverlayOverlay> m_WhenEmpty;

protected:
    void DescribeDetail(DString& out) const override { out += m_StringToCheck; }
};

class CFrameOverlayJWindowOverlay : public CFrameOverlayOverlay {
    PARVEL_CLASS(CFrameOverlayJWindowOverlay, CFrameOverlayOverlay);

public:
    void Draw(const FrameOverlayContext& context) override;

    ListIndex m_SkinTheme = 0;
    IntPoint m_Position{0, 0};
    IntPoint m_Size{100, 100};
    LocalizedText m_Title;

protected:
    void DescribeDetail(DString& out) const override { out += m_Title.GetSource(); }
};

class CFrameOverlayJButtonOverlay : public CFrameOverlayOverlay {
    PARVEL_CLASS(CFrameOverlayJButtonOverlay, CFrameOverlayOverlay);

public:
    void Draw(const FrameOverlayContext& context) override;

    ListIndex m_SkinTheme = 0;
    IntPoint m_Position{0, 0};
    LocalizedText m_Title;

protected:
    void DescribeDetail(DString& out) const override { out += m_Title.GetSource(); }
};

class CFrameOverlayTextOverlay : public CFrameOverlayOverlay {
    PARVEL_CLASS(CFrameOverlayTextOverlay, CFrameOverlayOverlay);

public:
    void Draw(const FrameOverlayContext& context) override;

    LocalizedText m_Text;
    ListIndex m_Font = 0;  // 0: the design's font
    IntPoint m_BoundsLeft{0, 0};
    std::int32_t m_BoundsWidth = 350;
    std::int32_t m_PixelsBetweenLines = 2;
    ListIndex m_Justification = 0;
    bool m_CenterVertically = false;

protected:
    void DescribeDetail(DString& out) const override { out += m_Text.GetSource(); }
};

class CFrameOverlayTextMadeOfImagesOverlay : public CFrameOverlayOverlay {
    PARVEL_CLASS(CFrameOverlayTextMadeOfImagesOverlay, CFrameOverlayOverlay);

public:
    void Draw(const FrameOverlayContext& context) override;
    // The spacing after shrinking the text of n letters of width w into the bounds.
    static std::int32_t FitSpacing(std::int32_t letters, std::int32_t letterWidth,
                                   std::int32_t spacing, std::int32_t boundsWidth);

    LocalizedText m_Text;
    ListIndex m_PictureOfA = 0;  // the letters A to Z are the 26 items from here
    std::int32_t m_SpaceBetweenLetters = 2;
    IntPoint m_BoundsLeft{0, 0};
    std::int32_t m_BoundsWidth = 350;
    ListIndex m_Justification = 0;

protected:
    void DescribeDetail(DString& out) const override { out += m_Text.GetSource(); }
};

class CFrameOverlayFrameOverlay : public CFrameOverlayOverlay {
    PARVEL_CLASS(CFrameOverlayFrameOverlay, CFrameOverlayOverlay);

public:
    void Draw(const FrameOverlayContext& context) override;

    ListIndex m_Image = 0;
    IntPoint m_Position{0, 0};

protected:
    void DescribeDetail(DString& out) const override;
};

class CFrameOverlayPositionMarker : public CFrameOverlayOverlay {
    PARVEL_CLASS(CFrameOverlayPositionMarker, CFrameOverlayOverlay);

public:
    static constexpr int kTitleCharsShown = 10;

    // Only with guides: a grey box, labelled when the design has a font of its own.
    void Draw(const FrameOverlayContext& context) override;
    bool Contains(IntPoint point) const;
    // The id, then ": " and the start of the title's source when both are there.
    DString GetLabel() const;

    DString m_ID;
    LocalizedText m_Title;
    IntPoint m_Position{300, 300};
    IntPoint m_Size{10, 10};

protected:
    void DescribeDetail(DString& out) const override { out += GetLabel(); }
};

CFrameOverlayPositionMarker* AsFrameOverlayPositionMarker(CObject* object);
