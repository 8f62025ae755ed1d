#include "game/rules/vantrel_game_app.h"

#include <memory>
#include <string>
#include <vector>

#include "app/game_shell.h"
#include "app/gui/screen_window.h"
#include "app/gui/skin_theme_library.h"
#include "app/gui/window.h"
#include "app/input_state.h"
#include "app/screen_frame.h"
#include "app/shell_services.h"
#include "app/start_info.h"
#include "app/start_up_loading.h"
#include "foundation/files/file_buf.h"
#include "foundation/files/file_open.h"
#include "foundation/files/open_flags.h"
#include "foundation/profiling/profile_zone.h"
#include "foundation/strings/dstring.h"
#include "foundation/system/command_line.h"
#include "foundation/system/fatal_error.h"
#include "frames/dirty/dirty_rect_frame.h"
#include "game/board/level_set.h"
#include "game/board/meta_shapes.h"
#include "game/board/parvel_level.h"
#include "game/board/power_ups.h"
#include "game/board/primitive_grid.h"
#include "game/board/primitive_style_sheet.h"
#include "game/board/shape_play_set.h"
#include "game/board/shape_style_sheet.h"
#include "game/rules/developer_displays.h"
#include "game/rules/developer_keys.h"
#include "game/rules/game_manager.h"
#include "game/rules/game_play_mode.h"
#include "game/rules/mouse_controller.h"
#include "game/rules/parvel_rank.h"
#include "game/rules/suspended_games.h"
#include "game/rules/worms/worm_style_sheet.h"
#include "pixels/normal_blit_type.h"
#include "player/ghost_recorder.h"
#include "player/level_in_progress.h"
#include "player/player_data_upload.h"
#include "player/player_profile.h"
#include "player/player_profile_set.h"
#include "props/interface/prop_style_sheet.h"
#include "props/interface/volume_settings.h"
#include "props/mice/several_mice.h"
#include "props/playfield_hooks.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "props/quality/quality_level.h"
#include "props/transitions/burn_transition.h"
#include "props/transitions/glow_transition.h"
#include "props/tutorials/tutorial_movie.h"
#include "sound/music_mixer.h"

namespace {

constexpr const char* kGameTitleCharacters =
    "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr const char* kBurnStyleSheetFolder = "Resources/ABBurnTransitionStyleSheets";
// The toolkit's skin themes.
constexpr const char* kSkinFolder = "Resources/Skins";
constexpr const char* kCreditsFailureTitle = "Couldn't load uncompressed file.";
constexpr const char* kCreditsFailureText = "NO FILE";

CVantrelGameApp* g_VantrelApp = nullptr;

std::string KeepTitleCharacters(const char* title) {
    std::string kept;
    for (const char* c = title; c && *c; ++c)
        if (std::string_view(kGameTitleCharacters).find(*c) != std::string_view::npos)
            kept += *c;
    return kept;
}

enum class CopyResult { kStored, kNoSource, kNotWritten };

CopyResult StoreCompressedCopy(const char* source, const char* destination) {
    CFileBuf in;
    if (!CFile_Open(in, source, kOpenRead | kOpenIntoMemory))
        return CopyResult::kNoSource;
    std::vector<std::uint8_t> bytes(in.GetSize());
    if (!bytes.empty() &&
        in.Read(bytes.data(), static_cast<std::uint32_t>(bytes.size())) != bytes.size())
        return CopyResult::kNoSource;
    (void)in.Close();
    CFileBuf out;
    if (!CFile_Open(out, destination, kOpenCreateWrite | kOpenCreateFolders | kOpenCompressed))
        return CopyResult::kNotWritten;
    const bool written =
        bytes.empty() ||
        out.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size())) == bytes.size();
    return out.Close() && written ? CopyResult::kStored : CopyResult::kNotWritten;
}

void RegisterContentLibraries() {
    GiveLibraryFolder(GetPropStyleSheetLibrary(), PropStyleSheetLibrary::kTypeName,
                      PropStyleSheetLibrary::kFolder);
    GiveLibraryFolder(GetShapePrimitiveStyleSheetLibrary(),
                      CShapePrimitiveStyleSheetLibrary::kListName,
                      CShapePrimitiveStyleSheetLibrary::kFolder);
    GiveLibraryFolder(GetShapeStyleSheetLibrary(), CShapeStyleSheetLibrary::kListName,
                      CShapeStyleSheetLibrary::kFolder);
    GiveLibraryFolder(GetShapePlaySetManager(), ShapePlaySetManager::kListName,
                      ShapePlaySetManager::kFolder);
    // Levels name worm kinds, so the worms come first.
    GiveLibraryFolder(GetWormStyleSheetLibrary(), WormStyleSheetLibrary::kListName,
                      WormStyleSheetLibrary::kFolder);
    GiveLibraryFolder(GetLevelSetManager(), LevelSetManager::kListName, LevelSetManager::kFolder);
    GiveLibraryFolder(GetMetaShapeStyleSheetLibrary(), MetaShapeStyleSheetLibrary::kListName,
                      MetaShapeStyleSheetLibrary::kFolder);
    GiveLibraryFolder(GetRankStyleSheetLibrary(), RankStyleSheetLibrary::kListName,
                      RankStyleSheetLibrary::kFolder);
    GiveLibraryFolder(GetPowerUpStyleSheetLibrary(), PowerUpStyleSheetLibrary::kListName,
                      PowerUpStyleSheetLibrary::kFolder);
    GiveLibraryFolder(GetBurnTransitionStyleSheetLibrary(),
                      BurnTransitionStyleSheetLibrary::kTypeName, kBurnStyleSheetFolder);
    // The glow sheets share the burn sheets' folder.
    GiveLibraryFolder(GetGlowTransitionStyleSheetLibrary(),
                      GlowTransitionStyleSheetLibrary::kTypeName, kBurnStyleSheetFolder);
    GiveLibraryFolder(GetGamePlayModeLibrary(), GamePlayModeLibrary::kListName,
                      GamePlayModeLibrary::kFolder);
    GiveLibraryFolder(GetTutorialMovieLibrary(), TutorialMovieLibrary::kTypeName,
                      TutorialMovieLibrary::kFolder);
    GiveLibraryFolder(GetSkinThemeLibraryInstance(), SkinThemeLibrary::kTypeName, kSkinFolder);
    // Made first and loaded by this call, which asks for the set again while it reads. The
    // player file names level sets, play modes and pieces, so it is read once every library
    // has its folder; the grids below would read it too early, as their cells ask for the
    // current player's play mode.
    (void)GetPlayerProfileSet();
    // Asking for one grid builds all of them from the primitive sheets.
    (void)GetPrimitiveGrid(0);
    GiveLibraryFolder(GetQualityLevelLibrary(), QualityLevelLibrary::kTypeName,
                      QualityLevelLibrary::kFolder);
}

void MarkWhollyDirty(CDirtyRectFrame& frame) {
    frame.MarkDirtyEverywhere(nullptr);
}

void CopyDirtyRectsToScreen(CDirtyRectFrame& frame) {
    ShellScreen& screen = GetShellScreen();
    CFrame* target = screen.Lock();
    if (!target)
        return;
    // What the screen lacks, after which the buffer's marks are clean: left marked, the whole
    // picture would be copied again every frame. A change of brightness copies it whole once.
    frame.CopyDirtyToFrame(*target, NormalBlitType);
    ServeFullCopyKey(*target, frame);
    screen.Unlock();
}

ProfileZone& EraseDirtyRectsZone() {
    static ProfileZone zone("Draw_EraseDirtyRects");
    return zone;
}

ProfileZone& CopyDirtyRectsZone() {
    static ProfileZone zone("Draw_CopyDirtyRectToScreen");
    return zone;
}

// Registered at start-up, so that the performance display lists them from the first frame.
[[maybe_unused]] ProfileZone& g_EraseZone = EraseDirtyRectsZone();
[[maybe_unused]] ProfileZone& g_CopyZone = CopyDirtyRectsZone();

}  // namespace

const LevelPackFileType* GetGameLevelPackFileType() {
    static constexpr const char* kOpeners[] = {"InstallLevelPack.exe", "Parvel.exe"};
    static const LevelPackFileType type{"Parvel.PropParvelLevelSetUserMade", "VantrelLevelPack.ico",
                                        kOpeners, ".VantrelKSR"};
    return &type;
}

CVantrelGameApp* GetVantrelGameApp() {
    return g_VantrelApp;
}

CVantrelGameApp::CVantrelGameApp(const char* title) : CParvelGameApp(title) {
    g_VantrelApp = this;
}

CVantrelGameApp::~CVantrelGameApp() {
    // A transfer still running is cancelled and its worker joined before anything it reads goes.
    ShutDownPlayerDataUpload();
    // The players, the set cache and the pieces in hand go before the libraries their names and
    // frames live in, or the names would be written blank.
    if (!HasCommandLineToken(kBuildAllDataSwitch))
        (void)SuspendGameAtShutDown();
    if (!SaveUserLevelSetInfoCache())
        ReportMessageA("The level-set cache could not be saved.");
    if (!ShutDownPlayerProfileSet())
        ReportMessageA("The players could not be saved.");
    ResetSeveralMice();
    DestroyGhostRecorder();
    GetPlayfieldStack().Clear();
    // The live level's pieces go now, while what they name still exists: left to the end of the
    // process, they die after the editor's history and the libraries.
    DestroyLevelInProgress();
    DestroyPrimitiveGrids();
    // The cursors are sequences of the data, which the engine's shut-down frees next.
    ResetSystemMouse();
    (void)CInputState::Get().SetCursorSequence(nullptr, false, false, false);
    // The game manager holds the run's mode, level and gadgets: a later start in the same
    // process begins with a new one.
    CParvelGameManager::Destroy();
    if (g_VantrelApp == this)
        g_VantrelApp = nullptr;
}

void CVantrelGameApp::StoreCredits() {
    if (FileExistsInArchives(kShippedDataMarker, 0))
        return;
    const CopyResult result = StoreCompressedCopy(kCreditsSource, kCreditsCache);
    // A disk too full for the new copy leaves the last one whole, and the game goes on with it.
    if (result == CopyResult::kStored ||
        (result == CopyResult::kNotWritten && DataFileExists(kCreditsCache, 0)))
        return;
    ShowFatalError(kCreditsFailureTitle, kCreditsFailureText);
    ShutDownAndExit(kMissingCreditsExitCode);
}

void CVantrelGameApp::Init(StartInfo* startInfo) {
    // A start that ends at once (the uninstall request) has opened no data to take credits from.
    if (IsCloseRequested())
        return;
    StoreCredits();
    CParvelGameApp::Init(startInfo);
    if (IsCloseRequested())
        return;
    RegisterGameConsoleCommands();
    (void)GetPlayfieldStack().PushByName(kFirstLayout);
}

void CVantrelGameApp::SetUpContentLibraries() {
    RegisterContentLibraries();
    LoadContentLibraries();
    LevelSetManager& levelSets = GetLevelSetManager();
    if (ShouldLoadEverything())
        levelSets.LoadAllLevelSets();
    else
        // Lists the players' own sets beside the built-in ones.
        (void)levelSets.GetUserLevelSetCount();
}

std::uint32_t CVantrelGameApp::GetLoadedExtraItemCount() const {
    LevelSetManager& levelSets = GetLevelSetManager();
    const std::uint32_t count = levelSets.GetCount();
    if (count == 0)
        return 0;
    std::uint32_t loaded = 0;
    for (std::uint32_t i = 0; i < count; ++i)
        if (levelSets.IsItemLoaded(i))
            ++loaded;
    // Whole shares: three sets all loaded give 99.
    return kLoadingShare / count * loaded;
}

bool CVantrelGameApp::OnCharacterTyped(std::uint32_t code) {
    if (HandleDeveloperKey(code))
        return true;
    return CParvelGameApp::OnCharacterTyped(code);
}

void CVantrelGameApp::UpdateInput(float dt) {
    UpdateMouseStillTime(dt);
    UpdateSeveralMice(dt);
    if (ShouldDispatchSystemMouse())
        DispatchMouseInput();
}

void CVantrelGameApp::Update(float dt) {
    StartUpdateMeters();
    UpdateInput(dt);
    UpdateInputWatchdog(dt);
    DeleteMarkedProps();
    const float realStep = dt * GetTimeScale();
    const float gameStep = ScaleTime(realStep);
    CPlayfieldStack& stack = GetPlayfieldStack();
    if (GetPlayfieldHooks().IsLevelEditorOpen())
        CScreenFrame::Get().FadeScreenUp(0, false);
    else
        stack.Update(gameStep);
    stack.UpdateParticles(gameStep);
    if (CPlayerProfile* profile = GetCurrentPlayerProfile())
        profile->Update(realStep);
    // A save written off the frame that failed is told as soon as it is known.
    ReportPlayerFileWriteFailure();
    GetGhostRecorder().Update(realStep);
    CGameBase::Update(gameStep);
    GetMusicMixer().Update(realStep);
}

namespace {

// The windows are drawn over the playfield every frame. What they draw translucently (a text
// field's letters, its caret) would pile up on what they drew before, so the next draw erases
// under them first.
void MarkWindowsForErasing(CDirtyRectFrame& frame) {
    CScreenWindow* root = CScreenWindow::Get();
    if (root == nullptr)
        return;
    for (CJWindow* window = root->GetFirstChild(); window != nullptr;
         window = window->GetNextSibling()) {
        if (window->IsShown())
            frame.MarkDirty(CDirtyRectFrame::kOwnGrid, window->GetScreenRect());
    }
}

}  // namespace

void CVantrelGameApp::DrawFrame(CDirtyRectFrame& frame) {
    const float fade = CScreenFrame::Get().GetFadeLevel();
    if (fade != 1.0f || fade != m_LastFadeLevel)
        MarkWhollyDirty(frame);
    m_LastFadeLevel = fade;
    const std::uint32_t buffers = CScreenFrame::Get().GetBackBufferCount() + 1;
    if (frame.GetBufferCount() != buffers) {
        frame.SetBufferCount(buffers);
        MarkWhollyDirty(frame);
    }
    ServeRedrawKeysBeforeErase(frame);
    // In play, props mark what they change themselves, and only dirty cells are drawn.
    const bool playDrawing = CParvelGameManager::Get().IsGlobalPlayFlagOn();
    // The board's transitions mark what they change as they draw, so they draw before the erase.
    CPropParvelLevel* level = CParvelGameManager::Get().GetLevel();
    if (level != nullptr)
        level->DrawTransitionsBeforeScreen();
    const bool editorOpen = GetPlayfieldHooks().IsLevelEditorOpen();
    {
        ProfileZoneScope zone(EraseDirtyRectsZone());
        // In play the cached board is copied over its area; erasing there waits to see whether
        // it is, and is left out when it is.
        if (playDrawing && !editorOpen && level != nullptr)
            frame.EraseDirtyUnder(level->GetCachedBoardArea());
        else
            frame.EraseDirty();
        if (!playDrawing)
            frame.ClearOwnDirty();
    }
    if (playDrawing && !editorOpen) {
        frame.SetDrawMode(CDirtyRectFrame::DrawMode::kDirtyOnly);
        (void)frame.SetDirtyTargets(0);
    }
    GetPlayfieldStack().Draw();
    frame.FinishErase();
    frame.SetDrawMode(CDirtyRectFrame::DrawMode::kDrawAndMark);
    (void)frame.SetDirtyTargets(CDirtyRectFrame::kOwnAndCurrent);
    if (playDrawing)
        frame.ClearOwnDirty();
    // A ghost moves over the live board: what it draws stays marked, as the cursor's does, so
    // that the next frame erases it instead of leaving a trail.
    GetGhostRecorder().Draw();
    DrawJWindows();
    // The game hides the system's pointer: its cursor, or the piece in hand, is drawn here.
    DrawMouseCursors(frame);
    DrawDeveloperDisplays(frame);
    {
        ProfileZoneScope zone(CopyDirtyRectsZone());
        CopyDirtyRectsToScreen(frame);
    }
    ServeScreenShotRequest();
    // What the windows, the cursor and the developer displays drew stays marked, the windows'
    // whole rectangles with it, so that the next frame erases under them.
    MarkWindowsForErasing(frame);
}

bool CVantrelGameApp::Draw() {
    StartDrawMeter();
    CFrame* target = GetScreenDrawFrame();
    if (target == &GetPlayfieldDrawFrame())
        DrawFrame(GetPlayfieldDrawFrame());
    else {
        GetPlayfieldStack().Draw();
        GetGhostRecorder().Draw();
    }
    const bool presented = CGameBase::Draw();
    if (presented && target == &GetPlayfieldDrawFrame())
        GetPlayfieldDrawFrame().NextBuffer();
    return presented;
}

std::unique_ptr<CGameBase> StartGameApp() {
    DString title;
    GetGameTitle(title);
    const std::string kept = KeepTitleCharacters(title.CStr());
    ApplyBrightnessFromSettings();
    auto application = std::make_unique<CVantrelGameApp>(kept.c_str());
    StartInfo startInfo;
    application->Init(&startInfo);
    return application;
}
