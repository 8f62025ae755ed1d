#pragma once

// The names under which the toolkit's kinds of window are titled and found again
// (FindChildByTitle): the controls that carry no text of their own take these as their titles.

#include <array>

namespace WindowTypeName {
inline constexpr const char* ResizeControl = "Resize Control";
inline constexpr const char* Slider = "~CJSlider";
inline constexpr const char* ProgressBar = "~CJProgressBar";
inline constexpr const char* ScrollBar = "~CJScrollBar";
inline constexpr const char* Menu = "Menu";
inline constexpr const char* PictureWindow = "CJPictureWindow";
inline constexpr const char* InputCaptureWindow = "Input Capture Window";
inline constexpr const char* ListBox = "~CJListBox";
inline constexpr const char* Header = "~CJHeader";
inline constexpr const char* TabControl = "~CJTabControl";

inline constexpr std::array<const char*, 10> kAll = {
    ResizeControl,      Slider,  ProgressBar, ScrollBar,  Menu, PictureWindow,
    InputCaptureWindow, ListBox, Header,      TabControl,
};
}  // namespace WindowTypeName
