#pragma once
// The trash can's progress within the level being played (the piece inside, the state, the
// mallets' opening), held by value in the level in progress so that a suspended game keeps it.

#include <memory>

#include "objects/reflection/object.h"

class CPropParvelShape;

class CTrashCanProgress : public CObject {
    PARVEL_CLASS(CTrashCanProgress, CObject);

public:
    CTrashCanProgress();
    ~CTrashCanProgress() override;

    // The piece lying in the can.
    std::unique_ptr<CPropParvelShape> shapeTarget;
    float timePausing = 0;         // seconds
    float retractionDistance = 0;  // pixels from the can's centre
    float retractionTarget = 0;    // pixels
    float retractionSpeed = 0;     // pixels per second
};
