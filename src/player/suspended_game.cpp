/*
 * Registers the suspended level and marks a game whose own read raised the policy's fault count.
 */
#include "player/suspended_game.h"

#include "objects/read_policy.h"
#include "objects/reflection/class_registration.h"

PARVEL_REGISTER(CSuspendedGame, 0.0f) {
    r.Object<&Self::m_SuspendedLevel>("Suspended Level");
}

CSuspendedGame::CSuspendedGame() = default;
CSuspendedGame::~CSuspendedGame() = default;

void CSuspendedGame::BeforeRead() {
    CObject::BeforeRead();
    m_FaultsBeforeRead = CurrentReadPolicy().GetFaultCount();
    m_ReadWithFaults = false;
}

void CSuspendedGame::AfterRead(PointerVisitor* fixUp) {
    CObject::AfterRead(fixUp);
    // Comparing counts leaves out earlier faults: 3 before and 3 after is unmarked, 3 and 4 is
    // marked.
    m_ReadWithFaults = CurrentReadPolicy().GetFaultCount() != m_FaultsBeforeRead;
}
