#include "module/layer_start_up.h"

#include <memory>

#include "app/game_base.h"
#include "app/game_shell.h"
#include "frames/frame_registration.h"
#include "frames/properties/frame_properties.h"
#include "frames/sequences/sequence_coordinates.h"
#include "game/rules/parvel_game_app.h"
#include "game/rules/vantrel_game_app.h"
#include "objects/files/object_id_table.h"
#include "pixels/blit_type_list.h"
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
    SetProgrammingErrorReport(&ReportToApplication);
    (void)SetPlayfieldHooks(std::make_unique<GamePlayfieldHooks>());
}
