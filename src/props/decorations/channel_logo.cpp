/*
 * Keeps one picture, fills it from a JPEG and blits it to the playfield's draw frame. Reading the
 * prop loads the channel logo, and Update tries again while nothing is loaded and the picture is
 * empty. LoadSplashLogo and TakeLogo share the same picture and flag, so either can set off that
 * retry.
 */
#include "props/decorations/channel_logo.h"

#include <utility>

#include "foundation/files/open_flags.h"
#include "frames/filters/frame_filter.h"
#include "frames/frame.h"
#include "frames/images/jpeg_file_io.h"
#include "objects/reflection/class_registration.h"
#include "pixels/color_value.h"
#include "props/playfield_hooks.h"
#include "props/prop_plugin_hooks.h"
#include "shapes/blits/transformed_blit.h"

PARVEL_REGISTER(CPropChannelLogo, 1.0f) {}

CPropChannelLogo::CPropChannelLogo() : m_Logo(std::make_unique<CFrame>()) {}
CPropChannelLogo::~CPropChannelLogo() = default;

bool CPropChannelLogo::LoadLogo(const char* path) {
    // The program's own folder: an archive may not bring a logo of its own.
    if (!LoadJPEGIntoFrame(*m_Logo, path, kOpenPathAsGiven))
        return false;
    CFrameFilter chain;
    // The conversion's result does not change the answer: once the JPEG is read, LoadLogo reports
    // success.
    if (chain.AddStage(kStageDepthConversion)) [[maybe_unused]]
        const bool converted = chain.ApplyAll(*m_Logo);
    return true;
}

void CPropChannelLogo::AfterRead(PointerVisitor* fixUp) {
    CProp::AfterRead(fixUp);
    m_Loaded = LoadLogo(kLogoPath);
}

bool CPropChannelLogo::LoadSplashLogo() {
    m_Loaded = LoadLogo(kSplashLogoPath);
    return m_Loaded;
}

std::unique_ptr<CFrame> CPropChannelLogo::TakeLogo() {
    m_Loaded = false;
    // A fresh empty frame takes the old one's place, so m_Logo is never null for Update, Draw or
    // GetLogo to dereference.
    return std::exchange(m_Logo, std::make_unique<CFrame>());
}

void CPropChannelLogo::Update(float dt) {
    if (!m_Loaded && (m_Logo->GetWidth() == 0 || m_Logo->GetHeight() == 0))
        m_Loaded = LoadLogo(kLogoPath);
    CProp::Update(dt);
}

void CPropChannelLogo::Draw() {
    if (m_Logo->GetWidth() != 0 && m_Logo->GetHeight() != 0) {
        if (CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame()) {
            FPoint at;
            GetCurrentPosition(at);
            // Whole-number halving: a logo 33 pixels high starts 16 above the prop's y.
            const float top = at.y - static_cast<float>(m_Logo->GetHeight() / 2);
            CBlitXParams blit(m_Logo.get(), at.x, top, 0, 1.0f, 1.0f,
                              ColorValue(255, 255, 255, 255), 0, 0, 0);
            screen->DrawRenderable(blit);
        }
    }
    GetPropPluginHooks().DrawToolTip(*this);
}
