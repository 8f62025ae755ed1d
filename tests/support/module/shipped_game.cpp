/*
 * Runs the whole application over a copy of the built data, one clock step at a time, and lets
 * tests act on it and look at it. A suite first copies the data and lists its fonts; each test
 * then swaps in the screen, sound and toolkit, builds the application and runs it past its
 * opening. The input helpers send mouse and key events and then run frames, because Frame is what
 * pumps them. The queries read the playfield stack and the level managers as the last frame left
 * them. TearDown puts the replaced services back.
 */
#include "support/module/shipped_game.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "app/engine_sound.h"
#include "app/game_shell.h"
#include "app/gui/toolkit_shell.h"
#include "app/message_pump.h"
#include "app/screen_installation.h"
#include "app/shell_services.h"
#include "foundation/files/file_open.h"
#include "frames/dirty/dirty_rect_frame.h"
#include "frames/frame.h"
#include "game/board/level_set.h"
#include "game/board/parvel_level.h"
#include "game/rules/game_manager.h"
#include "game/rules/parvel_game_app.h"
#include "game/rules/vantrel_game_app.h"
#include "module/layer_start_up.h"
#include "objects/properties/object_property.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "props/prop.h"
#include "script/script_context.h"
#include "script/statement.h"
#include "script/system/application_hooks.h"
#include "shapes/fonts/font_face.h"
#include "sound/sound_list.h"
#include "support/game_folder.h"
#include "support/script/script_fixtures.h"
#include "support/shapes/picture_files.h"

namespace fixtures {
namespace {

constexpr const char* kDataFolder = "Data";
constexpr const char* kProgramFolder = ".";
// At 16667 microseconds a frame, 120 frames are about two seconds of game time.
constexpr int kFramesToStart = 120;  // the splash and its fade
constexpr int kFramesPerMove = 3;
constexpr int kFramesPerPress = 3;
const IntPoint kNowhere{-100, -100};
// In capitals and with the dot, because RemoveOptionsFiles raises each extension to upper case
// before it compares: "x.cfg" gives ".cfg", then ".CFG".
constexpr const char* kOptionsExtension = ".CFG";

// Runs the step with the data root at the folder, as the game sees its data.
template <typename Step>
void BelowRoot(const char* root, Step&& step) {
    const std::string previous = GetDataRoot();
    SetDataRoot(root);
    // The step has to finish all its reading inside this call, since the old root is back as soon
    // as it returns.
    step();
    SetDataRoot(previous);
}

void ListFontFamiliesBelow(const char* root) {
    BelowRoot(root, [] {
        // Without the clearing, the families of the folder listed before would stay beside the new
        // ones.
        FontFamilyList().Clear();
        ListFontFamilies(FontFamilyList());
    });
}

// The options file is named for the game's title, in the folder's own spelling.
void RemoveOptionsFiles() {
    for (const auto& entry : std::filesystem::directory_iterator(GetGameFolder())) {
        std::string extension = entry.path().extension().string();
        for (char& c : extension)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (extension == kOptionsExtension)
            std::filesystem::remove(entry.path());
    }
}

}  // namespace

void ShippedGameTest::SetUpTestSuite() {
    CopyBuiltData();
    ListDataFonts();
}

void ShippedGameTest::CopyBuiltData() {
    namespace fs = std::filesystem;
    std::error_code error;
    // The copy replaces files of the same name but leaves others alone, so the old folder goes
    // first. The copy then sets the error anew, and only its result is checked.
    fs::remove_all(GetGamePath(kDataFolder), error);
    fs::copy(PARVEL_BUILT_DATA_DIR, GetGamePath(kDataFolder),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    ASSERT_FALSE(error) << error.message();
}

void ShippedGameTest::ListDataFonts() {
    // The program listed its test fonts when it began; the game lists its fonts only once.
    ListFontFamiliesBelow(kDataFolder);
}

void ShippedGameTest::TearDownTestSuite() {
    // The data's font families leave the list before their folder is removed.
    ListFontFamiliesBelow(kProgramFolder);
    // The suites that follow find the game folder without the shipped data.
    std::error_code error;
    std::filesystem::remove_all(GetGamePath(kDataFolder), error);
}

void ShippedGameTest::SetUp() {
    SetUpWithoutStarting();
    StartGame();
}

// Each Set call hands back the service it replaces, and the fixture owns that one until TearDown.
// A test that uses this in place of SetUp has the services installed but no application until it
// calls BuildGame or StartGame.
void ShippedGameTest::SetUpWithoutStarting() {
    ShellTest::SetUp();
    // What the game's start installs before it runs.
    m_PreviousScreen = SetShellScreen(nullptr);
    InstallScreenFrame();
    m_PreviousSound = SetShellSound(std::make_unique<EngineSound>());
    m_PreviousGui = SetShellGui(nullptr);
    InstallWindowToolkit();
    RegisterAllLayers();
    // Every test starts from a game folder without players or options.
    for (const char* file : {"Player.dat", "Data/Player.dat"})
        std::filesystem::remove(GetGamePath(file));
    RemoveOptionsFiles();
}

// The base class tears down while the game's screen, sound and toolkit are still installed; only
// then do the previous ones return, in the reverse of the order in which they were replaced.
void ShippedGameTest::TearDown() {
    ShellTest::TearDown();
    (void)SetShellGui(std::move(m_PreviousGui));
    (void)SetShellSound(std::move(m_PreviousSound));
    (void)SetShellScreen(std::move(m_PreviousScreen));
}

void ShippedGameTest::StartGame() {
    BuildGame();
    Frames(kFramesToStart);
}

void ShippedGameTest::BuildGame() {
    // A start after another in the same program reads the libraries of the last one again before
    // it lists its sound folder, so their sounds must be known by then.
    BelowRoot(kDataFolder,
              [] { (void)GetSoundList().Load(kSoundFolder, kSoundFolder, ".wav", ".ogg"); });
    AdoptApplication(StartGameApp());
    ASSERT_NE(GetVantrelGameApp(), nullptr);
}

// Player and options files stay in the folder, because only SetUpWithoutStarting removes them, so
// the second start finds what the first one left.
void ShippedGameTest::RestartGame() {
    DeleteApplication();
    StartGame();
}

void ShippedGameTest::Frame() {
    // The clock moves first, so the events and the tick of this frame both happen at the new time.
    Advance(kFrame);
    ProcessSystemEvents();
    (void)GetApplication()->Tick();
}

void ShippedGameTest::Frames(int count) {
    for (int frame = 0; frame < count; ++frame)
        Frame();
}

bool ShippedGameTest::FramesUntilTop(const char* layout, int seconds) {
    // The name is checked before each frame, so a screen already on top costs no frame. Ten
    // seconds allow up to 600 frames, and the comparison after the loop covers the last of them.
    for (int frame = 0; frame < seconds * kFramesPerSecond && TopName() != layout; ++frame)
        Frame();
    return TopName() == layout;
}

bool ShippedGameTest::FramesUntilWonOrEnding(int seconds) {
    for (int frame = 0; frame < seconds * kFramesPerSecond; ++frame) {
        const std::string top = TopName();
        if (top == "LevelWon" || top.starts_with("Ending"))
            return true;
        Frame();
    }
    return false;
}

std::string ShippedGameTest::TopName() {
    const CPlayfieldLayout* top = GetPlayfieldStack().GetTopLayout();
    return top != nullptr ? std::string(top->GetName().View()) : std::string();
}

std::string ShippedGameTest::CurrentLevelName() {
    LevelSetManager& sets = GetLevelSetManager();
    CPropParvelLevelSet* set = sets.GetCurrentLevelSet();
    if (set == nullptr)
        return "no level";
    // The set comes from one manager and its index from the other. The result has the form that
    // NameOf gives in campaign_order.h, with the level counted from zero, so the two compare as
    // plain strings.
    const auto index =
        static_cast<std::uint32_t>(CParvelGameManager::Get().GetCurrentLevelSetIndex());
    return std::string(sets.GetName(index)) + " " + std::to_string(set->GetCurrentLevelIndex());
}

CProp* ShippedGameTest::Find(const char* name) {
    return GetPlayfieldStack().FindPropByName(name);
}

IntPoint ShippedGameTest::PlaceOf(const char* name) {
    const CProp* prop = Find(name);
    if (prop == nullptr)
        return kNowhere;
    FPoint at;
    prop->GetCurrentPosition(at);
    // The casts drop the fraction, so a prop at 12.9 is clicked at 12.
    return {static_cast<int>(at.x), static_cast<int>(at.y)};
}

void ShippedGameTest::Run(const std::string& text) {
    std::unique_ptr<CStatement> statement = ReadAs<CStatement>(text);
    ASSERT_NE(statement, nullptr) << text;
    CStatement::ExecuteImmediately(statement.get(), nullptr, 0);
}

void ShippedGameTest::PlayLevel(const char* set, std::int32_t level) {
    const int index = GetLevelSetManager().Find(set);
    // An index of zero fails here as well as a negative one.
    ASSERT_GT(index, 0) << set;
    // The set is made current before it is fetched, so the level index goes to the chosen set, and
    // both are in place before the statement brings up the play screen.
    CParvelGameManager::Get().SetCurrentLevelSetIndex(index);
    CPropParvelLevelSet* levels = GetLevelSetManager().GetCurrentLevelSet();
    ASSERT_NE(levels, nullptr);
    levels->SetCurrentLevelIndex(level);
    // A fatal assertion inside Run ends only Run; this wrapper makes it end PlayLevel too.
    ASSERT_NO_FATAL_FAILURE(Run("CStatementGotoPlayfieldLayout\n{\nPlayfield=PlayGame\n}\n"));
    Frames(kFramesToSettle);
    ASSERT_EQ(TopName(), "PlayGame");
    ASSERT_EQ(CurrentLevelName(), std::string(set) + " " + std::to_string(level));
}

void ShippedGameTest::MoveTo(IntPoint point) {
    m_Events->MoveMouse(point.x, point.y);
    Frames(kFramesPerMove);
}

void ShippedGameTest::Click(IntPoint point) {
    // A hand clicks what the screen takes: a dialog that comes by itself takes nothing at first.
    constexpr int kSecondsInputMayBeOff = 3;
    // Waits at most 3 * 60 = 180 frames. If input is still off by then the click goes ahead
    // regardless, and nothing is reported here.
    for (int frame = 0; !IsAllInputEnabled() && frame < kSecondsInputMayBeOff * kFramesPerSecond;
         ++frame)
        Frame();
    MoveTo(point);
    m_Events->PressButton(platform::kMouseLeft);
    Frames(kFramesPerPress);
    m_Events->ReleaseButton(platform::kMouseLeft);
    Frames(kFramesToSettle);
}

void ShippedGameTest::ClickOn(const char* name) {
    ASSERT_NE(Find(name), nullptr) << name << " on " << TopName();
    // The place is read before Click waits for input, so a prop that moves meanwhile is clicked
    // where it stood.
    Click(PlaceOf(name));
}

void ShippedGameTest::NameNewPlayer(const char* name) {
    ASSERT_EQ(TopName(), "MenuNewPlayer");
    for (const char* key = name; *key != 0; ++key) {
        // One byte goes out per call, so the name has to keep to single-byte characters.
        m_Events->TypeText(std::string_view(key, 1));
        Frame();
    }
    ClickOn("OK");
}

bool ShippedGameTest::RunWhenGlyphCompleted(CPropParvelLevel& level) {
    // The property is found by its name in the class, and the cast relies on it being an object
    // property that holds a statement. A missing property and an empty one both end in a null
    // statement and the answer false.
    const auto* property = static_cast<const ObjectProperty*>(
        CPropParvelLevel::SGetClassInfo()->FindProperty("When Glyph Completed"));
    auto* statement =
        property != nullptr ? static_cast<CStatement*>(property->GetHeld(&level)) : nullptr;
    if (statement == nullptr)
        return false;
    ScriptContext context;
    context.owner = &level;
    statement->Execute(context);
    return true;
}

std::vector<float> ShippedGameTest::DrawnOverTheWall(IntPoint centre, int half) {
    // Leaves the top byte out of the comparison: 0xFF102030 against 0x00102030 counts as the same
    // colour.
    constexpr std::uint32_t kColourBits = 0xFFFFFF;
    std::vector<float> drawn;
    const CFrameInterface* wall = GetPlayfieldDrawFrame().GetBackgroundFrame();
    CFrame* screen = GetShellScreen().Lock();
    EXPECT_NE(wall, nullptr);
    EXPECT_NE(screen, nullptr);
    // A half of 2 covers 5 by 5 pixels. The null checks sit in the loop because the expectations
    // above do not end the function, which still has to reach the unlock.
    for (int y = centre.y - half; screen != nullptr && wall != nullptr && y <= centre.y + half; ++y)
        for (int x = centre.x - half; x <= centre.x + half; ++x) {
            ColorValue shown;
            ColorValue bare;
            if (!screen->GetPixelColor(x, y, shown) || !wall->GetPixelColor(x, y, bare))
                continue;
            // A differing pixel 3 across and 4 down from the centre adds 5. The distances come row
            // by row, not sorted.
            if (((shown.GetPixel32() ^ bare.GetPixel32()) & kColourBits) != 0)
                drawn.push_back(
                    std::hypot(static_cast<float>(x - centre.x), static_cast<float>(y - centre.y)));
        }
    GetShellScreen().Unlock();
    return drawn;
}

std::string ShippedGameTest::WriteScreenPicture(const std::string& name) {
    CFrame* screen = GetShellScreen().Lock();
    if (screen == nullptr)
        return {};
    // The picture is written while the screen is still locked, as it reads the locked frame.
    std::string written = WritePicture(*screen, name);
    GetShellScreen().Unlock();
    return written;
}

}  // namespace fixtures
