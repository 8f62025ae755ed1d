/*
 * Decides whether start-up loads everything, sets the count that progress is measured against and
 * loads the engine's two libraries. The build switch acts twice: it makes ShouldLoadEverything
 * true, and later makes EndIfOnlyBuildingData end the run.
 */
#include "app/start_up_loading.h"

#include "app/game_base.h"
#include "app/game_shell.h"
#include "app/loading_feedback.h"
#include "foundation/files/file_open.h"
#include "foundation/system/command_line.h"
#include "frames/filtered_frame_library.h"
#include "frames/sequences/sequence_library.h"

namespace {

// Kinds 15, 17, 19 and 21 have no cursor of their own.
constexpr GuiCursorName kGuiCursors[] = {
    {0, "MouseCursor"},
    {1, "Text Cursor"},
    {2, "Set X Cursor"},
    {3, "Set Y Cursor"},
    {4, "Set XY Cursor"},
    {5, "Can Move Cursor"},
    {6, "Moving Cursor"},
    {7, "Can Move X Cursor"},
    {8, "Moving X Cursor"},
    {9, "Can Move Y Cursor"},
    {10, "Moving Y Cursor"},
    {11, "Can Resize Cursor"},
    {12, "Resizing Cursor"},
    {13, "Can Resize Other Cursor"},
    {14, "Resizing Other Cursor"},
    {16, "Page Up Cursor"},
    {18, "Page Down Cursor"},
    {20, "Page Left Cursor"},
    {22, "Page Right Cursor"},
};

}  // namespace

bool ShouldLoadEverything() {
    return FileExistsInArchives(kShippedDataMarker, 0) || HasCommandLineToken(kBuildAllDataSwitch);
}

void PrepareEngineContent(const CGameBase& application) {
    // Asking for the count lists a folder still waiting to be listed.
    const std::uint32_t frames = EngineFrameLibrary().GetCount();
    const std::uint32_t sequences = GetSequenceLibrary().GetCount();
    // With 40 extra items, 200 sequences and 1000 frames the expected count is 1240.
    SetExpectedLoadItemCount(application.GetExtraLoadItemCount() + sequences + frames);
}

void LoadAllFrames() {
    EngineFrameLibrary().LoadAllItems();
}

void LoadAllSequences() {
    GetSequenceLibrary().LoadAllItems();
}

// Must come after all loading, since a run with the switch goes no further; without it this does
// nothing.
void EndIfOnlyBuildingData() {
    if (HasCommandLineToken(kBuildAllDataSwitch))
        ShutDownAndExit(0);
}

// The span views a static table, valid for the whole run. Search it by kind, not by index: kind 16
// is at index 15.
std::span<const GuiCursorName> GetGuiCursorNames() {
    return kGuiCursors;
}
