/*
 * Turns mouse messages over the board into dropping a held piece, sending a falcon or dragging the
 * board. HandleInput sorts the messages by type and passes point, motion and mouse index on. What
 * must last between messages (pressed, dragging, falcon attached) is kept per mouse in
 * BoardServices, not in the prop. A left press inside the area notes the drag start, later moves
 * turn that press into a drag, and a left release or left double-click ends both.
 * GetGlyphClickAreaPolygon lends the prop's outline to other callers.
 */
#include "game/board/click_on_glyph_area.h"

#include "foundation/messages/message.h"
#include "foundation/messages/message_listener.h"
#include "game/board/board_services.h"
#include "game/board/parvel_shape.h"
#include "objects/reflection/class_registration.h"
#include "props/playfield_stack.h"

namespace {

constexpr std::uint32_t kLeftButton = 1;
// The interface's sound of refused input, which a piece dropped where it does not fit is too.
constexpr const char* kRefusedPlacementSound = "Player Error.wav";

// The system mouse, which has its own marker index, becomes -1; the other indices keep their
// value.
std::int32_t MouseOf(const CMouseMessage& message) {
    const std::uint32_t index = message.GetMouseIndex();
    return index == CMouseMessage::kSystemMouseIndex ? -1 : static_cast<std::int32_t>(index);
}

FPoint PointOf(const CMouseMessage& message) {
    return {static_cast<float>(message.GetPoint().x), static_cast<float>(message.GetPoint().y)};
}

}  // namespace

PARVEL_REGISTER(CPropParvelClickOnGlyphArea, 1.0f) {}

CPropParvelClickOnGlyphArea::CPropParvelClickOnGlyphArea() = default;
CPropParvelClickOnGlyphArea::~CPropParvelClickOnGlyphArea() = default;

CPropParvelClickOnGlyphArea* AsClickOnGlyphArea(CProp* prop) {
    return dynamic_cast<CPropParvelClickOnGlyphArea*>(prop);
}

const Polygon2D& GetGlyphClickAreaPolygon() {
    // Refilled from the prop on each call that finds one, so the move below starts from the
    // unmoved outline and does not add up. A caller that keeps the reference sees the polygon
    // change with a later call.
    static Polygon2D area;
    CPropParvelClickOnGlyphArea* prop = AsClickOnGlyphArea(
        GetPlayfieldStack().FindPropByClass(CPropParvelClickOnGlyphArea::SGetClassInfo()));
    if (prop != nullptr) {
        area.CopyFrom(prop->GetOutline());
        // An outline of one point or none is returned unmoved.
        if (area.GetCount() > 1) {
            FPoint at;
            prop->GetCurrentPosition(at);
            area.Translate(at.x, at.y);
        }
    }
    return area;
}

// Takes no point: a release ends the press and the drag wherever the mouse is, outside the area as
// well.
void CPropParvelClickOnGlyphArea::ReleaseMouse(std::int32_t mouse) {
    BoardServices& board = GetBoardServices();
    board.SetMousePressedInArea(false, mouse);
    board.SetMouseDragActive(false, mouse);
    board.EndPowerBuildHold(mouse);
}

void CPropParvelClickOnGlyphArea::SendFalcon(const FPoint& point, std::int32_t mouse) {
    BoardServices& board = GetBoardServices();
    const IPoint at{static_cast<std::int32_t>(point.x), static_cast<std::int32_t>(point.y)};
    for (std::uint32_t glyph = 0; glyph < board.GetGlyphCount(); ++glyph) {
        if (!board.IsGlyphInPlay(glyph))
            continue;
        // The piece drawn last lies on top.
        CPropParvelShape* target = nullptr;
        // The index is compared before it is lowered, so the unsigned count ends cleanly: three
        // pieces are tested as 2, 1, 0, stopping at the first that contains the point.
        for (std::uint32_t i = board.GetPlacedShapeCount(glyph); i-- > 0 && target == nullptr;) {
            CPropParvelShape* shape = board.GetPlacedShape(glyph, i);
            if (shape != nullptr && shape->ContainsPoint(at))
                target = shape;
        }
        // When a falcon already heads for the piece found, the pieces under it are not tried; the
        // search goes on with the next glyph.
        if (target == nullptr || board.IsFalconTargeting(*target))
            continue;
        board.LaunchFalconAtBoardShape(glyph, *target);
        board.SetFalconAttachedToMouse(false, mouse);
        board.ShowMenuCursor();
        break;
    }
    // A falcon let go over no piece flies off.
    board.SetFalconAttachedToMouse(false, mouse);
}

void CPropParvelClickOnGlyphArea::OnLeftButtonDown(const FPoint& point, std::int32_t mouse) {
    BoardServices& board = GetBoardServices();
    // Pieces are dropped only while a trap stands armed.
    if (CPropParvelShape* held = board.GetShapeOnMouse(mouse);
        held != nullptr && board.GetTrapState() == TrapState::kArmed) {
        // A held piece claims the press even when it cannot be dropped: outside the area or
        // without a level nothing happens, and no drag starts.
        if (!ContainsPoint(point) || !board.HasLevel())
            return;
        if (board.PlaceHeldShape(mouse)) {
            // held was read before the placing, so the piece object must live on when the board
            // takes it.
            board.BeginPowerBuildHold(*held, mouse);
        } else {
            held->ShowRefusal();
            CPlaySoundMessage refusal(kRefusedPlacementSound);
            CMessageListenerList::Get().Broadcast(refusal);
        }
        return;
    }
    if (board.IsFalconAttachedToMouse(mouse)) {
        if (ContainsPoint(point))
            SendFalcon(point, mouse);
        return;
    }
    // Also reached with a piece held while the trap is not armed, so a drag can start then too.
    if (ContainsPoint(point)) {
        board.SetPlayerMouseDragStart(
            {static_cast<std::int32_t>(point.x), static_cast<std::int32_t>(point.y)}, mouse);
        board.SetMousePressedInArea(true, mouse);
    }
}

void CPropParvelClickOnGlyphArea::OnMouseMoved(const IntPoint& motion, std::int32_t mouse) {
    BoardServices& board = GetBoardServices();
    if (!board.IsMouseDragActive(mouse) && board.IsMousePressedInArea(mouse)) {
        // An offset of (3, 0) gives 9 and is no drag yet; (3, 1) gives 10 and is.
        const IntPoint offset = board.GetPlayerMouseDragOffset(mouse);
        if (offset.x * offset.x + offset.y * offset.y > kDragStartDistanceSquared)
            board.SetMouseDragActive(true, mouse);
    }
    // Asked again after the step above, so the move that starts the drag already scrolls the
    // board.
    if (board.IsMouseDragActive(mouse) && board.HasLevel() && board.IsBoardDragEnabled())
        board.ScrollBoard(motion);
}

void CPropParvelClickOnGlyphArea::HandleInput(const CMessage& message) {
    if (message.IsOfType(CMouseDownMessage::TypeId())) {
        const auto& down = static_cast<const CMouseDownMessage&>(message);
        if ((down.GetButtons() & kLeftButton) != 0)
            OnLeftButtonDown(PointOf(down), MouseOf(down));
    } else if (message.IsOfType(CMouseUpMessage::TypeId())) {
        const auto& up = static_cast<const CMouseUpMessage&>(message);
        if ((up.GetButtons() & kLeftButton) != 0)
            ReleaseMouse(MouseOf(up));
    } else if (message.IsOfType(CMouseMovedMessage::TypeId())) {
        const auto& moved = static_cast<const CMouseMovedMessage&>(message);
        OnMouseMoved(moved.GetMotion(), MouseOf(moved));
    } else if (message.IsOfType(CMouseDoubleClickedMessage::TypeId())) {
        const auto& twice = static_cast<const CMouseDoubleClickedMessage&>(message);
        // A double-click of any button takes the falcon off the mouse; the press state is cleared
        // for the left one only.
        GetBoardServices().SetFalconAttachedToMouse(false, MouseOf(twice));
        if ((twice.GetButtons() & kLeftButton) != 0)
            ReleaseMouse(MouseOf(twice));
    }
}
