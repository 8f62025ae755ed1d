#pragma once
// The trash can: a polygon on the play screen onto which the player drops an unwanted piece held
// on the mouse, and a pair of mallets, cloned from the can's two templates, that stand open on
// both sides and crunch it. After a crunch the mallets rebound and charge slowly before the next
// piece can be crushed. The layer owns the can and the can owns its mallets; what an attempt must
// keep (the piece inside, the state, the opening) lives in the level in progress's
// CTrashCanProgress, so a suspended game keeps it. The game manager holds the can as one of its
// special props, resets it at every attempt and settles the mallets on a resume.

#include <cstdint>
#include <memory>

#include "foundation/math/points.h"
#include "game/rules/trash_can_progress.h"
#include "objects/properties/list_item_property.h"
#include "props/polygons/polygon_prop.h"
#include "script/statement.h"

class CPropParvelMallet;

class CPropParvelTrashCan : public CPropPolygon {
    PARVEL_CLASS(CPropParvelTrashCan, CPropPolygon);

public:
    CPropParvelTrashCan();
    ~CPropParvelTrashCan() override;

    // The can keeps its state over a layout's activation.
    void Activate() override {}
    void HandleInput(const CMessage& message) override;
    void Update(float dt) override;
    void Draw() override;

    // Changes the state with its entry action; nothing when the state is unchanged.
    void SetState(TrashCanState state);
    TrashCanState GetState() const;
    // The mallets head for the target, arriving in the given time; a time of 0 or less arrives
    // in the next move.
    void SetRetraction(float target, float seconds);
    // Moves the mallets one step; false when they are settled (in the update after they arrive).
    bool MoveRetraction(float dt);
    // A new attempt: the can is emptied and closed, then idle or opening to ready.
    void Reset();
    // After a resume: both mallets stop jiggling.
    void ResetMallets();
    // Disabling retracts the mallets and refuses drops; enabling lets the can become ready.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return m_Enabled; }

    CPropParvelMallet* GetLeftMallet() const { return m_LeftMallet.get(); }
    CPropParvelMallet* GetRightMallet() const { return m_RightMallet.get(); }

private:
    // The glyph states of the board: some glyph in play, some completing or scrolling.
    struct GlyphScan {
        bool any = false;
        bool inPlay = false;
        bool transition = false;
    };
    static GlyphScan ScanGlyphs();
    void CreateMallets();
    void ForEachMallet(void (*action)(CPropParvelMallet&));
    // Whether the can took the piece.
    bool TakePieceFromMouse(std::uint32_t mouse);
    void UpdateState(float dt, bool moving, const GlyphScan& glyphs);
    void Crunch();

    ListIndex m_SquishedSequence = 0;
    ListIndex m_DropSound = 0;
    ListIndex m_FullyChargedSound = 0;
    ListIndex m_PauseBeforeReleaseSound = 0;
    ListIndex m_ReleaseSound = 0;
    ListIndex m_SquishSound = 0;
    ListIndex m_ReboundSound = 0;
    bool m_StartReady = false;
    std::unique_ptr<CPropParvelMallet> m_LeftTemplate;
    std::unique_ptr<CPropParvelMallet> m_RightTemplate;
    float m_ReadyDistance = 160.0f;
    float m_IdleDistance = 35.0f;
    float m_DisabledDistance = 0;
    float m_TimeToCharge = 15.0f;
    float m_TimeToPause = 1.0f;
    float m_TimeToCrunch = 0.2f;
    float m_TimeToRebound = 0.25f;
    float m_TimeToReset = 2.0f;  // stored for the content's sake; nothing reads it
    float m_TimeToRetract = 1.0f;
    float m_TimeToRelease = 1.0f;

    std::unique_ptr<CPropParvelMallet> m_LeftMallet;
    std::unique_ptr<CPropParvelMallet> m_RightMallet;
    bool m_PauseSoundPlayed = false;
    bool m_Enabled = true;
};

// Starts the game manager's trash can over.
class CStatementResetTrashCan : public CStatement {
    PARVEL_CLASS(CStatementResetTrashCan, CStatement);

public:
    void Execute(ScriptContext& context) override;
};

// Switches the game manager's trash can on or off.
class CStatementSetTrashCanEnabled : public CStatement {
    PARVEL_CLASS(CStatementSetTrashCanEnabled, CStatement);

public:
    void Execute(ScriptContext& context) override;

private:
    bool m_Enable = false;
};

// The trash can's part of the level in progress.
CTrashCanProgress& GetTrashCanProgress();
// The position of the first trash can of the playfield stack; the middle of the screen without
// one.
FPoint GetTrashCanPosition();
// Whether the playfield stack holds a trash can, and its position then.
bool FindTrashCanPosition(FPoint& position);
// The game manager's trash can, or null.
CPropParvelTrashCan* GetGameTrashCan();
