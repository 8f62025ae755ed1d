#pragma once
// The read-only queries that the game's screens ask of the game: the current level set, level and
// glyph, the player's rank, meta shapes, grid types, level progress, the pieces in play and the
// falcon on the mouse. Numbers answer 0, or leave the value as it was, when what they read is
// missing; texts answer "error" and the like.

#include <memory>

#include "objects/properties/list_item_property.h"
#include "script/expression.h"

// The title of a rank for a gender that is neither: every "man" in the male title, in any case,
// becomes "Pickle"; a title without one gets " Pickle" after it.
DString PickleTitle(const DString& maleTitle);

// The current level set's name; "error" without one.
PARVEL_PLAIN_EXPRESSION(CExpressionGetLevelSetName);

// The entries of the level-set library.
PARVEL_PLAIN_EXPRESSION(CExpressionGetNumberOfLevelSets);

// The current level set's current level index.
PARVEL_PLAIN_EXPRESSION(CExpressionGetCurrentEditingLevel);

// The current level's name; "error" without one.
PARVEL_PLAIN_EXPRESSION(CExpressionGetLevelName);

// The levels of the current level set.
PARVEL_PLAIN_EXPRESSION(CExpressionGetNumberOfLevels);

// The levels of the named set.
class CExpressionGetNumberOfLevelsInSpecificLevelSet : public CExpression {
    PARVEL_CLASS(CExpressionGetNumberOfLevelsInSpecificLevelSet, CExpression);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;

private:
    ListIndex m_LevelSet = 0;
};

// The name of a glyph of the current level, or the text of what is missing.
class CExpressionGetGlyphName : public CExpression {
    PARVEL_CLASS(CExpressionGetGlyphName, CExpression);

public:
    CExpressionGetGlyphName();
    ~CExpressionGetGlyphName() override;
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;

private:
    std::unique_ptr<CExpression> m_GlyphIndex;
};

// The current level's glyph being edited.
PARVEL_PLAIN_EXPRESSION(CExpressionGetCurrentEditingGlyph);

// The primitives of a glyph of the current level (the one being edited without an index).
class CExpressionGetNumberOfPrimitives : public CExpression {
    PARVEL_CLASS(CExpressionGetNumberOfPrimitives, CExpression);

public:
    CExpressionGetNumberOfPrimitives();
    ~CExpressionGetNumberOfPrimitives() override;
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;

private:
    std::unique_ptr<CExpression> m_GlyphIndex;
};

// The title of the player's rank, or of the rank given, for the player's gender.
class CExpressionPlayerRankTitle : public CExpression {
    PARVEL_CLASS(CExpressionPlayerRankTitle, CExpression);

public:
    CExpressionPlayerRankTitle();
    ~CExpressionPlayerRankTitle() override;
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;

private:
    std::unique_ptr<CExpression> m_SpecificRankIndex;
};

// The description of the player's rank, or of the rank given.
class CExpressionPlayerRankDescription : public CExpression {
    PARVEL_CLASS(CExpressionPlayerRankDescription, CExpression);

public:
    CExpressionPlayerRankDescription();
    ~CExpressionPlayerRankDescription() override;
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;

private:
    std::unique_ptr<CExpression> m_SpecificRankIndex;
};

// The current level's meta shapes for the current grid.
PARVEL_PLAIN_EXPRESSION(CExpressionGetNumberOfMetaShapesOnLevel);

// The current meta shape of the level in progress.
PARVEL_PLAIN_EXPRESSION(CExpressionGetCurrentMetaShapeOnLevel);

// The grid type of the current level's play set; -1 when unknown.
PARVEL_PLAIN_EXPRESSION(CExpressionGetCurrentLevelGridIndex);

// The grid type named.
class CExpressionSpecificGridIndex : public CExpression {
    PARVEL_CLASS(CExpressionSpecificGridIndex, CExpression);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;

private:
    ListIndex m_Grid = 0;
};

// Whether the meta-shape display on screen shows its figure completed.
PARVEL_PLAIN_EXPRESSION(CExpressionIsCurrentMetaShapeCompleted);

// Whether the named set is the current one.
class CExpressionIsCurrentLevelSet : public CExpression {
    PARVEL_CLASS(CExpressionIsCurrentLevelSet, CExpression);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;

private:
    ListIndex m_LevelSet = 0;
};

// Whether the current level is the set's last played level or its closing entry.
PARVEL_PLAIN_EXPRESSION(CExpressionIsCurrentLevelLastInSet);

// Whether the level editor's marker file lies in the current folder; tested once per run.
PARVEL_PLAIN_EXPRESSION(CExpressionDoesEnableUnsupportedLevelEditorTextFileExist);

// The texts that a completed level revealed.
class CExpressionGetRevealTextForLevelIfRevealed : public CExpression {
    PARVEL_CLASS(CExpressionGetRevealTextForLevelIfRevealed, CExpression);

public:
    CExpressionGetRevealTextForLevelIfRevealed();
    ~CExpressionGetRevealTextForLevelIfRevealed() override;
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;

private:
    ListIndex m_LevelSet = 0;
    std::unique_ptr<CExpression> m_LevelIndexInSet;
};

// The pieces of a kind on the belt and the mice (every kind for the first).
class CExpressionGetNumAvailableShapes : public CExpression {
    PARVEL_CLASS(CExpressionGetNumAvailableShapes, CExpression);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;

private:
    ListIndex m_ShapeStyleSheet = 0;
};

// How many pieces of a kind still fit the board.
class CExpressionGetNumPlacesToFitShape : public CExpression {
    PARVEL_CLASS(CExpressionGetNumPlacesToFitShape, CExpression);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;

private:
    ListIndex m_ShapeStyleSheet = 0;
};

// The library index of the named set.
class CExpressionGetSpecificLevelSetIndex : public CExpression {
    PARVEL_CLASS(CExpressionGetSpecificLevelSetIndex, CExpression);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;

private:
    ListIndex m_LevelSetName = 0;
};

// The name of the set at a library index.
class CExpressionGetSpecificLevelSetNameFromIndex : public CExpression {
    PARVEL_CLASS(CExpressionGetSpecificLevelSetNameFromIndex, CExpression);

public:
    CExpressionGetSpecificLevelSetNameFromIndex();
    ~CExpressionGetSpecificLevelSetNameFromIndex() override;
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;

private:
    std::unique_ptr<CExpression> m_LevelSetIndex;
};

// The levels the current player has completed.
PARVEL_PLAIN_EXPRESSION(CExpressionGetNumCompletedLevels);

// Whether the system mouse carries a falcon.
PARVEL_PLAIN_EXPRESSION(CExpressionIsFalconAttachedToMouse);

// The current level's glyphs, while a level prop runs.
PARVEL_PLAIN_EXPRESSION(CExpressionGetNumberOfGlyphs);
