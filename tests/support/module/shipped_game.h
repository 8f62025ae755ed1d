#pragma once

// The whole game over the shipped data on the headless back end, started as the launcher starts
// it: the built data is the game folder's "Data", the game's own screen, sound and window toolkit
// are installed, and each frame pumps the events before the tick, as the main loop does. Time is
// manual, so a test plays minutes in moments and the same way each run.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/shell_services.h"
#include "foundation/math/points.h"
#include "support/app/shell_fixture.h"

class CProp;
class CPropParvelLevel;

namespace fixtures {

class ShippedGameTest : public ShellTest {
protected:
    static constexpr auto kFrame = std::chrono::microseconds(16667);
    static constexpr int kFramesPerSecond = 60;
    static constexpr int kFramesToSettle = 20;  // a screen pushed, activated and drawn twice

    // Copies the built data once per suite and lists its fonts in place of the test fonts.
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    static void CopyBuiltData();
    static void ListDataFonts();
    void SetUp() override;
    void TearDown() override;
    // SetUp without the start: what the launcher prepares before it builds the application.
    void SetUpWithoutStarting();

    // Builds the game's application from the data; a second start in one test is a new run.
    void StartGame();
    void RestartGame();
    // The start without its first passes of the main loop: the application built from the data.
    void BuildGame();

    // A pass of the main loop: the events, then the tick.
    void Frame();
    void Frames(int count);
    // Frames until the named screen is on top, for at most the seconds of play given.
    bool FramesUntilTop(const char* layout, int seconds);
    // Frames until a filled level shows the won screen, or a set's ending over it.
    bool FramesUntilWonOrEnding(int seconds);

    static std::string TopName();
    // The current level set's library name and level index ("Anubis 2"), or "no level".
    static std::string CurrentLevelName();
    static CProp* Find(const char* name);
    // Where a prop stands now, off the screen when there is none.
    static IntPoint PlaceOf(const char* name);

    // A statement of the screens' scripts, written as in their files, run once as a button runs
    // its own.
    static void Run(const std::string& text);
    // The level of the set comes up on the play screen, as the level selection would choose it.
    void PlayLevel(const char* set, std::int32_t level);

    void MoveTo(IntPoint point);
    // A click as a hand makes it: once the game takes clicks, onto the point, down, up, and time
    // for what it starts.
    void Click(IntPoint point);
    void ClickOn(const char* name);
    // On the new-player screen: types the name a key a frame, as a hand types (the typed-key
    // queue keeps only the last nine), and clicks OK.
    void NameNewPlayer(const char* name);

    // What the play screen runs when a glyph of a level of several is done (its level prop's
    // "When Glyph Completed"), run by hand; false when the level has none.
    [[nodiscard]] static bool RunWhenGlyphCompleted(CPropParvelLevel& level);

    // The pixels of the square around the point where the screen differs from the bare wall of
    // the play screen (its frozen "Background" layer), each as its distance from the point.
    static std::vector<float> DrawnOverTheWall(IntPoint centre, int half);

    // The screen as the player sees it, as a picture for a person to look at; empty when none
    // could be written.
    static std::string WriteScreenPicture(const std::string& name);

private:
    std::unique_ptr<ShellScreen> m_PreviousScreen;
    std::unique_ptr<ShellSound> m_PreviousSound;
    std::unique_ptr<ShellGui> m_PreviousGui;
};

}  // namespace fixtures
