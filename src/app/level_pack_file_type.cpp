/*
 * Registers the level-pack file type in steps that build on each other: the hook gives the names,
 * the icon and the first existing opener go under the document type, and the extension is bound
 * last. One flag gathers the steps that did not fail and permits the binding; the other gathers
 * actual writes and decides whether the shell is told.
 */
#include "app/level_pack_file_type.h"

#include <string>

#include "foundation/files/disk_queries.h"
#include "foundation/system/file_type_association.h"
#include "platform/module_path.h"

namespace {

LevelPackFileTypeHook g_Hook = nullptr;

bool Changed(AssociationResult result) {
    return result == AssociationResult::Written;
}

bool Succeeded(AssociationResult result) {
    return result != AssociationResult::Failed;
}

}  // namespace

void SetLevelPackFileTypeHook(LevelPackFileTypeHook hook) {
    g_Hook = hook;
}

void RegisterLevelPackFileType() {
    const LevelPackFileType* type = g_Hook ? g_Hook() : nullptr;
    if (!type || !type->typeName || !type->extension)
        return;
    const std::string folder = platform::GetModuleFolder();
    bool set = false;
    bool changed = false;
    if (type->iconFile && FileExists(folder + type->iconFile)) {
        const AssociationResult icon = SetDocumentIcon(type->typeName, folder + type->iconFile);
        set |= Succeeded(icon);
        changed |= Changed(icon);
    }
    for (const char* opener : type->openers) {
        const std::string path = folder + opener;
        if (!FileExists(path))
            continue;
        // The quotes keep a path with spaces in one argument; the shell puts the pack's path in
        // place of %1.
        const AssociationResult command =
            SetDocumentOpenCommand(type->typeName, "\"" + path + "\" \"%1\"");
        set |= Succeeded(command);
        changed |= Changed(command);
        break;
    }
    if (set)
        changed |= Changed(SetExtensionDocumentType(type->extension, type->typeName));
    if (changed)
        NotifyShellAssociationChanged();
}
