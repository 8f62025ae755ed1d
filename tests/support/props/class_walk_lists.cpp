// The quality-level library holds two levels while the walk over every class runs.

#include "props/quality/quality_level.h"
#include "support/objects/class_walk_items.h"

namespace {

[[maybe_unused]] const bool s_Installed =
    fixtures::GiveTwoItemsDuringClassWalk<CQualityLevel, GetQualityLevelLibrary>();

}  // namespace
