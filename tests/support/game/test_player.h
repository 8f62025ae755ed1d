#pragma once
// A player for tests that plays the level in progress with the mouse alone. It reads the game's
// state to decide (the glyph's open cells, the belt's pieces, the piece on the mouse), and acts
// only through mouse events injected into the headless back end: it clicks a piece on the belt to
// take it, turns it with right clicks or the wheel, moves it over the cells it should cover and
// clicks there. The caller gives it the way to run one frame of the game, so that it plays a
// level set up by hand as well as the real application.

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "foundation/math/points.h"
#include "platform/events.h"

class CParvelPrimitive;
class CProp;
class CPropParvelShape;

namespace platform {
class HeadlessEvents;
}

namespace fixtures {

// A person's pace: each glide and rest of a gesture lasts this long, and a piece takes five of
// them (the rest after the last drop, the glide to the belt, the rest there, the glide to the
// board and the aim), so that no two pieces are set less than three seconds apart.
constexpr float kHumanPace = 0.6f;
constexpr float kHumanSecondsPerPiece = 3;

// Where to put one piece: the belt item to take (its index in belt order, or none for the piece
// already on the mouse), the angle index to turn it to, and where the pointer drops it.
struct PieceMove {
    static constexpr std::int32_t kHeldPiece = -1;
    std::int32_t beltItem = kHeldPiece;
    std::int32_t angleIndex = 0;
    IntPoint drop;
    std::uint32_t cells = 0;
    // Open cells around the piece that it leaves open; fewer means a tighter fit.
    std::uint32_t openAround = 0;
};

// The best move for the glyph's open cells: the most cells covered, then the tightest fit, then
// the piece nearest the belt's front. The candidates are the belt's pieces that are on the
// screen, or only the held piece when there is one. To grow, only a piece that can (its
// fold-out) is chosen, at a place that leaves open cells beside it.
std::optional<PieceMove> ChoosePieceMove(std::uint32_t glyph, bool toGrow = false);

// Every place where the piece of this kind, turned to the angle index, covers only open cells of
// the glyph. The pointer positions are whole pixels, as the mouse gives them.
std::vector<PieceMove> FindPlacements(std::uint32_t styleSheetIndex, std::int32_t angleIndex,
                                      std::uint32_t glyph);

// The first glyph of the level in progress that is being played and still has open cells, or
// none.
std::optional<std::uint32_t> FindGlyphToFill();

class TestPlayer {
public:
    using RunFrame = std::function<void()>;
    TestPlayer(platform::HeadlessEvents& events, RunFrame runFrame);

    // --- The mouse
    // --------------------------------------------------------------------------------
    // Moves the pointer there: at once, or at a hand's pace in a glide that lasts that long.
    void MoveTo(const IntPoint& point);
    // Moves there, presses and lets go, a frame for each (or holding the button that much
    // longer), and rests a while at a hand's pace.
    void ClickAt(const IntPoint& point, platform::MouseButton button = platform::kMouseLeft,
                 float holdSeconds = 0);
    void Frames(float seconds);
    void Frame();

    // --- Play
    // ------------------------------------------------------------------------------------- Plays
    // until every glyph of the level is filled, or until the game time runs out or nothing can be
    // placed for that long. Answers whether the level was filled; Failure() says why not.
    bool FillLevel(float maxSeconds);
    // Plays the same way until the condition holds (answers true), or fails as FillLevel does.
    bool PlayUntil(const std::function<bool()>& done, float maxSeconds);
    // Places one piece by the move, holding the button down that long after the press (as a
    // player grows a piece that can); answers whether the board took it.
    bool Play(const PieceMove& move, float holdSeconds = 0);
    // Takes the belt item and drops it on the trash can that stands at the point; answers
    // whether the can took it.
    bool Trash(std::int32_t beltItem, const IntPoint& can);
    // Clicks the first power-up on the screen's part of the belt, while no piece is held;
    // answers whether there was one.
    bool UsePowerUp();
    // A hand's pace: each glide of the pointer and each rest after a gesture lasts this long, so
    // that a recording of the play can be followed by eye; 0 (the default) plays at once.
    void SetPace(float secondsPerGesture) { m_Pace = secondsPerGesture; }

    std::uint32_t GetPiecesPlaced() const { return m_PiecesPlaced; }
    // The least game time between two pieces set one after the other, by the frames this player
    // ran; a large number until two have been set.
    float GetShortestTimeBetweenPieces() const { return m_ShortestTimeBetweenPieces; }
    std::uint32_t GetPiecesPutBack() const { return m_PiecesPutBack; }
    std::uint32_t GetPowerUpsUsed() const { return m_PowerUpsUsed; }
    const std::string& Failure() const { return m_Failure; }

private:
    // Takes the belt item with a click at its centre; answers the piece now on the mouse.
    CPropParvelShape* TakeFromBelt(std::int32_t beltItem);
    void ClickOnBeltItem(const CProp& item);
    // Turns the held piece to the angle index, the shorter way round, and waits until it stands
    // still.
    void TurnTo(CPropParvelShape& piece, std::int32_t angleIndex);
    void PutBack();

    platform::HeadlessEvents& m_Events;
    RunFrame m_RunFrame;
    float m_Time = 0;
    float m_Pace = 0;
    IntPoint m_Pointer;
    std::uint32_t m_PiecesPlaced = 0;
    std::optional<float> m_LastPieceTime;
    float m_ShortestTimeBetweenPieces = std::numeric_limits<float>::max();
    std::uint32_t m_PiecesPutBack = 0;
    std::uint32_t m_PowerUpsUsed = 0;
    std::string m_Failure;
};

}  // namespace fixtures
