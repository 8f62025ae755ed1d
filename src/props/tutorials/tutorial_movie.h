#pragma once
// Tutorial movies teach the rules: a movie plays in a box on a help screen while a sequence of
// stages shows explanatory text in the help box's look and plays a voice-over for each stage.
// A tutorial (CTutorialMovieInfo, with its CTutorialMovieStage list) is a data object of the
// tutorial library, which owns it; a CPropTutorialMovie on a screen plays the tutorial that
// CStatementSetCurrentTutorial selects. The stages follow the movie's frame counter while a
// movie plays, and their own durations otherwise; where movies cannot play no player is made.
// The prop owns its player and its copy of the voice-over sound.

#include <cstdint>
#include <memory>

#include "objects/libraries/object_library.h"
#include "objects/properties/array_property.h"
#include "objects/properties/list_item_property.h"
#include "objects/properties/localized_text.h"
#include "props/prop.h"
#include "script/statement.h"
#include "sound/sound.h"

class CFlashPlayer;

class CTutorialMovieStage : public CObject {
    PARVEL_CLASS(CTutorialMovieStage, CObject);

public:
    const LocalizedText& GetText() const { return m_TutorialText; }
    IPoint GetTextPosition() const { return m_TutorialTextPosition; }
    std::int32_t GetTextWidth() const { return m_TutorialTextWidth; }
    ListIndex GetVoiceOver() const { return m_VoiceOverSoundIndex; }
    float GetTimeInStage() const { return m_TimeInStage; }
    std::int32_t GetStartingFrame() const { return m_StartingFrame; }

    void SetText(const char* text);
    void SetVoiceOver(ListIndex sound) { m_VoiceOverSoundIndex = sound; }
    void SetTimeInStage(float seconds) { m_TimeInStage = seconds; }
    void SetStartingFrame(std::int32_t frame) { m_StartingFrame = frame; }

private:
    LocalizedText m_TutorialText;
    IPoint m_TutorialTextPosition{205, 435};
    std::int32_t m_TutorialTextWidth = 450;
    ListIndex m_VoiceOverSoundIndex = 0;
    float m_TimeInStage = 5.0f;
    std::int32_t m_StartingFrame = 0;
};

class CTutorialMovieInfo : public CObject {
    PARVEL_CLASS(CTutorialMovieInfo, CObject);

public:
    // Stages written with the movie frames they start at get durations from them instead.
    void AfterRead(PointerVisitor* fixUp) override;

    // The movie frame at which the stage starts: the frame rate times the stage times before it.
    std::uint32_t GetStageStartFrame(std::uint32_t stage) const;

    std::uint32_t GetStageCount() const { return m_pTutorialStageList.Count(); }
    CTutorialMovieStage* GetStage(std::uint32_t index) const {
        return index < GetStageCount() ? m_pTutorialStageList[index].get() : nullptr;
    }
    CTutorialMovieStage& AddStage();

    ListIndex GetFlashMovie() const { return m_FlashMovie; }
    IPoint GetMovieSize() const { return {m_MovieWidth, m_MovieHeight}; }
    IPoint GetMoviePosition() const { return m_TutorialMoviePosition; }
    std::int32_t GetMovieRate() const { return m_MovieRate; }
    bool HasTransparency() const { return m_MovieHasTransparency; }
    bool DoVoiceOversRepeat() const { return m_VoiceOverRepeats; }
    ListIndex GetFont() const { return m_TutorialFont; }
    std::int32_t GetExtraLineSpacing() const { return m_ExtraLineSpacing; }

    void SetFlashMovie(ListIndex movie) { m_FlashMovie = movie; }
    void SetMovieRate(std::int32_t framesPerSecond) { m_MovieRate = framesPerSecond; }
    void SetTransparency(bool transparent) { m_MovieHasTransparency = transparent; }
    void SetVoiceOversRepeat(bool repeat) { m_VoiceOverRepeats = repeat; }

private:
    ListIndex m_FlashMovie = 0;
    bool m_EnableMovieAudio = true;
    std::int32_t m_MovieWidth = 240;
    std::int32_t m_MovieHeight = 180;
    std::int32_t m_MovieRate = 20;
    bool m_MovieHasTransparency = false;
    bool m_VoiceOverRepeats = false;
    ListIndex m_TutorialFont = 0;
    std::int32_t m_ExtraLineSpacing = 7;
    PropertyArray<std::unique_ptr<CTutorialMovieStage>> m_pTutorialStageList;
    IPoint m_TutorialMoviePosition{245, 10};
};

class TutorialMovieLibrary final : public ObjectLibraryOf<CTutorialMovieInfo> {
public:
    static constexpr const char* kTypeName = "Tutorial";
    static constexpr const char* kFolder = "Movies";
    TutorialMovieLibrary() : ObjectLibraryOf(kTypeName) {}
};

TutorialMovieLibrary& GetTutorialMovieLibrary();

class CPropTutorialMovie : public CProp {
    PARVEL_CLASS(CPropTutorialMovie, CProp);

public:
    static constexpr std::int32_t kNoStage = -1;

    CPropTutorialMovie();
    ~CPropTutorialMovie() override;

    void MarkDrawAreaDirty() override;
    void Activate() override;
    // Runs the stages; the prop's plug-ins are not updated.
    void Update(float dt) override;
    void Draw() override;
    bool GetGhostFlag() const override { return false; }
    bool IsRecordedForGhost() const override { return false; }

    // The tutorial selected, or null for none (index 0).
    CTutorialMovieInfo* GetInfo() const;
    CTutorialMovieStage* GetCurrentStage() const;
    // Selects a tutorial (0, and any index past the library, for none) and starts its first
    // stage.
    void SetTutorial(ListIndex index);
    void GoToStage(std::int32_t stage);
    // The movie player, made on first need where movies can play; null otherwise.
    CFlashPlayer* GetPlayer();
    // Moves on to the stage that the movie frame or the stage time calls for.
    void UpdateStage();
    void PlayVoiceOver(ListIndex sound);
    void StopVoiceOver();
    void DrawStageText();
    void MarkMovieDirty();
    void MarkTextDirty();

    std::int32_t GetStageIndex() const { return m_StageIndex; }
    float GetTimeInStage() const { return m_TimeInStage; }
    // The movie has run through once.
    bool HasFinished() const { return m_Finished; }
    ListIndex GetVoiceOverIndex() const { return m_VoiceOverIndex; }
    const Sound* GetVoiceOver() const { return m_VoiceOver.get(); }

private:
    ListIndex m_FlashMoviePlayInfo = 0;
    std::unique_ptr<CFlashPlayer> m_Player;
    // A player was asked for and could not play this tutorial's movie.
    bool m_MovieUnavailable = false;
    SoundPtr m_VoiceOver;
    ListIndex m_VoiceOverIndex = 0;
    std::int32_t m_StageIndex = kNoStage;
    float m_TimeInStage = 0;
    bool m_Finished = false;
};

class CStatementSetCurrentTutorial : public CStatement {
    PARVEL_CLASS(CStatementSetCurrentTutorial, CStatement);

public:
    // Selects the tutorial on the first tutorial prop of the layout being processed.
    void Execute(ScriptContext& context) override;
    void SetTutorial(ListIndex index) { m_FlashMoviePlayInfo = index; }

private:
    ListIndex m_FlashMoviePlayInfo = 0;
};
