/*
 * Hands the caller sole ownership of a new recursive lock.
 */
#include "foundation/system/mutex.h"

std::unique_ptr<Lockable> CreateMutexObject() {
    return std::make_unique<Mutex>();
}
