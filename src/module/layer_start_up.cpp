#include "module/layer_start_up.h"

#include <memory>

#include "app/game_base.h"
#include "app/game_shell.h"
#include "frames/frame_registration.h"
#include "frames/properties/frame_properties.h"
#include "frames/sequences/sequence_coordinates.h"
#include "game/board/level_board_services.h"
#include "game/board/level_set_library_services.h"
#include "game/rules/game_play_hooks.h"
#include "game/rules/mouse_controller.h"
#include "game/rules/parvel_game_app.h"
#include "game/rules/suspended_games.h"
#include "game/rules/vantrel_game_app.h"
#include "objects/editor_hooks.h"
#include "objects/files/object_id_table.h"
#include "objects/libraries/object_file_names.h"
#include "pixels/blit_type_list.h"
#include "player/player_game_hooks.h"
#include "props/interface/button_prop.h"
#include "props/playfield_hooks.h"
#include "props/plugins/prop_plugins.h"
#include "props/prop.h"
#include "props/timing/speed_change.h"
#include "script/script_property.h"
#include "shapes/rendering/shape_drawing_startup.h"

namespace {

// The playfield draws into the game application's frame.
class GamePlayfieldHooks final : public PlayfieldHooks {
public:
    CFrame* GetScreenDrawFrame() override { return ::GetScreenDrawFrame(); }
};

// Content objects that the game makes (new level sets, quality levels) go to their files through
// the object files' whole-file save, which replaces a file only once it is written; false tells
// the caller that nothing was saved.
class GameEditorHooks final : public EditorHooks {
public:
    bool SaveObject(CObject& object) override { return ::SaveObject(object); }
};

void ReportToApplication(const DString& text) {
    if (CGameBase* application = GetApplication())
        application->ReportProgrammingError(text);
}

}  // namespace

void RegisterAllLayers() {
    static bool registered = false;
    if (registered)
        return;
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
    InstallSpeedChangeScriptHooks();
    RegisterInterfaceScrollExtents();
    SetLevelPackFileTypeHook(&GetGameLevelPackFileType);
    static GameEditorHooks editorHooks;
    SetEditorHooks(&editorHooks);
    static GamePlayerHooks playerHooks;
    SetPlayerGameHooks(&playerHooks);
    InstallLevelSetLibraryServices();
    InstallGamePlayHooks();
    InstallGameMouseController();
    (void)InstallLevelBoardServices();
    SetProgrammingErrorReport(&ReportToApplication);
    (void)SetPlayfieldHooks(std::make_unique<GamePlayfieldHooks>());
}
