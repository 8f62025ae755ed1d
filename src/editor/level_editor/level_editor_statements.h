#pragma once
// The statements and expressions of the level editor's own screens: their buttons' scripts open
// the property window on the current level or glyph, add, delete and reorder glyphs and meta
// shapes of the current level, save the level set, and carry colours, outline width and particle
// systems between the prop running the script and the editor's settings in the game manager,
// and preview a glyph's transition. Each statement finishes in the step it runs.

#include "script/expression.h"
#include "script/statement.h"

#define PARVEL_EDITOR_STATEMENT(Name)                  \
    class Name : public CStatement {                   \
        PARVEL_CLASS(Name, CStatement);                \
                                                       \
    public:                                            \
        void Execute(ScriptContext& context) override; \
    }

#define PARVEL_EDITOR_EXPRESSION(Name)                                         \
    class Name : public CExpression {                                          \
        PARVEL_CLASS(Name, CExpression);                                       \
                                                                               \
    public:                                                                    \
        void Evaluate(ScriptContext& context, CExpressionValue& out) override; \
    }

// The property window on the current level, or on its recently edited glyph; closing it.
PARVEL_EDITOR_STATEMENT(CStatementOpenPropertyEditorWindow);
PARVEL_EDITOR_STATEMENT(CStatementOpenPropertyEditorGlyph);
PARVEL_EDITOR_STATEMENT(CStatementClosePropertyEditor);

// Colours, outline and particles between the owner and the editor's settings.
PARVEL_EDITOR_STATEMENT(CStatementSetEditorColorToMyColor);
PARVEL_EDITOR_STATEMENT(CStatementSetMyColorToEditorColor);
// Leaves the value alone unless the owner is a button.
PARVEL_EDITOR_EXPRESSION(CExpressionIsMyColorTheEditorColor);
PARVEL_EDITOR_STATEMENT(CStatementSetMyLineWidthToEditorLineWidth);
PARVEL_EDITOR_STATEMENT(CStatementSetMyOutlineColorToEditorOutlineColor);
PARVEL_EDITOR_STATEMENT(CStatementSetMyParticleIndexToEditorParticleIndex);
PARVEL_EDITOR_STATEMENT(CStatementSetEditorParticleIndexToMyParticleIndex);

// Meta shapes of the current level, counted among those of the current grid.
PARVEL_EDITOR_STATEMENT(CStatementAddMetaShapeToLevel);
PARVEL_EDITOR_STATEMENT(CStatementDeleteMetaShapeFromLevel);
PARVEL_EDITOR_STATEMENT(
    CStatementSetMetaShapeIndexOfCurrentMetaShapeToMetaShapeIndexOfMetaShapeDisplayClosestToThisProp);
PARVEL_EDITOR_EXPRESSION(CExpressionIsNearestMetaShapeDiplayMetaShapeIndexTheCurrentMetaShapeIndex);

PARVEL_EDITOR_STATEMENT(CStatementSaveCurrentLevelSet);

// The glyph list of the current level around its "Recently Edited Glyph", which stays as it is.
PARVEL_EDITOR_STATEMENT(CStatementDeleteGlyphFromLevel);
PARVEL_EDITOR_STATEMENT(CStatementAddGlyphToLevel);
PARVEL_EDITOR_STATEMENT(CStatementMoveGlyphUp);
PARVEL_EDITOR_STATEMENT(CStatementMoveGlyphDown);

// Previews on the board the edited glyph's reveal, or with "Test Next Glyph Transition" its
// change to the next glyph, until a click ends it.
class CStatementTestTransition : public CStatement {
    PARVEL_CLASS(CStatementTestTransition, CStatement);

public:
    void Execute(ScriptContext& context) override;

private:
    bool m_TestNextGlyphTransition = false;
};

#undef PARVEL_EDITOR_STATEMENT
#undef PARVEL_EDITOR_EXPRESSION
