/*
 * Drives single statements outside a whole script and records what they do. The probe statement
 * writes its calls to one static log that lives as long as the program; nothing here empties it,
 * so entries of earlier tests stay until a test clears them.
 */
#include "support/script/script_fixtures.h"

#include "objects/files/object_file_access.h"
#include "objects/reflection/class_registration.h"
#include "script/script_property.h"
#include "support/objects/memory_object_file.h"

namespace fixtures {

std::vector<std::string>& ProbeLog() {
    static std::vector<std::string> log;
    return log;
}

std::unique_ptr<CObject> ReadObjectText(std::string_view text) {
    MemoryObjectFile file(text);
    std::unique_ptr<CObject> object = CreateObjectFromStream(file.File());
    file.File().FinishReferences();
    return object;
}

int ExecutionsUntilDone(CStatement& statement, float dt, int maxFrames) {
    statement.Begin();
    for (int frame = 1; frame <= maxFrames; ++frame) {
        ScriptContext context;
        context.dt = dt;
        // Done is the starting answer, and a statement that needs more frames clears it. A probe
        // with Waits=2 and Finishes unset clears it in frames 1 and 2, so the result is 3.
        context.done = true;
        statement.Execute(context);
        if (context.done)
            return frame;
    }
    return 0;
}

}  // namespace fixtures

PARVEL_REGISTER(CTestProbeStatement, 1.0f) {
    r.String<&Self::m_Label>("Label");
    r.Int<&Self::m_Waits>("Waits");
    r.Bool<&Self::m_Finishes>("Finishes");
}

void CTestProbeStatement::Begin() {
    fixtures::ProbeLog().push_back("begin " + std::string(m_Label.View()));
    // Refilled at each Begin, so a statement begun again waits its full count.
    m_WaitsLeft = m_Waits;
    CStatement::Begin();
}

void CTestProbeStatement::Execute(ScriptContext& context) {
    fixtures::ProbeLog().push_back("run " + std::string(m_Label.View()));
    if (m_WaitsLeft > 0) {
        --m_WaitsLeft;
        context.done = false;
    } else if (m_Finishes) {
        Finish(context);
    }
}

PARVEL_REGISTER(CTestScriptOwner, 1.0f) {}

CTestScriptOwner::CTestScriptOwner() {
    AttachScriptProperty(*SGetClassInfo());
}
