/*
 * Keeps one shared library of quality levels and the index of the current one, and exposes them to
 * scripts. The index is resolved lazily: reading it runs the settings and processor lookup
 * whenever it names no existing level. Switching, by index or to a neighbouring name, goes through
 * SetCurrent, which also writes the level's name to the options section. FindLevel later matches
 * that text back to a level, so saving and finding both rely on NameOf.
 */
#include "props/quality/quality_level.h"

#include <cstring>
#include <memory>

#include "foundation/settings/settings_section.h"
#include "objects/editor_hooks.h"
#include "objects/reflection/class_registration.h"
#include "pixels/cpu_features.h"

namespace {

constexpr const char* kFastDefaultName = "Default";
constexpr const char* kSlowDefaultName = "Reduced";
// The level made when the folder holds none: its item name and the name it shows.
constexpr const char* kCreatedItemName = "Default";
constexpr const char* kCreatedLevelName = "5 - Default";

}  // namespace

PARVEL_REGISTER(CQualityLevel, 0.0f) {
    r.String<&Self::m_Name>("Name");
    // The defaults given here agree with the member initialisers in the class; change them as a
    // pair.
    r.Bool<&Self::m_MainCharacterFiltered>("Main Character Filtered").Default(true);
    r.Bool<&Self::m_GrubsFiltered>("Grubs Filtered").Default(true);
    r.Bool<&Self::m_EnemiesFiltered>("Enemies Filtered").Default(false);
    r.Bool<&Self::m_DefaultObjectsFiltered>("Default Objects Filtered").Default(true);
    r.Bool<&Self::m_MovingSpitablesFiltered>("Moving Spitables Filtered").Default(false);
    r.Bool<&Self::m_GhostPlaybackFiltered>("Ghost Playback Filtered").Default(true);
    r.Bool<&Self::m_ParticlesFiltered>("Particles Filtered").Default(false);
    r.Bool<&Self::m_ScoreDisplayOff>("Score Display Off").Default(false);
}

PARVEL_REGISTER(CExpressionGetCurrentQualityLevelIndex, 1.0f) {
    r.Category("Quality Level");
}

PARVEL_REGISTER(CExpressionGetSpecificQualityLevelIndex, 1.0f) {
    r.Category("Quality Level");
    r.ListItem<&Self::m_QualityLevel>("Quality Level", GetQualityLevelLibrary);
}

PARVEL_REGISTER(CStatementSetCurrentQualityLevel, 1.0f) {
    r.Category("Quality Level");
    r.ListItem<&Self::m_QualityLevel>("Quality Level", GetQualityLevelLibrary);
}

QualityLevelLibrary& GetQualityLevelLibrary() {
    static QualityLevelLibrary library;
    return library;
}

DString QualityLevelLibrary::NameOf(std::uint32_t index) {
    if (index >= GetCount())
        return DString();
    const CQualityLevel* level = GetByIndex(index);
    if (level != nullptr && level->GetName().IsNotEmpty())
        return level->GetName();
    return DString(GetName(index));
}

int QualityLevelLibrary::FindLevel(const char* name) {
    for (std::uint32_t i = 0; i < GetCount(); ++i) {
        if (std::strcmp(NameOf(i).CStr(), name) == 0)
            return static_cast<int>(i);
    }
    // Item names come second: the level created below shows "5 - Default", so a search for
    // "Default" passes the loop and can match it only here.
    return Find(name);
}

void QualityLevelLibrary::ChooseCurrent(int processorClass) {
    const bool fast = processorClass >= kFastProcessorClass;
    // Holds the class's default unless the settings overwrite it, so one lookup serves both. A
    // stored name that matches no level goes straight on to the first level, without trying the
    // class's default.
    DString wanted(fast ? kFastDefaultName : kSlowDefaultName);
    GetOptionsSection().GetString(options::kQuality, wanted);
    const int found = FindLevel(wanted.CStr());
    if (found >= 0) {
        m_Current = static_cast<std::uint32_t>(found);
        return;
    }
    if (GetCount() != 0) {
        m_Current = 0;
        return;
    }
    auto created = std::make_unique<CQualityLevel>();
    created->ResetToDefaults();
    created->SetName(DString(kCreatedLevelName));
    // Taken before the move below empties the owning pointer; the save still needs the level.
    CQualityLevel* level = created.get();
    const int index = AddLoadedItem(std::move(created), kCreatedItemName);
    if (index < 0)
        return;
    m_Current = static_cast<std::uint32_t>(index);
    // A failed save is ignored: the new level is current for this run either way.
    [[maybe_unused]] const bool saved = GetEditorHooks().SaveObject(*level);
}

// If choosing fails too, the result is still out of range, so callers compare it with GetCount()
// before using it.
std::uint32_t QualityLevelLibrary::GetCurrentIndex() {
    // An index at the count is no level either (the library may have been emptied).
    if (m_Current >= GetCount())
        ChooseCurrent(GetCpuFeatures().GetCpuClass());
    return m_Current;
}

CQualityLevel* QualityLevelLibrary::GetCurrent() {
    const std::uint32_t index = GetCurrentIndex();
    return index < GetCount() ? GetByIndex(index) : nullptr;
}

void QualityLevelLibrary::SetCurrent(std::uint32_t index) {
    if (index >= GetCount())
        return;
    m_Current = index;
    SaveCurrent();
}

// ChooseCurrent does not call this, so a choice made by processor class is not stored until a
// switch is.
void QualityLevelLibrary::SaveCurrent() {
    if (m_Current < GetCount())
        GetOptionsSection().SetString(options::kQuality, NameOf(m_Current));
}

// One pass over unsorted levels keeps the closest name on the wanted side. Going higher from "1 -
// Low" takes "3 - Mid" and keeps it over "5 - High". Characters are compared, not numbers, so "10"
// sorts below "5".
void QualityLevelLibrary::SelectNeighbour(bool higher) {
    const std::uint32_t current = GetCurrentIndex();
    if (current >= GetCount())
        return;
    const DString currentName = NameOf(current);
    int best = -1;
    DString bestName;
    for (std::uint32_t i = 0; i < GetCount(); ++i) {
        const DString name = NameOf(i);
        const int order = std::strcmp(name.CStr(), currentName.CStr());
        if (higher ? order <= 0 : order >= 0)
            continue;
        const int againstBest = best < 0 ? 0 : std::strcmp(name.CStr(), bestName.CStr());
        if (best < 0 || (higher ? againstBest < 0 : againstBest > 0)) {
            best = static_cast<int>(i);
            bestName = name;
        }
    }
    if (best >= 0)
        SetCurrent(static_cast<std::uint32_t>(best));
}

void QualityLevelLibrary::SelectNextHigher() {
    SelectNeighbour(true);
}

void QualityLevelLibrary::SelectNextLower() {
    SelectNeighbour(false);
}

void CExpressionGetCurrentQualityLevelIndex::Evaluate(ScriptContext& /*context*/,
                                                      CExpressionValue& out) {
    // With no level at all, the index 0xFFFFFFFF reaches the script as -1.
    out.SetInt(static_cast<int>(GetQualityLevelLibrary().GetCurrentIndex()));
}

void CExpressionGetSpecificQualityLevelIndex::Evaluate(ScriptContext& /*context*/,
                                                       CExpressionValue& out) {
    out.SetInt(static_cast<int>(m_QualityLevel));
}

void CStatementSetCurrentQualityLevel::Execute(ScriptContext& context) {
    GetQualityLevelLibrary().SetCurrent(m_QualityLevel);
    Finish(context);
}
