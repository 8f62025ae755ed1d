#pragma once

// The progress shown while the game's content loads at start-up: a bar and its outline on the
// screen, redrawn at most every 50 ms from the object readers' loading callback, which also keeps
// the window answering. Its look comes from the object "Loading Feedback Display Options" of the
// general object library. The progress state lives for the start-up only; main thread only.

#include <cstdint>

#include "objects/properties/list_item_property.h"
#include "objects/reflection/object.h"
#include "pixels/color_value.h"

class CSequence;

class CLoadingFeedbackDisplayOptions : public CObject {
    PARVEL_CLASS(CLoadingFeedbackDisplayOptions, CObject);

public:
    static constexpr const char* kObjectName = "Loading Feedback Display Options";

    CSequence* GetSequence() const;
    std::int32_t GetXOffset() const { return m_XOffset; }
    std::int32_t GetYOffset() const { return m_YOffset; }
    const ColorValue& GetFillColor() const { return m_FillColor; }
    const ColorValue& GetBoundsColor() const { return m_BoundsColor; }

private:
    ListIndex m_Sequence = kNoItem;
    std::int32_t m_X = 400;
    std::int32_t m_Y = 300;
    ColorValue m_FillColor{140, 46, 43, 255};
    ColorValue m_BoundsColor{246, 173, 90, 255};
    std::int32_t m_XOffset = 0;
    std::int32_t m_YOffset = 0;
};

// The general object library's entry of that name, loaded on demand; null when it has none.
CLoadingFeedbackDisplayOptions* GetLoadingFeedbackDisplayOptions();

// The items the start-up expects to load (at least 1: nothing known).
void SetExpectedLoadItemCount(std::uint32_t count);
std::uint32_t GetExpectedLoadItemCount();
// Frames and sequences loaded so far, plus the application's own extra items.
std::uint32_t CountLoadedItems();

// Each start begins with nothing expected and nothing drawn yet.
void ResetLoadingFeedback();
// The feedback step: redraws the bar when enough time passed and the animation moved on.
void UpdateLoadingFeedback();
