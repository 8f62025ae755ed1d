#pragma once
// The game's mouse controller. Every frame it reads the system mouse, moves the piece the player
// holds with the pointer, turns it by the wheel and the right button, runs the power-build hold
// that follows a placement, attaches and releases a falcon on right clicks, and chooses and draws
// the cursor; GameMiceHooks gives the player mice of the several-mice mode the same held-piece
// handling. It also answers the per-mouse operations that the board's props call. Index
// kSystemMouse (-1) always means the system mouse, and so does every index while the several-
// mice mode is off or has no player mouse to tell apart (a host without raw input keeps playing
// with the system mouse); otherwise an index selects a player mouse, and one that does not exist
// answers zero values and ignores writes.
//
// The piece held by the system mouse belongs to the level in progress ("Shape On System Mouse");
// a player mouse owns its own. The power-build piece stays on the board and is only referred to,
// through a pointer that is nulled when the piece goes.

#include <cstdint>
#include <memory>

#include "foundation/math/points.h"
#include "props/mice/several_mice.h"

class CFrameInterface;
class CSequence;
class CPropParvelShape;

// What the controller asks of the game around it; but for the held piece, the defaults show
// nothing.
class MouseControllerServices {
public:
    virtual ~MouseControllerServices() = default;
    // Draws a held piece with its placement hint (the ghost where it fits, its refusal), in place
    // of a cursor.
    virtual void DrawHeldPieceWithHint(CPropParvelShape& piece, CFrameInterface& frame,
                                       std::int32_t mouse);
    // The hint eye of the current screen stops showing while a placed piece is held.
    virtual void SwitchOffHintEye() {}
    // Whether a click at the point lies outside the board's click area and off every piece on the
    // conveyor, both being on the screen: a falcon on the mouse is let go then.
    virtual bool IsOffBoardAreaAndConveyor(const IntPoint& /*point*/) { return false; }
};

// Answers the previous services; null restores the defaults.
std::unique_ptr<MouseControllerServices> SetMouseControllerServices(
    std::unique_ptr<MouseControllerServices> services);
MouseControllerServices& GetMouseControllerServices();

// The held-piece part of the player mice.
class GameMiceHooks : public SeveralMiceHooks {
public:
    void UpdateSystemMouse(float dt) override;
    void UpdatePlayerMouseGame(PlayerMouse& mouse, float dt) override;
    bool DrawHeldPiece(PlayerMouse& mouse, CFrameInterface& frame) override;
};
// Installs GameMiceHooks as the several mice's hooks.
void InstallGameMouseController();

// --- Per-mouse operations -----------------------------------------------------------------------
IntPoint GetPlayerMousePosition(std::int32_t mouse);
IntPoint GetPlayerMouseMovement(std::int32_t mouse);
// The wheel steps of the last frame.
std::int32_t GetPlayerMouseWheelDelta(std::int32_t mouse);
std::uint32_t GetPlayerMouseButtons(std::int32_t mouse);
std::uint32_t GetPlayerMousePreviousButtons(std::int32_t mouse);
void SetPlayerMouseDragStart(const IntPoint& point, std::int32_t mouse);
IntPoint GetPlayerMouseDragOffset(std::int32_t mouse);
// Two flags that all mice share: a drag is under way, and a button went down inside the board
// area. A player mouse that does not exist reads them as false and leaves them alone.
void SetMouseDragActive(bool active, std::int32_t mouse);
bool IsMouseDragActive(std::int32_t mouse);
void SetMousePressedInArea(bool pressed, std::int32_t mouse);
bool IsMousePressedInArea(std::int32_t mouse);

CPropParvelShape* GetShapeOnMouse(std::int32_t mouse);
// The mouse takes the piece; one it held before is deleted.
void SetShapeOnMouse(std::unique_ptr<CPropParvelShape> piece, std::int32_t mouse);
// The held piece, which the caller owns then; null when none.
[[nodiscard]] std::unique_ptr<CPropParvelShape> TakeShapeOnMouse(std::int32_t mouse);

bool IsFalconAttachedToMouse(std::int32_t mouse);
// The cursor becomes the "Menu Cursor" sequence.
void ShowMenuCursor();
// A player mouse never carries a falcon. Letting a falcon go brings the menu cursor back.
void SetFalconAttachedToMouse(bool attached, std::int32_t mouse);

// The board area calls these when a held piece has just been placed and when the button comes
// up: the piece folds out if held long enough, else the placement is booked (or, for a piece
// with a statement for not folding, the piece comes back to the mouse).
void BeginPowerBuildHold(CPropParvelShape& placed, std::int32_t mouse);
void EndPowerBuildHold(std::int32_t mouse);
// The points the system mouse's placement will book, 0 when none is under way.
std::int32_t GetPendingPowerBuildPoints();
CPropParvelShape* GetPowerBuildShape(std::int32_t mouse);

// The player mice while the several-mice mode has some, else 1.
std::uint32_t GetPlayerMouseCount();
bool IsPlayerMouseAssigned(std::int32_t mouse);

// --- Each frame ---------------------------------------------------------------------------------
// The system mouse's frame; the several mice's update calls it through the hooks. Reads the input
// state's wheel before the screen's dispatch takes it.
void UpdateSystemMouse(float dt);
// After the playfield: the level editor's cursor, the player mice, the held piece or the cursor
// the game wants.
void DrawMouseCursors(CFrameInterface& frame);

// The cursor the game shows when nothing else decides; null gives the default "Menu Cursor".
void SetGameCursorSequence(CSequence* cursor);

// Forgets the system mouse's state (not its held piece, which the level in progress owns); at
// shut-down and between tests.
void ResetSystemMouse();
