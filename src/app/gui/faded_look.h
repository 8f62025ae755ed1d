#pragma once

// FadedLook: the look of a disabled control for the life of a scope. The text blit types draw
// fainter, and on request the bevel colours turn lighter; both get their values back at the end.
// Controls open one around their drawing.

#include "pixels/blit_type.h"
#include "pixels/blit_type_list.h"

class FadedLook {
public:
    FadedLook(bool faded, bool lighterBevels);
    ~FadedLook();
    FadedLook(const FadedLook&) = delete;
    FadedLook& operator=(const FadedLook&) = delete;

private:
    void Fade(int index, const char* name, float alpha);

    bool m_LighterBevels = false;
    CBlitType* m_Types[2] = {};
    float m_Saved[2] = {1.0f, 1.0f};
};
