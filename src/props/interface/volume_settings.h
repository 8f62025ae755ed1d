#pragma once
// The three settings that the option screens' sliders change: the sound-effects volume, the
// music volume and the screen brightness. Each apply function reaches the sound manager, the
// music stream or the screen and writes the setting back to the options at once; the start-up
// applies the stored settings the same way before any slider is shown. "SFx Mute" and "Music
// Mute" keep their part silent whatever volume is applied. Main thread only.

// Effects volume scale 0.5 to 1.0; 0.5 and below mutes the effects. Written as "SFx Voume".
void ApplySfxVolume(float scale);
// Music volume 0 to 100; 0 turns the music off. Written as "Music Volume", a ratio 0 to 1.
void ApplyMusicVolume(float volume);
// Brightness factor, 1.0 normal. Written as "Screen Brightness".
void ApplyBrightness(float brightness);

// Each reads its setting (default 1.0, 0.68 and 1.0) and applies it.
void ApplySfxVolumeFromSettings();
void ApplyMusicVolumeFromSettings();
void ApplyBrightnessFromSettings();

// The game's start-up names for the two volume applies.
inline void ApplyVolumeOptions() {
    ApplySfxVolumeFromSettings();
}
inline void ApplyMusicVolumeOption() {
    ApplyMusicVolumeFromSettings();
}

// The next apply of each setting reaches its device even when the value is unchanged, as the
// first one after the program starts does.
void ForgetAppliedSettings();
