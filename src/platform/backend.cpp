#include "platform/backend.h"

#include "platform/headless/headless_backend.h"
#include "platform/sdl/sdl_backend.h"

namespace platform {
namespace {

// Not freed at exit: code that runs from static destructors may still ask for it. CloseBackend
// shuts it down in order.
Backend* g_Backend = nullptr;

}  // namespace

Backend& GetBackend() {
    if (!g_Backend)
        g_Backend = new SdlBackend;
    return *g_Backend;
}

Window* GetInstalledWindow() {
    return g_Backend != nullptr ? g_Backend->GetWindow() : nullptr;
}

void InstallBackend(std::unique_ptr<Backend> backend) {
    delete g_Backend;
    g_Backend = backend.release();
}

HeadlessBackend& InstallHeadlessBackend() {
    // The old one goes first, so that a headless one before does not take manual time with it.
    InstallBackend(nullptr);
    auto backend = std::make_unique<HeadlessBackend>();
    HeadlessBackend& result = *backend;
    InstallBackend(std::move(backend));
    return result;
}

void CloseBackend() {
    InstallBackend(nullptr);
}

}  // namespace platform
