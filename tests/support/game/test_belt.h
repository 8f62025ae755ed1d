#pragma once
// A conveyor belt for the tests of what watches the belt (the trap, its arrows): a path running
// straight down the left of the screen, on the conveyor's own default services, paused so that it
// makes no pieces of its own, and named as the game's conveyor for the life of the object.

#include <memory>

#include "game/board/conveyor/shape_conveyor.h"
#include "objects/properties/list_item_property.h"

class ConveyorServices;

namespace fixtures {

// The conveyor reset, its path running straight down the left of the screen.
void LayBeltDownTheLeft(CPropParvelShapeConveyor& conveyor);

class TestBelt {
public:
    TestBelt();
    ~TestBelt();
    TestBelt(const TestBelt&) = delete;
    TestBelt& operator=(const TestBelt&) = delete;

    CPropParvelShapeConveyor& Conveyor() { return m_Conveyor; }
    // Puts forty pieces of the kind on the belt and runs the belt alone until they have come
    // down and packed; false when it is not full after two minutes.
    [[nodiscard]] bool Fill(ListIndex kind);
    // Destroys the belt's pieces from the last.
    void Empty();

private:
    CPropParvelShapeConveyor m_Conveyor;
    std::unique_ptr<ConveyorServices> m_Previous;
};

}  // namespace fixtures
