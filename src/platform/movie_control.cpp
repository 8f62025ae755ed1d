#include "platform/movie_control.h"

namespace platform {

namespace {

// No player for the movie format exists on this host: registration always fails, so the game
// reports once that movies will not play and goes on without them.
class UnavailableMoviePlayer final : public MoviePlayerModule {
public:
    bool Register(std::span<const std::uint8_t> /*moduleImage*/) override { return false; }
    std::unique_ptr<MovieControl> CreateControl(std::int32_t /*width*/,
                                                std::int32_t /*height*/) override {
        return nullptr;
    }
};

std::unique_ptr<MoviePlayerModule>& InstalledModule() {
    static std::unique_ptr<MoviePlayerModule> module;
    return module;
}

}  // namespace

MoviePlayerModule& GetMoviePlayerModule() {
    std::unique_ptr<MoviePlayerModule>& module = InstalledModule();
    if (!module)
        module = std::make_unique<UnavailableMoviePlayer>();
    return *module;
}

std::unique_ptr<MoviePlayerModule> InstallMoviePlayerModule(
    std::unique_ptr<MoviePlayerModule> module) {
    std::unique_ptr<MoviePlayerModule> previous = std::move(InstalledModule());
    InstalledModule() = std::move(module);
    return previous;
}

}  // namespace platform
