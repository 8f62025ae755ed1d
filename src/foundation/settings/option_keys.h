#pragma once
// The keys of the "Options" section with their defaults as the program reads them, so that the
// screen, the sound and the shell spell each one the same way. Further options are read and
// written by name through the option registry; windows keep their placement in sections of their
// own.

namespace options {

struct IntOption {
    const char* key;
    int fallback;
};
struct FloatOption {
    const char* key;
    float fallback;
};

inline constexpr IntOption kFullScreen{"Full Screen", 1};
inline constexpr FloatOption kScreenBrightness{"Screen Brightness", 1.0f};
inline constexpr IntOption kScreenBitDepth{"Screen Bit Depth", 24};
inline constexpr IntOption kUseLegacyColorMode{"Use Legacy Color Mode", 0};  // a boolean
inline constexpr IntOption kDisplayFps{"Display FPS", 0};
inline constexpr IntOption kShowOverlaysInEditor{"Show Overlays In Editor", 1};
inline constexpr IntOption kVSynch{"VSynch", 0};
// The key is spelt so in every options file there is.
inline constexpr FloatOption kSfxVolume{"SFx Voume", 1.0f};
// Read as an integer level by the sound options and as a float share by the playfield's volume
// code; one key, two defaults.
inline constexpr IntOption kMusicVolumeLevel{"Music Volume", -1112};
inline constexpr FloatOption kMusicVolumeShare{"Music Volume", 0.68f};
inline constexpr IntOption kMasterVolume{"Master Volume", 3333};
inline constexpr IntOption kMasterMute{"Master Mute", 0};
inline constexpr IntOption kMusicMute{"Music Mute", 0};
inline constexpr IntOption kSfxMute{"SFx Mute", 0};
inline constexpr IntOption kSoundsMixingChannels{"Sounds Mixing Channels", 32};
inline constexpr IntOption kStereoSounds{"Stereo Sounds", 1};
inline constexpr IntOption kUseThreadedStream{"Use Threaded Stream", 1};
inline constexpr const char* kQuality = "Quality";  // a string

}  // namespace options
