#pragma once

// CWindowedBrowsableImage: a window that shows one browser item (a live drawing of a sequence,
// frame, font or skin theme). It sizes itself to the item's bounds, can centre it, passes
// presses into it, shows a tool tip, and can slide a new item in while the old one slides out.
// It owns its items and its click command; owned by its parent like every window.

#include <cstdint>
#include <memory>

#include "app/gui/window.h"

class CBrowsableImage;
class CJCommand;
class VirtualArray;

class CWindowedBrowsableImage : public CJWindow {
public:
    // Bounds at or below this mean that the item does not know its size.
    static constexpr int kUnknownBound = -9999;
    // The size of a window whose item does not know its size; the item's origin is its centre.
    static constexpr int kUnknownSize = 300;

    explicit CWindowedBrowsableImage(CJWindow* parent);
    // The item that the list registry's preview factory of the list makes for the name or
    // index; none when the list has no factory or no such item.
    CWindowedBrowsableImage(CJWindow* parent, VirtualArray& list, const char* itemName);
    CWindowedBrowsableImage(CJWindow* parent, VirtualArray& list, std::uint32_t index);
    ~CWindowedBrowsableImage() override;

    void Update(float seconds) override;
    void Draw(COffsetClippedProxyFrame& frame) override;
    // Children first, then the item, then the click command, then the parent (code
    // NotifyCode::Activated) for a left press.
    bool OnMouseDown(int button, IntPoint point) override;
    bool ShowToolTip(IntPoint point) override;

    // Replaces (and deletes) the item; the window takes the item's size.
    void SetImage(std::unique_ptr<CBrowsableImage> image);
    CBrowsableImage* GetImage() const { return m_Image.get(); }
    CBrowsableImage* GetPreviousImage() const { return m_Previous.get(); }
    // The item shown becomes the one sliding out, to the side of the direction (+1 or -1), over
    // the duration; the caller then sets the new item.
    void StartSlide(float seconds, int direction);
    float GetSlideProgress() const { return m_Progress; }
    void SetToolTip(const DString& text, bool flag);
    void SetFixedPosition(int x, int y);
    void SetClickCommand(std::unique_ptr<CJCommand> command);
    void SetCentring(bool horizontally, bool vertically);
    void SetNotifyOnClick(bool notify) { m_NotifyOnClick = notify; }
    IntPoint GetImageOffset() const { return m_Offset; }

private:
    void SetImageFromList(VirtualArray& list, int index);
    // Where the item's origin lies in the window, without the slide.
    IntPoint ImagePosition() const;

    std::unique_ptr<CBrowsableImage> m_Image;
    IRect m_Bounds{0, 0, 0, 0};
    IntPoint m_Offset{0, 0};
    std::unique_ptr<CBrowsableImage> m_Previous;
    IntPoint m_PreviousOffset{0, 0};
    float m_Progress = 1.0f;
    float m_Speed = 0;
    int m_Direction = 1;
    DString m_ToolTip;
    bool m_ToolTipFlag = false;
    bool m_CentreVertically = true;
    bool m_CentreHorizontally = true;
    IntPoint m_FixedPosition{0, 0};
    bool m_UseFixedPosition = false;
    bool m_NotifyOnClick = true;
    std::unique_ptr<CJCommand> m_ClickCommand;
};
