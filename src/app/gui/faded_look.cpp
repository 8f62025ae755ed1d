/*
 * Sets the alphas on the blit types themselves, found by name, so other drawing done with them
 * while the object lives fades too.
 */
#include "app/gui/faded_look.h"

#include "app/gui/window.h"

namespace {

// Alphas of the text blit types while faded.
constexpr float kFadedMaskAlpha = 0.4f;
constexpr float kFadedBlackBiasAlpha = 0.6f;

}  // namespace

FadedLook::FadedLook(bool faded, bool lighterBevels) {
    if (!faded)
        return;
    Fade(0, "Transparent Mask", kFadedMaskAlpha);
    Fade(1, "Blend Black Bias", kFadedBlackBiasAlpha);
    m_LighterBevels = lighterBevels;
    if (m_LighterBevels)
        SetBevelColoursFaded(true);
}

FadedLook::~FadedLook() {
    for (int i = 0; i < 2; ++i) {
        // Null when the look is not faded or the type was not found; then there is no alpha to put
        // back.
        if (m_Types[i])
            m_Types[i]->SetAlpha(m_Saved[i]);
    }
    if (m_LighterBevels)
        SetBevelColoursFaded(false);
}

void FadedLook::Fade(int index, const char* name, float alpha) {
    m_Types[index] = FindBlitType(name);
    if (!m_Types[index])
        return;
    m_Saved[index] = m_Types[index]->GetAlpha();
    m_Types[index]->SetAlpha(alpha);
}
