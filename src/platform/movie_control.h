#pragma once

// The host's movie player: a control that plays one movie from memory into a picture of its
// own, and the player class it belongs to, which must be registered from the player's module
// before any control can be made. The game copies the control's current picture whenever the
// movie has moved to another frame. This host has no player for the game's movie format, so the
// back end installed by default refuses the registration; tests install a scripted one.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace platform {

// A copy of the control's current picture: rows of 32-bit pixels (0xAARRGGBB), top to bottom.
struct MoviePicture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bitsPerPixel = 32;
    std::vector<std::uint32_t> pixels;
};

class MovieControl {
public:
    virtual ~MovieControl() = default;
    // Hands the whole movie file over; false when the control cannot take it.
    [[nodiscard]] virtual bool Load(std::span<const std::uint8_t> movie) = 0;
    // Empty when the control cannot tell.
    virtual std::optional<std::int32_t> GetCurrentFrame() = 0;
    virtual std::optional<std::int32_t> GetTotalFrames() = 0;
    virtual void GotoFrame(std::int32_t frame) = 0;
    virtual void Play() = 0;
    virtual bool IsPlaying() = 0;
    // Empty when there is no picture yet.
    virtual std::optional<MoviePicture> CapturePicture() = 0;
};

class MoviePlayerModule {
public:
    virtual ~MoviePlayerModule() = default;
    // Registers the player class from the module's image; false when it cannot.
    [[nodiscard]] virtual bool Register(std::span<const std::uint8_t> moduleImage) = 0;
    // A hidden control of that size; null before a successful Register.
    virtual std::unique_ptr<MovieControl> CreateControl(std::int32_t width,
                                                        std::int32_t height) = 0;
};

// The installed module; the host's own (which refuses to register) unless one was installed.
MoviePlayerModule& GetMoviePlayerModule();
// Null restores the host's own. Answers the previous one installed.
std::unique_ptr<MoviePlayerModule> InstallMoviePlayerModule(
    std::unique_ptr<MoviePlayerModule> module);

}  // namespace platform
