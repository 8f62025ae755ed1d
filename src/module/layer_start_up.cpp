#include "module/layer_start_up.h"

#include <memory>

#include "app/game_base.h"
#include "app/game_shell.h"
#include "editor/dialogs/new_asset_dialog.h"
#include "editor/level_editor/level_editor_window.h"
#include "editor/previews/preview_row.h"
#include "editor/property_window/property_window.h"
#include "frames/frame_registration.h"
#include "frames/properties/frame_properties.h"
#include "frames/sequences/sequence_coordinates.h"
#include "frames/stand_alone_frame.h"
#include "game/board/conveyor/level_conveyor_services.h"
#include "game/board/level_board_services.h"
#include "game/board/level_set_library_services.h"
#include "game/board/parvel_level.h"
#include "game/rules/developer_keys.h"
#include "game/rules/game_manager.h"
#include "game/rules/game_play_hooks.h"
#include "game/rules/level_editor_hooks.h"
#include "game/rules/mouse_controller.h"
#include "game/rules/parvel_game_app.h"
#include "game/rules/suspended_games.h"
#include "game/rules/vantrel_game_app.h"
#include "objects/editor_hooks.h"
#include "objects/files/object_id_table.h"
#include "objects/libraries/new_asset_request.h"
#include "objects/libraries/object_file_names.h"
#include "pixels/blit_type_list.h"
#include "player/ghost_playfield_hooks.h"
#include "player/ghost_recorder.h"
#include "player/player_game_hooks.h"
#include "props/interface/button_prop.h"
#include "props/interface/help_text_display.h"
#include "props/interface/player_mouse_locks.h"
#include "props/mice/several_mice.h"
#include "props/playfield_hooks.h"
#include "props/plugins/prop_plugins.h"
#include "props/plugins/tool_tip_plugin.h"
#include "props/prop.h"
#include "props/timing/speed_change.h"
#include "props/transitions/board_background_hooks.h"
#include "props/tutorials/tutorial_text_hooks.h"
#include "script/script_property.h"
#include "shapes/rendering/shape_drawing_startup.h"

namespace {

// The playfield draws into the game application's frame; the ghost recorder answers for ghosts.
class GamePlayfieldHooks final : public GhostRecorderPlayfieldHooks {
public:
    CFrame* GetScreenDrawFrame() override { return ::GetScreenDrawFrame(); }
    bool IsLevelEditorOpen() override { return ::IsLevelEditorOpen(); }
    bool IsEditorOverlayHeld() override { return IsEditorOverlayKeyHeld(); }
};

// Content objects that the game makes (new level sets, quality levels) go to their files through
// the object files' whole-file save, which replaces a file only once it is written; false tells
// the caller that nothing was saved.
class GameEditorHooks final : public EditorHooks {
public:
    bool SaveObject(CObject& object) override { return ::SaveObject(object); }
    // The property window and its history let go of an object that dies.
    void ForgetObject(CObject& object) override { ForgetObjectInPropertyWindows(object); }
    // The new-asset dialog answers when the designer confirms, through done.
    bool RequestNewAsset(std::unique_ptr<CNewAssetRequest> request,
                         std::function<void(CNewAssetRequest&)> done) override {
        return RequestNewAssetFromDesigner(std::move(request), std::move(done));
    }
    bool EditProperties(CObject& object, CObject& owner) override {
        return OpenPropertyWindow(object, owner) != nullptr;
    }
};

// The game's keys and screens reach the level editor.
class GameLevelEditorHooks final : public LevelEditorHooks {
public:
    bool IsEnabled() override { return IsLevelEditorEnabled(); }
    bool IsOpen() override { return IsLevelEditorOpen(); }
    void Open(bool editLayoutFiles) override { OpenLevelEditor(editLayoutFiles); }
    void Close() override { (void)CloseLevelEditor(); }
};

// The developer keys (F6, F9) reach the same editor and its one test of the marker file.
class GameDeveloperKeyHooks final : public DeveloperKeyHooks {
public:
    bool IsLevelEditorEnabled() override { return ::IsLevelEditorEnabled(); }
    bool IsLevelEditorOpen() override { return ::IsLevelEditorOpen(); }
    bool OpenLevelEditorOnLayouts() override {
        OpenLevelEditor(true);
        return ::IsLevelEditorOpen();
    }
    void CloseLevelEditor() override { (void)::CloseLevelEditor(); }
};

void ReportToApplication(const DString& text) {
    if (CGameBase* application = GetApplication())
        application->ReportProgrammingError(text);
}

// A button shows its disabled tip while it is hidden or switched off; other props have none.
bool IsButtonDisabled(const CProp& prop) {
    const auto* button = dynamic_cast<const CPropButton*>(&prop);
    return button != nullptr && (!button->IsVisible() || button->IsDisabled());
}

// Help-style tool tips print in the one look of in-game help; without it they print nothing.
bool PrintHelpText(const HelpTextRequest& request) {
    CHelpTextDisplay* help = GetHelpTextDisplay();
    if (help == nullptr || request.font == nullptr || request.text == nullptr)
        return false;
    const std::int32_t width = request.maxWidth == CPropPluginToolTip::kNoWidthLimit
                                   ? CHelpTextDisplay::kFitWidth
                                   : static_cast<std::int32_t>(request.maxWidth);
    help->PrintText(*request.font, request.x, request.y, *request.text, width,
                    request.extraLineHeight, request.justification, request.topMargin);
    return true;
}

// Tutorial stages print their texts in the same help look.
class GameTutorialTextHooks final : public TutorialTextHooks {
public:
    void PrintHelpText(CFont& font, std::int32_t x, std::int32_t y, const DString& text,
                       std::int32_t width, std::int32_t lineGap, std::uint32_t justification,
                       std::int32_t topMargin) override {
        if (CHelpTextDisplay* help = GetHelpTextDisplay())
            help->PrintText(font, x, y, text, width, lineGap, justification, topMargin);
    }
};

// The glow lights up over the current level's empty board. The frame is filled opaque first:
// the board's tiles need not cover it, and the glow never ends over transparent pixels.
class GameBoardBackgroundHooks final : public BoardBackgroundHooks {
public:
    bool DrawBoardBackground(CFrame& frame) override {
        const CPropParvelLevel* level = CParvelGameManager::Get().GetLevel();
        if (level == nullptr)
            return false;
        frame.Fill(ColorValue(0, 0, 0, kOpaqueAlpha));
        level->DrawBoardSequence(frame);
        return true;
    }

private:
    static constexpr std::uint8_t kOpaqueAlpha = 255;
};

// The several-mice selector takes and frees the player mice of the several-mice input.
class GamePlayerMouseLocks final : public PlayerMouseLocks {
public:
    bool AssignPlayerMouse(std::int32_t mouse, const ColorValue& colour) override {
        return ::AssignPlayerMouse(mouse, colour);
    }
    void UnassignPlayerMouse(std::int32_t mouse) override { ::UnassignPlayerMouse(mouse); }
    bool IsPlayerMouseTaken(std::int32_t mouse) override { return ::IsPlayerMouseTaken(mouse); }
};

}  // namespace

void RegisterAllLayers() {
    static bool registered = false;
    if (!registered) {
        registered = true;
        // Nothing draws before the blit types have their functions.
        if (GetBlitTypeList().GetCount() == 0)
            RegisterBlitTypes();
        RegisterFrameDynamicProperties();
        RegisterFrameProperties();
        RegisterSequenceProperties();
        StartShapeDrawing();
        RegisterPropProperties();
        RegisterPropPlugins();
        AttachScriptProperty(*CProp::SGetClassInfo());
        RegisterInterfaceScrollExtents();
    }
    InstallSpeedChangeScriptHooks();
    SetLevelPackFileTypeHook(&GetGameLevelPackFileType);
    static GameEditorHooks editorHooks;
    SetEditorHooks(&editorHooks);
    (void)SetLevelEditorHooks(std::make_unique<GameLevelEditorHooks>());
    (void)SetDeveloperKeyHooks(std::make_unique<GameDeveloperKeyHooks>());
    CGhostRecorder::SetEditorEnabledQuery(&IsLevelEditorEnabled);
    SetEditorActiveQuery(&IsLevelEditorOpen);
    InstallEditorPreviews();
    static GamePlayerHooks playerHooks;
    SetPlayerGameHooks(&playerHooks);
    InstallLevelSetLibraryServices();
    InstallGamePlayHooks();
    InstallGameMouseController();
    (void)InstallLevelBoardServices();
    (void)InstallLevelConveyorServices();
    SetProgrammingErrorReport(&ReportToApplication);
    (void)SetPlayfieldHooks(std::make_unique<GamePlayfieldHooks>());
    SetDisabledToolTipQuery(&IsButtonDisabled);
    SetHelpTextPrinter(&PrintHelpText);
    (void)SetTutorialTextHooks(std::make_unique<GameTutorialTextHooks>());
    (void)SetBoardBackgroundHooks(std::make_unique<GameBoardBackgroundHooks>());
    (void)SetPlayerMouseLocks(std::make_unique<GamePlayerMouseLocks>());
}
