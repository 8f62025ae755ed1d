#pragma once

// CJCommand: an action that a control runs when it is clicked or changed, in place of notifying
// its parent. The control that holds a command owns it and deletes it when it is replaced or when
// the control goes. CJMethodCommand calls a member of some object (not owned), with an optional
// query of whether the action is possible.

#include <functional>
#include <utility>

class CJCommand {
public:
    virtual ~CJCommand() = default;
    virtual void Run() = 0;
    virtual bool IsEnabled() { return true; }
    // Controls copy the enabled state only from commands for which it means something.
    virtual bool HasEnabledState() { return false; }
};

class CJMethodCommand : public CJCommand {
public:
    CJMethodCommand(std::function<void()> run, std::function<bool()> enabled = {})
        : m_Run(std::move(run)), m_Enabled(std::move(enabled)) {}
    template <class Target>
    CJMethodCommand(Target* target, void (Target::*method)(), bool (Target::*enabled)() = nullptr)
        : m_Run([target, method] { (target->*method)(); }) {
        if (enabled)
            m_Enabled = [target, enabled] { return (target->*enabled)(); };
    }

    void Run() override {
        if (m_Run)
            m_Run();
    }
    bool IsEnabled() override { return m_Enabled ? m_Enabled() : true; }
    bool HasEnabledState() override { return static_cast<bool>(m_Enabled); }

private:
    std::function<void()> m_Run;
    std::function<bool()> m_Enabled;
};
