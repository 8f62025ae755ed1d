#pragma once
// Fixtures for script tests: a statement that logs its Begin and Execute calls and waits a given
// number of executions, an owner class that carries a script, and runners for scripts read from
// object-file text.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/strings/dstring.h"
#include "script/script.h"

namespace fixtures {

// Every Begin and Execute of every probe, as "begin A" and "run A".
std::vector<std::string>& ProbeLog();

// Reads an object of the class from hand-written text through the object file reader; null when
// the text does not read.
std::unique_ptr<CObject> ReadObjectText(std::string_view text);

template <typename T>
std::unique_ptr<T> ReadAs(std::string_view text) {
    std::unique_ptr<CObject> object = ReadObjectText(text);
    if (object == nullptr || !object->IsKindOf(T::SGetClassInfo()))
        return nullptr;
    return std::unique_ptr<T>(static_cast<T*>(object.release()));
}

// Runs the statement frame after frame as a state would (done set before each Execute), and
// answers the number of executions until it completes, or 0 when it has not after maxFrames.
int ExecutionsUntilDone(CStatement& statement, float dt, int maxFrames);

}  // namespace fixtures

// Logs and waits through "Waits" executions after each Begin, then completes (finishing when
// "Finishes" is set).
class CTestProbeStatement : public CStatement {
    PARVEL_CLASS(CTestProbeStatement, CStatement);

public:
    void Begin() override;
    void Execute(ScriptContext& context) override;

    DString m_Label;
    int32_t m_Waits = 0;
    bool m_Finishes = false;
    int32_t m_WaitsLeft = 0;
};

// An object that carries a "Script", standing in for a prop.
class CTestScriptOwner : public CObject {
    PARVEL_CLASS(CTestScriptOwner, CObject);

public:
    CTestScriptOwner();
};
