#pragma once
// What the object model asks of the editing tools, which live in a higher layer. The default
// does nothing; the module installs the editor's implementation at start-up.

class CObject;
class CNewAssetRequest;

class EditorHooks {
public:
    virtual ~EditorHooks() = default;

    // Writes an edited content object to its object file; false when nothing took it.
    virtual bool SaveObject(CObject& object);
    // The object is about to die: editor windows that show or remember it let go of it.
    virtual void ForgetObject(CObject& object);
    // Asks the user for the name, class and model of a new library item; false when cancelled
    // or when there is no editor.
    virtual bool RequestNewAsset(CNewAssetRequest& request);
    // Opens the property window of the object; false without an editor.
    virtual bool EditProperties(CObject& object);
};

EditorHooks& GetEditorHooks();
// Null restores the default. The hooks must outlive their use.
void SetEditorHooks(EditorHooks* hooks);
