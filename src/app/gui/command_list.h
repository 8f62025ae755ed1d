#pragma once

// CJCommandList: a command that runs several commands in the order they were added; the message
// box gives a button both the caller's action and its own closing this way. The list owns its
// commands, as a control owns its one command.

#include <memory>
#include <vector>

#include "app/gui/command.h"

class CJCommandList : public CJCommand {
public:
    // A null first command starts the list empty.
    explicit CJCommandList(CJCommand* first = nullptr);
    ~CJCommandList() override;

    // Takes ownership.
    void Add(CJCommand* command);
    void Run() override;
    // Every command enabled (an empty list is).
    bool IsEnabled() override;
    // Some command has an enabled state (an empty list has none).
    bool HasEnabledState() override;

private:
    std::vector<std::unique_ptr<CJCommand>> m_Commands;
};
