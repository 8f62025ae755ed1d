/*
 * Connects the editor screens' scripts to the current level set, its current level and the editor
 * settings kept in the game manager. Each Execute or Evaluate fetches what it needs anew through
 * the small helpers at the top, and does nothing when a link in that chain is null. Statements
 * that touch a prop work on the script's owner and pick the behaviour by its class. Glyph and meta
 * shape edits go to the level's own lists, around an index read from the level or the board, which
 * is checked or clamped first.
 */
#include "editor/level_editor/level_editor_statements.h"

#include <algorithm>
#include <memory>

#include "editor/level_editor/level_editor_window.h"
#include "editor/property_window/property_window.h"
#include "game/board/glyph_style_sheet.h"
#include "game/board/level_set.h"
#include "game/board/level_style_sheet.h"
#include "game/board/meta_shapes.h"
#include "game/board/parvel_level.h"
#include "game/rules/game_manager.h"
#include "objects/editor_hooks.h"
#include "objects/reflection/class_registration.h"
#include "props/interface/button_prop.h"
#include "props/interface/shape_prop.h"
#include "props/particles/particle_plugin.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "props/polygons/polygon_prop.h"
#include "script/expression_value.h"
#include "script/script_context.h"

namespace {

constexpr const char* kEditorCategory = "Parvel Editor";
constexpr const char* kSaveFailedText = "The level set could not be saved.";

CParvelGameManager& Manager() {
    return CParvelGameManager::Get();
}

bool HasLevelProp() {
    return Manager().GetLevel() != nullptr;
}

CPropParvelLevelSet* CurrentSet() {
    return GetLevelSetManager().GetCurrentLevelSet();
}

// The level is asked for only while there is a current set, so callers need a single null check
// for both.
CPropParvelLevelStyleSheet* CurrentLevel() {
    return CurrentSet() != nullptr ? GetCurrentLevelStyleSheet() : nullptr;
}

// Gives null when the script has no owner as well as when the owner is of another class, since
// dynamic_cast passes a null pointer through. One test at the caller covers both.
template <typename T>
T* OwnerAs(const ScriptContext& context) {
    return dynamic_cast<T*>(context.owner);
}

CProp* OwnerProp(const ScriptContext& context) {
    return OwnerAs<CProp>(context);
}

// Does nothing for an owner that is not a prop.
void Repaint(const ScriptContext& context) {
    if (CProp* prop = OwnerProp(context))
        prop->MarkDrawAreaDirty();
}

// The meta-shape display nearest the owner in the current layout, or null.
CPropParvelMetaShapeDisplay* NearestDisplay(const ScriptContext& context) {
    const CProp* owner = OwnerProp(context);
    const CPlayfieldLayout* layout = GetPlayfieldStack().GetCurrentLayout();
    if (owner == nullptr || layout == nullptr)
        return nullptr;
    // The search starts from the owner's own position, so a button acts on the display placed
    // closest to it. A null result passes through the cast.
    FPoint at;
    owner->GetCurrentPosition(at);
    return dynamic_cast<CPropParvelMetaShapeDisplay*>(
        layout->FindNearestProp(at, CPropParvelMetaShapeDisplay::SGetClassInfo()));
}

// Compares the packed 32-bit pixels, so two colours count as equal when they come out as the same
// pixel.
bool SameColour(const ColorValue& a, const ColorValue& b) {
    return a.GetPixel32() == b.GetPixel32();
}

}  // namespace

// Registers a class that needs nothing beyond its category. CStatementTestTransition is registered
// by hand further down because it also exposes a property.
#define PARVEL_EDITOR_REGISTER(Name, category) \
    PARVEL_REGISTER(Name, 1.0f) {              \
        r.Category(category);                  \
    }

// These three are registered without a category, unlike the ones after them.
PARVEL_REGISTER(CStatementOpenPropertyEditorWindow, 1.0f) {}
PARVEL_REGISTER(CStatementOpenPropertyEditorGlyph, 1.0f) {}
PARVEL_REGISTER(CStatementClosePropertyEditor, 1.0f) {}
PARVEL_EDITOR_REGISTER(CStatementSetEditorColorToMyColor, kEditorCategory)
PARVEL_EDITOR_REGISTER(CStatementSetMyColorToEditorColor, kEditorCategory)
PARVEL_EDITOR_REGISTER(CExpressionIsMyColorTheEditorColor, kEditorCategory)
PARVEL_EDITOR_REGISTER(CStatementSetMyLineWidthToEditorLineWidth, kEditorCategory)
PARVEL_EDITOR_REGISTER(CStatementSetMyOutlineColorToEditorOutlineColor, kEditorCategory)
PARVEL_EDITOR_REGISTER(CStatementSetMyParticleIndexToEditorParticleIndex, kEditorCategory)
PARVEL_EDITOR_REGISTER(CStatementSetEditorParticleIndexToMyParticleIndex, kEditorCategory)
PARVEL_EDITOR_REGISTER(CStatementAddMetaShapeToLevel, kEditorCategory)
PARVEL_EDITOR_REGISTER(CStatementDeleteMetaShapeFromLevel, kEditorCategory)
PARVEL_EDITOR_REGISTER(
    CStatementSetMetaShapeIndexOfCurrentMetaShapeToMetaShapeIndexOfMetaShapeDisplayClosestToThisProp,
    kEditorCategory)
PARVEL_EDITOR_REGISTER(CExpressionIsNearestMetaShapeDiplayMetaShapeIndexTheCurrentMetaShapeIndex,
                       kEditorCategory)
PARVEL_EDITOR_REGISTER(CStatementSaveCurrentLevelSet, kEditorCategory)
PARVEL_EDITOR_REGISTER(CStatementDeleteGlyphFromLevel, kEditorCategory)
PARVEL_EDITOR_REGISTER(CStatementAddGlyphToLevel, kEditorCategory)
PARVEL_EDITOR_REGISTER(CStatementMoveGlyphUp, kEditorCategory)
PARVEL_EDITOR_REGISTER(CStatementMoveGlyphDown, kEditorCategory)

#undef PARVEL_EDITOR_REGISTER

PARVEL_REGISTER(CStatementTestTransition, 1.0f) {
    r.Category(kEditorCategory);
    // The default given here has to agree with the member's initial value in the class.
    r.Bool<&Self::m_TestNextGlyphTransition>("Test Next Glyph Transition").Default(false);
}

// --- Property window ------------------------------------------------------------------------

void CStatementOpenPropertyEditorWindow::Execute(ScriptContext&) {
    CPropParvelLevelSet* set = CurrentSet();
    CPropParvelLevelStyleSheet* level =
        set != nullptr ? set->GetLevel(set->GetCurrentLevelIndex()) : nullptr;
    // A level can only come from a non-null set, so testing the level is enough before both are
    // dereferenced.
    if (level != nullptr)
        OpenPropertyWindowFromEditor(*level, *set);
}

void CStatementOpenPropertyEditorGlyph::Execute(ScriptContext&) {
    CPropParvelLevelSet* set = CurrentSet();
    CPropParvelLevelStyleSheet* level =
        set != nullptr ? set->GetLevel(set->GetCurrentLevelIndex()) : nullptr;
    // Walks set, level, glyph, with null carried along at each step. A non-null glyph therefore
    // implies a non-null set, which is passed as the owner.
    CPropParvelGlyphStyleSheet* glyph =
        level != nullptr ? level->GetGlyph(level->GetRecentlyEditedGlyph()) : nullptr;
    if (glyph != nullptr)
        OpenPropertyWindowFromEditor(*glyph, *set);
}

void CStatementClosePropertyEditor::Execute(ScriptContext&) {
    if (CJPropertyWindow* window = GetPropertyWindow())
        (void)window->Close();
}

// --- Colours, outline and particles ---------------------------------------------------------

void CStatementSetEditorColorToMyColor::Execute(ScriptContext& context) {
    // Only a button serves as the source; with any other owner the editor's fill colour stays as
    // it was.
    if (const auto* button = OwnerAs<CPropButton>(context))
        Manager().SetNewShapeFillColor(button->GetCurrentColor());
}

void CStatementSetMyColorToEditorColor::Execute(ScriptContext& context) {
    if (context.owner == nullptr)
        return;
    // The colour is read once and offered to each supported class in turn. The casts are
    // independent tests, not alternatives, so an owner matching more than one would get every
    // matching setter. A prop that matches none keeps its colour but is still marked for
    // redrawing.
    const ColorValue colour = Manager().GetNewShapeFillColor();
    if (auto* button = OwnerAs<CPropButton>(context))
        button->SetCurrentColor(colour);
    if (auto* polygon = OwnerAs<CPropPolygonFilled>(context))
        polygon->SetColor(colour);
    if (auto* shape = OwnerAs<CPropShape>(context))
        shape->SetFillColor(colour);
    Repaint(context);
}

void CExpressionIsMyColorTheEditorColor::Evaluate(ScriptContext& context, CExpressionValue& out) {
    if (const auto* button = OwnerAs<CPropButton>(context))
        out.SetBool(SameColour(button->GetCurrentColor(), Manager().GetNewShapeFillColor()));
}

void CStatementSetMyLineWidthToEditorLineWidth::Execute(ScriptContext& context) {
    if (auto* shape = OwnerAs<CPropShape>(context))
        shape->SetOutlineWidth(Manager().GetNewShapeOutlineWidth());
}

void CStatementSetMyOutlineColorToEditorOutlineColor::Execute(ScriptContext& context) {
    if (auto* shape = OwnerAs<CPropShape>(context))
        shape->SetOutlineColor(Manager().GetNewShapeOutlineColor());
    Repaint(context);
}

void CStatementSetMyParticleIndexToEditorParticleIndex::Execute(ScriptContext& context) {
    CProp* owner = OwnerProp(context);
    // Index 0 means there is nothing to attach; the owner then keeps whatever particle system it
    // has.
    const std::uint32_t wanted = Manager().GetParticleSystemForMarkers();
    if (owner == nullptr || wanted == 0)
        return;
    // A prop that already carries the wanted system is left alone, so running the statement again
    // does not attach it a second time.
    const CPropPluginParticleSystem* plugin = GetPropParticlePlugin(*owner);
    if (plugin != nullptr && plugin->GetParticleSystemIndex() == wanted)
        return;
    (void)AttachParticleSystem(owner, wanted);
}

void CStatementSetEditorParticleIndexToMyParticleIndex::Execute(ScriptContext& context) {
    const CProp* owner = OwnerProp(context);
    // An owner without a particle plugin leaves the editor's setting unchanged instead of
    // resetting it to 0.
    const CPropPluginParticleSystem* plugin =
        owner != nullptr ? GetPropParticlePlugin(*owner) : nullptr;
    if (plugin != nullptr)
        Manager().SetParticleSystemForMarkers(plugin->GetParticleSystemIndex());
}

// --- Meta shapes ----------------------------------------------------------------------------

// The current meta shape counts among those of the current grid; the list holds every grid's,
// so each place is mapped into the whole list first.
void CStatementAddMetaShapeToLevel::Execute(ScriptContext&) {
    CPropParvelLevelStyleSheet* level = CurrentLevel();
    if (level == nullptr || !HasLevelProp())
        return;
    // The new shape goes right after the current one, clamped to the end of the grid's shapes.
    // With 3 shapes and current 1 the place is min(2, 3) = 2; with current 2 it is 3, which
    // appends; in an empty grid with current 0 it is min(1, 0) = 0. The mapping to the list
    // therefore has to accept the place one past the last shape.
    const std::uint32_t inGrid =
        std::min(GetCurrentMetaShapeIndex() + 1, level->CountMetaShapesForCurrentGrid());
    level->InsertMetaShapeAt(level->ListPositionOfCurrentGridMetaShape(inGrid), 0);
}

void CStatementDeleteMetaShapeFromLevel::Execute(ScriptContext&) {
    CPropParvelLevelStyleSheet* level = CurrentLevel();
    if (level == nullptr)
        return;
    // The current index can lie past the grid's shapes, for instance 0 in an empty grid; then
    // nothing is removed. The count is the current grid's, while the removal needs the position in
    // the whole list.
    const std::uint32_t current = GetCurrentMetaShapeIndex();
    if (current < level->CountMetaShapesForCurrentGrid())
        level->RemoveMetaShapeAt(level->ListPositionOfCurrentGridMetaShape(current));
}

void CStatementSetMetaShapeIndexOfCurrentMetaShapeToMetaShapeIndexOfMetaShapeDisplayClosestToThisProp::
    Execute(ScriptContext& context) {
    const CPropParvelMetaShapeDisplay* display = NearestDisplay(context);
    CPropParvelLevelStyleSheet* level = CurrentLevel();
    if (display == nullptr || level == nullptr || !HasLevelProp())
        return;
    // Overwrites the entry at the current place and never adds one, so an index past the grid's
    // shapes changes nothing.
    const std::uint32_t current = GetCurrentMetaShapeIndex();
    if (current < level->CountMetaShapesForCurrentGrid())
        level->SetMetaShapeForCurrentGrid(current, display->GetMetaShapeIndex());
}

void CExpressionIsNearestMetaShapeDiplayMetaShapeIndexTheCurrentMetaShapeIndex::Evaluate(
    ScriptContext& context, CExpressionValue& out) {
    // Without a display or a level prop the value in out is left untouched, not set to false.
    const CPropParvelMetaShapeDisplay* display = NearestDisplay(context);
    if (display == nullptr || !HasLevelProp())
        return;
    // Compares with GetCurrentMetaShape, the shape itself. GetCurrentMetaShapeIndex, used by the
    // statements above, is a place among the grid's shapes and is not comparable with a display's
    // index.
    out.SetBool(display->GetMetaShapeIndex() == GetCurrentMetaShape());
}

// --- Saving ---------------------------------------------------------------------------------

void CStatementSaveCurrentLevelSet::Execute(ScriptContext&) {
    CPropParvelLevelSet* set = CurrentSet();
    // A missing set is passed over silently; the message appears only when a save was tried and
    // failed.
    if (set != nullptr && !GetEditorHooks().SaveObject(*set))
        ShowEditorError(kSaveFailedText);
}

// --- Glyph list -----------------------------------------------------------------------------

void CStatementDeleteGlyphFromLevel::Execute(ScriptContext&) {
    CPropParvelLevelStyleSheet* level = CurrentLevel();
    if (level == nullptr)
        return;
    const std::int32_t recent = level->GetRecentlyEditedGlyph();
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one. TakeGlyph hands the glyph over, and the local pointer destroys it at once. With glyphs
    // A, B, C and recent 1, B goes and index 1 then names C.
    if (recent >= 0 && static_cast<std::uint32_t>(recent) < level->GetGlyphCount())
        std::unique_ptr<CPropParvelGlyphStyleSheet> gone =
            level->TakeGlyph(static_cast<std::uint32_t>(recent));
}

void CStatementAddGlyphToLevel::Execute(ScriptContext&) {
    CPropParvelLevelStyleSheet* level = CurrentLevel();
    if (level == nullptr || !HasLevelProp())
        return;
    auto glyph = std::make_unique<CPropParvelGlyphStyleSheet>();
    glyph->ResetToDefaults();
    // Any negative index becomes -1, so that adding 1 gives 0 and the new glyph goes to the front.
    // Otherwise it lands behind the recent one: with 4 glyphs, recent 1 gives place 2, while
    // recent 9 is clamped to 4 and appends.
    const std::int32_t recent = std::max(level->GetRecentlyEditedGlyph(), -1);
    level->InsertGlyph(std::min(static_cast<std::uint32_t>(recent + 1), level->GetGlyphCount()),
                       std::move(glyph));
}

void CStatementMoveGlyphUp::Execute(ScriptContext&) {
    CPropParvelLevelStyleSheet* level = CurrentLevel();
    if (level == nullptr || !HasLevelProp())
        return;
    const std::int32_t recent = level->GetRecentlyEditedGlyph();
    // Testing for more than 0 rules out both "no glyph" and the first glyph, which has no
    // neighbour above, so recent - 1 cannot go below 0.
    if (recent > 0 && static_cast<std::uint32_t>(recent) < level->GetGlyphCount())
        level->SwapGlyphs(static_cast<std::uint32_t>(recent),
                          static_cast<std::uint32_t>(recent - 1));
}

void CStatementMoveGlyphDown::Execute(ScriptContext&) {
    CPropParvelLevelStyleSheet* level = CurrentLevel();
    if (level == nullptr || !HasLevelProp())
        return;
    const std::int32_t recent = level->GetRecentlyEditedGlyph();
    // The neighbour below must exist: with 3 glyphs, recent 1 passes as 2 < 3, and recent 2 fails
    // as 3 < 3 is false. An empty list fails for every index.
    if (recent >= 0 && static_cast<std::uint32_t>(recent) + 1 < level->GetGlyphCount())
        level->SwapGlyphs(static_cast<std::uint32_t>(recent),
                          static_cast<std::uint32_t>(recent + 1));
}

// --- Transition preview ---------------------------------------------------------------------

void CStatementTestTransition::Execute(ScriptContext&) {
    // The preview runs on the level prop on the board, so without one the statement has no effect.
    if (CPropParvelLevel* level = Manager().GetLevel())
        level->StartEditorTransitionPreview(m_TestNextGlyphTransition);
}
