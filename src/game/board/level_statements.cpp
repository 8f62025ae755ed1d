#include "game/board/level_statements.h"

#include "frames/frame.h"
#include "frames/proxies/proxy_frame.h"
#include "game/board/level_style_sheet.h"
#include "game/board/parvel_level.h"
#include "game/rules/game_manager.h"
#include "objects/reflection/class_registration.h"
#include "props/playfield_hooks.h"
#include "sound/audio.h"
#include "sound/audio_library.h"
#include "sound/sound.h"
#include "sound/sound_list.h"

namespace {

struct VoiceOver {
    SoundPtr sound;
    std::uint32_t soundIndex = 0;
};

VoiceOver& CurrentVoiceOver() {
    static VoiceOver voiceOver;
    return voiceOver;
}

CPropParvelLevel* ManagedLevel() {
    return CParvelGameManager::Get().GetLevel();
}

}  // namespace

void PlayLevelVoiceOver(ListIndex audio) {
    AudioLibrary& library = GetAudioLibrary();
    if (audio == 0 || audio >= library.GetCount())
        return;
    CObject* entry = library.GetByIndex(audio);
    if (entry == nullptr || !entry->IsKindOf(CAudioSound::SGetClassInfo()))
        return;
    const ListIndex soundIndex = static_cast<CAudioSound*>(entry)->GetSound();
    SoundPtr sound = GetSoundList().CreateSoundCopy(soundIndex);
    if (sound == nullptr)
        return;
    sound->SetLooping(false);
    (void)sound->Play(0);
    VoiceOver& voiceOver = CurrentVoiceOver();
    voiceOver.sound = std::move(sound);
    voiceOver.soundIndex = soundIndex;
}

void StopLevelVoiceOver() {
    VoiceOver& voiceOver = CurrentVoiceOver();
    if (voiceOver.sound == nullptr)
        return;
    (void)voiceOver.sound->Stop();
    voiceOver.sound.reset();
    GetSoundList().ReleaseSoundCopy(voiceOver.soundIndex);
    voiceOver.soundIndex = 0;
}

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
    if (const CPropParvelLevelStyleSheet* level = GetCurrentLevelStyleSheet()) {
        StopLevelVoiceOver();
        PlayLevelVoiceOver(level->GetVoiceOverAudio());
    }
}

PARVEL_REGISTER(CStatementStopLevelVoiceOverAudio, 1.0f) {
    r.Category("Parvel");
}

void CStatementStopLevelVoiceOverAudio::Execute(ScriptContext& /*context*/) {
    StopLevelVoiceOver();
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
    COffsetClippedProxyFrame proxy(screen);
    proxy.SetOffset(-board.left, -board.top);
    proxy.SetClipRect({0, 0, board.right - board.left, board.bottom - board.top});
    level->DrawBoardSequence(proxy);
}
