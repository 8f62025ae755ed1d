#include "module/layer_start_up.h"

#include <memory>

#include "frames/frame_registration.h"
#include "frames/properties/frame_properties.h"
#include "frames/sequences/sequence_coordinates.h"
#include "game/rules/parvel_game_app.h"
#include "pixels/blit_type_list.h"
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
    (void)SetPlayfieldHooks(std::make_unique<GamePlayfieldHooks>());
}
