#pragma once
// The "Script" of a prop: an owned CScript held in a dynamic property, so that it is saved,
// loaded and copied with the prop. The prop layer attaches the property to its base class at
// start-up; the script core needs nothing of props to reach a script.
//
// A script replaced while one of its statements runs (a statement that gives its own owner a new
// script) is not deleted under that statement: it is kept until the outermost run ends.

#include <memory>

#include "script/script_context.h"

class ClassInfo;
class CObject;
class CScript;
class ObjectProperty;

// The descriptor, created on first use.
const ObjectProperty& GetScriptProperty();
// Attaches "Script" to a class and its subclasses; attaching twice does nothing.
void AttachScriptProperty(ClassInfo& ownerClass);

// The owner's script, or null when it has none (or is null).
CScript* GetPropScript(const CObject* owner);
// Stores the script, deleting the one held before (or later, see above).
void SetPropScript(CObject& owner, std::unique_ptr<CScript> script);

// The context of a statement or expression run outside the state loop: from the owner's script
// when it has one (its states, active index and time in state plus dt), else the owner alone.
ScriptContext MakeImmediateContext(CObject* owner, float dt);

// Deletes the object now, or when the outermost open run ends: for objects that own statements
// which may be executing (a script, a speed change replaced from one of its own events).
void DeleteAfterScriptRuns(std::unique_ptr<CObject> object);

// While one exists, scripts replaced through SetPropScript wait to be deleted; the last one to
// end deletes them. The runners open one around every run.
class ScriptRunScope {
public:
    ScriptRunScope();
    ~ScriptRunScope();
    ScriptRunScope(const ScriptRunScope&) = delete;
    ScriptRunScope& operator=(const ScriptRunScope&) = delete;
};
