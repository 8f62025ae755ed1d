/*
 * Connects screen scripts to the board and the level sets, chiefly to play voice-overs. One static
 * record holds the sound last started and the progress of a sequence through a level set, and the
 * voice-over statements and functions share it. Starting a sequence voices level 0 and notes a
 * pause. The update statement, run repeatedly, waits for the sound to end, counts the pause down
 * and moves to the next level until one is locked or the set runs out. Voicing one chosen level
 * ends the sequence. The query expressions hand their operand to the level-set services.
 */
#include "game/board/level_statements.h"

#include "frames/frame.h"
#include "frames/proxies/proxy_frame.h"
#include "game/board/glyph_style_sheet.h"
#include "game/board/level_set_services.h"
#include "game/board/level_style_sheet.h"
#include "game/board/parvel_level.h"
#include "game/rules/game_manager.h"
#include "objects/reflection/class_registration.h"
#include "props/playfield_hooks.h"
#include "script/expression_value.h"
#include "script/script_context.h"
#include "sound/audio.h"
#include "sound/audio_library.h"
#include "sound/sound.h"
#include "sound/sound_list.h"

namespace {

// After a voice-over whose level ends a sentence, the next one waits a moment.
constexpr float kPauseAfterSentence = 0.6f;  // seconds
// Value of playAllSet while no sequence runs; the update statement returns at once on it.
constexpr std::int32_t kNoPlayAll = -1;

struct VoiceOver {
    SoundPtr sound;
    // Kept beside the sound because ReleaseSoundCopy takes the index in the sound list, not the
    // copy.
    std::uint32_t soundIndex = 0;
    // The set whose unlocked levels are voiced in turn, the level reached and the pause left.
    std::int32_t playAllSet = kNoPlayAll;
    std::int32_t playAllLevel = 0;
    float playAllPause = 0;
};

// Built on first use and then the same object until the program ends, so a caller can hold the
// reference while other functions here change the record.
VoiceOver& CurrentVoiceOver() {
    static VoiceOver voiceOver;
    return voiceOver;
}

// The board of the running game, not its style sheet. The callers here test it for null and then
// do nothing.
CPropParvelLevel* ManagedLevel() {
    return CParvelGameManager::Get().GetLevel();
}

// The pause once the level's voice-over has ended: when the text of its last glyph ends on a
// full stop.
float PauseAfter(CPropParvelLevelStyleSheet& level) {
    // Testing for zero keeps glyphs - 1 from wrapping to 4294967295, which as a signed index would
    // be -1, the marker for the recently edited glyph.
    const std::uint32_t glyphs = level.GetGlyphCount();
    const CPropParvelGlyphStyleSheet* last =
        glyphs > 0 ? level.GetGlyph(static_cast<std::int32_t>(glyphs - 1)) : nullptr;
    if (last == nullptr)
        return 0;
    DString text;
    last->GetTextToReveal(text);
    const char* chars = text.CStr();
    const std::uint32_t length = text.GetLength();
    // Looks at the last two characters, so a full stop before a closing quote still counts: in a
    // text of 5 characters it tests 3 and 4. A single character is tested alone, and an empty text
    // skips the loop.
    for (std::uint32_t i = length >= 2 ? length - 2 : 0; i < length; ++i)
        if (chars[i] == '.')
            return kPauseAfterSentence;
    return 0;
}

// Stops first because PlayLevelVoiceOver overwrites the record, and the old copy could then no
// longer be released by its index. A level without a voice-over therefore still silences the one
// before it.
void VoiceLevel(CPropParvelLevelStyleSheet& level) {
    StopLevelVoiceOver();
    PlayLevelVoiceOver(level.GetVoiceOverAudio());
}

// Leaves value as it was when there is no expression, so callers must look at the result before
// they use the number.
bool EvaluateInt(CExpression* expression, ScriptContext& context, std::int32_t& value) {
    if (expression == nullptr)
        return false;
    CExpressionValue result;
    expression->Evaluate(context, result);
    value = result.GetInt();
    return true;
}

}  // namespace

void PlayLevelVoiceOver(ListIndex audio) {
    AudioLibrary& library = GetAudioLibrary();
    // Index 0 plays nothing; it is also the initial value of a level's voice-over field.
    if (audio == 0 || audio >= library.GetCount())
        return;
    CObject* entry = library.GetByIndex(audio);
    // The kind test has to come before the static_cast below, which checks nothing at run time.
    if (entry == nullptr || !entry->IsKindOf(CAudioSound::SGetClassInfo()))
        return;
    const ListIndex soundIndex = static_cast<CAudioSound*>(entry)->GetSound();
    SoundPtr sound = GetSoundList().CreateSoundCopy(soundIndex);
    if (sound == nullptr)
        return;
    sound->SetLooping(false);
    (void)sound->Play(0);
    // Filled only once a copy exists; after the early returns above the record still holds what it
    // held before.
    VoiceOver& voiceOver = CurrentVoiceOver();
    voiceOver.sound = std::move(sound);
    voiceOver.soundIndex = soundIndex;
}

// Leaves playAllSet alone, because VoiceLevel calls this between the levels of a sequence and
// clearing it would end the sequence after one level. A second call finds no sound and returns.
void StopLevelVoiceOver() {
    VoiceOver& voiceOver = CurrentVoiceOver();
    if (voiceOver.sound == nullptr)
        return;
    (void)voiceOver.sound->Stop();
    voiceOver.sound.reset();
    GetSoundList().ReleaseSoundCopy(voiceOver.soundIndex);
    voiceOver.soundIndex = 0;
}

// A sound that has run out stays in the record until it is stopped or replaced, so holding one is
// not enough and the sound itself is asked.
bool IsLevelVoiceOverPlaying() {
    VoiceOver& voiceOver = CurrentVoiceOver();
    return voiceOver.sound != nullptr && voiceOver.sound->IsPlaying();
}

PARVEL_REGISTER(CStatementResetGlyph, 1.0f) {
    r.Category("Parvel");
}

void CStatementResetGlyph::Execute(ScriptContext& /*context*/) {
    if (CPropParvelLevel* level = ManagedLevel())
        level->ResetFirstGlyphInPlay();
}

PARVEL_REGISTER(CStatementCheatForceGlyphComplete, 1.0f) {
    r.Category("Parvel");
    r.Bool<&Self::m_ShouldCompleteAllGlyphs>("Should Complete All Glyphs").Default(false);
}

void CStatementCheatForceGlyphComplete::Execute(ScriptContext& /*context*/) {
    if (CPropParvelLevel* level = ManagedLevel())
        level->ForceCompleteGlyphs(m_ShouldCompleteAllGlyphs);
}

PARVEL_REGISTER(CStatementPlayLevelVoiceOverAudioForCurrentLevel, 1.0f) {
    r.Category("Parvel");
}

void CStatementPlayLevelVoiceOverAudioForCurrentLevel::Execute(ScriptContext& /*context*/) {
    // Ends a running sequence before the checks below, so this happens even when no voice-over is
    // started.
    CurrentVoiceOver().playAllSet = kNoPlayAll;
    LevelSetServices& sets = GetLevelSetServices();
    if (!sets.HasCurrentPlayer() || sets.AreVoiceOversOff())
        return;
    if (CPropParvelLevelStyleSheet* level = sets.SelectPlayersCurrentLevel())
        VoiceLevel(*level);
}

PARVEL_REGISTER(CStatementPlaySpecificLevelVoiceOverAudio, 1.0f) {
    r.Category("Parvel");
    r.Object<&Self::m_LevelSetIndex>("Level Set Index");
    r.Object<&Self::m_LevelIndex>("Level Index");
}

CStatementPlaySpecificLevelVoiceOverAudio::CStatementPlaySpecificLevelVoiceOverAudio() = default;
CStatementPlaySpecificLevelVoiceOverAudio::~CStatementPlaySpecificLevelVoiceOverAudio() = default;

// Both operands are needed: if either is missing nothing new is voiced, though a running sequence
// has ended by then. The level index counts from 0.
void CStatementPlaySpecificLevelVoiceOverAudio::Execute(ScriptContext& context) {
    CurrentVoiceOver().playAllSet = kNoPlayAll;
    std::int32_t set = 0;
    std::int32_t level = 0;
    if (!EvaluateInt(m_LevelSetIndex.get(), context, set) ||
        !EvaluateInt(m_LevelIndex.get(), context, level))
        return;
    if (CPropParvelLevelStyleSheet* found = GetLevelSetServices().GetLevel(set, level))
        VoiceLevel(*found);
}

PARVEL_REGISTER(CStatementPlayAllVoiceOverAudiosForLevelSet, 1.0f) {
    r.Category("Parvel");
    r.Object<&Self::m_LevelSetIndexExpression>("Level Set Index Expression");
}

CStatementPlayAllVoiceOverAudiosForLevelSet::CStatementPlayAllVoiceOverAudiosForLevelSet() =
    default;
CStatementPlayAllVoiceOverAudiosForLevelSet::~CStatementPlayAllVoiceOverAudiosForLevelSet() =
    default;

void CStatementPlayAllVoiceOverAudiosForLevelSet::Execute(ScriptContext& context) {
    std::int32_t set = 0;
    // Without an operand a sequence already running goes on undisturbed.
    if (!EvaluateInt(m_LevelSetIndexExpression.get(), context, set))
        return;
    VoiceOver& voiceOver = CurrentVoiceOver();
    voiceOver.playAllSet = set;
    voiceOver.playAllLevel = 0;
    LevelSetServices& sets = GetLevelSetServices();
    // The lock query numbers levels from 1 while GetLevel counts from 0, so level 1 here is the
    // level fetched with index 0 below.
    if (!sets.HasCurrentPlayer() || sets.IsLevelLockedForPlayer(set, 1))
        return;
    if (CPropParvelLevelStyleSheet* first = sets.GetLevel(set, 0)) {
        VoiceLevel(*first);
        // Worked out now but used only after the sound has ended, when the update statement starts
        // to count it down.
        voiceOver.playAllPause = PauseAfter(*first);
    }
}

PARVEL_REGISTER(CStatementUpdateForPlayAllVoiceOverAudiosForLevelSet, 1.0f) {
    r.Category("Parvel");
}

// One call does one step at most: wait, shorten the pause, or move on. A level without a
// voice-over counts as ended at once, so only its pause separates it from the next.
void CStatementUpdateForPlayAllVoiceOverAudiosForLevelSet::Execute(ScriptContext& context) {
    VoiceOver& voiceOver = CurrentVoiceOver();
    if (voiceOver.playAllSet == kNoPlayAll || IsLevelVoiceOverPlaying())
        return;
    // With a pause of 0.6 and a dt of 0.25 the value goes to 0.35, 0.10 and -0.15 in three calls,
    // and the fourth call moves on.
    if (voiceOver.playAllPause > 0) {
        voiceOver.playAllPause -= context.dt;
        return;
    }
    const std::int32_t level = ++voiceOver.playAllLevel;
    LevelSetServices& sets = GetLevelSetServices();
    if (!sets.HasCurrentPlayer())
        return;
    // The index just reached counts from 0 and the lock query from 1, hence level + 1. In a set of
    // 3 unlocked levels, index 2 is still voiced and index 3 ends the sequence because 3 <= 3.
    const bool ends = sets.IsLevelLockedForPlayer(voiceOver.playAllSet, level + 1) ||
                      sets.GetLevelCount(voiceOver.playAllSet) <= static_cast<std::uint32_t>(level);
    CPropParvelLevelStyleSheet* next = ends ? nullptr : sets.GetLevel(voiceOver.playAllSet, level);
    if (next == nullptr) {
        // The last sound has finished but its copy is still held; stopping gives it back to the
        // sound list.
        StopLevelVoiceOver();
        voiceOver.playAllSet = kNoPlayAll;
        return;
    }
    VoiceLevel(*next);
    voiceOver.playAllPause = PauseAfter(*next);
}

PARVEL_REGISTER(CStatementStopLevelVoiceOverAudio, 1.0f) {
    r.Category("Parvel");
}

void CStatementStopLevelVoiceOverAudio::Execute(ScriptContext& /*context*/) {
    StopLevelVoiceOver();
}

PARVEL_REGISTER(CExpressionGetNumberOfUserLevelSets, 1.0f) {
    r.Category("Parvel");
}

void CExpressionGetNumberOfUserLevelSets::Evaluate(ScriptContext& /*context*/,
                                                   CExpressionValue& out) {
    out.SetInt(static_cast<std::int32_t>(GetLevelSetServices().GetUserLevelSetCount()));
}

// Registers no property of its own: the derived kinds register the inherited m_Operand, each under
// the label that fits its meaning.
PARVEL_REGISTER(CLevelSetQueryExpression, 1.0f) {
    r.Abstract();
}

CLevelSetQueryExpression::CLevelSetQueryExpression() = default;
CLevelSetQueryExpression::~CLevelSetQueryExpression() = default;

bool CLevelSetQueryExpression::EvaluateOperand(ScriptContext& context, std::int32_t& value) const {
    return EvaluateInt(m_Operand.get(), context, value);
}

PARVEL_REGISTER(CExpressionIsLevelSetIndexAUserLevelSet, 1.0f) {
    r.Category("Parvel");
    r.Object<&Self::m_Operand>("Level Set Index");
}

void CExpressionIsLevelSetIndexAUserLevelSet::Evaluate(ScriptContext& context,
                                                       CExpressionValue& out) {
    std::int32_t set = 0;
    if (EvaluateOperand(context, set))
        out.SetBool(GetLevelSetServices().IsUserMadeLevelSet(set));
}

PARVEL_REGISTER(CExpressionGetNumberOfUserLevelsInSet, 1.0f) {
    r.Category("Parvel");
    r.Object<&Self::m_Operand>("User Level Set Index");
}

void CExpressionGetNumberOfUserLevelsInSet::Evaluate(ScriptContext& context,
                                                     CExpressionValue& out) {
    std::int32_t userSet = 0;
    // The number of levels is 0 without an operand. The operand's range is not tested here, and
    // the cast turns -1 into 4294967295.
    out.SetInt(EvaluateOperand(context, userSet)
                   ? static_cast<std::int32_t>(GetLevelSetServices().GetUserLevelSetLevelCount(
                         static_cast<std::uint32_t>(userSet)))
                   : 0);
}

PARVEL_REGISTER(CExpressionGetUserLevelSetName, 1.0f) {
    r.Category("Parvel");
    r.Object<&Self::m_Operand>("User Level Set Index");
}

void CExpressionGetUserLevelSetName::Evaluate(ScriptContext& context, CExpressionValue& out) {
    std::int32_t userSet = 0;
    if (!EvaluateOperand(context, userSet)) {
        out.SetString(DString("error"));
        return;
    }
    out.SetString(
        GetLevelSetServices().GetUserLevelSetFriendlyName(static_cast<std::uint32_t>(userSet)));
}

PARVEL_REGISTER(CExpressionGetLevelSetIndexFromUserLevelSetIndex, 1.0f) {
    r.Category("Parvel");
    r.Object<&Self::m_Operand>("User Level Set Index");
}

void CExpressionGetLevelSetIndexFromUserLevelSetIndex::Evaluate(ScriptContext& context,
                                                                CExpressionValue& out) {
    std::int32_t userSet = 0;
    // Without an operand the answer is -1, where the level count above uses 0.
    out.SetInt(EvaluateOperand(context, userSet)
                   ? GetLevelSetServices().GetLibraryIndexOfUserLevelSet(
                         static_cast<std::uint32_t>(userSet))
                   : -1);
}

PARVEL_REGISTER(CPropParvelLevelBackgroundProxy, 1.0f) {
    r.Category("Parvel");
}

void CPropParvelLevelBackgroundProxy::Draw() {
    CPropParvelLevel* level = ManagedLevel();
    CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame();
    if (level == nullptr || screen == nullptr)
        return;
    const IRect board = level->GetBoardRect();
    // The proxy lives only for this call and passes the drawing on to the screen frame. For a
    // board from (100, 50) to (740, 530) the offset is (-100, -50) and the clip is 640 by 480 from
    // the origin, so the clip is given relative to the board's corner.
    COffsetClippedProxyFrame proxy(screen);
    proxy.SetOffset(-board.left, -board.top);
    proxy.SetClipRect({0, 0, board.right - board.left, board.bottom - board.top});
    level->DrawBoardSequence(proxy);
}
