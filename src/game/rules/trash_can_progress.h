#pragma once
// The trash can's progress within the level being played (the piece inside, the state, the
// mallets' opening), held by value in the level in progress so that a suspended game keeps it.

#include "objects/reflection/object.h"

class CTrashCanProgress : public CObject {
    PARVEL_CLASS(CTrashCanProgress, CObject);

public:
    CTrashCanProgress();
    ~CTrashCanProgress() override;
};
