/*
 * Passes both accessors on to the single InstalledHooks slot for this type, which owns the
 * installed object.
 */
#include "props/tutorials/tutorial_text_hooks.h"

#include "props/installed_hooks.h"

std::unique_ptr<TutorialTextHooks> SetTutorialTextHooks(std::unique_ptr<TutorialTextHooks> hooks) {
    return InstalledHooks<TutorialTextHooks>::Set(std::move(hooks));
}

TutorialTextHooks& GetTutorialTextHooks() {
    return InstalledHooks<TutorialTextHooks>::Get();
}
