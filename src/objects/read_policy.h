#pragma once
// How a read treats a fault that would otherwise end the program: a missing list item, an
// unknown property of a strict class, a stray brace. The game's own data is read under the
// default, strict policy, where such a fault is a fatal report. Files that come from players
// (the player file, downloaded level sets, recordings) are read under a lenient one, so that one
// bad name fails that read, or defaults that value, instead of stopping the program at every
// start; such a policy may also refuse classes that the file has no business creating.

#include <cstdint>

#include "foundation/strings/dstring.h"

class ClassInfo;

class ReadPolicy {
public:
    enum class OnFault : uint8_t {
        kEndProgram,  // the fatal report, as for the game's own data
        kFailRead,    // the read answers false
        kUseDefault,  // the value concerned keeps its default and the read goes on
    };

    explicit ReadPolicy(OnFault onFault = OnFault::kEndProgram) : m_OnFault(onFault) {}
    virtual ~ReadPolicy() = default;

    OnFault GetOnFault() const { return m_OnFault; }
    // Whether the read may create objects of the class. Every class by default.
    virtual bool AcceptsClass(const ClassInfo& cls) const;

    // Reports a fault. Under kEndProgram the report is shown and the program ends; otherwise the
    // text is kept and the call returns, and the caller skips or defaults the value.
    void ReportFault(const char* title, const DString& text);
    // Refuses a class: a fault of its own kind, which never ends the program.
    void RefuseClass(const ClassInfo& cls);

    // A read under kFailRead must answer false once this is set; refused classes set it always.
    bool HasFailed() const { return m_Failed; }
    uint32_t GetFaultCount() const { return m_FaultCount; }
    const DString& GetFirstFault() const { return m_FirstFault; }

private:
    void Remember(const DString& text, bool fails);

    OnFault m_OnFault;
    bool m_Failed = false;
    uint32_t m_FaultCount = 0;
    DString m_FirstFault;
};

// The policy of the read in progress: the strict one outside any scope.
ReadPolicy& CurrentReadPolicy();

// Reads inside the scope follow the policy; the previous one returns when it ends.
class ReadPolicyScope {
public:
    explicit ReadPolicyScope(ReadPolicy& policy);
    ~ReadPolicyScope();
    ReadPolicyScope(const ReadPolicyScope&) = delete;
    ReadPolicyScope& operator=(const ReadPolicyScope&) = delete;

private:
    ReadPolicy* m_Previous;
};
