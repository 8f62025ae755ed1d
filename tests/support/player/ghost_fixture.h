#pragma once
// Fixtures of the ghost tests: the sequences the recorder draws ("Rec" and the four mouse
// pictures) and a sequence of beads, one colour per frame, that props animate; an 800 x 600
// dirty-rectangle screen behind playfield hooks that report to the ghost recorder; and a test base
// that starts every test with a fresh recorder and counts the messages shown to the user.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frames/dirty/dirty_rect_frame.h"
#include "pixels/color_value.h"
#include "player/ghost_playfield_hooks.h"

class CPlayfieldLayout;
class CStatement;
class PlayfieldHooks;

namespace fixtures {

// Eight frames of 12 x 12 pixels, each a colour of its own, the hot spot at the centre.
inline constexpr const char* kGhostBeads = "Ghost Tests/Beads";
inline constexpr std::uint32_t kGhostBeadFrames = 8;
inline constexpr std::int32_t kGhostBeadSize = 12;
ColorValue GhostBeadColour(std::uint32_t frame);
// The frame of the beads whose colour the pixel has; -1 for none.
int GhostBeadFrameOf(std::uint32_t pixel);
// The colour of the plain mouse picture, a 4 x 4 square whose top left is the hot spot.
ColorValue GhostMouseColour();

// Hooks that hand props the screen and tell the ghost recorder what they draw.
class GhostScreenHooks : public GhostRecorderPlayfieldHooks {
public:
    explicit GhostScreenHooks(CFrame& screen) : m_Screen(screen) {}
    CFrame* GetScreenDrawFrame() override { return &m_Screen; }

private:
    CFrame& m_Screen;
};

class GhostTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Pushes a layout of a layer "Game" holding the pieces and a layer "particles".
    CPlayfieldLayout& PushLayout(const char* name, const std::string& pieces);
    // One step of the game as the application runs it: the playfield and the recorder update,
    // then the screen is cleared, the playfield draws and the recorder draws.
    void Step(float dt);
    // Plays the bytes as a recording would, counting the runs of its "When Done".
    void PlayBytes(const std::vector<std::uint8_t>& bytes, bool playInstead = true);
    // Draws until the playback ends, at most the number of steps; answers the steps taken.
    int PlayToEnd(int maximumSteps);

    CDirtyRectFrame screen;
    std::vector<std::string> messages;  // titles of the messages shown
    std::unique_ptr<PlayfieldHooks> m_PreviousHooks;
};

// Counts its runs; the "When Done" of the ghost tests.
int& GhostDoneRuns();
std::unique_ptr<CStatement> MakeGhostDoneStatement();

}  // namespace fixtures
