#pragma once

// A process-wide setting held for a test: made from the setting's getter and setter, it keeps the
// value it found and sets it back when it goes, so that a test or fixture that changes the setting
// leaves it as it was for the tests after it, in whatever order they run.

namespace fixtures {

template <typename Value>
class ScopedSetting {
public:
    ScopedSetting(Value (*get)(), void (*set)(Value)) : m_Set(set), m_Kept(get()) {}
    ~ScopedSetting() { m_Set(m_Kept); }
    ScopedSetting(const ScopedSetting&) = delete;
    ScopedSetting& operator=(const ScopedSetting&) = delete;

private:
    void (*m_Set)(Value);
    Value m_Kept;
};

}  // namespace fixtures
