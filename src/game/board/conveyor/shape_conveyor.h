#pragma once
// CPropParvelShapeConveyor: the belt on which new pieces and conveyor power-ups reach the player.
// A move path: distance 0 is where items enter, the end of the path is where they pile up. Every
// frame it advances its items at a fixed speed, stops each short of the one in front, measures
// how full it is and asks for a new piece when the generation interval has passed; the player
// takes pieces off it, puts held pieces back, uses power-ups and sends falcons after pieces. The
// belt's items are not the prop's: they are kept by the conveyor services (the level in
// progress), so that a suspended game keeps them. The layer owns the prop; the prop owns its
// supply analysis.
//
// The belt sits in the strip x < 110, y < 535 at the left of the screen, its items entering from
// above the top edge and travelling towards larger y.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "game/board/conveyor/largest_possible_shape_magic.h"
#include "props/paths/move_path.h"

class CMouseDownMessage;
class CPropParvelShape;

class CPropParvelShapeConveyor : public CPropMovePath {
    PARVEL_CLASS(CPropParvelShapeConveyor, CPropMovePath);

public:
    // The interval when no piece may come by time.
    static constexpr float kNever = 9e9f;
    // The strip of the screen that holds the belt.
    static constexpr std::int32_t kStripRight = 110;
    static constexpr std::int32_t kStripBottom = 535;
    // An item reaching above this is jammed; the usable height of the belt starts here.
    static constexpr float kJamLine = 14.0f;
    // Items entirely above this line are brought onto the screen at once.
    static constexpr float kVisibleLine = 10.0f;
    // How close to a piece a click on the belt still picks it.
    static constexpr float kPickRadiusSquared = 10000.0f;
    // The pause before the first timed piece of an attempt.
    static constexpr float kResetPause = 0.01f;

    CPropParvelShapeConveyor();
    ~CPropParvelShapeConveyor() override;

    void HandleInput(const CMessage& message) override;
    void Update(float dt) override;
    void Draw() override;
    void DrawOverlay() override;

    // --- The belt -------------------------------------------------------------------------------
    // Appends the piece or power-up at the entry and restarts the generation timer.
    void AddToConveyor(std::unique_ptr<CProp> prop);
    // Puts the piece or power-up into the first gap from the front.
    void InsertIntoFirstGap(std::unique_ptr<CProp> prop);
    // Puts the held piece back where it is nearest the path, making room; the belt takes it and
    // answers true. False, and the piece handed back, when it is too far from the path or there
    // is no room.
    [[nodiscard]] bool PutShapeBack(std::unique_ptr<CPropParvelShape>& shape);
    // Removes the piece nearest the entry; false when the belt holds none.
    bool DestroyLastShape();
    void DestroyAllShapes();
    // A power-up of the kind, or of a kind drawn from the level's probabilities for -1; null
    // without a level or when no kind may be drawn.
    [[nodiscard]] std::unique_ptr<CProp> CreatePowerUp(std::int32_t kind);
    // Draws a power-up and puts it into the first gap; the new power-up or null.
    CProp* AddRandomPowerUp();

    // The packed run at the end of the path over the usable height, in [0, 1]; 0 while the front
    // item still moves.
    float GetFullness() const;
    // The items' lengths over the usable height (not clamped).
    float GetItemFill() const;
    // The power-ups' lengths over the usable height, in [0, 1].
    float GetPowerUpFill() const;
    LargestPossibleShapeMagic& GetShapeAnalysis();
    // Assigned player mice holding a piece of the kind (any kind for 0).
    std::uint32_t CountShapesOnMice(ListIndex style) const;
    bool IsPointOnAnyShape(const IPoint& point) const;
    void SetVerticalOffset(float y) { m_VerticalOffset = y; }
    float GetVerticalOffset() const { return m_VerticalOffset; }
    bool IsJammed() const { return m_Jammed; }
    float GetFreeLength() const { return m_FreeLength; }
    float GetPackedLength() const { return m_PackedLength; }
    void SetGenerating(bool generating) { m_Generating = generating; }
    void SetPauseTime(float seconds) { m_PauseTime = seconds; }
    float GetPauseTime() const { return m_PauseTime; }
    void SetMinChainLightningPercent(std::uint32_t percent) {
        m_MinChainLightningPercent = percent;
    }
    std::uint32_t GetMinChainLightningPercent() const { return m_MinChainLightningPercent; }
    float GetMinShapeSpacing() const { return m_MinShapeSpacing; }
    float GetSpeed() const { return m_Speed; }
    // A script's request for a power-up; a new attempt clears it.
    void RequestPowerUp() { m_PowerUpRequested = true; }
    bool IsPowerUpRequested() const { return m_PowerUpRequested; }

    // Empties the belt and restarts generation; the first piece comes after the short pause.
    void ResetForNewAttempt();
    // Restarts generation and keeps the belt.
    void ResetForResume();

    // --- Piece generation -----------------------------------------------------------------------
    float GetSecondsBetweenShapes();
    void TryAddNextShape();
    void GenerateConveyorShape();
    // Primitives per kind of the pieces on the belt and on the assigned mice.
    void CountSupply(StyleCounts& counts) const;
    // Pieces on the belt and the mice whose kind still fits the board.
    std::uint32_t CountPlayableInSupply();
    // The kinds that fit the board and are not on the belt.
    void GetPlayableNotOnConveyor(std::vector<ListIndex>& styles);

    // Room for an item of extents above and below at distance d among items at dist (falling
    // with the index) with their extents: moves the others and answers where the new item goes,
    // or -1 when it does not fit on a path of the length.
    static std::int32_t MakeRoomForInsertion(std::vector<float>& dist, std::vector<float>& above,
                                             std::vector<float>& below, float d, float a, float b,
                                             float spacing, float pathLength);

    // Where an item at the distance stands on screen.
    FPoint GetItemPosition(float distance) const;

private:
    struct Extent {
        float above = 0;
        float below = 0;
    };
    // Only pieces and power-ups are belt items.
    static bool IsBeltItem(const CProp& prop);
    static Extent GetExtent(const CProp& prop);
    float GetUsableHeight() const;
    void MoveItems(float dt, bool running);
    bool IsInputBlocked(const CMouseDownMessage& message) const;
    bool SendFalcon(const IPoint& point, std::uint32_t mouse);
    bool PickExactHit(const IPoint& point, std::uint32_t mouse);
    // A power-up is hit anywhere across the strip between its top and bottom.
    static bool HitTestPowerUp(const IPoint& point, const CProp& powerUp);
    bool PickNearest(const IPoint& point, std::uint32_t mouse);
    void PickShape(std::uint32_t index, std::uint32_t mouse);
    void SpawnAtDestroyedShape(const CProp& shape);
    void DrawDebugReadout();
    void PlayAudio(ListIndex audio) const;

    float m_Speed = 24.0f;
    float m_MinShapeSpacing = 4.0f;
    ListIndex m_ShapeAttachedToMouseAudio = 0;
    ListIndex m_ShapeTargetedByFalconAudio = 0;
    ListIndex m_ShapesDestroyedAudio = 0;
    ListIndex m_NoShapesToDestroyAudio = 0;
    float m_MaxPutShapeBackOnRadius = 64.0f;
    std::unique_ptr<CProp> m_SpawnOnShapeDestruction;

    float m_FreeLength = kNever;
    float m_PackedLength = 0;
    float m_VerticalOffset = 0;
    std::unique_ptr<LargestPossibleShapeMagic> m_Analysis;
    bool m_Generating = true;
    float m_PauseTime = 0;
    std::uint32_t m_MinChainLightningPercent = 0;
    bool m_Jammed = false;
    bool m_PowerUpRequested = false;
};

// The conveyor that the statements and the generator address; null without one. The game sets
// it from the running level's special props.
CPropParvelShapeConveyor* GetGameConveyor();
void SetGameConveyor(CPropParvelShapeConveyor* conveyor);
