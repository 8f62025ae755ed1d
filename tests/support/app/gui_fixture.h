#pragma once

// A window tree on the headless back end: an 800 x 600 screen frame, a TrueType GUI font and the
// screen window over them. Tests inject mouse and key events, pump them into the input state
// and run the screen window's update, as one step of the game would.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/gui/screen_window.h"
#include "frames/frame.h"
#include "shapes/fonts/font.h"
#include "support/app/shell_fixture.h"

namespace fixtures {

// A window that logs what reaches it, under its title, and answers as it is told.
class LoggingWindow : public CJWindow {
public:
    LoggingWindow(CJWindow* parent, const char* title, std::vector<std::string>* log)
        : CJWindow(parent, title), m_Log(log) {}

    bool OnMouseDown(int button, IntPoint point) override;
    bool OnMouseUp(int button, IntPoint point) override;
    bool OnMouseDrag(IntPoint point, IntPoint movement, std::uint32_t buttons,
                     CSequence*& cursor) override;
    bool OnMouseWheel(int steps, IntPoint point) override;
    bool OnKeyDown(std::uint32_t key) override;
    bool Activate() override;

    bool takesPresses = false;  // answers presses that no child took
    bool takesKeys = false;
    bool dragsOnPress = false;  // captures the button

private:
    void Log(const char* what);
    std::vector<std::string>* m_Log;
};

class GuiTest : public ShellTest {
protected:
    static constexpr int kScreenWidth = 800;
    static constexpr int kScreenHeight = 600;

    void SetUp() override;
    void TearDown() override;

    // Pumps the injected events and runs one update of the screen window.
    void Step();
    void ClickAt(int x, int y);
    void TypeKey(std::uint32_t scan);
    // A logging window of the size at (x, y), attached at the back of the parent.
    LoggingWindow* AddLogged(CJWindow* parent, const char* title, IRect rect);
    // The titles of the children, front to back.
    static std::vector<std::string> ChildTitles(const CJWindow& parent);

    CFrame m_Target;
    std::unique_ptr<CFont> m_Font;
    std::unique_ptr<CScreenWindow> m_Screen;
    std::vector<std::string> m_Log;
};

}  // namespace fixtures
