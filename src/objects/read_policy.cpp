/*
 * Holds the policy of the read in progress and the record of its faults. A scope puts its policy
 * in one shared slot and restores the previous pointer when it ends, so nested scopes must end in
 * reverse order. Readers fetch the policy from that slot and report to it.
 */
#include "objects/read_policy.h"

#include "foundation/system/fatal_error.h"
#include "objects/reflection/class_info.h"

namespace {

ReadPolicy*& CurrentPolicySlot() {
    static ReadPolicy* current = nullptr;
    return current;
}

}  // namespace

bool ReadPolicy::AcceptsClass(const ClassInfo&) const {
    return true;
}

void ReadPolicy::ReportFault(const char* title, const DString& text) {
    if (m_OnFault == OnFault::kEndProgram)
        ShowFatalErrorAndExit(title, text.View());
    Remember(text, m_OnFault == OnFault::kFailRead);
}

void ReadPolicy::RefuseClass(const ClassInfo& cls) {
    DString text;
    text.Format("Objects of class \"%s\" may not be read from this file", cls.GetClassName());
    Remember(text, true);
}

void ReadPolicy::Remember(const DString& text, bool fails) {
    // Tested before the count rises, so only the first text is stored.
    if (m_FaultCount == 0)
        m_FirstFault = text;
    ++m_FaultCount;
    m_Failed = m_Failed || fails;
}

ReadPolicy& CurrentReadPolicy() {
    static ReadPolicy strict;
    ReadPolicy* current = CurrentPolicySlot();
    return current != nullptr ? *current : strict;
}

ReadPolicyScope::ReadPolicyScope(ReadPolicy& policy) : m_Previous(CurrentPolicySlot()) {
    CurrentPolicySlot() = &policy;
}

ReadPolicyScope::~ReadPolicyScope() {
    CurrentPolicySlot() = m_Previous;
}
