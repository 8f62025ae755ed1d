#pragma once
// The several-mice mode: each player's mouse with its own pointer, colour, cursor and held piece,
// sending its movements and clicks to the playfield with its own mouse index. While the mode is
// off, or no device can be told apart, the system mouse drives the game alone and sends its
// messages with the index kSystemMouseIndex. The player mice are process-wide, made on the first
// frame of the mode after their device appeared, and kept (with their colours, assignments and
// held pieces) until the program ends, also while the mode is off.
//
// The board's own part of each frame (held pieces, rotation, the power-build hold, the system
// mouse's pointer and cursor) comes through SeveralMiceHooks, which the game installs.

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/math/points.h"
#include "foundation/messages/message.h"
#include "pixels/color_value.h"
#include "props/pointer_to_be_nulled.h"
#include "props/prop.h"

class CFrameInterface;

// Mouse indices: -1 is the system mouse, and while the mode is off every index means it.
inline constexpr std::int32_t kSystemMouse = -1;
inline constexpr std::uint32_t kSystemMouseIndex = CMouseMessage::kSystemMouseIndex;

class PlayerMouse {
public:
    explicit PlayerMouse(std::uint32_t rawIndex) : m_RawIndex(rawIndex) {}
    PlayerMouse(const PlayerMouse&) = delete;
    PlayerMouse& operator=(const PlayerMouse&) = delete;
    // Deletes the held piece.
    ~PlayerMouse();

    std::uint32_t GetRawIndex() const { return m_RawIndex; }
    IntPoint GetPosition() const { return m_Position; }
    IntPoint GetPreviousPosition() const { return m_PreviousPosition; }
    void SetPosition(IntPoint at) { m_Position = at; }
    IntPoint GetDragStart() const { return m_DragStart; }
    void SetDragStart(IntPoint at) { m_DragStart = at; }
    std::uint32_t GetButtons() const { return m_Buttons; }
    std::uint32_t GetPreviousButtons() const { return m_PreviousButtons; }
    // The buttons that went down this frame, also those released again before it.
    std::uint32_t GetButtonsPressedThisFrame() const { return m_PressedThisFrame; }
    std::int32_t GetWheel() const { return m_Wheel; }
    std::int32_t GetPreviousWheel() const { return m_PreviousWheel; }

    const ColorValue& GetColor() const { return m_Color; }
    bool IsAssigned() const { return m_Assigned; }
    // The colour lock of a player: the mouse shows that colour until released.
    void Assign(const ColorValue& colour);
    void Unassign();

    // The piece the mouse holds (a board piece), owned.
    CProp* GetHeldPiece() const { return m_HeldPiece.get(); }
    void SetHeldPiece(std::unique_ptr<CProp> piece);
    [[nodiscard]] std::unique_ptr<CProp> TakeHeldPiece() { return std::move(m_HeldPiece); }
    // The piece just placed whose power-build hold runs, which the board owns.
    CProp* GetPowerBuildPiece() const;
    void SetPowerBuildPiece(CProp* piece);
    float GetHoldTime() const { return m_HoldTime; }
    void SetHoldTime(float seconds) { m_HoldTime = seconds; }
    bool IsFalconAttached() const { return m_FalconAttached; }
    void SetFalconAttached(bool attached) { m_FalconAttached = attached; }
    bool HasPlayedBuildUpSound() const { return m_BuildUpSoundPlayed; }
    void SetPlayedBuildUpSound(bool played) { m_BuildUpSoundPlayed = played; }

    // Reads the device and sends the mouse's messages with its index.
    void Update(std::uint32_t mouseIndex, float dt);

private:
    std::uint32_t m_RawIndex;
    IntPoint m_Position;
    IntPoint m_PreviousPosition;
    IntPoint m_DragStart;
    std::uint32_t m_Buttons = 0;
    std::uint32_t m_PreviousButtons = 0;
    std::uint32_t m_PressedThisFrame = 0;
    std::int32_t m_Wheel = 0;
    std::int32_t m_PreviousWheel = 0;
    ColorValue m_Color{255, 255, 255, 255};
    bool m_Assigned = false;
    std::unique_ptr<CProp> m_HeldPiece;
    PropPointer m_PowerBuildPiece;
    float m_HoldTime = 0;
    bool m_FalconAttached = false;
    bool m_BuildUpSoundPlayed = false;
};

// The board's part of the mice, installed by the game; the defaults do nothing.
class SeveralMiceHooks {
public:
    virtual ~SeveralMiceHooks() = default;
    // The system mouse's frame: its pointer, held piece, power build and cursor.
    virtual void UpdateSystemMouse(float dt);
    // A player mouse's frame after its messages: its power-build hold and its held piece.
    virtual void UpdatePlayerMouseGame(PlayerMouse& mouse, float dt);
    // Draws the mouse's held piece with its placement hint in place of the cursor; false when
    // there is none to draw now.
    virtual bool DrawHeldPiece(PlayerMouse& mouse, CFrameInterface& frame);
};

void InstallSeveralMiceHooks(SeveralMiceHooks* hooks);
SeveralMiceHooks& GetSeveralMiceHooks();

// The mode switch, off at start.
bool SeveralMiceEnabled();
void SetSeveralMiceEnabled(bool enabled);

// Deletes the player mice with their held pieces and switches the mode off: at shut-down, before
// the libraries that the pieces use are gone.
void ResetSeveralMice();

// The player mice, one per raw mouse in the devices' order.
std::uint32_t GetPlayerMouseTotal();
PlayerMouse* GetPlayerMouse(std::int32_t index);

// Once per frame, before the system mouse's messages: takes in the devices' input and, with the
// mode on and player mice present, lets each player mouse send its messages; else the system
// mouse runs.
void UpdateSeveralMice(float dt);
void UpdatePlayerMouse(PlayerMouse& mouse, float dt);
// Whether the system mouse's messages go to the playfield: while the mode is off, and also while
// it is on without a single player mouse, so that a host without raw input keeps its clicks.
bool ShouldDispatchSystemMouse();

// With the mode on and player mice present: hides the system cursor, draws every player mouse's
// cursor and answers true.
bool DrawPlayerMouseCursors(CFrameInterface& frame);
void DrawPlayerMouseCursor(PlayerMouse& mouse, CFrameInterface& frame);

// The colour locks of the several-mice selector button.
bool AssignPlayerMouse(std::int32_t index, const ColorValue& colour);
void UnassignPlayerMouse(std::int32_t index);
bool IsPlayerMouseTaken(std::int32_t index);

// Turns the system mouse's input state into messages for the playfield stack, with the index
// kSystemMouseIndex, while ShouldDispatchSystemMouse allows.
class SystemMouseMessages {
public:
    void Dispatch();

private:
    bool m_Started = false;
    IntPoint m_Position;
    std::uint32_t m_Buttons = 0;
};
