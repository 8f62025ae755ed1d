#pragma once
// How the tutorial movies print their stage texts: in the look of the in-game help box, which
// the interface props own. The default prints nothing, so that tutorials run on their own; the
// game installs the help box's printing at start-up. Main thread only.

#include <cstdint>
#include <memory>

class CFont;
class DString;

class TutorialTextHooks {
public:
    virtual ~TutorialTextHooks() = default;

    // Prints the text in a help box into the screen draw frame: at (x, y), wrapped to the width,
    // lines apart by the gap, with the justification of fonts and the margin above the text.
    virtual void PrintHelpText(CFont& /*font*/, std::int32_t /*x*/, std::int32_t /*y*/,
                               const DString& /*text*/, std::int32_t /*width*/,
                               std::int32_t /*lineGap*/, std::uint32_t /*justification*/,
                               std::int32_t /*topMargin*/) {}
};

// Answers the previous hooks; null restores the defaults.
std::unique_ptr<TutorialTextHooks> SetTutorialTextHooks(std::unique_ptr<TutorialTextHooks> hooks);
TutorialTextHooks& GetTutorialTextHooks();
