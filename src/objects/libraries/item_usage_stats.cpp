/*
 * Keeps an item's counters and marks in step with its use, loading and unloading.
 */
#include "objects/libraries/item_usage_stats.h"

#include "foundation/system/tick_count.h"

void ItemUsageStats::MarkUsed() {
    lastUse = GetTickCountMs();
    ++usesSinceLoad;
    ++totalUses;
}

void ItemUsageStats::MarkLoaded() {
    ++loadCount;
    // Reset on loading, so the count survives an unload until the next load.
    usesSinceLoad = 0;
}

void ItemUsageStats::MarkUnloaded() {
    ++unloadCount;
    locked = false;
    referenced = false;
    referencesFixed = false;
}
