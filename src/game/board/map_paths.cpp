/*
 * Draws the route picture of the furthest unlocked level and stands the animated figure on the
 * current level's marker. Both props poll: each Update reads the player's progress or the current
 * level set anew and marks the draw area only when the picture, place or frame changes. The unlock
 * test serves both, choosing the piece for the path and taking the walker off the map at the end.
 * MapMarkerName is the link between a level and its marker, so the layout's prop names must follow
 * it.
 */
#include "game/board/map_paths.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "game/board/level_set.h"
#include "objects/reflection/class_registration.h"
#include "player/player_profile_set.h"
#include "props/playfield_hooks.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "shapes/blits/transformed_blit.h"

namespace {

constexpr const char* kLevelSetWords = " Level Set";
const ColorValue kOpaqueWhite(255, 255, 255, 255);

std::unique_ptr<Property> MakePathSequenceElement() {
    return std::make_unique<ListItemProperty>("Path Sequence", 0, ListSource(GetSequenceLibrary),
                                              Property::Visibility::kShown, nullptr, nullptr,
                                              false);
}

// The sequence of a library index; index 0 and indices past the end give none.
CSequence* SequenceAt(ListIndex index) {
    CSequenceLibrary& library = GetSequenceLibrary();
    if (index == 0 || index >= library.GetCount())
        return nullptr;
    return library.GetByIndex(index);
}

// Whether the current player has the level of the set's library entry open; looking creates a
// Locked record for a level never met.
bool IsUnlockedForPlayer(CPlayerProfile& player, ListIndex levelSet, std::uint32_t level) {
    LevelSetManager& library = GetLevelSetManager();
    // Checked before GetName, so an index past the library counts as locked. The player's records
    // go by the entry's name, not its index.
    if (levelSet >= library.GetCount())
        return false;
    return player.GetLevelStats(DString(library.GetName(levelSet)), level).IsNotLocked();
}

}  // namespace

DString MapMarkerName(const DString& levelSetName, std::int32_t levelIndex) {
    // A name without these words is kept whole: "Bonus2" with index 0 gives "Bonus21".
    DString name = levelSetName;
    (void)name.ReplaceFirst(kLevelSetWords, "");
    name.AppendInt(levelIndex + 1);
    return name;
}

// --- The path pieces ----------------------------------------------------------------------------

PARVEL_REGISTER(CPropParvelMapPaths, 1.0f) {
    r.Category("Parvel");
    r.ListItem<&Self::m_NameOfPath>("Name Of Path", GetLevelSetManager);
    r.Array<&Self::m_PathSequenceArray>("Path Pieces", MakePathSequenceElement())
        .SetMemberName("m_PathSequenceArray");
}

CPropParvelMapPaths::CPropParvelMapPaths() = default;
CPropParvelMapPaths::~CPropParvelMapPaths() = default;

void CPropParvelMapPaths::AddPathPiece(ListIndex sequence) {
    // The count before growing is the index of the new piece. The array grows through its
    // reflected property, so the name looked up here must match the one registered above.
    const std::uint32_t count = m_PathSequenceArray.Count();
    static_cast<const ArrayProperty*>(SGetClassInfo()->FindProperty("Path Pieces"))
        ->SetCount(this, count + 1);
    m_PathSequenceArray[count] = sequence;
}

void CPropParvelMapPaths::Update(float) {
    CPlayerProfile* player = GetCurrentPlayerProfile();
    if (player == nullptr)
        return;
    const std::uint32_t previous = m_PathPieceIndex;
    // Runs downwards and stops at the first open level: with levels 0, 1 and 4 open and six
    // pieces, it stops at 4. If none is open, the last piece chosen stays.
    for (std::int32_t level = kLastLevelLookedAt; level >= 0; --level) {
        const auto index = static_cast<std::uint32_t>(level);
        // The count is tested first, so that levels without a piece get no record in the player's
        // profile.
        if (index < m_PathSequenceArray.Count() &&
            IsUnlockedForPlayer(*player, m_NameOfPath, index)) {
            m_PathPieceIndex = index;
            break;
        }
    }
    if (m_PathPieceIndex != previous)
        MarkDrawAreaDirty();
}

void CPropParvelMapPaths::Draw() {
    // Also catches an empty array, where the starting index 0 names no piece.
    if (m_PathPieceIndex >= m_PathSequenceArray.Count())
        return;
    CSequence* sequence = SequenceAt(m_PathSequenceArray[m_PathPieceIndex]);
    CFrame* frame = sequence != nullptr ? sequence->GetFrame(0) : nullptr;
    CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame();
    if (frame == nullptr || screen == nullptr)
        return;
    FPoint at;
    GetCurrentPosition(at);
    // The map is a backdrop: it draws straight into the screen, not as a recorded sequence blit.
    CBlitXParams blit(frame, at.x, at.y, 0, 1.0f, 1.0f, kOpaqueWhite, 0, 0, 0);
    screen->DrawRenderable(blit);
}

// --- The walker ---------------------------------------------------------------------------------

PARVEL_REGISTER(CPropParvelMapWalker, 1.0f) {
    r.Category("Parvel");
    r.ListItem<&Self::m_Sequence>("Sequence", GetSequenceLibrary);
}

CPropParvelMapWalker::CPropParvelMapWalker() = default;
CPropParvelMapWalker::~CPropParvelMapWalker() = default;

void CPropParvelMapWalker::Update(float dt) {
    // Moving comes first, so a frame change is marked at the figure's new place.
    MoveToMarker();
    Animate(dt);
}

void CPropParvelMapWalker::MoveToMarker() {
    CPropParvelLevelSet* set = GetLevelSetManager().GetCurrentLevelSet();
    CPlayfieldLayout* layout = GetPlayfieldStack().GetTopLayout();
    if (set == nullptr || layout == nullptr)
        return;
    const DString name = MapMarkerName(set->GetName(), set->GetCurrentLevelIndex());
    CProp* marker = layout->FindPropByName(name.CStr());
    // Without a marker of that name the figure stays where it was.
    if (marker == nullptr)
        return;
    FPoint target;
    marker->GetCurrentPosition(target);
    FPoint here;
    GetCurrentPosition(here);
    if (target == here)
        return;
    // Both places are redrawn, so the figure leaves no copy behind.
    MarkDrawAreaDirty();
    SetCurrentPosition(target);
    MarkDrawAreaDirty();
}

void CPropParvelMapWalker::Animate(float dt) {
    CSequence* sequence = SequenceAt(m_Sequence);
    if (sequence == nullptr || sequence->GetFrameCount() == 0)
        return;
    const auto frames = static_cast<float>(sequence->GetFrameCount());
    // The fraction is the share of one loop played: 10 frames at 20 per second and a dt of 0.1 add
    // 0.2.
    float next = m_AnimationFraction + dt * sequence->GetFramesPerSecond() / frames;
    if (next >= 1.0f)
        next = std::fmod(next, 1.0f);
    const auto frameAt = [frames](float fraction) {
        // The clamp keeps the frame valid for a fraction outside [0, 1), which the setter accepts:
        // 1.0 of 10 frames gives 10, held to 9.
        return std::clamp(static_cast<int>(std::floor(frames * fraction)), 0,
                          static_cast<int>(frames) - 1);
    };
    if (frameAt(m_AnimationFraction) != frameAt(next)) {
        MarkDrawAreaDirty();
        // Changed between the two marks, so that the old frame's area and the new one's are both
        // redrawn.
        m_AnimationFraction = next;
        MarkDrawAreaDirty();
    }
    // Stored even when the frame stays the same; otherwise steps shorter than a frame would never
    // add up.
    m_AnimationFraction = next;
}

void CPropParvelMapWalker::Draw() {
    if (IsMarkedForDeletion() || SequenceAt(m_Sequence) == nullptr)
        return;
    if (CPlayerProfile* player = GetCurrentPlayerProfile()) {
        // Looked up once, at the first Draw that gets here with a player, and kept for the whole
        // run whether found or not. The level sets must be loaded by then.
        static const int finalSet = GetLevelSetManager().Find(kFinalLevelSetName);
        if (finalSet >= 0 &&
            IsUnlockedForPlayer(*player, static_cast<ListIndex>(finalSet), kFinalLevelIndex))
            return;
    }
    FPoint at;
    GetCurrentPosition(at);
    DrawSequenceAtFraction(m_Sequence, m_AnimationFraction, at.x, at.y, 0, 1.0f, kOpaqueWhite, 0);
}
