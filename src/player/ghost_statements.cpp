/*
 * Connects script statements and expressions to the shared ghost recorder. To play, a statement
 * copies the chosen recording's bytes into the recorder's read stream, hands over the owner's name
 * and the follow-up statement, and starts playback last. The other statements and the expressions
 * hold no playback state: they act on or ask about whatever the recorder is doing, whichever
 * statement started it. Each Execute reaches Finish whether or not it had anything to do, so a
 * script is not held up by a missing recording or a playback still under way.
 */
#include "player/ghost_statements.h"

#include "objects/reflection/class_registration.h"
#include "objects/reflection/clone_as.h"
#include "objects/streams/block_stream.h"
#include "pixels/color_property.h"
#include "player/ghost_recorder.h"
#include "player/ghost_recording.h"
#include "script/expression_value.h"

namespace {

constexpr const char* kCategory = "Tutorial";
constexpr const char* kNoRecordingName = "{None}";

}  // namespace

PARVEL_REGISTER(CStatementPlayGhostBaseClass, 1.0f) {
    r.Category(kCategory);
    r.Abstract();
    // The same four values initialise m_PlaybackColor in the class; change both together.
    r.Color<&Self::m_PlaybackColor>("Playback Color").Default(220, 230, 255, 192).WithAlpha();
    r.Bool<&Self::m_DontShowMouse>("Dont Show Mouse");
    r.Bool<&Self::m_StopAction>("Stop Action");
    r.Object<&Self::m_WhenDone>("When Done");
}

// Loads the recorder's read stream from the library and starts it. An index outside the library,
// as with an empty one, skips all of this, leaves a running playback alone and still finishes the
// statement.
void CStatementPlayGhostBaseClass::Execute(ScriptContext& context) {
    CGhostRecordingLibrary& library = GetGhostRecordingLibrary();
    const std::uint32_t index = GetRecordingIndex();
    if (index < library.GetCount()) {
        CGhostRecorder& recorder = GetGhostRecorder();
        CBlockStream& stream = recorder.GetReadStream();
        // The stream is reused from one playback to the next. Its dictionaries and bytes have to
        // go before the new bytes are written, or this recording would be read after, and with the
        // list names of, the previous one.
        stream.ResetDictionaries();
        stream.Clear();
        // A recording that cannot be read plays as an empty one: the next draw ends it.
        const CGhostRecording* recording = library.GetByIndex(index);
        if (recording != nullptr) {
            const auto bytes = recording->GetRecording().Bytes();
            stream.WriteBytes(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        }
        // Set even when the recording is null, so that the name of an earlier ghost's owner does
        // not linger.
        recorder.SetOwnerName(recording != nullptr ? recording->GetOwnerName() : DString());
        // The recorder gets a clone because this statement keeps its own copy for the next time it
        // runs. Passing null when there is no "When Done" also clears one left by an earlier
        // playback.
        recorder.SetWhenDone(m_WhenDone ? CloneAs<CStatement>(*m_WhenDone) : nullptr);
        // Comes last, once the stream, the owner's name and the follow-up are in place.
        recorder.StartPlayback(m_PlaybackColor, m_DontShowMouse, m_StopAction);
    }
    Finish(context);
}

void CStatementPlayGhostBaseClass::GetDescription(DString& out, const char* wordToRemove) const {
    GetClass()->GetFriendlyName(out, wordToRemove);
    CGhostRecordingLibrary& library = GetGhostRecordingLibrary();
    const std::uint32_t index = GetRecordingIndex();
    // The same bounds test as in Execute, so "{None}" appears in just the cases where running the
    // statement would start nothing.
    if (index < library.GetCount())
        out += library.GetName(index);
    else
        out += kNoRecordingName;
}

PARVEL_REGISTER(CStatementPlayGhost, 1.0f) {
    r.ListItem<&Self::m_Ghost>("Ghost", GetGhostRecordingLibrary);
}

PARVEL_REGISTER(CStatementPlayLevelSolution, 1.0f) {
    r.Object<&Self::m_LevelIndex>("Level Index");
    r.Float<&Self::m_PlaybackMultiplier>("Playback Multiplier")
        .Default(1.0f)
        .Range(0, 10)
        .Step(0.01f);
}

void CStatementPlayLevelSolution::Execute(ScriptContext& context) {
    // The base class has already called Finish when it returns, so this method must not call it
    // again.
    CStatementPlayGhostBaseClass::Execute(context);
    CGhostRecorder& recorder = GetGhostRecorder();
    // The rate is applied after the start, and is left alone when nothing plays, as when the
    // library is empty.
    if (recorder.IsPlaying())
        recorder.SetPlaybackRate(m_PlaybackMultiplier);
}

PARVEL_REGISTER(CStatementStopGhost, 1.0f) {
    r.Category(kCategory);
}

void CStatementStopGhost::Execute(ScriptContext& context) {
    CGhostRecorder& recorder = GetGhostRecorder();
    // Stopping with no playback under way is no error: the statement just finishes.
    if (recorder.IsPlaying())
        recorder.StopPlayback();
    Finish(context);
}

PARVEL_REGISTER(CStatementSetGhostPlaybackRate, 1.0f) {
    r.Category(kCategory);
    // The default and limits match those of the level solution statement, whose multiplier goes to
    // the same SetPlaybackRate.
    r.Float<&Self::m_PlaybackMultiplier>("Playback Multiplier")
        .Default(1.0f)
        .Range(0, 10)
        .Step(0.01f);
}

void CStatementSetGhostPlaybackRate::Execute(ScriptContext& context) {
    GetGhostRecorder().SetPlaybackRate(m_PlaybackMultiplier);
    Finish(context);
}

PARVEL_REGISTER(CStatementJogGhostPlaybackByTime, 1.0f) {
    r.Category(kCategory);
    // Signed: -10 jogs back by ten seconds and 10 jogs forward by as much.
    r.Float<&Self::m_TimeToJogBy>("Time to Jog by")
        .Default(1.0f)
        .Range(-60, 60)
        .Step(1.0f)
        .Units("seconds");
}

void CStatementJogGhostPlaybackByTime::Execute(ScriptContext& context) {
    GetGhostRecorder().JogByTime(m_TimeToJogBy);
    Finish(context);
}

PARVEL_REGISTER(CStatementStartAutomaticGhostRecording, 1.0f) {
    r.Category(kCategory);
}

void CStatementStartAutomaticGhostRecording::Execute(ScriptContext& context) {
    CGhostRecorder& recorder = GetGhostRecorder();
    if (recorder.IsRecording())
        recorder.StopRecording();
    // Asked again instead of using an else, so that one run both stops the old recording and
    // starts the new one. Should the recorder still be recording after the stop, no second
    // recording is started on top of it.
    if (!recorder.IsRecording())
        recorder.StartRecording(true);
    Finish(context);
}

PARVEL_REGISTER(CExpressionIsGhostPlaying, 1.0f) {
    r.Category(kCategory);
}

void CExpressionIsGhostPlaying::Evaluate(ScriptContext& /*context*/, CExpressionValue& out) {
    out.SetBool(GetGhostRecorder().IsPlaying());
}

PARVEL_REGISTER(CExpressionIsGhostPlayingInsteadOfGameplay, 1.0f) {
    r.Category(kCategory);
}

void CExpressionIsGhostPlayingInsteadOfGameplay::Evaluate(ScriptContext& /*context*/,
                                                          CExpressionValue& out) {
    out.SetBool(GetGhostRecorder().IsPlayingInsteadOfGameplay());
}

PARVEL_REGISTER(CExpressionGhostOwnersName, 1.0f) {
    r.Category(kCategory);
}

void CExpressionGhostOwnersName::Evaluate(ScriptContext& /*context*/, CExpressionValue& out) {
    // The name that the play statement handed over with SetOwnerName, not a fresh look into the
    // library.
    out.SetString(GetGhostRecorder().GetOwnerName());
}

PARVEL_REGISTER(CExpressionGetGhostPlaybackRate, 1.0f) {
    r.Category(kCategory);
}

void CExpressionGetGhostPlaybackRate::Evaluate(ScriptContext& /*context*/, CExpressionValue& out) {
    out.SetFloat(GetGhostRecorder().GetPlaybackRate());
}

PARVEL_REGISTER(CExpressionLevelSolutionQuery, 1.0f) {
    r.Category(kCategory);
    r.Abstract();
    r.Object<&Self::m_LevelIndex>("Level Index");
}

void CExpressionLevelSolutionQuery::Evaluate(ScriptContext& /*context*/,
                                             CExpressionValue& /*out*/) {}

PARVEL_REGISTER(CExpressionLevelHasSolution, 1.0f) {}

PARVEL_REGISTER(CExpressionGetOwnerOfBestLevelSolution, 1.0f) {}

PARVEL_REGISTER(CExpressionGetTimeOfBestSolution, 1.0f) {
    r.Bool<&Self::m_ReturnRawData>("Return Raw Data");
}

PARVEL_REGISTER(CExpressionGetCountOfLevelSolutions, 1.0f) {}
