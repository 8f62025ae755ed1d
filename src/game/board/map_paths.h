#pragma once
// The map of a level set: a picture on which the route through the set grows as the player
// unlocks levels, and a small animated figure standing at the level about to be played. Both are
// props of the map's layout, driven by the layout's data and the current player's progress alone.
//
// CPropParvelMapPaths shows one path piece per level: piece i pictures the route as far as level
// i, and the piece shown is that of the furthest level the player has unlocked (levels 0 to 14
// are looked at). CPropParvelMapWalker moves onto the marker prop of the current level, named
// after the set ("Forest Level Set" has the markers "Forest1", "Forest2" ...), and plays its
// animation in a loop. Neither runs the prop's own update or drawing, so plug-ins attached to
// them are neither updated nor drawn.

#include <cstdint>

#include "foundation/strings/dstring.h"
#include "objects/properties/array_property.h"
#include "objects/properties/list_item_property.h"
#include "props/prop.h"

class CPropParvelMapPaths : public CProp {
    PARVEL_CLASS(CPropParvelMapPaths, CProp);

public:
    // Pieces of level indices past this one are never shown.
    static constexpr std::int32_t kLastLevelLookedAt = 14;

    CPropParvelMapPaths();
    ~CPropParvelMapPaths() override;

    // Chooses the piece; the time step is not used.
    void Update(float dt) override;
    void Draw() override;

    std::uint32_t GetPathPieceIndex() const { return m_PathPieceIndex; }
    ListIndex GetLevelSet() const { return m_NameOfPath; }
    void SetLevelSet(ListIndex levelSet) { m_NameOfPath = levelSet; }
    std::uint32_t GetPathPieceCount() const { return m_PathSequenceArray.Count(); }
    // Appends a piece showing the sequence.
    void AddPathPiece(ListIndex sequence);

private:
    PropertyArray<ListIndex> m_PathSequenceArray;
    ListIndex m_NameOfPath = 0;
    std::uint32_t m_PathPieceIndex = 0;  // not stored
};

class CPropParvelMapWalker : public CProp {
    PARVEL_CLASS(CPropParvelMapWalker, CProp);

public:
    // Once this level of that set is open to the player, the figure leaves the map.
    static constexpr const char* kFinalLevelSetName = "Bonus2";
    static constexpr std::uint32_t kFinalLevelIndex = 10;

    CPropParvelMapWalker();
    ~CPropParvelMapWalker() override;

    // Moves onto the current level's marker and advances the animation by dt seconds.
    void Update(float dt) override;
    void Draw() override;

    float GetAnimationFraction() const { return m_AnimationFraction; }
    void SetAnimationFraction(float fraction) { m_AnimationFraction = fraction; }
    ListIndex GetSequence() const { return m_Sequence; }
    void SetSequence(ListIndex sequence) { m_Sequence = sequence; }

private:
    void MoveToMarker();
    void Animate(float dt);

    ListIndex m_Sequence = 0;
    float m_AnimationFraction = 0;  // not stored; in [0, 1)
};

// The name of the marker prop of a level: the set's name less its first " Level Set", then the
// level index plus one ("Forest Level Set", 2 gives "Forest3").
DString MapMarkerName(const DString& levelSetName, std::int32_t levelIndex);
