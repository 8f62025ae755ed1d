#pragma once
// Associates a file extension with a document type, its opening command and its icon, in the
// classes part of the machine's key store, and announces a changed association. Each writer reads
// the current value first and writes only a different one, so that a caller can announce the
// change only when something was written.

#include <functional>
#include <string_view>

enum class AssociationResult {
    Failed = 0,
    Written = 1,
    AlreadySet = 2,  // the same text was there; nothing was written
};

// The extension must start with "."; its key gets the type name as its default value.
AssociationResult SetExtensionDocumentType(std::string_view extension, std::string_view typeName);
// typeName\shell\open\command gets the command.
AssociationResult SetDocumentOpenCommand(std::string_view typeName, std::string_view command);
// typeName\DefaultIcon gets the icon path.
AssociationResult SetDocumentIcon(std::string_view typeName, std::string_view iconPath);

// Tells whoever shows associations that they changed.
void NotifyShellAssociationChanged();
// Installs the listener that NotifyShellAssociationChanged calls and answers the previous one. No
// desktop shell reads our key store, so there is none by default.
using AssociationListener = std::function<void()>;
AssociationListener SetAssociationListener(AssociationListener listener);
