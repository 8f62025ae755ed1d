#include "game/rules/trash_can_progress.h"

#include "game/board/parvel_shape.h"
#include "objects/reflection/class_registration.h"

PARVEL_REGISTER(CTrashCanProgress, 1.0f) {
    r.Object<&Self::shapeTarget>("Shape Target");
    r.Float<&Self::timePausing>("Time Pausing");
    r.Float<&Self::retractionDistance>("Retraction Distance");
    r.Float<&Self::retractionTarget>("Retraction Target");
    r.Float<&Self::retractionSpeed>("Retraction Speed");
}

CTrashCanProgress::CTrashCanProgress() = default;
CTrashCanProgress::~CTrashCanProgress() = default;
