/*
 * Shows a browser item in a window and slides from one item to the next. An item comes in through
 * SetImage, directly or from a list's factory, and its bounds set the window's size and the offset
 * of its origin. For a slide, StartSlide has to come before SetImage, because it moves the current
 * item and its offset aside. Update then carries m_Progress from 0 to 1, and Draw turns that into
 * a sideways shift of both items. Draw and OnMouseDown share ImagePosition, so presses are
 * measured from the item's resting place.
 */
#include "app/gui/windowed_browsable_image.h"

#include <cmath>
#include <numbers>

#include "app/gui/command.h"
#include "foundation/math/fast_trig.h"
#include "frames/browsable_image.h"
#include "frames/proxies/proxy_frame.h"
#include "objects/libraries/list_registry.h"
#include "objects/lists/virtual_array.h"
#include "pixels/blit_type_list.h"
#include "pixels/normal_blit_type.h"

namespace {

// The sine over a quarter turn runs from 0 to 1, quickly at first and slowing towards the end,
// which eases the slide into place.
constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2.0f;
constexpr int kNoHighlight = -1;
constexpr int kBelowCursor = -1;
constexpr int kHighlightLength = 1;

}  // namespace

CWindowedBrowsableImage::CWindowedBrowsableImage(CJWindow* parent)
    : CJWindow(parent, "~CWindowedBrowsableImage") {
    // With alpha 0, Draw skips the background fill until another colour is set.
    SetColour0(ColorValue(0, 0, 0, 0));
}

CWindowedBrowsableImage::CWindowedBrowsableImage(CJWindow* parent, VirtualArray& list,
                                                 const char* itemName)
    : CWindowedBrowsableImage(parent) {
    SetImageFromList(list, list.Find(itemName));
}

CWindowedBrowsableImage::CWindowedBrowsableImage(CJWindow* parent, VirtualArray& list,
                                                 std::uint32_t index)
    : CWindowedBrowsableImage(parent) {
    SetImageFromList(list, static_cast<int>(index));
}

CWindowedBrowsableImage::~CWindowedBrowsableImage() = default;

// The window keeps what it has when the list has no record or factory, the index is negative, or
// the view made is not a CBrowsableImage; such a view is deleted on return.
void CWindowedBrowsableImage::SetImageFromList(VirtualArray& list, int index) {
    const ListRegistry::Record* record = GetListRegistry().FindRecord(&list);
    if (record == nullptr || record->itemViewFactory == nullptr || index < 0)
        return;
    std::unique_ptr<ItemView> view =
        record->itemViewFactory(list.GetFolderTree(), static_cast<std::uint32_t>(index));
    // Ownership changes type here: the view is released before the new pointer takes it, so that
    // it never has two owners.
    auto* image = dynamic_cast<CBrowsableImage*>(view.get());
    if (image == nullptr)
        return;
    (void)view.release();
    SetImage(std::unique_ptr<CBrowsableImage>(image));
}

// A null image empties the window but leaves its size and offset as they were.
void CWindowedBrowsableImage::SetImage(std::unique_ptr<CBrowsableImage> image) {
    m_Image = std::move(image);
    if (!m_Image)
        return;
    m_Image->GetBounds(m_Bounds);
    // Bounds from (-20, -10) to (80, 40) give a window of 100 by 50 and an offset of (20, 10),
    // which brings the item's top left corner to the window's.
    if (m_Bounds.right > kUnknownBound && m_Bounds.bottom > kUnknownBound) {
        SetSize(m_Bounds.right - m_Bounds.left, m_Bounds.bottom - m_Bounds.top);
        m_Offset = IntPoint{-m_Bounds.left, -m_Bounds.top};
    } else {
        SetSize(kUnknownSize, kUnknownSize);
        m_Offset = IntPoint{kUnknownSize / 2, kUnknownSize / 2};
    }
}

// A duration of 2 seconds gives a speed of 0.5, so an Update of 0.1 seconds adds 0.05. Starting
// again during a slide deletes the item that was still sliding out.
void CWindowedBrowsableImage::StartSlide(float seconds, int direction) {
    m_Previous = std::move(m_Image);
    // Saved because SetImage overwrites m_Offset for the new item.
    m_PreviousOffset = m_Offset;
    m_Progress = 0;
    m_Direction = direction;
    m_Speed = seconds > 0 ? 1.0f / seconds : 0;
    if (seconds <= 0) {
        // Nothing to slide over: the old item is gone at once.
        m_Previous.reset();
        m_Progress = 1.0f;
    }
}

void CWindowedBrowsableImage::SetToolTip(const DString& text, bool flag) {
    m_ToolTip = text;
    m_ToolTipFlag = flag;
}

void CWindowedBrowsableImage::SetFixedPosition(int x, int y) {
    m_FixedPosition = IntPoint{x, y};
    m_UseFixedPosition = true;
}

void CWindowedBrowsableImage::SetClickCommand(std::unique_ptr<CJCommand> command) {
    m_ClickCommand = std::move(command);
}

void CWindowedBrowsableImage::SetCentring(bool horizontally, bool vertically) {
    m_CentreHorizontally = horizontally;
    m_CentreVertically = vertically;
}

void CWindowedBrowsableImage::Update(float seconds) {
    if (m_Image)
        m_Image->Update(seconds);
    if (m_Previous)
        m_Previous->Update(seconds);
    // Progress 1 is the resting state. The old item is deleted on reaching it, and the overshoot
    // is cut off so that the shift in Draw ends at 0.
    if (m_Progress < 1.0f) {
        m_Progress += seconds * m_Speed;
        if (m_Progress >= 1.0f) {
            m_Previous.reset();
            m_Progress = 1.0f;
        }
    }
    CJWindow::Update(seconds);
}

// A fixed position replaces both offset and centring. Otherwise an item 60 wide in a window of 100
// with offset 5 lies at 5 + 20 = 25.
IntPoint CWindowedBrowsableImage::ImagePosition() const {
    if (m_UseFixedPosition)
        return m_FixedPosition;
    const int imageWidth = m_Bounds.right - m_Bounds.left;
    const int imageHeight = m_Bounds.bottom - m_Bounds.top;
    const int cx = m_CentreHorizontally ? (GetWidth() - imageWidth) / 2 : 0;
    const int cy = m_CentreVertically ? (GetHeight() - imageHeight) / 2 : 0;
    return IntPoint{m_Offset.x + cx, m_Offset.y + cy};
}

void CWindowedBrowsableImage::Draw(COffsetClippedProxyFrame& frame) {
    const ColorValue& background = GetColour(0);
    if (background.GetAlpha() != 0)
        frame.FillRect(IRect{0, 0, GetWidth(), GetHeight()}, background);
    // With width 200, direction 1 and progress 0.5, slide is about 141: the new item stands 59
    // left of its place and the old one 141 right of its own.
    const int slide =
        static_cast<int>(FastSin(m_Progress * kQuarterTurn) * static_cast<float>(GetWidth()));
    if (m_Image) {
        IntPoint position = ImagePosition();
        position.x += (slide - GetWidth()) * m_Direction;
        m_Image->Draw(frame, position);
    }
    if (m_Previous)
        m_Previous->Draw(frame,
                         IntPoint{m_PreviousOffset.x + slide * m_Direction, m_PreviousOffset.y});
    // Items may leave the blit alphas changed.
    DefaultBlitType.SetAlpha(1.0f);
    if (CBlitType* mask = FindBlitType(kDefaultBlitTypeName))
        mask->SetAlpha(1.0f);
    // Comes last, so that whatever the base class draws lies over the items.
    CJWindow::Draw(frame);
}

bool CWindowedBrowsableImage::OnMouseDown(int button, IntPoint point) {
    if (CJWindow::OnMouseDown(button, point))
        return true;
    if (m_Image) {
        const IntPoint position = ImagePosition();
        const IRect& screen = GetScreenRect();
        // From screen to item coordinates: a press at x 130 in a window at 100 whose item lies at
        // 20 reaches the item as 10.
        const IntPoint local{point.x - screen.left - position.x, point.y - screen.top - position.y};
        if (m_Image->Click(button, local))
            return true;
    }
    // The item was offered any button; the command and the notice to the parent are for the left
    // one, and a command takes the place of the notice.
    if (button != MouseButton::Left)
        return false;
    if (m_ClickCommand) {
        m_ClickCommand->Run();
        return true;
    }
    if (m_NotifyOnClick) {
        NotifyParent(NotifyCode::Activated);
        return true;
    }
    return false;
}

// Without a text of its own the window leaves the tool tip to the base class.
bool CWindowedBrowsableImage::ShowToolTip(IntPoint point) {
    if (m_ToolTip.IsEmpty())
        return CJWindow::ShowToolTip(point);
    ShowToolTipFor(m_ToolTipFlag, kNoHighlight, m_ToolTip, kBelowCursor, kBelowCursor,
                   kHighlightLength);
    return true;
}
