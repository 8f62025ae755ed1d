#pragma once
// ScriptContext is what a running statement or expression sees: the object whose script runs,
// the script's states, the frame's step and the state machine's handshake. Each runner builds one
// on the stack and passes it down; statements and expressions never keep it.
//
// The statement contract: the runner sets `done` before every Execute. A statement that leaves it
// set has completed; one that clears it waits and runs again next frame without a new Begin; one
// that wants another state writes `gotoIndex` and sets `stateChange`.

#include <cstdint>
#include <memory>

#include "objects/properties/array_property.h"

class CObject;
class CState;

using StateList = PropertyArray<std::unique_ptr<CState>>;

struct ScriptContext {
    CObject* owner = nullptr;           // the running object, usually a prop; may be null
    const StateList* states = nullptr;  // the running script's states; null without a script
    uint32_t gotoIndex = 0;             // starts at the active state's index
    bool stateChange = false;           // a statement asked for the state at gotoIndex
    float dt = 0;                       // the frame's step, in seconds
    float timeInState = 0;              // the active state's running time, this step included
    bool done = false;                  // cleared by a statement that waits
};
