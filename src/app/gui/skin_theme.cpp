// The theme base class, the classic theme singleton and the theme library's pointer.

#include "app/gui/skin_theme.h"

#include "app/gui/skin_theme_library.h"

#include "app/gui/toolkit_state.h"
#include "app/overlays/frame_overlay.h"
#include "objects/libraries/object_library.h"
#include "objects/reflection/class_registration.h"
#include "objects/reflection/class_registry.h"

PARVEL_REGISTER(CSkinTheme, 0.0f) {
    r.Abstract();
}

namespace {

// Set by SetSkinThemeLibrary; until then the library instance serves.
ObjectLibraryOf<CSkinTheme>* s_ThemeLibrary = nullptr;
bool s_ThemeLibraryReplaced = false;

}  // namespace

CSkinTheme* GetClassicTheme() {
    // Built on first use and kept to process exit; windows only point at it. Asked again while
    // its class is not registered yet.
    static std::unique_ptr<CObject> s_Classic;
    if (!s_Classic) {
        s_Classic = GetClassRegistry().CreateObjectByName(kClassicThemeClassName, false);
        if (s_Classic && !s_Classic->IsKindOf(CSkinTheme::SGetClassInfo()))
            s_Classic.reset();
    }
    return static_cast<CSkinTheme*>(s_Classic.get());
}

CSkinTheme* GetDefaultSkinTheme() {
    ToolkitState& state = GetToolkitState();
    if (!state.defaultTheme)
        state.defaultTheme = GetClassicTheme();
    return state.defaultTheme;
}

ObjectLibraryOf<CSkinTheme>* GetSkinThemeLibrary() {
    return s_ThemeLibraryReplaced ? s_ThemeLibrary : &GetSkinThemeLibraryInstance();
}

void SetSkinThemeLibrary(ObjectLibraryOf<CSkinTheme>* library) {
    s_ThemeLibrary = library;
    s_ThemeLibraryReplaced = true;
    // The window overlays choose their theme from the same list.
    SetOverlaySkinThemeList(library);
}
