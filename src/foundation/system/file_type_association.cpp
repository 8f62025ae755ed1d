#include "foundation/system/file_type_association.h"

#include <optional>
#include <string>

#include "platform/key_store.h"

namespace {

// The classes part of the machine's store, under which types and extensions are kept.
constexpr std::string_view kClassesRoot = "Classes\\";
// A key's own value has the empty name.
constexpr std::string_view kDefaultValue = "";

AssociationListener& InstalledListener() {
    static AssociationListener listener;
    return listener;
}

// Gives a key of the classes part the text as its default value, unless it holds that already.
AssociationResult SetDefaultText(std::string_view key, std::string_view text) {
    platform::KeyStore& store = platform::GetKeyStore(platform::KeyScope::Machine);
    const std::string path = std::string(kClassesRoot) + std::string(key);
    if (store.KeyExists(path)) {
        const std::optional<std::string> current = store.GetString(path, kDefaultValue);
        if (current && *current == text)
            return AssociationResult::AlreadySet;
    } else if (!store.CreateKey(path)) {
        return AssociationResult::Failed;
    }
    return store.SetString(path, kDefaultValue, text) ? AssociationResult::Written
                                                      : AssociationResult::Failed;
}

}  // namespace

AssociationResult SetExtensionDocumentType(std::string_view extension, std::string_view typeName) {
    if (!extension.starts_with('.'))
        return AssociationResult::Failed;
    return SetDefaultText(extension, typeName);
}

AssociationResult SetDocumentOpenCommand(std::string_view typeName, std::string_view command) {
    return SetDefaultText(std::string(typeName) + "\\shell\\open\\command", command);
}

AssociationResult SetDocumentIcon(std::string_view typeName, std::string_view iconPath) {
    return SetDefaultText(std::string(typeName) + "\\DefaultIcon", iconPath);
}

void NotifyShellAssociationChanged() {
    if (const AssociationListener& listener = InstalledListener())
        listener();
}

AssociationListener SetAssociationListener(AssociationListener listener) {
    InstalledListener().swap(listener);
    return listener;
}
