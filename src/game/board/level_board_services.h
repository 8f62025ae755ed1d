#pragma once
// The board services of the game: pieces and primitives reach the level in progress's records,
// the game manager's level prop and the game's tuning through them. Installed at start-up and
// kept until the shut-down; the tuning is read from the common data on first use, the shape hint
// from the play mode in force on every use.

#include <memory>

#include "game/board/board_services.h"
#include "pixels/frame_pixels.h"

class CPropParvelClickOnGlyphArea;
class CPropParvelLevel;

// What the console's debug commands switch, all off at start; process-wide.
struct BoardDebugToggles {
    bool showGridConnections = false;
    bool showPieceCentres = false;
    bool boardDragEnabled = false;
};
BoardDebugToggles& GetBoardDebugToggles();

class LevelBoardServices : public BoardServices {
public:
    const BoardTuning& GetTuning() override;
    // The next GetTuning reads the common data again.
    void ForgetTuning() { m_TuningRead = false; }

    CParvelPrimitive* FindOpenBoardPrimitive(std::uint32_t glyph, std::uint32_t u, std::uint32_t v,
                                             std::uint32_t w) override;
    CParvelPrimitive* FindClosedBoardPrimitive(std::uint32_t glyph, std::uint32_t u,
                                               std::uint32_t v, std::uint32_t w) override;
    void CloseBoardPrimitive(std::uint32_t glyph, CParvelPrimitive& primitive) override;
    std::uint32_t GetPlacedShapeCount(std::uint32_t glyph) override;
    CPropParvelShape* GetPlacedShape(std::uint32_t glyph, std::uint32_t index) override;
    void AddPlacedShape(std::unique_ptr<CPropParvelShape> shape, std::uint32_t glyph) override;
    std::unique_ptr<CPropParvelShape> RemovePlacedShape(std::uint32_t glyph,
                                                        CPropParvelShape& shape) override;
    void MarkShapeDirtyOnBoard(const CPropParvelShape& shape) override;
    bool IsPrimitiveInsideBoard(const CProp& level, const CParvelPrimitive& primitive) override;
    std::uint32_t GetClosedPrimitiveCount(std::uint32_t glyph) override;
    CParvelPrimitive* GetClosedPrimitive(std::uint32_t glyph, std::uint32_t index) override;
    std::int32_t GetPlacementSerial() override;

    bool IsGlyphTransitionActive() override;
    const CPropParvelGlyphStyleSheet* GetLevelGlyph(std::uint32_t glyph) override;
    std::uint32_t GetGlyphState(std::uint32_t glyph) override;
    // The current level's.
    float GetForcedShapeHintLevel() override;
    ListIndex GetCurrentMetaShape() override;
    void ScrollBoard(const IntPoint& offset) override;
    CProp* GetLevelText() override;

    // Only while there is a current player.
    void AddToLevelScore(std::int32_t points) override;
    // Kept in the level in progress.
    HintEyeTimers ReadHintEyeTimers() override;
    void WriteHintEyeTimers(const HintEyeTimers& timers) override;

    // The supply analysis of the play screen's conveyor; none without a conveyor.
    bool FindClosestPlacement(const CPropParvelShape& shape, float angleWeight, float maxCost,
                              FloatPoint& position, float& angle, float& cost) override;
    // The game manager's trap: armed until it begins to fire.
    TrapState GetTrapState() override;

    // The debug toggles of the console ("showconnect", "showcenter", "toggleboarddrag").
    bool ShowsGridConnections() override { return GetBoardDebugToggles().showGridConnections; }
    bool ShowsPieceCentres() override { return GetBoardDebugToggles().showPieceCentres; }
    bool IsBoardDragEnabled() override { return GetBoardDebugToggles().boardDragEnabled; }

    void AddObeliskSuccess(float amount) override;
    void SpawnParticleSystemAt(const FloatPoint& position, ListIndex particles,
                               bool recordedForGhosts) override;
    void AttachParticleSystem(CProp& prop, ListIndex particles) override;

    // The held pieces and the mice: the mouse controller's, the placement the level's.
    CPropParvelShape* GetShapeOnMouse(std::int32_t mouse) override;
    bool PlaceHeldShape(std::int32_t mouse) override;
    void BeginPowerBuildHold(CPropParvelShape& placed, std::int32_t mouse) override;
    void EndPowerBuildHold(std::int32_t mouse) override;
    bool IsFalconAttachedToMouse(std::int32_t mouse) override;
    void SetFalconAttachedToMouse(bool attached, std::int32_t mouse) override;
    bool IsFalconTargeting(const CPropParvelShape& shape) override;
    void LaunchFalconAtBoardShape(std::uint32_t glyph, CPropParvelShape& shape) override;
    void ShooFalconTargeting(const CPropParvelShape& shape) override;
    void SetPlayerMouseDragStart(const IntPoint& point, std::int32_t mouse) override;
    IntPoint GetPlayerMouseDragOffset(std::int32_t mouse) override;
    bool IsMousePressedInArea(std::int32_t mouse) override;
    void SetMousePressedInArea(bool pressed, std::int32_t mouse) override;
    bool IsMouseDragActive(std::int32_t mouse) override;
    void SetMouseDragActive(bool active, std::int32_t mouse) override;
    void ShowMenuCursor() override;
    // The first trash can of the playfield stack.
    bool GetTrashCanPosition(FloatPoint& position) override;

    // What the supply analysis and the conveyor read of the level being played.
    bool HasLevel() override;
    ListIndex GetPlaySetIndex() override;
    std::uint32_t GetGlyphCount() override;
    bool IsGlyphInPlay(std::uint32_t glyph) override;
    std::uint32_t GetOpenPrimitiveCount(std::uint32_t glyph) override;
    CParvelPrimitive* GetOpenPrimitive(std::uint32_t glyph, std::uint32_t index) override;
    bool IsInGlyphClickArea(const FloatPoint& point) override;
    std::uint32_t GetBoardChangeCounter() override;
    std::int32_t GetVerticalScroll() override;
    bool SimpleTestShape(const CPropParvelShape& shape, const FloatPoint& drop,
                         float angle) override;
    std::uint32_t TestForTighterFit(const CPropParvelShape& shape, const FloatPoint& drop,
                                    float angle, std::uint32_t bound) override;
    // The level's fit search; the click area is looked up once for it.
    void BeginFitSearch() override;
    void EndFitSearch() override;

private:
    CPropParvelClickOnGlyphArea* FindClickArea();

    BoardTuning m_Tuning;
    bool m_TuningRead = false;
    // While a fit search runs: how deep, the level it began on, the click area once found and,
    // without one, the level's board rectangle that stands for it.
    std::uint32_t m_FitSearchDepth = 0;
    CPropParvelLevel* m_SearchLevel = nullptr;
    bool m_SearchClickAreaKnown = false;
    CPropParvelClickOnGlyphArea* m_SearchClickArea = nullptr;
    bool m_SearchBoardRectKnown = false;
    IRect m_SearchBoardRect;
};

// Installs the services; answers the previous ones.
std::unique_ptr<BoardServices> InstallLevelBoardServices();
