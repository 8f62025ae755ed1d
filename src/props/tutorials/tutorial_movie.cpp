/*
 * Plays a tutorial: a movie drawn at a set position, with text and voice-over stages kept in step
 * with it. The prop looks its tutorial up by index in the library whenever it needs it, and keeps
 * the stage number, the player and the sound copy itself. Draw makes the player on first need.
 * Update and Draw both call UpdateStage, which goes by the movie frame when there is a player and
 * by elapsed time when there is none. A move to another stage goes through GoToStage, which marks
 * the text's area before and after the change. Without a selected tutorial Update and Draw return
 * at once.
 */
#include "props/tutorials/tutorial_movie.h"

#include <algorithm>
#include <limits>

#include "app/flash_player.h"
#include "frames/dirty/dirty_rect_frame.h"
#include "objects/reflection/class_registration.h"
#include "pixels/normal_blit_type.h"
#include "props/playfield_hooks.h"
#include "props/playfield_layer.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "props/tutorials/tutorial_text_hooks.h"
#include "shapes/fonts/font_library.h"
#include "sound/sound_list.h"

namespace {

constexpr const char* kStageListName = "Tutorial Stage List";
constexpr std::uint32_t kCentred = 1;        // the fonts' justification
constexpr std::int32_t kTextTopMargin = 4;   // pixels above a stage text in its box
constexpr std::uint32_t kPlayFromStart = 0;  // no copy, from the beginning

// A free function around the manager's list, so that the registration below can name it as a list
// source just as it names GetSoundList.
VirtualArray& GetMovieList() {
    return CFlashPlayerManager::Get().GetMovieList();
}

// Null outside play mode; the callers take null to mean that there is nothing to mark and no
// drawing mode to switch.
CDirtyRectFrame* GetDirtyScreenInPlay() {
    if (!GetPlayfieldHooks().IsPlayMode())
        return nullptr;
    return CastToDirtyRectFrame(GetPlayfieldHooks().GetScreenDrawFrame());
}

// Sets the dirty-rectangle screen's drawing mode and targets for a scope, then puts them back.
class DirtyModeScope {
public:
    // The old settings are saved before they are lost: SetDirtyTargets installs the new targets
    // and returns the previous ones, and the mode is read here before the body replaces it.
    DirtyModeScope(CDirtyRectFrame& screen, CDirtyRectFrame::DrawMode mode, std::uint32_t targets)
        : m_Screen(screen),
          m_Mode(screen.GetDrawMode()),
          m_Targets(screen.SetDirtyTargets(targets)) {
        m_Screen.SetDrawMode(mode);
    }
    ~DirtyModeScope() {
        m_Screen.SetDrawMode(m_Mode);
        (void)m_Screen.SetDirtyTargets(m_Targets);
    }
    // A copy would put the saved settings back a second time when it was destroyed.
    DirtyModeScope(const DirtyModeScope&) = delete;
    DirtyModeScope& operator=(const DirtyModeScope&) = delete;

private:
    CDirtyRectFrame& m_Screen;
    CDirtyRectFrame::DrawMode m_Mode;
    std::uint32_t m_Targets;
};

}  // namespace

// The defaults here and in the next registration repeat the member initialisers in the header, so
// a change to one has to be made in the other to keep them in agreement.
PARVEL_REGISTER(CTutorialMovieStage, 1.0f) {
    r.String<&Self::m_TutorialText>("Tutorial Text");
    r.IntPoint<&Self::m_TutorialTextPosition>("Tutorial Text Position").Default(205, 435);
    r.Int<&Self::m_TutorialTextWidth>("Tutorial Text Width")
        .Default(450)
        .Range(0, 800)
        .Units("pixels");
    r.ListItem<&Self::m_VoiceOverSoundIndex>("Voice Over Sound Index", GetSoundList);
    r.Float<&Self::m_TimeInStage>("Time In Stage")
        .Default(5.0f)
        .Range(0, 999999.875f)
        .Step(0.1f)
        .Units("seconds");
    r.Int<&Self::m_StartingFrame>("Starting Frame");
}

PARVEL_REGISTER(CTutorialMovieInfo, 1.0f) {
    r.ListItem<&Self::m_FlashMovie>("Flash Movie", GetMovieList);
    r.Bool<&Self::m_EnableMovieAudio>("Enable Movie Audio").Default(true);
    r.Int<&Self::m_MovieWidth>("Movie Width").Default(240).Units("pixels");
    r.Int<&Self::m_MovieHeight>("Movie Height").Default(180).Units("pixels");
    // The range admits 0, so code that divides by the rate has to test it first, as AfterRead
    // does.
    r.Int<&Self::m_MovieRate>("Movie Rate").Default(20).Range(0, 120).Units("fps");
    r.Bool<&Self::m_MovieHasTransparency>("Movie Has Transparency").Default(false);
    r.Bool<&Self::m_VoiceOverRepeats>("Voice Over Repeats").Default(false);
    r.ListItem<&Self::m_TutorialFont>("Tutorial Font", GetFontLibrary);
    r.Int<&Self::m_ExtraLineSpacing>("Extra Line Spacing").Default(7).Range(0, 100).Units("pixels");
    r.Array<&Self::m_pTutorialStageList>(kStageListName, "Tutorial Stage")
        .SetMemberName("m_pTutorialStageList");
    r.IntPoint<&Self::m_TutorialMoviePosition>("Tutorial Movie Position").Default(245, 10);
}

PARVEL_REGISTER(CPropTutorialMovie, 1.0f) {
    r.ListItem<&Self::m_FlashMoviePlayInfo>("Flash Movie Play Info", GetTutorialMovieLibrary);
}

PARVEL_REGISTER(CStatementSetCurrentTutorial, 1.0f) {
    r.Category("Parvel");
    r.ListItem<&Self::m_FlashMoviePlayInfo>("Flash Movie Play Info", GetTutorialMovieLibrary);
}

TutorialMovieLibrary& GetTutorialMovieLibrary() {
    // Built on the first call, so code that runs during static initialisation can use the library
    // whatever the order of the source files.
    static TutorialMovieLibrary library;
    return library;
}

// --- Stages and tutorials ----------------------------------------------------------------------

void CTutorialMovieStage::SetText(const char* text) {
    m_TutorialText.SetSource(DString(text));
}

// Appends through the registered array property, found by the same name constant that registered
// it. Append returns an untyped slot, so the cast must match the element type of
// m_pTutorialStageList. The list owns the new stage; the caller gets a reference.
CTutorialMovieStage& CTutorialMovieInfo::AddStage() {
    const auto* list =
        static_cast<const ArrayProperty*>(SGetClassInfo()->FindProperty(kStageListName));
    auto* slot = static_cast<std::unique_ptr<CTutorialMovieStage>*>(list->Append(this));
    *slot = std::make_unique<CTutorialMovieStage>();
    return **slot;
}

// Turns starting frames into durations. If no stage has a nonzero starting frame, the stored times
// are left as they are.
void CTutorialMovieInfo::AfterRead(PointerVisitor* fixUp) {
    CObject::AfterRead(fixUp);
    const std::uint32_t count = GetStageCount();
    bool anyStartingFrame = false;
    for (std::uint32_t i = 0; i < count; ++i)
        anyStartingFrame =
            anyStartingFrame || (GetStage(i) && GetStage(i)->GetStartingFrame() != 0);
    if (!anyStartingFrame)
        return;
    // A length needs the start of the following stage, so the loop ends one short and the last
    // stage keeps its stored time. A following stage at frame 0 counts as having no starting
    // frame.
    for (std::uint32_t i = 0; i + 1 < count; ++i) {
        CTutorialMovieStage* stage = GetStage(i);
        const CTutorialMovieStage* next = GetStage(i + 1);
        if (stage == nullptr || next == nullptr || next->GetStartingFrame() == 0)
            continue;
        const auto start = static_cast<std::uint32_t>(stage->GetStartingFrame());
        const auto nextStart = static_cast<std::uint32_t>(next->GetStartingFrame());
        // Without a frame rate, or with a next stage that starts earlier, the frames say
        // nothing about the stage's length: it keeps its stored time.
        if (m_MovieRate <= 0 || nextStart < start)
            continue;
        // The division is between integers, so the result is in whole seconds: frames 100 to 230
        // at 20 fps are 130 frames and give 6 seconds.
        stage->SetTimeInStage(
            static_cast<float>((nextStart - start) / static_cast<std::uint32_t>(m_MovieRate)));
    }
    // Cleared only after the loop above, which reads both a stage's frame and its successor's.
    // With all of them 0, a later call returns early and keeps the durations.
    for (std::uint32_t i = 0; i < count; ++i)
        if (CTutorialMovieStage* stage = GetStage(i))
            stage->SetStartingFrame(0);
}

// With two stages of 5 seconds at 20 fps, stage 0 starts at frame 0, stage 1 at 100, and stage 2
// at 200. An index past the end gives the length of all the stages together.
std::uint32_t CTutorialMovieInfo::GetStageStartFrame(std::uint32_t stage) const {
    float seconds = 0;
    for (std::uint32_t i = 0; i < stage && i < GetStageCount(); ++i)
        if (const CTutorialMovieStage* before = GetStage(i))
            seconds += before->GetTimeInStage();
    const float frames = static_cast<float>(m_MovieRate) * seconds;
    constexpr auto kLargest = static_cast<float>(std::numeric_limits<std::int32_t>::max());
    // The cap keeps the float within what the unsigned type can hold, since converting a larger
    // one is undefined. A rate of 0 gives frame 0.
    return frames > 0 ? static_cast<std::uint32_t>(std::min(frames, kLargest)) : 0;
}

// --- The prop ----------------------------------------------------------------------------------

CPropTutorialMovie::CPropTutorialMovie() = default;

CPropTutorialMovie::~CPropTutorialMovie() {
    StopVoiceOver();
}

CTutorialMovieInfo* CPropTutorialMovie::GetInfo() const {
    TutorialMovieLibrary& library = GetTutorialMovieLibrary();
    if (m_FlashMoviePlayInfo == 0 || m_FlashMoviePlayInfo >= library.GetCount())
        return nullptr;
    return library.GetByIndex(m_FlashMoviePlayInfo);
}

CTutorialMovieStage* CPropTutorialMovie::GetCurrentStage() const {
    const CTutorialMovieInfo* info = GetInfo();
    // kNoStage is negative and has to be caught before the cast makes a huge index of it. An index
    // past the last stage yields null from GetStage.
    if (info == nullptr || m_StageIndex < 0)
        return nullptr;
    return info->GetStage(static_cast<std::uint32_t>(m_StageIndex));
}

void CPropTutorialMovie::SetTutorial(ListIndex index) {
    // Has to come before the index changes, because it works out the area from the text of the
    // tutorial being left.
    MarkTextDirty();
    m_FlashMoviePlayInfo = index < GetTutorialMovieLibrary().GetCount() ? index : 0;
    m_Player.reset();
    m_MovieUnavailable = false;
    m_Finished = false;
    // GoToStage ignores a move to the stage it is already on, so without this reset a new tutorial
    // would not start when the old one was on stage 0.
    m_StageIndex = kNoStage;
    GoToStage(0);
}

void CPropTutorialMovie::GoToStage(std::int32_t stage) {
    const CTutorialMovieInfo* info = GetInfo();
    const std::uint32_t count = info != nullptr ? info->GetStageCount() : 0;
    if (stage < 0 || static_cast<std::uint32_t>(stage) >= count || stage == m_StageIndex)
        return;
    // Marked twice: here for the old stage's text, which must be erased, and again after the index
    // changes for the new text, which may lie elsewhere.
    MarkTextDirty();
    m_StageIndex = stage;
    MarkTextDirty();
    m_TimeInStage = 0;
    // After the first run through the movie the voice-overs are silent unless they repeat.
    if (m_Finished && !info->DoVoiceOversRepeat())
        return;
    // A stage without a voice-over passes 0, which still stops the sound of the stage before.
    const CTutorialMovieStage* current = GetCurrentStage();
    PlayVoiceOver(current != nullptr ? current->GetVoiceOver() : 0);
}

void CPropTutorialMovie::PlayVoiceOver(ListIndex sound) {
    // Comes first because releasing the old copy needs the old m_VoiceOverIndex, which is
    // overwritten below.
    StopVoiceOver();
    SoundList& sounds = GetSoundList();
    if (sound != 0 && sound < sounds.GetCount()) {
        m_VoiceOver = sounds.CreateSoundCopy(sound);
        if (m_VoiceOver != nullptr) {
            m_VoiceOver->SetLooping(false);
            (void)m_VoiceOver->Play(kPlayFromStart);
        }
    }
    m_VoiceOverIndex = sound;
}

void CPropTutorialMovie::StopVoiceOver() {
    if (m_VoiceOver != nullptr) {
        (void)m_VoiceOver->Stop();
        // The copy is destroyed before the list is told of its release, and the index is cleared
        // last because the release needs it.
        m_VoiceOver.reset();
        GetSoundList().ReleaseSoundCopy(m_VoiceOverIndex);
    }
    m_VoiceOverIndex = 0;
}

CFlashPlayer* CPropTutorialMovie::GetPlayer() {
    const CTutorialMovieInfo* info = GetInfo();
    if (m_Player != nullptr || m_MovieUnavailable || info == nullptr || info->GetFlashMovie() == 0)
        return m_Player.get();
    const char* path = CFlashPlayerManager::Get().GetMovieList().GetPathAt(
        static_cast<std::int32_t>(info->GetFlashMovie()));
    const IPoint size = info->GetMovieSize();
    auto player = std::make_unique<CFlashPlayer>(path != nullptr ? path : "", size.x, size.y);
    // Where movies cannot play the stages run on their own times.
    if (!player->HasControl()) {
        // Remembered so that later draws do not try to make a player again; SetTutorial clears it
        // for the next tutorial.
        m_MovieUnavailable = true;
        return nullptr;
    }
    m_Player = std::move(player);
    m_Player->GotoFrameAndPlay(0);
    // Timed updates may have moved the stages on before the player existed, so they go back to the
    // start along with the movie.
    GoToStage(0);
    return m_Player.get();
}

// Moves at most one stage per call. A tutorial with a single stage has nowhere to go and stays on
// it.
void CPropTutorialMovie::UpdateStage() {
    const CTutorialMovieInfo* info = GetInfo();
    if (info == nullptr || info->GetStageCount() <= 1 || m_StageIndex < 0)
        return;
    const auto count = static_cast<std::int32_t>(info->GetStageCount());
    if (m_Player != nullptr) {
        // Unsigned, so that a player without a picture (-1) counts as past every stage.
        const auto frame = static_cast<std::uint32_t>(m_Player->GetCurrentFrame());
        if (m_StageIndex == count - 1) {
            // On the last stage, a frame before that stage's start means the movie has begun
            // again. With stages of 5 seconds at 20 fps and two of them, frame 100 leads to stage
            // 1, and a later frame 3 leads back to stage 0.
            if (frame < info->GetStageStartFrame(static_cast<std::uint32_t>(m_StageIndex))) {
                m_Finished = true;
                GoToStage(0);
            }
        } else if (frame >=
                   info->GetStageStartFrame(static_cast<std::uint32_t>(m_StageIndex + 1))) {
            GoToStage(m_StageIndex + 1);
        }
        return;
    }
    const CTutorialMovieStage* stage = GetCurrentStage();
    // Without a movie the stages go round: after the last of three, (2 + 1) % 3 is 0.
    if (stage != nullptr && m_TimeInStage > stage->GetTimeInStage())
        GoToStage((m_StageIndex + 1) % count);
}

void CPropTutorialMovie::Update(float dt) {
    if (GetInfo() == nullptr)
        return;
    MarkMovieDirty();
    m_TimeInStage += dt;
    UpdateStage();
}

void CPropTutorialMovie::Draw() {
    const CTutorialMovieInfo* info = GetInfo();
    if (info == nullptr)
        return;
    if (CFlashPlayer* player = GetPlayer()) {
        player->UpdateFrame();
        if (CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame()) {
            const IPoint at = info->GetMoviePosition();
            // An opaque movie is drawn in a mode that also marks its area. A transparent one is
            // drawn in the mode already set, its box having been marked by MarkMovieDirty from
            // Update.
            CDirtyRectFrame* dirty = GetDirtyScreenInPlay();
            if (dirty != nullptr && !info->HasTransparency()) {
                const DirtyModeScope scope(*dirty, CDirtyRectFrame::DrawMode::kDrawAndMark,
                                           CDirtyRectFrame::kOwnAndCurrent);
                screen->BlitAt(*player, at.x, at.y, DefaultBlitType);
            } else {
                screen->BlitAt(*player, at.x, at.y, DefaultBlitType);
            }
        }
        // Run again after the player has advanced, so that the text drawn below belongs to the
        // frame just shown.
        UpdateStage();
    }
    DrawStageText();
}

// Serves both for drawing and, through MarkTextDirty, for marking, so it depends on the current
// stage and tutorial at the time of the call.
void CPropTutorialMovie::DrawStageText() {
    const CTutorialMovieStage* stage = GetCurrentStage();
    const CTutorialMovieInfo* info = GetInfo();
    if (stage == nullptr || info == nullptr)
        return;
    CFont* font = GetFontLibrary().GetByIndex(info->GetFont());
    if (font == nullptr)
        return;
    const IPoint at = stage->GetTextPosition();
    GetTutorialTextHooks().PrintHelpText(*font, at.x, at.y, stage->GetText().GetText(),
                                         stage->GetTextWidth(), info->GetExtraLineSpacing(),
                                         kCentred, kTextTopMargin);
}

void CPropTutorialMovie::MarkMovieDirty() {
    const CTutorialMovieInfo* info = GetInfo();
    CDirtyRectFrame* dirty = GetDirtyScreenInPlay();
    if (info == nullptr || dirty == nullptr || !info->HasTransparency())
        return;
    const IPoint at = info->GetMoviePosition();
    const IPoint size = info->GetMovieSize();
    // The right and bottom edges are position plus size: the defaults 245, 10 and 240 by 180 give
    // 245, 10, 485, 190.
    const IRect box{at.x, at.y, at.x + size.x, at.y + size.y};
    dirty->MarkDirty(CDirtyRectFrame::kOwnGrid, box);
}

void CPropTutorialMovie::MarkTextDirty() {
    CDirtyRectFrame* dirty = GetDirtyScreenInPlay();
    if (dirty == nullptr)
        return;
    // The ordinary text drawing runs in mark-only mode, so the marked area follows the text's real
    // layout without a second calculation of it.
    const DirtyModeScope scope(*dirty, CDirtyRectFrame::DrawMode::kMarkOnly,
                               CDirtyRectFrame::kOwnAndEveryBuffer);
    DrawStageText();
}

void CPropTutorialMovie::MarkDrawAreaDirty() {
    MarkMovieDirty();
    MarkTextDirty();
}

void CPropTutorialMovie::Activate() {
    CProp::Activate();
    m_Finished = false;
    // Has no effect if the prop is already on stage 0: neither the stage time nor the voice-over
    // starts again.
    GoToStage(0);
}

// --- The statement -----------------------------------------------------------------------------

void CStatementSetCurrentTutorial::Execute(ScriptContext& context) {
    if (CPlayfieldLayout* layout = GetCurrentPlayfieldLayout()) {
        for (std::uint32_t i = 0; i < layout->GetLayerCount(); ++i) {
            const CPlayfieldLayer* layer = layout->GetLayer(i);
            for (std::uint32_t j = 0; layer != nullptr && j < layer->GetPropCount(); ++j) {
                CProp* prop = layer->GetProp(j);
                // The class check is what makes the static_cast below valid.
                if (prop != nullptr && prop->IsKindOf(CPropTutorialMovie::SGetClassInfo())) {
                    static_cast<CPropTutorialMovie*>(prop)->SetTutorial(m_FlashMoviePlayInfo);
                    // Ends the search at the first match, in layer order and then prop order. The
                    // statement also finishes when no tutorial prop is found, so the script is not
                    // held up.
                    return (void)Finish(context);
                }
            }
        }
    }
    Finish(context);
}
