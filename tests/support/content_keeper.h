#pragma once

// Content that a test program puts in the process-wide libraries for all its tests. A game's
// shut-down empties the libraries, so the content is added before the first test and again at
// the start of each one, whichever tests ran before: the adding must leave an item that is
// already there as it is.

#include <functional>

namespace fixtures {

// Registers the adding; answers true, so that a file can register it from a static's initialiser.
bool KeepContentForEveryTest(std::function<void()> add);
// Adds all the kept content now: for another listener's set-up at a test's start, which may run
// before the keeper's.
void AddKeptContent();

}  // namespace fixtures
