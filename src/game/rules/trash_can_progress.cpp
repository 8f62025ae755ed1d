/*
 * Names the trash can's saved fields for the property system and supplies the list that its state
 * is picked from.
 */
#include "game/rules/trash_can_progress.h"

#include "game/board/parvel_shape.h"
#include "objects/lists/static_table_array.h"
#include "objects/reflection/class_registration.h"

namespace {

// The numbers match the TrashCanState values, and the row with a null name ends the table.
const StaticTableRecord kTrashCanStates[] = {
    {0, "Idle", nullptr},       {1, "Ready", nullptr},      {2, "Charging", nullptr},
    {3, "Compacting", nullptr}, {4, "Rebounding", nullptr}, {5, "Disabled", nullptr},
    {0, nullptr, nullptr},
};

}  // namespace

VirtualArray& GetTrashCanStateList() {
    static StaticTableArray list(kTrashCanStates);
    return list;
}

PARVEL_REGISTER(CTrashCanProgress, 1.0f) {
    r.Object<&Self::shapeTarget>("Shape Target");
    r.ListItem<&Self::state>("Trash Can State", GetTrashCanStateList);
    r.Float<&Self::timePausing>("Time Pausing");
    r.Float<&Self::retractionDistance>("Retraction Distance");
    r.Float<&Self::retractionTarget>("Retraction Target");
    r.Float<&Self::retractionSpeed>("Retraction Speed");
}

// Defined here, where the piece's full type is included, since the unique_ptr needs it to delete
// the piece.
CTrashCanProgress::CTrashCanProgress() = default;
CTrashCanProgress::~CTrashCanProgress() = default;
