/*
 * Keeps the one process-wide pointer to the editor's hooks and answers with a do-nothing object
 * while none is installed.
 */
#include "objects/editor_hooks.h"

#include "objects/libraries/new_asset_request.h"
#include "objects/reflection/object.h"

namespace {

EditorHooks*& InstalledHooks() {
    static EditorHooks* installed = nullptr;
    return installed;
}

}  // namespace

bool EditorHooks::SaveObject(CObject&) {
    return false;
}
void EditorHooks::ForgetObject(CObject&) {}
// The default destroys the request on return and never runs done.
bool EditorHooks::RequestNewAsset(std::unique_ptr<CNewAssetRequest>,
                                  std::function<void(CNewAssetRequest&)>) {
    return false;
}

bool EditorHooks::EditProperties(CObject&, CObject&) {
    return false;
}

EditorHooks& GetEditorHooks() {
    static EditorHooks none;
    EditorHooks* installed = InstalledHooks();
    // Chosen anew at each call, so hooks installed later take effect.
    return installed != nullptr ? *installed : none;
}

void SetEditorHooks(EditorHooks* hooks) {
    InstalledHooks() = hooks;
}
