#pragma once
// Fixtures for prop and playfield tests: a prop that logs the passes that reach it, hooks that
// give props a dirty-rectangle screen and let a test switch the editor and ghost states, and
// readers for layouts written by hand.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frames/dirty/dirty_rect_frame.h"
#include "props/playfield_hooks.h"
#include "props/prop.h"

class CPlayfieldLayout;

namespace fixtures {

// Every logged pass, as "update A", "input A", "draw A", "script A".
std::vector<std::string>& PropLog();

// Installs itself for the life of the object and restores the defaults afterwards.
class TestPlayfieldHooks : public PlayfieldHooks {
public:
    bool IsPlayMode() override { return playMode; }
    bool IsLevelEditorOpen() override { return editorOpen; }
    bool IsEditorOverlayHeld() override { return overlayHeld; }
    bool IsGhostPlayingInPlaceOfGameplay() override { return ghostPlaying; }
    bool IsGhostRecording() override { return ghostRecording; }
    void RecordSequenceBlit(const RecordedSequenceBlit& blit) override { recorded.push_back(blit); }
    void RecordParticleSpawn(bool ghostFlag, const FloatPoint& position,
                             uint32_t libraryIndex) override {
        particleSpawns.push_back({ghostFlag, position, libraryIndex});
    }
    int GetEditingTool() override { return editingTool; }
    CFrame* GetScreenDrawFrame() override { return screen; }

    bool playMode = true;
    bool editorOpen = false;
    bool overlayHeld = false;
    bool ghostPlaying = false;
    bool ghostRecording = false;
    std::vector<RecordedSequenceBlit> recorded;
    struct ParticleSpawn {
        bool ghostFlag;
        FloatPoint position;
        uint32_t libraryIndex;
    };
    std::vector<ParticleSpawn> particleSpawns;
    int editingTool = 0;
    CFrame* screen = nullptr;
};

// A 32-bit dirty-rectangle screen of the game's size and hooks that hand it out.
class PropTestScreen {
public:
    PropTestScreen();
    ~PropTestScreen();
    PropTestScreen(const PropTestScreen&) = delete;
    PropTestScreen& operator=(const PropTestScreen&) = delete;

    CDirtyRectFrame& Screen() { return m_Screen; }
    TestPlayfieldHooks& Hooks() { return *m_Hooks; }

private:
    CDirtyRectFrame m_Screen;
    TestPlayfieldHooks* m_Hooks;
};

// Makes sure the dynamic properties of props are attached (once per program).
void RegisterPropsForTests();

// Reads an object written by hand, with object IDs; null when it does not read.
std::unique_ptr<CObject> ReadPropObjectText(std::string_view text);

// The same for a layout; null when the text is not one.
std::unique_ptr<CPlayfieldLayout> ReadAsLayout(std::string_view text);

}  // namespace fixtures

// Logs its passes (and its hiding) under its name; when "Adds Prop" is set, its first update
// appends a copy of itself named with a "+" to its own layer.
class CTestLogProp : public CProp {
    PARVEL_CLASS(CTestLogProp, CProp);

public:
    void HandleInput(const CMessage& message) override;
    void RunScript(float dt) override;
    void Update(float dt) override;
    void Draw() override;
    void OnPlayfieldHidden() override;
    bool IsRecordedForGhost() const override { return m_RecordedForGhost; }

    bool m_RecordedForGhost = false;
    bool m_AddsProp = false;
};

// A second prop class for searches by class.
class CTestOtherProp : public CProp {
    PARVEL_CLASS(CTestOtherProp, CProp);
};
