/*
 * Runs the player mice and decides each frame whether they or the system mouse drive the game.
 * UpdateSeveralMice pumps the devices, makes a player mouse for each record that has none yet, and
 * lets each one read its device and send its messages. The two lists run in step: player mouse n
 * reads raw record n and sends with index n. SystemMouseMessages::Dispatch comes after it and
 * keeps silent while player mice are in charge. The flag, the list and the hooks are process-wide
 * and have no lock.
 */
#include "props/mice/several_mice.h"

#include "app/input_state.h"
#include "frames/frame.h"
#include "frames/frame_interface.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "platform/backend.h"
#include "props/mice/raw_mouse_input.h"
#include "props/playfield_stack.h"
#include "props/prop.h"
#include "shapes/blits/transformed_blit.h"
#include "shapes/fonts/font_library.h"

namespace {

constexpr const char* kCursorSequenceName = "EditorMouseCursor";
constexpr const char* kUnassignedFontName = "small white";
constexpr const char* kUnassignedText = "unassigned";
constexpr std::int32_t kUnassignedTextOffset = 8;  // pixels right of the pointer
const ColorValue kFreeMouseColour(255, 255, 255, 255);

bool g_SeveralMiceEnabled = false;
// Held through pointers, so a PlayerMouse* handed out stays good while the list grows, until
// ResetSeveralMice.
std::vector<std::unique_ptr<PlayerMouse>> g_PlayerMice;
SeveralMiceHooks g_DefaultHooks;
SeveralMiceHooks* g_Hooks = &g_DefaultHooks;

// The cursor's picture, looked up by name once it exists.
CFrame* CursorFrame() {
    // Kept only once found: until the library has the sequence, each call searches again.
    static int index = -1;
    CSequenceLibrary& library = GetSequenceLibrary();
    if (index < 0)
        index = library.Find(kCursorSequenceName);
    if (index < 0)
        return nullptr;
    CSequence* sequence = library.GetByIndex(static_cast<std::uint32_t>(index));
    return sequence != nullptr && sequence->GetFrameCount() > 0 ? sequence->GetFrame(0) : nullptr;
}

CFont* UnassignedFont() {
    CFontLibrary& fonts = GetFontLibrary();
    const int index = fonts.Find(kUnassignedFontName);
    return index >= 0 ? fonts.GetByIndex(static_cast<std::uint32_t>(index)) : nullptr;
}

// A player mouse that the devices' order gives an index to, or null.
PlayerMouse* AssignablePlayerMouse(std::int32_t index) {
    // The index must fit both lists. A record gathered while the mode is off may have no player
    // mouse yet, and ClearMice can leave player mice without a record; both give null, as does
    // kSystemMouse (-1).
    if (index < 0 || static_cast<std::uint32_t>(index) >= GetRawMouseInput().GetMouseCount())
        return nullptr;
    return GetPlayerMouse(index);
}

void Send(const CMessage& message) {
    GetPlayfieldStack().HandleInput(message);
}

}  // namespace

// --- Player mice --------------------------------------------------------------------------------

PlayerMouse::~PlayerMouse() = default;

void PlayerMouse::Assign(const ColorValue& colour) {
    m_Color = colour;
    m_Assigned = true;
}

void PlayerMouse::Unassign() {
    m_Color = kFreeMouseColour;
    m_Assigned = false;
}

// A piece held before is deleted by the assignment; TakeHeldPiece first keeps it.
void PlayerMouse::SetHeldPiece(std::unique_ptr<CProp> piece) {
    m_HeldPiece = std::move(piece);
}

CProp* PlayerMouse::GetPowerBuildPiece() const {
    return static_cast<CProp*>(m_PowerBuildPiece.Get());
}

void PlayerMouse::SetPowerBuildPiece(CProp* piece) {
    m_PowerBuildPiece.Set(piece);
}

// Each call shifts the current state into the previous one, then reads the device. Reading empties
// the wheel steps and press bits, so a second reader of the same device would miss them. The move
// goes out first, so that a click follows the pointer to its new place.
void PlayerMouse::Update(std::uint32_t mouseIndex, float) {
    RawMouse* raw = GetRawMouseInput().GetMouse(m_RawIndex);
    if (raw == nullptr)
        return;
    m_PreviousPosition = m_Position;
    m_Position = {raw->GetX(), raw->GetY()};
    m_PreviousButtons = m_Buttons;
    m_Buttons = raw->GetButtons();
    m_PreviousWheel = m_Wheel;
    m_Wheel += raw->TakeWheelDelta();

    if (m_Position != m_PreviousPosition) {
        const IntPoint motion{m_Position.x - m_PreviousPosition.x,
                              m_Position.y - m_PreviousPosition.y};
        Send(CMouseMovedMessage(mouseIndex, m_Position, motion));
    }
    // A click that came and went between two frames still goes down and up, in that order.
    constexpr std::uint32_t kButtons = RawMouse::kLeft | RawMouse::kRight | RawMouse::kMiddle |
                                       RawMouse::kExtra1 | RawMouse::kExtra2;
    const std::uint32_t pressed = raw->ConsumePresses(kButtons);
    // With nothing held before or now and press bit 1 set, pressed is (0 | 1) & ~0 = 1 and
    // released is (0 | 1) & ~0 = 1, so both messages go out. A button held before is masked out of
    // pressed.
    m_PressedThisFrame = (m_Buttons | pressed) & ~m_PreviousButtons;
    const std::uint32_t released = (m_PreviousButtons | m_PressedThisFrame) & ~m_Buttons;
    if (m_PressedThisFrame != 0)
        Send(CMouseDownMessage(mouseIndex, m_PressedThisFrame, m_Position));
    if (released != 0)
        Send(CMouseUpMessage(mouseIndex, released, m_Position));
}

// --- Hooks --------------------------------------------------------------------------------------

void SeveralMiceHooks::UpdateSystemMouse(float) {}
void SeveralMiceHooks::UpdatePlayerMouseGame(PlayerMouse&, float) {}
bool SeveralMiceHooks::DrawHeldPiece(PlayerMouse&, CFrameInterface&) {
    return false;
}

// The hooks are not owned and must outlive their use; null brings back the defaults, so g_Hooks is
// never null.
void InstallSeveralMiceHooks(SeveralMiceHooks* hooks) {
    g_Hooks = hooks != nullptr ? hooks : &g_DefaultHooks;
}

SeveralMiceHooks& GetSeveralMiceHooks() {
    return *g_Hooks;
}

// --- The mode -----------------------------------------------------------------------------------

bool SeveralMiceEnabled() {
    return g_SeveralMiceEnabled;
}

void SetSeveralMiceEnabled(bool enabled) {
    g_SeveralMiceEnabled = enabled;
}

// The devices' records and the installed hooks stay. Once the mode is on again, UpdateSeveralMice
// makes a fresh, unassigned player mouse for each record.
void ResetSeveralMice() {
    g_PlayerMice.clear();
    g_SeveralMiceEnabled = false;
}

std::uint32_t GetPlayerMouseTotal() {
    return static_cast<std::uint32_t>(g_PlayerMice.size());
}

PlayerMouse* GetPlayerMouse(std::int32_t index) {
    if (index < 0 || static_cast<std::uint32_t>(index) >= g_PlayerMice.size())
        return nullptr;
    return g_PlayerMice[static_cast<std::uint32_t>(index)].get();
}

void UpdateSeveralMice(float dt) {
    CRawMouseInput& raw = GetRawMouseInput();
    // Also pumped while the mode is off, so the devices are already known when it is switched on.
    raw.PumpRawInput(platform::GetBackend().GetMouseDevices());
    if (!g_SeveralMiceEnabled) {
        g_Hooks->UpdateSystemMouse(dt);
        return;
    }
    // A new device's player mouse starts where the system pointer is, and so does its device.
    while (g_PlayerMice.size() < raw.GetMouseCount()) {
        const auto rawIndex = static_cast<std::uint32_t>(g_PlayerMice.size());
        const IntPoint at = CInputState::Get().GetMousePosition();
        RawMouse& device = *raw.GetMouse(rawIndex);
        // With the mode off the record may have moved its own pointer for a while, so it is set to
        // the system pointer and its gathered wheel steps are dropped.
        device.SetX(at.x);
        device.SetY(at.y);
        (void)device.TakeWheelDelta();
        auto mouse = std::make_unique<PlayerMouse>(rawIndex);
        mouse->SetPosition(at);
        // The index is passed directly, since the mouse is not in the list yet. Device and mouse
        // stand on the same point, so no move is sent, but waiting presses are.
        mouse->Update(rawIndex, 0);  // takes the position as its previous one too
        mouse->SetDragStart(at);
        g_PlayerMice.push_back(std::move(mouse));
    }
    if (g_PlayerMice.empty()) {
        g_Hooks->UpdateSystemMouse(dt);
        return;
    }
    // Message handlers and hooks run inside this loop, so they must not add to the list or clear
    // it.
    for (const auto& mouse : g_PlayerMice)
        UpdatePlayerMouse(*mouse, dt);
}

void UpdatePlayerMouse(PlayerMouse& mouse, float dt) {
    std::uint32_t index = 0;
    while (index < g_PlayerMice.size() && g_PlayerMice[index].get() != &mouse)
        ++index;
    mouse.Update(index, dt);
    g_Hooks->UpdatePlayerMouseGame(mouse, dt);
}

// The exact opposite of the test in DrawPlayerMouseCursors; the two have to change together, or
// the pointer drawn would not be the one that clicks.
bool ShouldDispatchSystemMouse() {
    return !g_SeveralMiceEnabled || g_PlayerMice.empty();
}

// --- Cursors ------------------------------------------------------------------------------------

bool DrawPlayerMouseCursors(CFrameInterface& frame) {
    if (!g_SeveralMiceEnabled || g_PlayerMice.empty())
        return false;
    (void)CInputState::Get().HideCursor();
    for (const auto& mouse : g_PlayerMice)
        DrawPlayerMouseCursor(*mouse, frame);
    return true;
}

void DrawPlayerMouseCursor(PlayerMouse& mouse, CFrameInterface& frame) {
    CFrame* cursor = CursorFrame();
    if (cursor == nullptr)
        return;
    if (g_Hooks->DrawHeldPiece(mouse, frame))
        return;
    const IntPoint at = mouse.GetPosition();
    CBlitXParams blit(cursor, static_cast<float>(at.x), static_cast<float>(at.y), 0.0f, 1.0f, 1.0f,
                      mouse.GetColor(), 0, 0.0f, 0.0f);
    (void)frame.DrawRenderable(blit);
    if (!mouse.IsAssigned()) {
        if (CFont* font = UnassignedFont())
            font->DrawTextA(frame, at.x + kUnassignedTextOffset, at.y, kUnassignedText);
    }
}

// --- Colour locks -------------------------------------------------------------------------------

bool AssignPlayerMouse(std::int32_t index, const ColorValue& colour) {
    PlayerMouse* mouse = AssignablePlayerMouse(index);
    if (mouse == nullptr || mouse->IsAssigned())
        return false;
    mouse->Assign(colour);
    return true;
}

void UnassignPlayerMouse(std::int32_t index) {
    if (PlayerMouse* mouse = AssignablePlayerMouse(index))
        mouse->Unassign();
}

bool IsPlayerMouseTaken(std::int32_t index) {
    const PlayerMouse* mouse = AssignablePlayerMouse(index);
    return mouse != nullptr && mouse->IsAssigned();
}

// --- The system mouse's messages ----------------------------------------------------------------

void SystemMouseMessages::Dispatch() {
    const CInputState& input = CInputState::Get();
    const IntPoint at = input.GetMousePosition();
    const std::uint32_t buttons = input.GetMouseButtons();
    // The first call only records a starting point, so a button already down sends nothing.
    if (!m_Started) {
        m_Started = true;
        m_Position = at;
        m_Buttons = buttons;
        return;
    }
    const IntPoint before = m_Position;
    const std::uint32_t held = m_Buttons;
    m_Position = at;
    m_Buttons = buttons;
    // Tested after the state is stored: when the player mice give way, the next difference covers
    // one call and not all the motion in between.
    if (!ShouldDispatchSystemMouse())
        return;
    if (at != before)
        Send(CMouseMovedMessage(kSystemMouseIndex, at, {at.x - before.x, at.y - before.y}));
    if (const std::uint32_t down = buttons & ~held)
        Send(CMouseDownMessage(kSystemMouseIndex, down, at));
    if (const std::uint32_t up = held & ~buttons)
        Send(CMouseUpMessage(kSystemMouseIndex, up, at));
}
