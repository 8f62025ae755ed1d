/*
 * Gives the board services their out-of-line default answers and hands the installed instance to
 * the rest of the game through InstalledHooks.
 */
#include "game/board/board_services.h"

#include "game/board/floating_score.h"
#include "game/board/level_text.h"
#include "game/board/parvel_shape.h"
#include "props/installed_hooks.h"
#include "props/playfield_stack.h"

const BoardTuning& BoardServices::GetTuning() {
    static const BoardTuning defaults;
    return defaults;
}

// The body sits here because destroying the unique_ptr argument needs the complete
// CPropParvelShape, which the header only declares.
void BoardServices::AddPlacedShape(std::unique_ptr<CPropParvelShape> /*shape*/,
                                   std::uint32_t /*glyph*/) {}

std::unique_ptr<CPropParvelShape> BoardServices::RemovePlacedShape(std::uint32_t /*glyph*/,
                                                                   CPropParvelShape& /*shape*/) {
    return nullptr;
}

CProp* BoardServices::GetLevelText() {
    return GetPlayfieldStack().FindPropByClass(CPropParvelLevelText::SGetClassInfo());
}

// The leading :: picks the free function; without it the call would find this member and recurse.
void BoardServices::SpawnFloatingScore(std::int32_t points, const FloatPoint& position) {
    (void)::SpawnFloatingScore(points, position);
}

std::unique_ptr<BoardServices> SetBoardServices(std::unique_ptr<BoardServices> services) {
    return InstalledHooks<BoardServices>::Set(std::move(services));
}

BoardServices& GetBoardServices() {
    return InstalledHooks<BoardServices>::Get();
}
