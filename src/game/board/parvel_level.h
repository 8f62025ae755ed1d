#pragma once
// CPropParvelLevel: the game board. One stands in the level playfield, where it plays the current
// level: it builds the per-glyph board records into the level in progress, drives each glyph from
// play through its reveal to the scroll onto the next, decides where a dropped piece fits and
// places it, and draws the board from a cached frame that is redrawn only where it changed. Where
// a level is edited ("Is Play Mode" off) it is the glyph editor's canvas. The layer owns it; the
// game manager keeps a weak pointer to it.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "foundation/math/points.h"
#include "game/board/board_position_index.h"
#include "objects/properties/list_item_property.h"
#include "pixels/frame_pixels.h"
#include "props/prop.h"

class CABTransition;
class CDirtyRectFrame;
class CFrame;
class CFrameInterface;
class CGameBoardOpenPrimitives;
class CParvelPrimitive;
class CPropParvelGlyphStyleSheet;
class CPropParvelLevelStyleSheet;
class CPropParvelShape;
class CPropPositionMarker;
class CStatement;
class PrimitiveGrid;

class CPropParvelLevel : public CProp {
    PARVEL_CLASS(CPropParvelLevel, CProp);

public:
    // A landed primitive matches a board primitive closer than this.
    static constexpr float kSnapDistance = 3.0f;  // pixels
    // The answer of the tighter-fit test when the piece does not fit or sits too loose.
    static constexpr std::uint32_t kNoFit = 0xFFFFFFFFu;
    // The cached board holds the glyph in play and the next one below it.
    static constexpr std::int32_t kCachedFrameHeight = 954;  // pixels

    CPropParvelLevel();
    ~CPropParvelLevel() override;

    void HandleInput(const CMessage& message) override;
    void Update(float dt) override;
    // The board's pictures, which its first pass reads to know the board's size.
    bool ReadAheadShare() const override;
    void UpdateCachedFrame(float dt) override;
    void Draw() override;
    void DrawOverlay() override;
    void DrawEditor() override;

    bool IsPlayMode() const { return m_IsPlayMode; }
    void SetPlayMode(bool playMode) { m_IsPlayMode = playMode; }
    ListIndex GetBoardSequence() const { return m_BoardSequence; }
    void SetBoardSequence(ListIndex sequence) { m_BoardSequence = sequence; }
    std::int32_t GetPlacementEventId() const { return m_PlacementEventId; }
    // Counts placements, removals, completions and scrolls; the shape analysis recomputes when
    // it changes.
    std::uint32_t GetBoardChangeCounter() const { return m_BoardChangeCounter; }
    // True while any glyph completes or scrolls, or the whole level is complete: the conveyor,
    // falcons, obelisk and hint eye pause then.
    bool IsGlyphTransitionActive() const { return m_GlyphTransitionActive; }

    // --- The glyph machine ----------------------------------------------------------------------
    void ResetForNewAttempt();
    // Rebuilds what is not saved of a restored level in progress.
    void Resume();
    // One pass, at once, of the script of every glyph played so far, up to the first one still
    // to fill: what they set on the screen (which gadgets work and show) is not saved with a
    // game, and a resumed game must show it from its first frame, also while a glyph is revealed
    // and no script of its own runs.
    void RunScriptsOfGlyphsPlayed();
    void BuildBoardState();
    // Refills the glyph's open list from its style sheet; kRecentlyEditedGlyph for the level's
    // glyph being edited.
    void ResetGlyph(std::int32_t glyph);
    void ResetFirstGlyphInPlay();
    void CompleteGlyph(std::uint32_t glyph);
    void ForceCompleteGlyphs(bool all);
    void StartScroll();
    // Only the offset's y is used.
    void ScrollBoard(const IntPoint& offset);
    void RecordLevelWon();
    void PlayShapeRotateAudio();
    std::uint32_t CountOpenNeighbours(std::uint32_t glyph, std::uint32_t u, std::uint32_t v,
                                      std::uint32_t w);

    // --- Fits and placement ---------------------------------------------------------------------
    // Whether every primitive of the piece, dropped at the point and turned by the angle, lands on
    // an open board primitive of a glyph in play; allocates nothing.
    bool SimpleTestShape(const CPropParvelShape& shape, const FloatPoint& dropPoint, float angle);
    // The open neighbours of the matched primitives, kNoFit when the piece does not fit or the
    // count passes the bound; 0 without a level.
    std::uint32_t TestForTighterFit(const CPropParvelShape& shape, const FloatPoint& dropPoint,
                                    float angle, std::uint32_t bound);
    // Brackets a search of many fit tests over a board and pieces that do not change until it
    // ends (the supply analysis and the obelisk run such searches): meanwhile the tests keep what
    // they look up of the level, its glyphs in play, its grid, the primitives' kinds and the
    // piece. Searches may nest.
    void BeginFitSearch();
    void EndFitSearch();
    // Places the piece on the glyph in play that holds all of it; the level owns it then. Answers
    // false, and hands the piece back, when it does not fit.
    [[nodiscard]] bool PlaceShape(std::unique_ptr<CPropParvelShape>& shape, bool powerBuild);
    // Records a piece on a glyph without scoring; the level owns it then.
    void AddPlacedShape(std::unique_ptr<CPropParvelShape> shape, std::uint32_t glyph);
    // The same, and the piece takes the current placement serial (which does not advance).
    void AddPlacedShapeWithEventId(std::unique_ptr<CPropParvelShape> shape, std::uint32_t glyph);
    // Gives the piece's layers back to the board; the caller owns the piece then. Null when the
    // glyph does not hold it.
    [[nodiscard]] std::unique_ptr<CPropParvelShape> RemovePlacedShape(std::uint32_t glyph,
                                                                      CPropParvelShape& shape);

    // --- The board picture ----------------------------------------------------------------------
    IntPoint GetBoardSize() const;
    IRect GetBoardRect() const;
    bool IsPointInBoardRect(const IntPoint& point) const;
    bool IsPrimitiveInsideBoard(const CParvelPrimitive& primitive) const;
    // Tiles the board sequence downward from the top of the frame until a glyph's height is
    // covered.
    void DrawBoardSequence(CFrameInterface& frame) const;
    void DrawGlyphBackground(std::uint32_t glyph);
    CDirtyRectFrame* GetCachedBoardFrame();
    CDirtyRectFrame* GetSecondBoardFrame();
    CFrame* MakeSnapshot(bool opaque);
    // Makes one of the frames that a glyph's completion draws into (the second board frame, the
    // snapshot, the working frames of the glyph's reveal) when it is missing, so that the
    // completing pass does not allocate and clear it; answers whether it made one.
    bool MakeCompletionFramesAhead(std::uint32_t glyph);
    void MarkShapeDirty(const CPropParvelShape& shape);
    void MarkPrimitiveDirty(CParvelPrimitive& primitive);
    void RedrawCachedFrame();
    // Redraws what is dirty, where it lies within the rows [dirtyTop, dirtyBottom) of the board.
    void RedrawCachedFrameRows(std::int32_t dirtyTop, std::int32_t dirtyBottom);
    // In play, marks the board on the screen while what the cached board shows changes, before
    // the screen is drawn, so that what is drawn over the board there starts from its erased
    // picture.
    void MarkBoardOnScreen();
    // Before the screen erases what is marked, every draw: in play, draws the running reveal and
    // scroll transitions into the cached board and marks on the screen what they changed, so
    // that the screen redraws only that. The level's draw then shows the board without drawing
    // them again.
    void DrawTransitionsBeforeScreen();
    // Where the level's draw copies its cached board onto the screen (frame coordinates): the
    // board rectangle within the cached frame; empty outside play or before the frame exists.
    IRect GetCachedBoardArea() const;
    void ResetCachedFrame();
    void CopySecondFrameIntoCachedFrame();
    void PrepareNextGlyphFrame();
    void PrepareRevealedPicture(std::uint32_t glyph);
    // Draws the glyph's revealed picture into the second board frame ahead of its completion,
    // which takes it as it is while the board stands where it was drawn for and nothing else
    // drew into that frame. False, drawing nothing, while the frame serves a transition or a
    // ghost records what is drawn.
    bool PrepareRevealedPictureAhead(std::uint32_t glyph);
    std::int32_t GetCachedFrameOffset() const { return m_CachedFrameOffset; }
    // Where the particle markers of the glyph lie on the screen: the glyph's place on the
    // scrolled board, at the level's x.
    FPoint GetGlyphParticleOffset(std::uint32_t glyph) const;

    // --- Glyph editing (edit mode) ---------------------------------------------------------------
    // The mouse over the board goes to the game manager's glyph editing; true when it took it.
    bool HandleEditorInput(const CMessage& message);
    // Appends the board primitive to the edited glyph's open list, and a primitive of the same
    // cell and depth to the glyph itself. False, the primitive deleted, without an edited glyph
    // or for a cell the grid lacks.
    bool AddPrimitiveToEditedGlyph(std::unique_ptr<CParvelPrimitive> primitive);
    // The first open primitive of the edited glyph whose outline holds the point, with the glyph
    // and its index in the open list; null (and -1, -1) when none does.
    CParvelPrimitive* FindEditedGlyphPrimitiveAt(const FPoint& point, std::int32_t& glyph,
                                                 std::int32_t& index);
    // Each false when no open primitive lies under the point. Erasing also removes the glyph's
    // own primitive; painting takes the colour 0xRRGGBB at a fixed alpha.
    bool ErasePrimitiveAt(const FPoint& point);
    bool PaintPrimitiveAt(std::uint32_t packedColour, const FPoint& point);
    // False also when the board primitive has no counterpart in the glyph.
    bool SetPrimitiveDepthAt(std::int32_t depth, const FPoint& point);
    // Appends the prop to the edited glyph's list (revealed or game-board props) and saves the
    // level set; false when either failed.
    bool AddPropToCurrentGlyph(std::unique_ptr<CProp> prop, std::uint32_t list);
    bool AddParticleMarkerToCurrentGlyph(std::unique_ptr<CPropPositionMarker> marker);
    // Plays the edited glyph's reveal, or its change to the next glyph, over the board until a
    // click ends it; nothing for the change from the last glyph.
    void StartEditorTransitionPreview(bool nextGlyph);
    bool IsPreviewRunning() const { return m_PreviewRunning; }
    bool IsPreviewFinished() const { return m_PreviewFinished; }
    std::uint32_t GetHeldButtons() const { return m_HeldButtons; }

private:
    struct PrimitiveMatch;
    static bool IsMouseMessage(const CMessage& message);
    // The edited glyph's open primitive under the point and, in stored, its counterpart in the
    // glyph (null when it has none).
    CParvelPrimitive* FindEditedPrimitivePair(const FPoint& point, CParvelPrimitive*& stored);
    // While a transition preview runs: true when the message is used up by it.
    bool EndPreviewFor(const CMessage& message, bool inside, bool& handled);
    void UpdatePlay(float dt);
    // The level's worm spawner, then the worms in the list when the pass begins.
    void UpdateWorms(float dt);
    void UpdateGlyph(std::uint32_t glyph, float dt, bool& allComplete);
    void UpdateGlyphInPlay(std::uint32_t glyph, float dt);
    // Prepares, a step a pass, what the glyph's completion needs, so that the completing pass
    // does not do it all at once: the frames it draws into, then the sequences it shows, a prop
    // a pass; from half a second after the glyph came into play (kPassesBeforeReadingAhead). On
    // the level's last glyph the pictures of the ending that winning it brings up follow, one a
    // pass, then the pieces of the level after it in the set, then the campaign's sets that
    // winning looks up, one a pass.
    void ReadRevealedSequencesAhead(std::uint32_t glyph);
    // Reads one item a call of what entering the set's next level reads first, for its obelisk's
    // column: the level's play set, then each piece kind of it and the kind's picture. Answers
    // false once nothing is left to read.
    bool ReadNextLevelPiecesAhead();
    // The snapshot frame, made when it is missing or of another size than the board's.
    bool HasSnapshotFrame() const;
    CFrame& SnapshotFrame();
    // The sequences that the current level's glyphs reveal, sorted; the pixels of those that the
    // level played before revealed and this one does not are let go (their library reads them
    // back whole when they are next used), so that the pictures of the levels played do not
    // pile up over a run.
    std::vector<ListIndex> RevealedSequencesOfLevel() const;
    void ReleaseRevealedSequencesOfLastLevel();
    // The particles of the glyph's markers follow the markers on the board while its words show.
    void UpdateGlyphParticleMarkers(std::uint32_t glyph, float dt);
    void DrawGlyphParticleMarkers(std::uint32_t glyph);
    void UpdateLevelCompletion();
    void TidyBoardPowerUps();
    void PlayAudio(ListIndex audio) const;
    void RunStatement(CStatement* statement);
    void DeletePlacedShapes(std::uint32_t glyph);
    void DeleteBoardFrames();
    // The cached board goes to the next one made, by this level or another, as its memory.
    void LetGoOfCachedFrame();
    bool IsLayoutOnTop() const;

    // The fit tests' search: the open primitive of a glyph in play matching a landed primitive.
    CParvelPrimitive* FindLandingMatch(const CParvelPrimitive& piecePrimitive,
                                       const FloatPoint& target, float targetAngle,
                                       std::int32_t& requiredDepth, std::uint32_t& glyph);
    // Over the glyphs gathered (GatherLandingGlyphs), the same for every primitive of the piece;
    // onMatch(board primitive, glyph) sees each match and answers whether to go on.
    template <typename OnMatch>
    bool MatchLandings(const CPropParvelShape& shape, const FloatPoint& dropPoint, float angle,
                       OnMatch&& onMatch);
    // The piece's primitives with their offsets from its position, in m_PiecePrimitives; within
    // a search, once for each piece in turn.
    void GatherPiecePrimitives(const CPropParvelShape& shape);
    // The current level's glyph count; within a search, looked up once.
    std::uint32_t SearchGlyphCount();
    // The glyphs in play with their indexes, in m_LandingGlyphs; within a search, once.
    void GatherLandingGlyphs();
    // The rotational symmetry order of the primitive's kind; within a search, looked up once a
    // kind.
    std::uint32_t SymmetryOrderOf(const CParvelPrimitive& primitive);
    // The grid of the level's play set (null for none), and its type (-1 for none); within a
    // search, looked up once.
    const PrimitiveGrid* SearchGrid(std::int32_t& gridType);
    // CountOpenNeighboursOn for the glyph on the grid, remembered per grid entry until the
    // glyph's open cells change.
    std::uint32_t CountOpenNeighboursOfGlyph(std::uint32_t glyph, const PrimitiveGrid& grid,
                                             std::uint32_t u, std::uint32_t v, std::uint32_t w);
    // The open lists indexed by position, rebuilt when a list or its primitives changed.
    const BoardPositionIndex& GetOpenIndex(std::uint32_t glyph);
    // The grid positions (u, v, w) of the glyph's open list, sorted, kept beside its position
    // index and rebuilt with it.
    using GridCell = std::array<std::uint32_t, 3>;
    std::span<const GridCell> GetOpenCells(std::uint32_t glyph);
    // The glyph's open cells as a map over the entries of the grid given: an entry is 1 where an
    // open cell lies. Built from the open cells when they or the grid change.
    std::span<const std::uint8_t> GetOpenMap(std::uint32_t glyph, const PrimitiveGrid& grid);
    // CountOpenNeighbours on the grid given, against the glyph's open cells and, when given, their
    // map over that grid.
    static std::uint32_t CountOpenNeighboursOn(const PrimitiveGrid* grid,
                                               std::span<const GridCell> openCells,
                                               std::span<const std::uint8_t> openMap,
                                               std::uint32_t u, std::uint32_t v, std::uint32_t w);
    void MarkOpenIndexStale();
    void ScorePowerBuild(const CPropParvelShape& shape);
    // Lightning from a placed marked piece to the glyph's other marked piece, and its score.
    void StrikeChainLightning(CPropParvelShape& piece, std::uint32_t glyph);

    void DrawPlay();
    // The transition of a glyph that is revealed or scrolls; null for other glyphs.
    CABTransition* GetRunningTransition(std::uint32_t glyph) const;
    // Draws the running transitions into the cached board. A transition that marks what it
    // changes has that marked on the screen, when one is given; for the others the update marks
    // the whole board.
    void DrawTransitions(CDirtyRectFrame* screen);
    void DrawEditorView();
    void UpdateEditor(float dt);
    void UpdateEditorPreview(float dt);
    void DrawEditorPreview();
    CABTransition* GetPreviewTransition() const;
    // The glyph as it is played: background, game-board props and open primitives.
    void DrawGlyphAsPlayed(CDirtyRectFrame& frame, std::uint32_t glyph);

    ListIndex m_BoardSequence = 0;
    std::unique_ptr<CStatement> m_WhenGlyphCompleted;
    std::unique_ptr<CStatement> m_WhenLevelCompleted;
    bool m_IsPlayMode = false;
    ListIndex m_ShapePlacedAudio = 0;
    ListIndex m_ShapeRotateAudio = 0;
    ListIndex m_GlyphCompletedAudio = 0;
    ListIndex m_LevelCompletedAudio = 0;
    std::int32_t m_PlacementEventId = 1;

    std::uint32_t m_HeldButtons = 0;
    std::uint32_t m_BoardChangeCounter = 0;
    std::unique_ptr<CFrame> m_SnapshotFrame;
    std::unique_ptr<CDirtyRectFrame> m_CachedFrame;
    std::int32_t m_CachedFrameOffset = 0;
    // The cached board was made and has not been drawn into yet.
    bool m_CachedFrameUndrawn = false;
    std::unique_ptr<CDirtyRectFrame> m_SecondFrame;
    // The glyph whose revealed picture the second frame holds, drawn ahead, and where the board
    // stood then; no glyph when the frame holds anything else.
    struct RevealedPictureAhead {
        std::uint32_t glyph = 0xFFFFFFFF;
        std::int32_t verticalScroll = 0;
        std::int32_t cachedFrameOffset = 0;
        IntPoint position;
        bool operator==(const RevealedPictureAhead&) const = default;
    };
    RevealedPictureAhead m_RevealedPictureAhead;
    RevealedPictureAhead RevealedPictureFor(std::uint32_t glyph) const;
    // True once, and only when the second frame holds the glyph's revealed picture for the board
    // as it stands: the frame is then taken for the completion as it is.
    bool TakeRevealedPictureAhead(std::uint32_t glyph);
    bool SecondFrameServesATransition() const;
    bool m_PreviewRunning = false;
    bool m_PreviewIsNextGlyph = false;
    bool m_PreviewFinished = false;
    bool m_GlyphTransitionActive = false;
    // The running transitions were drawn before the screen's erase and not yet shown.
    bool m_TransitionsDrawnAhead = false;
    // The level was updated since the last draw ahead: its screen is among those shown, so it
    // will be drawn this frame. A level under a screen that hides it is neither.
    bool m_UpdatedSinceDraw = false;
    // The glyph whose revealed props are being read ahead and how many of them are done; none
    // at the start of an attempt.
    static constexpr std::uint32_t kNoReadAheadGlyph = 0xFFFFFFFF;
    std::uint32_t m_ReadAheadGlyph = kNoReadAheadGlyph;
    std::uint32_t m_ReadAheadProps = 0;
    // The first passes of a glyph in play draw the board whole, and those of a level or a lesson
    // read what it starts with, so its preparing waits this many passes.
    static constexpr std::uint32_t kPassesBeforeReadingAhead = 30;
    std::uint32_t m_ReadAheadWait = 0;
    // The props of the won screen and of the winning ending passed over in reading ahead, or
    // kCelebrationRead once all are read.
    static constexpr std::uint32_t kCelebrationRead = 0xFFFFFFFF;
    std::uint32_t m_WonScreenReadAhead = 0;
    std::uint32_t m_CelebrationReadAhead = 0;
    // The next level's piece kinds passed over in reading ahead, or kCelebrationRead once all
    // are read.
    std::uint32_t m_NextLevelReadAhead = 0;
    // The win is booked once per attempt.
    bool m_LevelWonRecorded = false;

    // Per glyph: the open list indexed by position, and the revision of the list it was built
    // from (scrolls clear them all).
    std::vector<BoardPositionIndex> m_OpenIndex;
    std::vector<std::uint64_t> m_OpenIndexRevision;
    std::vector<std::vector<GridCell>> m_OpenCells;
    // Per glyph: its open cells mapped over a grid's entries, and the U, V and W counts of the
    // grid they were mapped on (all zero when the open cells changed since).
    std::vector<std::vector<std::uint8_t>> m_OpenMap;
    std::vector<std::array<std::uint32_t, 3>> m_OpenMapShape;
    // Per glyph: the open neighbours of each entry of the grid named beside them, or
    // kNeighboursUnknown; forgotten with the map.
    static constexpr std::uint8_t kNeighboursUnknown = 0xFF;
    std::vector<std::vector<std::uint8_t>> m_OpenNeighbours;
    std::vector<const PrimitiveGrid*> m_OpenNeighboursGrid;
    std::vector<CParvelPrimitive*> m_Matched;
    // The glyphs in play with their open lists and indexes, for one fit test.
    struct LandingGlyph {
        std::uint32_t glyph;
        const CGameBoardOpenPrimitives* open;
        const BoardPositionIndex* index;
        // The glyph's map of open cells and its neighbour counts were brought up to date.
        bool neighboursChecked;
    };
    std::vector<LandingGlyph> m_LandingGlyphs;
    struct PiecePrimitive {
        const CParvelPrimitive* primitive;
        FloatPoint offset;
    };
    std::vector<PiecePrimitive> m_PiecePrimitives;
    // What a fit search has looked up so far; all of it is forgotten when the outermost search
    // ends.
    struct FitSearch {
        std::uint32_t depth = 0;
        bool glyphCountReady = false;
        std::uint32_t glyphCount = 0;
        // The piece whose primitives m_PiecePrimitives hold.
        const CPropParvelShape* piece = nullptr;
        bool landingsReady = false;
        bool gridReady = false;
        std::int32_t gridType = -1;
        const PrimitiveGrid* grid = nullptr;
        // By primitive kind (style index); 0 where not looked up yet, as no kind that matches
        // anything has symmetry order 0.
        std::vector<std::uint32_t> symmetryOrders;
    };
    FitSearch m_FitSearch;
    std::vector<CParvelPrimitive*> m_Candidates;
};

// Where the first level prop of the playfield stack stands, (0, 0) without one.
IntPoint GetLevelPropPosition();
// The board rectangle of the first level prop of the playfield stack; the last one found when
// there is none.
IRect GetLevelPropBoardRect();
