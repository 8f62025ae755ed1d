#pragma once
// The slot of a role interface that a higher layer installs: it holds a do-nothing default until
// then, and is never destroyed, because layouts held by static libraries still ask for their
// hooks while the program exits.

#include <memory>

template <typename Hooks>
class InstalledHooks {
public:
    static Hooks& Get() { return *Slot(); }
    // Answers the previous hooks; null restores the defaults.
    static std::unique_ptr<Hooks> Set(std::unique_ptr<Hooks> hooks) {
        std::unique_ptr<Hooks> previous = std::move(Slot());
        Slot() = hooks != nullptr ? std::move(hooks) : std::make_unique<Hooks>();
        return previous;
    }

private:
    static std::unique_ptr<Hooks>& Slot() {
        static auto* slot = new std::unique_ptr<Hooks>(std::make_unique<Hooks>());
        return *slot;
    }
};
