#pragma once
// Quality levels: named sets of switches saying which display work a slow machine may drop. The
// levels are items of the quality-level library; one is current, chosen from the settings file
// or, on first use, from the processor's speed class, and remembered there when scripts switch.
// Scripts read the current index, compare it with a named level's and switch levels; nothing
// else reads the switches, which are kept with each level. The library owns the levels.

#include <cstdint>

#include "foundation/strings/dstring.h"
#include "objects/libraries/object_library.h"
#include "objects/properties/list_item_property.h"
#include "script/expression.h"
#include "script/statement.h"

class CQualityLevel : public CObject {
    PARVEL_CLASS(CQualityLevel, CObject);

public:
    const DString& GetName() const { return m_Name; }
    void SetName(const DString& name) { m_Name = name; }
    bool IsMainCharacterFiltered() const { return m_MainCharacterFiltered; }
    bool AreGrubsFiltered() const { return m_GrubsFiltered; }
    bool AreEnemiesFiltered() const { return m_EnemiesFiltered; }
    bool AreMovingSpitablesFiltered() const { return m_MovingSpitablesFiltered; }
    bool AreDefaultObjectsFiltered() const { return m_DefaultObjectsFiltered; }
    bool IsGhostPlaybackFiltered() const { return m_GhostPlaybackFiltered; }
    bool AreParticlesFiltered() const { return m_ParticlesFiltered; }
    bool IsScoreDisplayOff() const { return m_ScoreDisplayOff; }

private:
    DString m_Name;
    bool m_MainCharacterFiltered = true;
    bool m_GrubsFiltered = true;
    bool m_EnemiesFiltered = false;
    bool m_MovingSpitablesFiltered = false;
    bool m_DefaultObjectsFiltered = true;
    bool m_GhostPlaybackFiltered = true;
    bool m_ParticlesFiltered = false;
    bool m_ScoreDisplayOff = false;
};

class QualityLevelLibrary final : public ObjectLibraryOf<CQualityLevel> {
public:
    static constexpr const char* kTypeName = "QualityLevel";
    static constexpr const char* kFolder = "Resources";
    // Processors of this speed class and above start at "Default", slower ones at "Reduced".
    static constexpr int kFastProcessorClass = 7;
    static constexpr std::uint32_t kNotChosen = 0xFFFFFFFF;

    QualityLevelLibrary() : ObjectLibraryOf(kTypeName) {}

    // Both choose the current level first when none is chosen; null for an empty library.
    CQualityLevel* GetCurrent();
    std::uint32_t GetCurrentIndex();
    // An index past the levels is ignored; otherwise it becomes current and is remembered.
    void SetCurrent(std::uint32_t index);
    // Writes the current level's name to the settings, when a level is current.
    void SaveCurrent();
    // The level whose name comes next above (or below) the current one's, by case-sensitive
    // comparison, so that names beginning with a digit order the levels; nothing without one.
    void SelectNextHigher();
    void SelectNextLower();
    // Forgets the choice, as at start-up.
    void ForgetCurrent() { m_Current = kNotChosen; }
    // The choice made on first use, for a processor of that speed class: the level the settings
    // name, else the class's default level, else the first, else a new default level.
    void ChooseCurrent(int processorClass);

    // The level's name as the settings keep it: its "Name", or its item name when that is empty.
    DString NameOf(std::uint32_t index);
    // The level of that name, or -1.
    int FindLevel(const char* name);

private:
    void SelectNeighbour(bool higher);

    std::uint32_t m_Current = kNotChosen;
};

QualityLevelLibrary& GetQualityLevelLibrary();

class CExpressionGetCurrentQualityLevelIndex : public CExpression {
    PARVEL_CLASS(CExpressionGetCurrentQualityLevelIndex, CExpression);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;
};

class CExpressionGetSpecificQualityLevelIndex : public CExpression {
    PARVEL_CLASS(CExpressionGetSpecificQualityLevelIndex, CExpression);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;
    void SetQualityLevel(ListIndex index) { m_QualityLevel = index; }

private:
    ListIndex m_QualityLevel = 0;
};

class CStatementSetCurrentQualityLevel : public CStatement {
    PARVEL_CLASS(CStatementSetCurrentQualityLevel, CStatement);

public:
    void Execute(ScriptContext& context) override;
    void SetQualityLevel(ListIndex index) { m_QualityLevel = index; }

private:
    ListIndex m_QualityLevel = 0;
};
