/*
 * Keeps two block streams, one written while recording and one read while playing, and a state
 * that says which are in use. Update moves the clocks; Draw then writes the start of a recorded
 * frame and reads blocks until the playback clock is no longer negative. That clock is the time
 * left until the frame whose start was read last: new frame starts add to it and Update takes from
 * it. Of the two marks, the current one is where a draw starts reading and the furthest one is the
 * last frame start whose time was counted.
 */
#include "player/ghost_recorder.h"

#include "foundation/system/message_boxes.h"
#include "frames/dirty/dirty_rect_frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "game/rules/game_manager.h"
#include "objects/lists/item_added_message.h"
#include "objects/read_policy.h"
#include "objects/streams/block_stream.h"
#include "player/ghost_recording.h"
#include "props/playfield_hooks.h"
#include "script/statement.h"
#include "shapes/blits/transformed_blit.h"

namespace {

constexpr const char* kRecSequence = "Rec";
constexpr const char* kMouseSequence = "ShowMouse";
constexpr const char* kLeftClickSequence = "ShowClickLeft";
constexpr const char* kRightClickSequence = "ShowClickRight";
constexpr const char* kBothClickSequence = "ShowClickBoth";
constexpr std::uint32_t kBitsPerByte = 8;
// Every registered reader, whatever its kinds.
constexpr std::uint32_t kAllReaders = 0;

// The holder is created on the first call and stays empty until GetGhostRecorder fills it, so
// looking here does not make a recorder.
std::unique_ptr<CGhostRecorder>& Instance() {
    static std::unique_ptr<CGhostRecorder> recorder;
    return recorder;
}

// Until the module installs the editor's own test of its marker file, there is no editor.
bool NoEditor() {
    return false;
}

// Holds a callable function at all times, since SetEditorEnabledQuery turns null into NoEditor;
// ShouldShowRecIndicator therefore calls it unchecked.
CGhostRecorder::EditorEnabledQuery g_EditorEnabledQuery = &NoEditor;

// Null when the frame is null or of another kind, which makes a GhostDrawModeScope on it inactive.
CDirtyRectFrame* AsDirtyFrame(CFrame* frame) {
    return dynamic_cast<CDirtyRectFrame*>(frame);
}

bool IsPlayDrawing() {
    return CParvelGameManager::Get().IsGlobalPlayFlagOn();
}

std::unique_ptr<CBlockStream> MakeGhostStream() {
    auto stream = std::make_unique<CBlockStream>();
    stream->InstallBlockReaders(kAllReaders);
    stream->ResetDictionaries();
    // What the recorder writes and reads is kept in step by its ReInit blocks, never by a list
    // that changes while the game runs.
    stream->GetReadDictionary()->SetFollowsListChanges(false);
    stream->GetWriteDictionary()->SetFollowsListChanges(false);
    return stream;
}

// While the ghost draws during play, the dirty-rectangle screen draws and marks what it is given,
// whatever the playfield left set; the previous settings return afterwards.
class GhostDrawModeScope {
public:
    // Outside play, or on a screen that is no dirty-rectangle frame, the scope holds null and
    // changes nothing. Otherwise the old mode is read before it is replaced, and SetDirtyTargets
    // hands back the old targets.
    GhostDrawModeScope(CFrame* screen, CDirtyRectFrame::DrawMode mode, std::uint32_t targets)
        : m_Frame(IsPlayDrawing() ? AsDirtyFrame(screen) : nullptr) {
        if (m_Frame == nullptr)
            return;
        m_Mode = m_Frame->GetDrawMode();
        m_Frame->SetDrawMode(mode);
        m_Targets = m_Frame->SetDirtyTargets(targets);
    }
    // Restoring here covers the early returns of DrawPlaybackFrame too.
    ~GhostDrawModeScope() {
        if (m_Frame == nullptr)
            return;
        m_Frame->SetDrawMode(m_Mode);
        (void)m_Frame->SetDirtyTargets(m_Targets);
    }
    // A copy would put the old settings back a second time, perhaps over newer ones.
    GhostDrawModeScope(const GhostDrawModeScope&) = delete;
    GhostDrawModeScope& operator=(const GhostDrawModeScope&) = delete;

    bool IsActive() const { return m_Frame != nullptr; }

private:
    CDirtyRectFrame* m_Frame;
    CDirtyRectFrame::DrawMode m_Mode = CDirtyRectFrame::DrawMode::kDrawAndMark;
    std::uint32_t m_Targets = 0;
};

// Blits the sequence's frame of the moment, upright, unscaled and untinted, into the screen.
void BlitFrameForClock(const char* sequenceName, float x, float y) {
    // Without a screen, the named sequence or a frame, nothing is drawn: a library with no "Rec"
    // sequence just shows no indicator.
    CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame();
    CSequence* sequence = GetSequenceLibrary().GetByName(sequenceName);
    if (screen == nullptr || sequence == nullptr)
        return;
    CFrame* frame = sequence->GetFrameForClock();
    if (frame == nullptr)
        return;
    CBlitXParams blit(frame, x, y, 0, 1, 1, ColorValue(255, 255, 255, 255), 0, 0, 0);
    (void)screen->DrawRenderable(blit);
}

}  // namespace

// --- Marks ----------------------------------------------------------------------------------

GhostPlaybackMark::GhostPlaybackMark() {
    // The names must stay as they stood at the marked place, so this dictionary ignores list
    // changes, as the streams' own do.
    dictionary.SetFollowsListChanges(false);
}

bool GhostPlaybackMark::IsLaterThan(const GhostPlaybackMark& other) const {
    // With 5 unread bits at byte position 3, 19 bits have been read; with 2 unread bits, 22, so
    // the second mark is later. Of two equal marks neither is later.
    return bytePosition > other.bytePosition ||
           (bytePosition == other.bytePosition && bitsLeft < other.bitsLeft);
}

// --- The one recorder -------------------------------------------------------------------------

CGhostRecorder& GetGhostRecorder() {
    std::unique_ptr<CGhostRecorder>& recorder = Instance();
    if (!recorder) {
        // Registration comes first because the constructor's streams install the registered
        // readers. After DestroyGhostRecorder the next call goes through both steps again.
        RegisterGhostBlockReaders();
        recorder = std::make_unique<CGhostRecorder>();
    }
    return *recorder;
}

CGhostRecorder* FindGhostRecorder() {
    return Instance().get();
}

void DestroyGhostRecorder() {
    Instance().reset();
}

void CGhostRecorder::SetEditorEnabledQuery(EditorEnabledQuery query) {
    g_EditorEnabledQuery = query != nullptr ? query : &NoEditor;
}

// The listener is the last member declared, so both streams exist before it can deliver a message,
// and it is destroyed before them.
CGhostRecorder::CGhostRecorder()
    : m_WriteStream(MakeGhostStream()),
      m_ReadStream(MakeGhostStream()),
      m_ListListener(this, &CGhostRecorder::OnListGainedItem,
                     CItemAddedToVirtualArrayMessage::TypeId()) {}

// Defined here rather than in the header, where the stream and statement types are only declared
// and a unique_ptr could not delete them.
CGhostRecorder::~CGhostRecorder() = default;

// --- Queries --------------------------------------------------------------------------------

bool CGhostRecorder::IsRecording() const {
    return m_State == GhostRecorderState::kRecording ||
           m_State == GhostRecorderState::kPlayingInsteadAndRecording ||
           m_State == GhostRecorderState::kPlayingAndRecording;
}

bool CGhostRecorder::IsPlaying() const {
    return m_State == GhostRecorderState::kPlaying ||
           m_State == GhostRecorderState::kPlayingInsteadAndRecording ||
           m_State == GhostRecorderState::kPlayingAndRecording;
}

bool CGhostRecorder::IsPlayingInsteadOfGameplay() const {
    // m_PlayInstead keeps its value after a playback ends, so it counts only while one runs.
    return m_PlayInstead && IsPlaying();
}

DString CGhostRecorder::GetOwnerName() const {
    return IsPlaying() ? m_OwnerName : DString();
}

void CGhostRecorder::SetWhenDone(std::unique_ptr<CStatement> statement) {
    m_WhenDone = std::move(statement);
}

// --- Recording ------------------------------------------------------------------------------

void CGhostRecorder::StartRecording(bool automatic) {
    bool started = true;
    // Recording can start from idle or on top of a playback; if one is already running, its
    // stream, times and automatic flag are left alone.
    if (m_State == GhostRecorderState::kIdle)
        m_State = GhostRecorderState::kRecording;
    else if (m_State == GhostRecorderState::kPlaying)
        m_State = m_PlayInstead ? GhostRecorderState::kPlayingInsteadAndRecording
                                : GhostRecorderState::kPlayingAndRecording;
    else
        started = false;
    if (started) {
        m_Automatic = automatic;
        m_FrameTimeAccumulator = 0;
        m_RecordingTime = 0;
        // The stream and its dictionaries are emptied together: a name remembered from the
        // previous recording would otherwise be missing from the new data.
        m_WriteStream->Clear();
        m_WriteStream->ResetDictionaries();
        m_NoFrame = false;
    }
    InvalidateRecIndicator();
}

void CGhostRecorder::StopRecording() {
    // A playback under way goes on when the recording stops; in the other states nothing changes
    // but the indicator's area is marked.
    if (m_State == GhostRecorderState::kRecording)
        m_State = GhostRecorderState::kIdle;
    else if (m_State == GhostRecorderState::kPlayingInsteadAndRecording ||
             m_State == GhostRecorderState::kPlayingAndRecording)
        m_State = GhostRecorderState::kPlaying;
    InvalidateRecIndicator();
}

CGhostRecording* CGhostRecorder::CreateRecording() {
    if (m_WriteStream->GetSize() == 0)
        return nullptr;
    CGhostRecording* recording = GetGhostRecordingLibrary().AddNewRecording();
    if (recording == nullptr) {
        ShowMessage("Recording Not Saved",
                    "The recording could not be added to the recordings, so it is not saved.");
        return nullptr;
    }
    recording->SetRecordingTime(m_RecordingTime);
    if (!recording->SetRecording(m_WriteStream->GetBuffer(), m_WriteStream->GetSize())) {
        DString text;
        text.Format(
            "The recording \"%s\" could not be written to its file, so it is not saved.  Is the "
            "disk full or the folder read-only?",
            GetGhostRecordingLibrary().GetName(GetGhostRecordingLibrary().GetSelectedIndex()));
        ShowMessage("Recording Not Saved", text.View());
        return nullptr;
    }
    return recording;
}

bool CGhostRecorder::OnListGainedItem(CMessage& /*message*/) {
    // The writer will name every list and item again; the reader must learn that at this point
    // of the stream, before any block written with the fresh dictionaries.
    WriteReInit();
    m_WriteStream->GetWriteDictionary()->Clear();
    return false;
}

// --- Playback -------------------------------------------------------------------------------

void CGhostRecorder::StartPlayback(const ColorValue& colour, bool hideMouse, bool playInstead) {
    // A recording fed from the old playback ends here, because dropping to kPlaying makes
    // IsRecording false below. A recording of the live game goes on as kPlayingAndRecording. The
    // statement held for the end of a replaced playback is not run.
    if (m_State == GhostRecorderState::kPlayingInsteadAndRecording) {
        m_State = GhostRecorderState::kPlaying;
        InvalidateRecIndicator();
    }
    m_State =
        IsRecording() ? GhostRecorderState::kPlayingAndRecording : GhostRecorderState::kPlaying;
    m_HideMouse = hideMouse;
    m_PlayInstead = playInstead;
    m_PlaybackColour = colour;
    m_PlaybackRate = 1.0f;
    RewindPlayback();
    m_PlaybackClock = 0;
}

void CGhostRecorder::RewindPlayback() {
    // The dictionaries are reset before the mark is taken, since the mark copies the read
    // dictionary. With both marks at the start, frame times count again from zero.
    m_ReadStream->ResetDictionaries();
    m_ReadStream->Rewind();
    m_CurrentMark = MarkOfReadPosition();
    m_CurrentMark.time = 0;
    m_FurthestMark = m_CurrentMark;
}

void CGhostRecorder::StopPlayback() {
    // A recording fed from the playback cannot outlast it, so this state ends as kIdle, while
    // kPlayingAndRecording goes back to kRecording.
    if (m_State == GhostRecorderState::kPlayingInsteadAndRecording) {
        m_State = GhostRecorderState::kPlaying;
        InvalidateRecIndicator();
    }
    // A call with nothing playing stops here, so the statement does not run again. The new state
    // is set before RunWhenDone, so a playback started by the statement is not overwritten.
    if (!IsPlaying())
        return;
    m_State = IsRecording() ? GhostRecorderState::kRecording : GhostRecorderState::kIdle;
    RunWhenDone();
}

void CGhostRecorder::RunWhenDone() {
    if (!m_WhenDone)
        return;
    // The statement may start another playback, which replaces the held one; the running one
    // lives until it returns.
    m_RunningWhenDone = std::move(m_WhenDone);
    CStatement::ExecuteImmediately(m_RunningWhenDone.get(), nullptr, 0);
    m_RunningWhenDone.reset();
}

void CGhostRecorder::JogByTime(float seconds) {
    if (seconds > 0) {
        // A forward jog just makes the clock owe more time, which AdvancePlayback pays off by
        // reading frames.
        m_PlaybackClock -= seconds;
    } else {
        // The stream is read forwards only, so going back means starting over. With the current
        // mark at 5 s, the clock at 0.5 and seconds at -2, the target is 2.5; the clock becomes
        // -2.5 and frames are read from the start until their times make that up.
        float target = m_CurrentMark.time - m_PlaybackClock + seconds;
        if (target < 0)
            target = 0;
        m_PlaybackClock = -target;
        RewindPlayback();
    }
    AdvancePlayback();
}

void CGhostRecorder::AdvancePlayback() {
    m_FrameStartRead = false;
    // Both flags stay set for the whole jog, because the read loop changes them only when not
    // jogging.
    m_DrawingSuppressed = true;
    m_ReReading = true;
    if (!ReadUntilFrameIsDue(true))
        StopPlayback();
}

void CGhostRecorder::Update(float dt) {
    if (IsRecording()) {
        m_FrameTimeAccumulator += dt;
        m_RecordingTime += dt;
    }
    if (IsPlaying()) {
        // Only playback follows the rate: at rate 2 a step of 0.016 s takes 0.032 s off the clock,
        // while the recording times above grow by 0.016.
        m_PlaybackClock -= dt * m_PlaybackRate;
        // Below zero the next frame is due, so the coming draw starts from its mark instead of
        // repeating the present frame.
        if (m_PlaybackClock < 0 && m_FurthestMark.IsLaterThan(m_CurrentMark))
            m_CurrentMark = m_FurthestMark;
    }
}

void CGhostRecorder::Draw() {
    // kPlayingInsteadAndRecording is left out, as its recording is fed from the playback and not
    // from this draw.
    if (m_State == GhostRecorderState::kRecording ||
        m_State == GhostRecorderState::kPlayingAndRecording)
        m_NoFrame = !WriteStartDraw();
    if (IsPlaying())
        DrawPlaybackFrame();
    // The state is asked again because the playback may have ended just above and taken its
    // recording with it.
    if (IsRecording() && ShouldShowRecIndicator())
        DrawRecIndicator(false);
}

// Each draw shows the frame at the current mark. While the clock is not negative that mark stays
// put, so the stream is moved back and the same blits are read again, up to the same frame start;
// this keeps a slow recording visible on a faster display.
void CGhostRecorder::DrawPlaybackFrame() {
    GhostDrawModeScope scope(GetPlayfieldHooks().GetScreenDrawFrame(),
                             CDirtyRectFrame::DrawMode::kDrawAndMark,
                             CDirtyRectFrame::kOwnAndCurrent);
    m_FrameStartRead = false;
    m_DrawingSuppressed = false;
    const GhostPlaybackMark position = MarkOfReadPosition();
    // Having read past the current mark already means the coming blocks are a repeat. This must be
    // settled before the stream is moved back.
    m_ReReading = position.IsLaterThan(m_CurrentMark);
    // A mark beyond the stream's present size is not sought.
    if (m_CurrentMark.bytePosition <= m_ReadStream->GetSize() &&
        (position.bytePosition != m_CurrentMark.bytePosition ||
         position.bitsLeft != m_CurrentMark.bitsLeft))
        MoveReadStreamTo(m_CurrentMark);
    if (!ReadUntilFrameIsDue(false)) {
        StopPlayback();
        return;
    }
    // The mouse comes after the frame's blits so that it lies on top of them.
    if (!m_HideMouse)
        DrawGhostMouse();
    // The read loop does not count the end of the data as a fault, so the normal end of a playback
    // is found here.
    if (!m_ReadStream->HasBytes(1))
        StopPlayback();
}

// Each newly reached frame start adds its time to the clock. From -0.03 with frames of 0.02 s, the
// first start gives -0.01 and reading goes on; the second gives 0.01 and the loop returns.
bool CGhostRecorder::ReadUntilFrameIsDue(bool jogging) {
    // A recording is outside data: a fault in it fails the playback, never the program.
    ReadPolicy policy(ReadPolicy::OnFault::kFailRead);
    ReadPolicyScope scope(policy);
    m_BlockRejected = false;
    for (;;) {
        if (m_FrameStartRead) {
            // In a normal draw only the blocks up to the first frame start are for drawing; frames
            // read after it to catch up run with drawing suppressed.
            if (!jogging) {
                m_ReReading = false;
                m_DrawingSuppressed = true;
            }
            if (m_PlaybackClock >= 0)
                return true;
            // The frame just started is already due, so it becomes the current one before its
            // blocks are read.
            if (m_FurthestMark.IsLaterThan(m_CurrentMark))
                m_CurrentMark = m_FurthestMark;
            m_FrameStartRead = false;
        }
        if (!m_ReadStream->HasBytes(1))
            return true;
        const std::uint64_t before = ReadBitPosition();
        const bool dispatched = m_ReadStream->ReadAndDispatch();
        // Every block must be whole and move the reading on, or the loop could never end.
        if (!dispatched || m_BlockRejected || policy.GetFaultCount() > 0 ||
            m_ReadStream->HasReadPastEnd() || ReadBitPosition() <= before)
            return false;
    }
}

std::uint64_t CGhostRecorder::ReadBitPosition() const {
    // The byte position includes the byte being read, so its unread bits are taken off: position 3
    // with 5 bits left is 19. Widening to 64 bits first keeps the product from wrapping at
    // positions of 2^29 and more.
    return std::uint64_t{m_ReadStream->GetReadPosition()} * kBitsPerByte -
           m_ReadStream->GetReadBitsLeft();
}

GhostPlaybackMark CGhostRecorder::MarkOfReadPosition() const {
    GhostPlaybackMark mark;
    mark.bytePosition = m_ReadStream->GetReadPosition();
    mark.bitsLeft = m_ReadStream->GetReadBitsLeft();
    if (const ListItemDictionary* dictionary = m_ReadStream->GetReadDictionary())
        mark.dictionary = *dictionary;
    return mark;
}

void CGhostRecorder::MoveReadStreamTo(const GhostPlaybackMark& mark) {
    // Position and dictionary move together; names learned further on would otherwise stay known
    // at the earlier place.
    m_ReadStream->SetReadPosition(mark.bytePosition, mark.bitsLeft);
    if (ListItemDictionary* dictionary = m_ReadStream->GetReadDictionary())
        *dictionary = mark.dictionary;
}

// The fault count is that of the policy the read loop installed, so one fault rejects the later
// blocks of the same pass too. The rejected flag stays set until the next pass clears it.
bool CGhostRecorder::AcceptBlock(const CBlockStream& stream) {
    const bool sound = !stream.HasReadPastEnd() && CurrentReadPolicy().GetFaultCount() == 0;
    if (!sound)
        m_BlockRejected = true;
    return sound;
}

void CGhostRecorder::OnFrameStart(const CBlockStream& stream, float frameTime) {
    GhostPlaybackMark mark;
    mark.bytePosition = stream.GetReadPosition();
    mark.bitsLeft = stream.GetReadBitsLeft();
    if (const ListItemDictionary* dictionary = stream.GetReadDictionary())
        mark.dictionary = *dictionary;
    // A frame start read again is not later than the furthest mark, so its time is not counted
    // twice. Reading a 0.02 s start three times adds 0.02 to the clock, not 0.06.
    if (mark.IsLaterThan(m_FurthestMark)) {
        mark.time = m_FurthestMark.time + frameTime;
        m_FurthestMark = std::move(mark);
        m_PlaybackClock += frameTime;
    }
    // Set for repeated starts as well, since the read loop needs it to end a redraw.
    m_FrameStartRead = true;
}

// --- The ghost mouse and the "Rec" indicator ------------------------------------------------

void CGhostRecorder::DrawGhostMouse() {
    const char* name = kMouseSequence;
    // Both buttons are tested first, or the left-click picture would be chosen for them.
    if (m_GhostMouseLeft && m_GhostMouseRight)
        name = kBothClickSequence;
    else if (m_GhostMouseLeft)
        name = kLeftClickSequence;
    else if (m_GhostMouseRight)
        name = kRightClickSequence;
    BlitFrameForClock(name, m_GhostMouse.x, m_GhostMouse.y);
}

bool CGhostRecorder::ShouldShowRecIndicator() const {
    return !m_Automatic || g_EditorEnabledQuery();
}

void CGhostRecorder::DrawRecIndicator(bool markOnly) {
    if (!markOnly) {
        BlitFrameForClock(kRecSequence, kRecIndicatorX, kRecIndicatorY);
        return;
    }
    // Only the indicator's area is marked, in the screen's own grid and every buffer, so that
    // the following frames repaint it (without the indicator once recording has stopped).
    GhostDrawModeScope scope(GetPlayfieldHooks().GetScreenDrawFrame(),
                             CDirtyRectFrame::DrawMode::kMarkOnly,
                             CDirtyRectFrame::kOwnAndEveryBuffer);
    // An inactive scope has not switched the screen to marking, so the blit would really draw the
    // indicator; it is left out.
    if (scope.IsActive())
        BlitFrameForClock(kRecSequence, kRecIndicatorX, kRecIndicatorY);
}

void CGhostRecorder::InvalidateRecIndicator() {
    DrawRecIndicator(true);
}
