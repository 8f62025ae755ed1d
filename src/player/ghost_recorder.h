#pragma once
// CGhostRecorder records what the game draws as a compact stream of draw commands and plays such
// a stream back, over the live game or in place of it. Recording keeps no game state: the props
// recorded for ghosts report each sequence frame they blit, the game manager reports the mouse
// once per step and particle systems report their spawns, and each report becomes one block of a
// block stream. A frame of the stream is a StartDraw block (the time since the previous frame)
// followed by the blocks of the draw after it. Playback reads the frames at the pace of its own
// clock and draws each frame's blits into the screen draw frame.
//
// There is one recorder, made by the first GetGhostRecorder and freed by DestroyGhostRecorder at
// shut-down; the game application calls Update once per step with the real step time and Draw
// once per drawn frame, after the playfield has drawn. Recorded streams come from files, so every
// read is bounded by the data: a block that cannot be read whole, names what this program lacks
// or reads nothing stops the playback, which then runs its "When Done" once. Main thread only.

#include <cstdint>
#include <memory>

#include "foundation/math/points.h"
#include "foundation/messages/message_listener.h"
#include "foundation/strings/dstring.h"
#include "objects/streams/list_item_dictionary.h"
#include "pixels/color_value.h"

class CBlockStream;
class CGhostRecording;
class CMessage;
class CStatement;

// The recorder's states. The values are the recorder's own and never stored.
enum class GhostRecorderState : std::uint32_t {
    kRecording = 0,
    kPlaying = 1,
    kIdle = 2,
    // A ghost plays in place of gameplay and the recording is fed from the playback.
    kPlayingInsteadAndRecording = 3,
    kPlayingAndRecording = 4,
};

// The mirror flags of a recorded blit, the transformed blit's own.
enum GhostBlitFlip : std::uint32_t {
    kGhostFlipHorizontal = 4,
    kGhostFlipVertical = 8,
};

// A place in the read stream where a frame starts, with the time of the recording up to it and
// the read dictionary as it stood there, so that item names the stream gave only once before
// that place are known again when reading resumes from it.
struct GhostPlaybackMark {
    GhostPlaybackMark();

    // Further into the stream: a greater byte position, or the same with fewer unread bits.
    bool IsLaterThan(const GhostPlaybackMark& other) const;

    std::uint32_t bytePosition = 0;
    std::uint32_t bitsLeft = 0;  // unread bits of the byte before the position
    float time = 0;              // seconds
    ListItemDictionary dictionary;
};

class CGhostRecorder {
public:
    // Frames shorter than this are joined to the next one.
    static constexpr float kShortestFrame = 0.95f / 60.0f;  // seconds
    // Where the "Rec" indicator shows, in screen coordinates.
    static constexpr float kRecIndicatorX = 740;
    static constexpr float kRecIndicatorY = 580;

    CGhostRecorder();
    ~CGhostRecorder();
    CGhostRecorder(const CGhostRecorder&) = delete;
    CGhostRecorder& operator=(const CGhostRecorder&) = delete;

    // --- The frame ---------------------------------------------------------------------------
    void Update(float dt);
    void Draw();

    // --- Recording ---------------------------------------------------------------------------
    void StartRecording(bool automatic);
    void StopRecording();
    // A new recording of the library holding what was recorded, saved to its file; null when
    // nothing was recorded or when the file could not be written (the user is told).
    [[nodiscard]] CGhostRecording* CreateRecording();

    // --- Playback ----------------------------------------------------------------------------
    // The read stream holds the recording; the owner name and the when-done statement are set.
    void StartPlayback(const ColorValue& colour, bool hideMouse, bool playInstead);
    void StopPlayback();
    // Forwards (positive) or back; nothing is drawn, spawned or re-recorded on the way.
    void JogByTime(float seconds);
    void SetPlaybackRate(float rate) { m_PlaybackRate = rate; }
    float GetPlaybackRate() const { return m_PlaybackRate; }
    // The name of the recording while one plays, else empty.
    DString GetOwnerName() const;
    void SetOwnerName(const DString& name) { m_OwnerName = name; }
    // Runs once when the playback ends; replaces the one held before without running it.
    void SetWhenDone(std::unique_ptr<CStatement> statement);

    // --- Queries -----------------------------------------------------------------------------
    GhostRecorderState GetState() const { return m_State; }
    bool IsRecording() const;
    bool IsPlaying() const;
    bool IsPlayingInsteadOfGameplay() const;
    float GetPlaybackClock() const { return m_PlaybackClock; }
    float GetRecordingTime() const { return m_RecordingTime; }
    const GhostPlaybackMark& GetCurrentMark() const { return m_CurrentMark; }
    FloatPoint GetGhostMousePosition() const { return m_GhostMouse; }
    CBlockStream& GetReadStream() { return *m_ReadStream; }
    CBlockStream& GetWriteStream() { return *m_WriteStream; }

    // --- What the game reports while recording (nothing while the playback feeds it) ---------
    // The frame number of the sequence of the sequence library; the hot spot is the pivot the
    // frame was blitted about, relative to the frame's own origin.
    void RecordSequenceBlit(bool ghostFlag, std::uint32_t sequenceIndex, std::uint32_t frame,
                            float x, float y, float angle, float scale, const ColorValue& colour,
                            std::uint32_t flipFlags, float hotSpotX, float hotSpotY);
    void RecordMouse(const FloatPoint& position, bool left, bool right);
    void RecordParticleSpawn(bool ghostFlag, const FloatPoint& position,
                             std::uint32_t libraryIndex);
    void RecordTongue(const FloatPoint& first, const FloatPoint& second, bool flag);

    // --- The blocks' writers (ghost_stream_blocks.cpp) -------------------------------------
    [[nodiscard]] bool WriteStartDraw();
    // As RecordSequenceBlit, with the frame as a fraction of the sequence; angle in degrees.
    void WriteBlit(bool ghostFlag, std::uint32_t sequenceIndex, float fraction, float x, float y,
                   float angle, float scale, const ColorValue& colour, std::uint32_t flipFlags,
                   float hotSpotX, float hotSpotY);
    void WriteTongue(const FloatPoint& first, const FloatPoint& second, bool flag);
    void WriteMouse(const FloatPoint& position, bool left, bool right);
    void WriteParticleSpawn(bool ghostFlag, const FloatPoint& position, std::uint32_t libraryIndex);
    // Tells the reader that the writer's dictionaries start afresh from here.
    void WriteReInit();

    // --- The blocks' readers (ghost_stream_blocks.cpp); each acts on the one recorder ---------
    static void StartDrawFromStream(CBlockStream& stream);
    static void SimpleBlitFromStream(CBlockStream& stream);
    static void UncoloredBlitFromStream(CBlockStream& stream);
    static void DrawTongueFromStream(CBlockStream& stream);
    static void DrawMouseFromStream(CBlockStream& stream);
    static void SpawnParticlesFromStream(CBlockStream& stream);
    static void ReInitFromStream(CBlockStream& stream);
    static void EndOfFrameFromStream(CBlockStream& stream);

    // Whether the level editor's marker file is present; the "Rec" of an automatic recording
    // shows only then. The module installs the editor's test; null restores "no editor".
    using EditorEnabledQuery = bool (*)();
    static void SetEditorEnabledQuery(EditorEnabledQuery query);

private:
    struct DecodedBlit;

    // The read loop: reads blocks until a frame start finds the clock not behind, or the data
    // ends. False when a block was damaged.
    [[nodiscard]] bool ReadUntilFrameIsDue(bool jogging);
    void AdvancePlayback();
    void RewindPlayback();
    void DrawPlaybackFrame();
    void MoveReadStreamTo(const GhostPlaybackMark& mark);
    GhostPlaybackMark MarkOfReadPosition() const;
    std::uint64_t ReadBitPosition() const;
    // Whether the block just read is whole and named only what this program has; a block that
    // is not stops the playback once its reader returns.
    [[nodiscard]] bool AcceptBlock(const CBlockStream& stream);
    void OnFrameStart(const CBlockStream& stream, float frameTime);
    void PlayBlit(const DecodedBlit& blit);
    void DrawGhostMouse();
    void DrawRecIndicator(bool markOnly);
    void InvalidateRecIndicator();
    bool ShouldShowRecIndicator() const;
    void RunWhenDone();
    bool OnListGainedItem(CMessage& message);

    GhostRecorderState m_State = GhostRecorderState::kIdle;
    std::unique_ptr<CBlockStream> m_WriteStream;
    std::unique_ptr<CBlockStream> m_ReadStream;
    GhostPlaybackMark m_CurrentMark;
    GhostPlaybackMark m_FurthestMark;
    float m_PlaybackClock = 0;
    float m_FrameTimeAccumulator = 0;
    float m_PlaybackRate = 1.0f;
    float m_RecordingTime = 0;
    bool m_FrameStartRead = false;
    bool m_DrawingSuppressed = false;
    bool m_ReReading = false;
    bool m_NoFrame = false;
    bool m_BlockRejected = false;
    ColorValue m_PlaybackColour{255, 255, 255, 255};
    bool m_HideMouse = false;
    bool m_PlayInstead = false;
    bool m_Automatic = false;
    FloatPoint m_GhostMouse;
    bool m_GhostMouseLeft = false;
    bool m_GhostMouseRight = false;
    DString m_OwnerName;
    std::unique_ptr<CStatement> m_WhenDone;
    std::unique_ptr<CStatement> m_RunningWhenDone;
    CMemberMessageListener<CGhostRecorder> m_ListListener;
};

// The one recorder, made on first use.
CGhostRecorder& GetGhostRecorder();
// The recorder when it exists, else null: for questions that must not make one, as after the
// shut-down freed it.
CGhostRecorder* FindGhostRecorder();
// Frees it; the next GetGhostRecorder makes a fresh one. Part of the explicit shut-down.
void DestroyGhostRecorder();
// Registers the readers of the ghost blocks; GetGhostRecorder does it before its streams exist.
void RegisterGhostBlockReaders();
