#include "game/rules/worms/parvel_worm.h"

#include "objects/reflection/class_registration.h"

PARVEL_REGISTER(CParvelWorm, 1.0f) {
    r.Enum<&Self::m_StyleSheet>("Debug/Style Sheet");
    r.Bool<&Self::m_MarkedForDeletion>("Debug/Marked for Deletion").Default(false);
}

CParvelWorm::CParvelWorm() = default;
CParvelWorm::~CParvelWorm() = default;

void CParvelWorm::Update(float /*dt*/) {}
void CParvelWorm::Draw() {}
void CParvelWorm::MarkDirty() {}
