#pragma once
// The obelisk rewards a steady pace: every piece placed adds success, and the tower slides up out
// of its base towards the success level at a limited speed. A success restarts a countdown; when
// it runs out the tower shudders twice and falls back to nothing. At a level of 100 the tower
// stays up and holds magic shapes, one icon per piece kind of the level's play set, which the
// player clicks to have a piece of that kind thrown to the tightest place on the board.
//
// The layer owns the obelisk. Its progress (levels, state, countdown, magic shapes) lives in the
// level in progress, so that it is reset with each attempt and kept in a suspended game; the prop
// holds the tuning, the pictures and sounds, the icons and the pieces in flight, which are not
// kept. The game manager holds the obelisk as one of its special props.

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/math/points.h"
#include "objects/properties/array_property.h"
#include "objects/properties/list_item_property.h"
#include "pixels/color_value.h"
#include "player/level_in_progress.h"
#include "props/prop.h"
#include "script/statement.h"

class CDirtyRectFrame;
class CFrame;
class CPropParvelShape;
class CPropParvelShapeStyleSheet;
class LargestPossibleShapeMagic;

// One icon of the tower's column: a piece kind of the play set and the piece it throws.
struct ObeliskMagicShape {
    static constexpr std::int64_t kNoBoardKey = -1;

    CPropParvelShapeStyleSheet* kind = nullptr;  // not owned
    FloatPoint at;                               // in the tower frame's coordinates
    float extentAbove = 0;
    float extentBelow = 0;
    // The piece tested for placement, thrown and placed; made on first use.
    std::unique_ptr<CPropParvelShape> piece;
    bool placeable = false;
    bool thrown = false;
    std::uint32_t queuedThrows = 0;
    FloatPoint placement;
    float placementAngle = 0;  // degrees
    float flyFraction = 0;
    // The board's change counter at the last placement test.
    std::int64_t boardKey = kNoBoardKey;
};

class CPropParvelObelisk : public CProp {
    PARVEL_CLASS(CPropParvelObelisk, CProp);

public:
    using State = CObeliskProgress::State;
    static constexpr float kFullLevel = 100.0f;
    // The countdown of a tower that cannot fall before the next success.
    static constexpr float kNeverFalls = 9e9f;
    static constexpr std::int32_t kNoIcon = -1;

    CPropParvelObelisk();
    ~CPropParvelObelisk() override;

    void HandleInput(const CMessage& message) override;
    void Update(float dt) override;
    void Draw() override;
    void DrawEditor() override;

    // Success earned on the board; ignored while growing is paused or the tower falls.
    void AddSuccess(float amount);
    // Success from scripts and the pulley, paused or falling alike; at the maximum it adds the
    // bonus shapes (4 for none) instead.
    void ApplySuccess(float amount, std::int32_t bonusShapes);
    void ResetForNewAttempt();
    void ResumePlay();
    // A fall in progress is caught where the tower stands.
    void SyncToVisualLevel();
    void SetPauses(bool paused);
    void SetFallPause(bool paused) { m_FallPaused = paused; }
    void SetGrowPause(bool paused) { m_GrowPaused = paused; }
    bool IsFallPaused() const { return m_FallPaused; }
    bool IsGrowPaused() const { return m_GrowPaused; }

    State GetState() const;
    float GetLevel() const { return GetLiveObeliskProgress().successLevel; }
    float GetVisualLevel() const { return GetLiveObeliskProgress().visualSuccessPercent; }
    float GetTowerSlideRange() const { return m_SlideRange; }
    FPoint GetTowerPosition() const;
    // The cached tower with its icons; null without a tower picture.
    CDirtyRectFrame* GetTowerFrame();

    // --- Magic shapes --------------------------------------------------------------------------
    void LayoutMagicShapes();
    void UpdateMagicShapePlacement(ObeliskMagicShape& shape);
    // The icon under a screen point, or kNoIcon.
    std::int32_t HitTestMagicShape(const FPoint& point) const;
    void AddRemainingMagicShapes(std::int32_t delta);
    void UpdateThrownShapes(float dt);
    void ClearQueuedThrows();
    std::uint32_t GetMagicShapeCount() const {
        return static_cast<std::uint32_t>(m_MagicShapes.size());
    }
    const ObeliskMagicShape& GetMagicShape(std::uint32_t index) const {
        return *m_MagicShapes[index];
    }
    std::int32_t GetHoverIndex() const { return m_HoverIndex; }

private:
    void ChangeVisualLevel(float dt);
    void UpdateRising(float dt);
    void UpdateFalling(float dt);
    void ReachMaximum();
    void DropPiecesInFlight();
    void RefreshTowerFrame();
    // The rising sound for the level, from low to high.
    void PlayMoveUpAudio(float level) const;
    void PlayLastMoveUpAudio() const;
    CFrame* GetSequenceFrame(ListIndex sequence) const;

    // Magic shapes.
    void RebuildMagicShapes(std::int32_t playSetKey);
    CFrame* GetIconFrame(const ObeliskMagicShape& shape) const;
    void DrawMagicShapesIntoTower();
    void DrawMagicShapeIntoTower(const ObeliskMagicShape& shape);
    void MarkMagicShapeDirty(std::int32_t index);
    void DrawHoverPulse();
    void DrawMagicShapeCount();
    void MarkMagicShapeCountDirty();
    void DrawThrownShapes();
    void MarkThrownShapesDirty();
    void PlaceThrownShape(ObeliskMagicShape& shape);
    void ThrowAgain(ObeliskMagicShape& shape);
    void EndMagicShapes(bool emptied);
    void RunEvent(CStatement* event);
    void OnMouseDown(const CMessage& message);
    void OnMouseMoved(const CMessage& message);

    float m_MaxVisualSuccessIncrease = 10;  // percent per second
    float m_MaxTimeBeforeFalling = 8;       // seconds; stored, nothing reads it
    float m_TimeBeforeFallPerSuccess = 3;   // seconds
    float m_FallRate = 1;                   // success per second
    float m_SlideRange = 100;               // pixels
    float m_PeekABoo = 0;                   // pixels
    float m_MaxInsetShapeWidth = 60;        // pixels
    ListIndex m_BaseSequence = 0;
    ListIndex m_TowerSequence = 0;
    PropertyArray<ListIndex> m_MoveUpAudioArray;
    ListIndex m_ProgressStoppedAudio = 0;
    ListIndex m_ProgressMaxedOutAudio = 0;
    ListIndex m_FirstWarningAudio = 0;
    ListIndex m_SecondWarningAudio = 0;
    bool m_ClickLock = false;
    float m_EmbeddedShapeScale = 1.0f;
    float m_ColumnScale = 1.0f;
    FloatPoint m_EmbeddedShapesOffset;
    ColorValue m_EmbeddedShapeGray{255, 255, 255, 255};
    ListIndex m_ShapeCountFont = 0;
    std::int32_t m_NumberOfMagicShapes = 10;
    FloatPoint m_CountOffset;
    float m_FlyIntoPlace = 1;  // seconds
    ListIndex m_ThrowShapeAudio = 0;
    ListIndex m_PlacedAudio = 0;
    ListIndex m_AllUsedUpAudio = 0;
    std::unique_ptr<CProp> m_PlacedEffect;
    ListIndex m_AtMaximumParticle = 0;  // stored, nothing reads it
    std::unique_ptr<CStatement> m_FullyRaised;
    std::unique_ptr<CStatement> m_ShapeButtonPressed;

    std::int32_t m_PlaySetKey = -1;
    float m_ColumnHeight = 0;
    float m_Gap = 8;
    std::vector<std::unique_ptr<ObeliskMagicShape>> m_MagicShapes;
    std::int32_t m_HoverIndex = kNoIcon;
    float m_PulsePhase = 0;
    std::uint32_t m_UpdateCursor = 0;
    bool m_Emptied = false;
    bool m_FirstWarningPlayed = false;
    bool m_SecondWarningPlayed = false;
    std::unique_ptr<CDirtyRectFrame> m_TowerFrame;
    bool m_FallPaused = false;
    bool m_GrowPaused = false;
    // The search for the tightest place of a magic shape's piece.
    std::unique_ptr<LargestPossibleShapeMagic> m_PlacementSearch;
};

// The game manager's obelisk, or null.
CPropParvelObelisk* GetGameObelisk();
// Plays the obelisk's and the pulley's sounds once, at their own pitch and volume; 0 plays none.
void PlayObeliskSound(ListIndex audio);

// Which of the count rising sounds, from low to high, a success level plays: the level's share
// of the list, kept inside it; -1 for an empty list.
std::int32_t GetObeliskMoveUpIndex(std::uint32_t count, float level);
// The step of the warning shudders for the countdown, 24 at 1.8 seconds before the fall down to
// 0 at the fall, kept inside the table.
std::int32_t GetObeliskShudderStep(float countdown);
