/*
 * Treats a sequence of commands as one: running goes through them in order, while the two enabled
 * queries fold the answers of the single commands into one.
 */
#include "app/gui/command_list.h"

#include <algorithm>

CJCommandList::CJCommandList(CJCommand* first) {
    if (first)
        Add(first);
}

CJCommandList::~CJCommandList() {
    // Last added goes first, the reverse of building.
    while (!m_Commands.empty())
        m_Commands.pop_back();
}

void CJCommandList::Add(CJCommand* command) {
    // The list deletes what it holds, so the same pointer must not be added twice.
    m_Commands.emplace_back(command);
}

void CJCommandList::Run() {
    for (auto& command : m_Commands)
        command->Run();
}

bool CJCommandList::IsEnabled() {
    return std::all_of(m_Commands.begin(), m_Commands.end(),
                       [](const auto& command) { return command->IsEnabled(); });
}

bool CJCommandList::HasEnabledState() {
    return std::any_of(m_Commands.begin(), m_Commands.end(),
                       [](const auto& command) { return command->HasEnabledState(); });
}
