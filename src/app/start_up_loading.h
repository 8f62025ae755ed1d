#pragma once

// The engine's part of the game's start-up loading: whether all content is loaded at once (the
// shipped data, or a build of every cache), the expected count that the progress bar measures
// against, loading the engine's libraries, and the end of a run that only builds the data. The
// game's Init calls these around its own libraries.

#include <cstdint>
#include <span>

class CGameBase;

// The shipped data holds this layout in an archive; a run from loose folders loads on demand.
inline constexpr const char* kShippedDataMarker = "Resources/Levels/!None.PlayfieldLayout";
// The switch that loads (and so builds the caches of) everything, then ends.
inline constexpr const char* kBuildAllDataSwitch = "BuildAllData";

bool ShouldLoadEverything();
// Lists the frame and sequence libraries now and sets the progress bar's expected count.
void PrepareEngineContent(const CGameBase& application);
// Loading everything: the frames first and the sequences last, the game's own between them.
void LoadAllFrames();
void LoadAllSequences();
// With the build switch, the run ends here with exit code 0: everything is built.
void EndIfOnlyBuildingData();

// The toolkit's cursors by kind, with the sequence each takes from the sequence library.
struct GuiCursorName {
    std::uint32_t kind;
    const char* sequence;
};
std::span<const GuiCursorName> GetGuiCursorNames();
// The game cursor's sequence.
inline constexpr const char* kGameCursorSequence = "EditorMouseCursor";
