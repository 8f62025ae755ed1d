#include "game/rules/trash_can_progress.h"

#include "objects/reflection/class_registration.h"

PARVEL_REGISTER(CTrashCanProgress, 1.0f) {}

CTrashCanProgress::CTrashCanProgress() = default;
CTrashCanProgress::~CTrashCanProgress() = default;
