#pragma once
// How an item of a content list has been used: when last, how often, how often loaded and
// unloaded, and the marks that keep it loaded. Libraries unload what has not been used for a
// while from these records. One record per item, owned by the item's entry.

#include <cstdint>

struct ItemUsageStats {
    uint32_t lastUse = 0;  // tick count of the last use, milliseconds
    uint32_t usesSinceLoad = 0;
    uint32_t totalUses = 0;
    uint32_t loadCount = 0;
    uint32_t unloadCount = 0;
    uint32_t spare = 0;            // free for the owning list
    bool locked = false;           // never unloaded for being unused
    bool referenced = false;       // loaded with its references since the marks were cleared
    bool referencesFixed = false;  // the object's references have been resolved

    void Reset() { *this = ItemUsageStats{}; }
    void MarkUsed();
    void MarkLoaded();
    // Also clears the three marks.
    void MarkUnloaded();
};
