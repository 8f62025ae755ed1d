#pragma once
// What the object model asks of the editing tools, which live in a higher layer. The default
// does nothing; the module installs the editor's implementation at start-up.

#include <functional>
#include <memory>

class CObject;
class CNewAssetRequest;

class EditorHooks {
public:
    virtual ~EditorHooks() = default;

    // Writes an edited content object to its object file; false when nothing took it.
    virtual bool SaveObject(CObject& object);
    // The object is about to die: editor windows that show or remember it let go of it.
    virtual void ForgetObject(CObject& object);
    // Asks the user for the name (and, when the request offers a choice, the class) of a new
    // library item. The user answers later: once a valid new name is confirmed, done runs with
    // the filled request; a cancelled request never runs it. The hooks keep the request until
    // then. False when no one can ask (no editor).
    virtual bool RequestNewAsset(std::unique_ptr<CNewAssetRequest> request,
                                 std::function<void(CNewAssetRequest&)> done);
    // Opens the property window of the object; the owner is what the window saves when it
    // closes (the object's file, or the object that holds it). False without an editor.
    virtual bool EditProperties(CObject& object, CObject& owner);
};

EditorHooks& GetEditorHooks();
// Null restores the default. The hooks must outlive their use.
void SetEditorHooks(EditorHooks* hooks);
