#pragma once
// CParvelGameManager: the one object that knows what the game is doing right now: whether a level
// is played, paused or edited, which level set is current, and which special props the running
// level has (board, obelisk, conveyor, trap, level text, rank, falcon generator, trash can).
// Starting a level, resuming a suspended one and switching between play and editing go through
// it. It is created on first use and lives until the explicit shut-down; it holds the special
// props through weak pointers, as their layouts may be popped or a script may delete them.

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/math/points.h"
#include "game/rules/glyph_undo_history.h"
#include "objects/properties/array_property.h"
#include "objects/properties/list_item_property.h"
#include "pixels/color_value.h"
#include "props/pointer_to_be_nulled.h"
#include "props/prop.h"
#include "script/expression.h"
#include "script/statement.h"

class CGlyphShapeEditorHost;
class CJPopupMenu;
class CJWindow;
class CMessage;
class CSequence;
class CProp;
class CPropParvelGlyphStyleSheet;
class CPropParvelLevel;
class CPropPositionMarker;
class CPropShape;
class PrimitiveGrid;

// The manager's modes, as stored by the mode statement.
enum class GameManagerMode : std::uint32_t {
    kUndefined = 0,
    kIdle = 1,
    kLevelEditProps = 2,
    kLevelEditGlyphs = 3,
    kPauseGame = 4,
    kPlayGame = 5,
};

class CParvelGameManager {
public:
    // The special props of the running level, found by class name in the visible layouts.
    enum class SpecialProp : std::uint32_t {
        kLevel,
        kObelisk,
        kConveyor,
        kTrap,
        kLevelText,
        kRank,
        kFalconGenerator,
        kTrashCan,
        kCount,
    };

    static CParvelGameManager& Get();
    // Frees the manager; the next Get makes a fresh one.
    static void Destroy();

    virtual ~CParvelGameManager();
    virtual void Update(float dt);
    virtual void Draw();
    virtual void HandleMessage(const CMessage& message);

    GameManagerMode GetMode() const { return m_Mode; }
    void SetMode(GameManagerMode mode);
    bool IsPlaying() const { return m_Mode == GameManagerMode::kPlayGame; }
    bool IsPaused() const { return m_Mode == GameManagerMode::kPauseGame; }
    // The play flag that drawing and props test: on at start-up, then whether the mode is play.
    bool IsGlobalPlayFlagOn() const { return m_GlobalPlayFlag; }
    void ResetPlay();
    void SetResumeFlag(bool resume) { m_ResumeFlag = resume; }
    void ReloadEditorSettings();

    void FindSpecialProps();
    CProp* GetSpecialProp(SpecialProp which) const;
    CPropParvelLevel* GetLevel() const;
    void SetLevel(CPropParvelLevel* level);

    std::int32_t GetCurrentLevelSetIndex() const { return m_CurrentLevelSetIndex; }
    void SetCurrentLevelSetIndex(std::int32_t index);
    // -1 when the level, its play set or the play set's grid is unknown.
    std::int32_t GetCurrentGridType();
    const PrimitiveGrid* GetCurrentPrimitiveGrid();
    void SetShowParticles(bool show);

    // --- What the level asks of the special props; each does nothing without the prop ----------
    void SetTrapEnabled(bool enabled);
    // Without a level text prop every text counts as shown.
    bool IsGlyphTextDone(std::uint32_t glyph) const;
    bool IsLevelTextDone() const;
    bool HasObelisk() const;
    void AddObeliskSuccess(float amount);

    // --- Editor settings, read back from the current player's variables every step ---------------
    std::uint32_t GetPropLayer() const { return m_PropLayer; }
    std::uint32_t GetEditTool() const { return m_EditTool; }
    std::uint32_t GetDecal() const { return m_Decal; }
    bool ShowsScrapbook() const { return m_ShowScrapbook; }
    bool CanEditAllLevels() const { return m_CanEditAllLevels; }
    std::int32_t GetPreviousLevelSetIndex() const { return m_PreviousLevelSetIndex; }
    bool ShowsDecals() const { return m_ShowDecals; }
    bool ShowsShapes() const { return m_ShowShapes; }
    bool ShowsParticles() const { return m_ShowParticles; }
    bool ShowsGrid() const { return m_ShowGrid; }
    std::int32_t GetPrimitiveDepth() const { return m_PrimitiveDepth; }
    float GetPixelsPerShapeWidth() const { return m_PixelsPerShapeWidth; }
    // Seconds since the selection tool's last left press; every Update adds its step first.
    float GetTimeSincePress() const { return m_TimeSincePress; }

    // --- Glyph editing, called by the level for mouse messages over the board
    // ---------------------
    bool GlyphEditMouseDown(std::uint32_t buttons, const IntPoint& point);
    bool GlyphEditMouseUp(std::uint32_t buttons, const IntPoint& point);
    bool GlyphEditMouseMove(const IntPoint& point, std::uint32_t buttons);
    bool GlyphEditDoubleClick(std::uint32_t buttons, const IntPoint& point);
    bool GlyphEditWheel(std::int32_t amount, const IntPoint& point);
    // The decal and the position marker that follow the mouse while they are placed; owned.
    void SetPendingDecal(std::unique_ptr<CProp> decal);
    void SetPendingMarker(std::unique_ptr<CProp> marker);
    CProp* GetPendingDecal() const { return m_PendingDecal.get(); }
    CProp* GetPendingMarker() const { return m_PendingMarker.get(); }
    void DeletePendingPlacements();
    // The editor's settings for new shapes and markers; the particle system is a library index,
    // 0 for none.
    const ColorValue& GetNewShapeFillColor() const { return m_NewShapeFillColor; }
    void SetNewShapeFillColor(const ColorValue& colour) { m_NewShapeFillColor = colour; }
    const ColorValue& GetNewShapeOutlineColor() const { return m_NewShapeOutlineColor; }
    void SetNewShapeOutlineColor(const ColorValue& colour) { m_NewShapeOutlineColor = colour; }
    float GetNewShapeOutlineWidth() const { return m_NewShapeOutlineWidth; }
    void SetNewShapeOutlineWidth(float width) { m_NewShapeOutlineWidth = width; }
    std::uint32_t GetParticleSystemForMarkers() const { return m_ParticleSystemForMarkers; }
    void SetParticleSystemForMarkers(std::uint32_t index) { m_ParticleSystemForMarkers = index; }
    // The group selection of glyph editing, shared by the whole program; a selected prop that
    // goes leaves it.
    static void AddToGroupSelection(CProp* prop);
    static std::uint32_t GetGroupSelectionCount();
    static CProp* GetGroupSelected(std::uint32_t index);
    static void ClearGroupSelection();
    // True when the prop was selected (and is not any more).
    static bool RemoveFromGroupSelection(const CProp* prop);
    static bool IsInGroupSelection(const CProp* prop);

    // --- Glyph editing of the current glyph; each does nothing without a level set, level or
    // glyph ------------------------------------------------------------------------------------
    // The glyph being edited, and the props of the current prop layer (null for the layer that
    // shows no props).
    CPropParvelGlyphStyleSheet* GetEditedGlyph() const;
    PropertyArray<std::unique_ptr<CProp>>* GetCurrentPropList() const;
    void PushUndoSnapshot(GlyphUndoKind kind);
    bool CanUndo();
    void Undo();
    bool CanRedo();
    void Redo();
    const GlyphUndoHistory& GetUndoHistory() const { return m_UndoHistory; }
    // The prop (or, with particles shown on the revealed layer, the marker) under the screen
    // point; null when none is close enough.
    CProp* PropUnderPoint(const IntPoint& point);
    void SelectAll();
    // Empties the selection and leaves the outline host without a target.
    void ClearSelection();
    void DeleteProp(CProp* prop);
    void DeleteSelection();
    void MoveSelection(float dx, float dy);
    // A primitive under the point takes the primitive depth; otherwise the grid cell there
    // becomes a new primitive of the glyph with that depth.
    void PaintPrimitiveAt(const IntPoint& point);
    void EraseGlyphPrimitiveAt(const IntPoint& point);
    // Adds markers and props whose place lies in the rectangle (glyph coordinates).
    void SelectInRect(const IRect& rect);
    // The shape alone is selected, and the outline host edits it. The host is made when "Level
    // Edit Glyphs" is first entered, or here when a shape is chosen before that.
    void SelectShapeForEditing(CPropShape* shape);
    CGlyphShapeEditorHost* GetShapeEditorHost() const { return m_ShapeHost.get(); }
    // A new, empty vector shape at the screen point in the new-shape colours, appended to the
    // current prop list; null without one.
    CPropShape* CreateShapeAt(const IntPoint& point);
    void RotateSelection(float degrees);
    void ScaleSelection(float factor);
    void MoveSelectedUp();
    void MoveSelectedDown();
    void MoveSelectedToTop();
    void MoveSelectedToBottom();
    void CopySelection();
    void CutSelection();
    void PasteClipboard(const IntPoint& point);
    std::uint32_t GetClipboardCount() const {
        return static_cast<std::uint32_t>(m_Clipboard.size());
    }
    // The prop's screen position becomes a glyph position; the glyph owns it then.
    void AddPropToGlyph(std::unique_ptr<CProp> prop);
    void AddParticleMarker(std::unique_ptr<CPropPositionMarker> marker);
    // Opens the property window of the prop under the screen point.
    void EditPropertiesAt(const IntPoint& point);
    // The cursor of the edit tool at the mouse; null for the toolkit's own.
    CSequence* GetGlyphEditCursor();
    // The selection tool's menu at the screen point, opened on the window (by default the
    // application's screen window).
    void OpenSelectionMenu(const IntPoint& point, CJWindow* window = nullptr);
    void FillSelectionMenu(CJPopupMenu& menu, const IntPoint& point);

protected:
    CParvelGameManager();

private:
    // While the ghost recorder records play or glyph editing, the mouse of this step.
    void RecordMouseForGhost() const;
    // Typed keys of glyph editing: undo, redo and the selection.
    void HandleGlyphEditMessage(const CMessage& message);
    // Forgets the history and the selection when another glyph is edited.
    void AdoptEditedGlyph();
    // The board of the level shows the glyph's primitives again.
    void RefreshEditedBoard();
    bool SaveLevelSet();
    // The selected props, in the order of their glyph list.
    std::vector<CProp*> SortedSelection() const;
    void DrawGlyphEditing();
    // Every step in "Level Edit Glyphs": the level prop after a change of level set, the shape
    // host's target and the decal or marker that follows the mouse.
    void UpdateGlyphEditing(float dt);
    // Where glyph props are placed from: the level prop's position.
    IntPoint GetBoardPosition() const;
    bool HasShapeTarget() const;
    void PressShapeTool(const IntPoint& point);
    // The paint tool over props: recolours them, or (right button) picks up their colours.
    void RecolourPropAt(const IntPoint& point);
    void PickColoursAt(const IntPoint& point);

    std::uint32_t m_LastUndoKind = 0;
    GameManagerMode m_Mode = GameManagerMode::kUndefined;
    bool m_GlobalPlayFlag = true;
    bool m_LeftDown = false;
    bool m_RightDown = false;
    bool m_DraggingSelection = false;
    float m_TimeSincePress = 9e9f;
    FloatPoint m_DragRemainder;
    PropPointer m_SpecialProps[static_cast<std::uint32_t>(SpecialProp::kCount)];
    std::uint32_t m_PropLayer = 0;
    std::uint32_t m_EditTool = 0;
    std::uint32_t m_Decal = 0;
    std::uint32_t m_ParticleSystemForMarkers = 0;
    bool m_ShowDecals = true;
    bool m_ShowShapes = true;
    bool m_ShowParticles = true;
    bool m_ShowGrid = true;
    bool m_ShowScrapbook = false;
    std::int32_t m_CurrentLevelSetIndex = 0;
    bool m_CanEditAllLevels = false;
    std::int32_t m_PreviousLevelSetIndex = -1;
    std::int32_t m_LastReadLevelSetIndex = 0;
    ColorValue m_NewShapeFillColor{255, 255, 255, 255};
    ColorValue m_NewShapeOutlineColor{0, 0, 0, 160};
    float m_NewShapeOutlineWidth = 2.0f;
    std::int32_t m_PrimitiveDepth = 1;
    float m_NewDecalAngle = 0;
    float m_NewDecalScale = 1.0f;
    float m_PixelsPerShapeWidth = 28.0f;
    bool m_ResumeFlag = false;
    std::unique_ptr<CProp> m_PendingDecal;
    std::uint32_t m_PendingDecalNumber = 0;  // the "decal" the pending decal shows
    std::unique_ptr<CProp> m_PendingMarker;
    GlyphUndoHistory m_UndoHistory;
    std::unique_ptr<CGlyphShapeEditorHost> m_ShapeHost;
    std::vector<std::unique_ptr<CProp>> m_Clipboard;
    IntPoint m_DragStart;
    IntPoint m_LastMousePoint;
};

// Sets the manager's mode.
class CStatementSetGameManagerMode : public CStatement {
    PARVEL_CLASS(CStatementSetGameManagerMode, CStatement);

public:
    void Execute(ScriptContext& context) override;

private:
    std::uint32_t m_ModeToSet = 0;
};

// Makes a level set current: the expression's value when there is one, else "Level Set".
class CStatementSetGameManagerLevelSet : public CStatement {
    PARVEL_CLASS(CStatementSetGameManagerLevelSet, CStatement);

public:
    void Execute(ScriptContext& context) override;

private:
    ListIndex m_LevelSet = 0;
    std::unique_ptr<CExpression> m_LevelSetIndexExpression;
};

// Deletes the decal and the position marker that glyph editing is placing.
PARVEL_PLAIN_STATEMENT(CStatementTrashPrimitiveOrShapeAttachedToMouseOrGroupSelection);

// Empties the group selection of glyph editing and takes the outline host's target away.
PARVEL_PLAIN_STATEMENT(CStatementClearGameManagerSelection);

// Placed on the layouts that run the game: updates and draws the manager and hands it the input.
class CPropParvelGameManager : public CProp {
    PARVEL_CLASS(CPropParvelGameManager, CProp);

public:
    void HandleInput(const CMessage& message) override;
    void Update(float dt) override;
    void Draw() override;
};

// True while the manager plays a game.
PARVEL_PLAIN_EXPRESSION(CExpressionIsInGameManagerModePlay);
