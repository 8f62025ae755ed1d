#pragma once
// A scripted movie control in place of the host's: the module registers (or refuses) as the
// script says, and its controls answer the script's frame and picture and record what was asked
// of them. Tests install it with platform::InstallMoviePlayerModule and remove it afterwards.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "platform/clock.h"
#include "platform/movie_control.h"

namespace fixtures {

// What the scripted control did and answers; shared by the module and its controls.
struct MovieScript {
    bool registers = true;
    int registrations = 0;
    int captures = 0;
    int totalFrameQueries = 0;
    std::int32_t frame = 0;
    std::uint32_t width = 640, height = 480;
    std::uint32_t playsUntilTicks = 0xFFFFFFFF;  // the movie ends then
    std::size_t loadedBytes = 0;
    std::function<void(std::uint32_t ticks)> onPass;  // each IsPlaying, with the clock's ticks
};

class ScriptedControl final : public platform::MovieControl {
public:
    explicit ScriptedControl(MovieScript& script) : m_Script(script) {}
    bool Load(std::span<const std::uint8_t> movie) override {
        m_Script.loadedBytes = movie.size();
        return true;
    }
    std::optional<std::int32_t> GetCurrentFrame() override { return m_Script.frame; }
    std::optional<std::int32_t> GetTotalFrames() override {
        ++m_Script.totalFrameQueries;
        return 120;
    }
    void GotoFrame(std::int32_t frame) override { m_Script.frame = frame; }
    void Play() override {}
    bool IsPlaying() override {
        const std::uint32_t ticks = platform::Clock::GetTicks();
        if (m_Script.onPass)
            m_Script.onPass(ticks);
        return ticks < m_Script.playsUntilTicks;
    }
    std::optional<platform::MoviePicture> CapturePicture() override {
        ++m_Script.captures;
        platform::MoviePicture picture;
        picture.width = m_Script.width;
        picture.height = m_Script.height;
        picture.pixels.assign(std::size_t{picture.width} * picture.height,
                              0xFF000000u | static_cast<std::uint32_t>(m_Script.frame));
        return picture;
    }

private:
    MovieScript& m_Script;
};

class ScriptedModule final : public platform::MoviePlayerModule {
public:
    explicit ScriptedModule(MovieScript& script) : m_Script(script) {}
    bool Register(std::span<const std::uint8_t>) override {
        ++m_Script.registrations;
        m_Registered = m_Script.registers;
        return m_Registered;
    }
    std::unique_ptr<platform::MovieControl> CreateControl(std::int32_t, std::int32_t) override {
        return m_Registered ? std::make_unique<ScriptedControl>(m_Script) : nullptr;
    }

private:
    MovieScript& m_Script;
    bool m_Registered = false;
};

}  // namespace fixtures
