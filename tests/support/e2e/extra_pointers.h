#pragma once

// Extra pointers on a virtual display, each with a synthetic device of its own, for tests of
// several mice: the display gets a second master pointer, and the test moves and clicks through
// either pointer's synthetic device, which the display reports as that device's raw input.

#include <string>

struct _XDisplay;

namespace fixtures {

class ExtraPointers {
public:
    ExtraPointers() = default;
    ~ExtraPointers();
    ExtraPointers(const ExtraPointers&) = delete;
    ExtraPointers& operator=(const ExtraPointers&) = delete;

    // Connects to the display that DISPLAY names and adds a master pointer of that name.
    [[nodiscard]] bool Start(const std::string& secondName);

    // The synthetic devices of the first (core) and the second pointer; -1 before Start.
    int GetFirstDevice() const { return m_FirstDevice; }
    int GetSecondDevice() const { return m_SecondDevice; }

    // Through the pointer (0 the core one, 1 the second): a move by (dx, dy), and a press or a
    // release of an X button number (4 and 5 turn the wheel).
    bool Move(int pointer, int dx, int dy);
    bool Button(int pointer, int button, bool down);

private:
    bool UsePointer(int pointer);
    bool Fake(int type, int detail, int x, int y);

    _XDisplay* m_Display = nullptr;
    int m_TestOpcode = 0;
    int m_Masters[2] = {-1, -1};
    int m_FirstDevice = -1;
    int m_SecondDevice = -1;
};

}  // namespace fixtures
