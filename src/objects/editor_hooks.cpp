#include "objects/editor_hooks.h"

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
bool EditorHooks::RequestNewAsset(CNewAssetRequest&) {
    return false;
}

bool EditorHooks::EditProperties(CObject&) {
    return false;
}

EditorHooks& GetEditorHooks() {
    static EditorHooks none;
    EditorHooks* installed = InstalledHooks();
    return installed != nullptr ? *installed : none;
}

void SetEditorHooks(EditorHooks* hooks) {
    InstalledHooks() = hooks;
}
