#pragma once
// The trash can's progress within the level being played (the piece inside, the state, the
// mallets' opening), held by value in the level in progress so that a suspended game keeps it.

#include <memory>

#include "objects/properties/list_item_property.h"
#include "objects/reflection/object.h"

class CPropParvelShape;
class VirtualArray;

// Where the trash can's mallets are in their cycle, as stored under "Trash Can State".
enum class TrashCanState : ListIndex {
    kIdle = 0,        // no glyph in play, or a glyph transition running: the mallets stay put
    kReady = 1,       // open; a piece in the can is crunched
    kCharging = 2,    // opening slowly toward the ready distance
    kCompacting = 3,  // slamming shut
    kRebounding = 4,  // springing back and jiggling after the crunch
    kDisabled = 5,    // retracted; drops are refused
};
// The named list of the states.
VirtualArray& GetTrashCanStateList();

class CTrashCanProgress : public CObject {
    PARVEL_CLASS(CTrashCanProgress, CObject);

public:
    CTrashCanProgress();
    ~CTrashCanProgress() override;

    // The piece lying in the can.
    std::unique_ptr<CPropParvelShape> shapeTarget;
    ListIndex state = static_cast<ListIndex>(TrashCanState::kIdle);
    float timePausing = 0;         // seconds
    float retractionDistance = 0;  // pixels from the can's centre
    float retractionTarget = 0;    // pixels
    float retractionSpeed = 0;     // pixels per second
};
