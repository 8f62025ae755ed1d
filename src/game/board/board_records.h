#pragma once
// The live board of the level being played, kept per glyph in the level in progress so that it is
// saved with a suspended game: the board primitives still to fill (open) and those filled
// (closed), the pieces placed on the glyph, and the glyph's status and origin. The level in
// progress owns one record of each kind per glyph; the level prop fills and drives them. The free
// functions below address those records by glyph index.

#include <cstdint>
#include <memory>

#include "foundation/math/points.h"
#include "objects/properties/array_property.h"
#include "objects/properties/list_item_property.h"
#include "objects/reflection/object.h"

class CParvelPrimitive;
class CParvelWorm;
class CProp;
class CPropParvelShape;
class VirtualArray;

// What a glyph is doing: the values of a glyph status.
enum class GlyphState : std::uint32_t {
    kUndefined = 0,  // treated as being played
    kPlay = 1,
    kTransition = 2,  // completed; its picture is being revealed
    kRevealWords = 3,
    kStartScroll = 4,  // waiting to scroll to the next glyph
    kForceScroll = 5,  // scrolling to the next glyph
    kComplete = 6,
};
// The named list of the glyph states.
VirtualArray& GetGlyphStateList();

// Glyph i lies this far below glyph i - 1, and the board scrolls by it.
inline constexpr std::int32_t kGlyphSpacing = 477;  // pixels
// A glyph is played only while its top lies above this line of the board.
inline constexpr std::int32_t kGlyphInPlayLimit = 476;  // pixels

// A glyph's list of board primitives, open or filled.
class CGameBoardPrimitiveList : public CObject {
    PARVEL_CLASS(CGameBoardPrimitiveList, CObject);

public:
    CGameBoardPrimitiveList();
    ~CGameBoardPrimitiveList() override;
    PropertyArray<std::unique_ptr<CParvelPrimitive>>& Primitives() { return m_Primitives; }
    const PropertyArray<std::unique_ptr<CParvelPrimitive>>& Primitives() const {
        return m_Primitives;
    }
    void Append(std::unique_ptr<CParvelPrimitive> primitive);
    // Takes the entry out (later ones move up); null past the end.
    [[nodiscard]] std::unique_ptr<CParvelPrimitive> Take(std::uint32_t index);
    void DeleteAll();
    // The index of the first entry that is the primitive, -1 when none.
    std::int32_t IndexOf(const CParvelPrimitive& primitive) const;
    // The first entry at the grid position (the grid type is not compared).
    CParvelPrimitive* Find(std::uint32_t u, std::uint32_t v, std::uint32_t w) const;
    // Changes with every entry added or taken, and differs between lists, so that an index of
    // the list can tell when it is out of date.
    std::uint64_t GetRevision() const { return m_Revision; }

protected:
    PropertyArray<std::unique_ptr<CParvelPrimitive>> m_Primitives;

private:
    // The name of the list's property in the record's class.
    virtual const char* ListName() const = 0;
    const ArrayProperty& ListDescriptor() const;
    void Revise();

    std::uint64_t m_Revision = 0;
};

// The glyph's primitives that still have layers to fill, in the order they were made or re-opened.
class CGameBoardOpenPrimitives : public CGameBoardPrimitiveList {
    PARVEL_CLASS(CGameBoardOpenPrimitives, CGameBoardPrimitiveList);

private:
    const char* ListName() const override { return "Open Primitives"; }
};

// The glyph's filled primitives, in the order they closed.
class CGameBoardClosedPrimitives : public CGameBoardPrimitiveList {
    PARVEL_CLASS(CGameBoardClosedPrimitives, CGameBoardPrimitiveList);

private:
    const char* ListName() const override { return "Closed Primitives"; }
};

class CGameBoardPlacedShapes : public CObject {
    PARVEL_CLASS(CGameBoardPlacedShapes, CObject);

public:
    CGameBoardPlacedShapes();
    ~CGameBoardPlacedShapes() override;
    PropertyArray<std::unique_ptr<CPropParvelShape>>& Shapes() { return m_Shapes; }
    const PropertyArray<std::unique_ptr<CPropParvelShape>>& Shapes() const { return m_Shapes; }
    void Append(std::unique_ptr<CPropParvelShape> shape);
    [[nodiscard]] std::unique_ptr<CPropParvelShape> Take(std::uint32_t index);
    void DeleteAll();
    std::int32_t IndexOf(const CPropParvelShape& shape) const;

private:
    PropertyArray<std::unique_ptr<CPropParvelShape>> m_Shapes;
};

class CGlyphStatus : public CObject {
    PARVEL_CLASS(CGlyphStatus, CObject);

public:
    CGlyphStatus();
    ~CGlyphStatus() override;
    // The glyph's origin on the board in screen pixels.
    const IntPoint& GetPosition() const { return m_Position; }
    void SetPosition(const IntPoint& position) { m_Position = position; }
    GlyphState GetState() const { return static_cast<GlyphState>(m_Status); }
    void SetState(GlyphState state) { m_Status = static_cast<ListIndex>(state); }
    // Undefined counts as being played.
    bool IsBeingPlayed() const {
        return GetState() == GlyphState::kUndefined || GetState() == GlyphState::kPlay;
    }

private:
    IntPoint m_Position;
    ListIndex m_Status = 0;
};

// --- The records of the level in progress, by glyph ---------------------------------------------
std::uint32_t GetLevelInProgressGlyphCount();
// State "Edit/Play" and a top above the in-play line once scrolled.
bool IsGlyphInPlay(std::uint32_t glyph);
CGlyphStatus* GetGlyphStatus(std::uint32_t glyph);
CGameBoardOpenPrimitives* GetOpenRecord(std::uint32_t glyph);
CGameBoardClosedPrimitives* GetClosedRecord(std::uint32_t glyph);
CGameBoardPlacedShapes* GetPlacedRecord(std::uint32_t glyph);
std::uint32_t GetOpenPrimitiveCount(std::uint32_t glyph);
CParvelPrimitive* GetOpenPrimitive(std::uint32_t glyph, std::uint32_t index);
std::uint32_t GetClosedPrimitiveCount(std::uint32_t glyph);
CParvelPrimitive* GetClosedPrimitive(std::uint32_t glyph, std::uint32_t index);
CParvelPrimitive* FindOpenBoardPrimitive(std::uint32_t glyph, std::uint32_t u, std::uint32_t v,
                                         std::uint32_t w);
CParvelPrimitive* FindClosedBoardPrimitive(std::uint32_t glyph, std::uint32_t u, std::uint32_t v,
                                           std::uint32_t w);
// Moves the primitive from the open list to the end of the closed list; nothing when it is not
// open. OpenBoardPrimitive is the way back.
void CloseBoardPrimitive(std::uint32_t glyph, const CParvelPrimitive& primitive);
void OpenBoardPrimitive(std::uint32_t glyph, const CParvelPrimitive& primitive);
// The open primitive of the glyphs in play nearest the point, the first of equals; the glyph gets
// its glyph, or -1.
CParvelPrimitive* FindNearestOpenPrimitive(const IntPoint& point, std::int32_t* glyph);
// -1 when no glyph holds it.
std::int32_t FindGlyphOfPlacedShape(const CPropParvelShape& shape);
// Both answer nothing without a current level or for a glyph past its glyphs.
std::uint32_t GetPlacedShapeCount(std::uint32_t glyph);
CPropParvelShape* GetPlacedShape(std::uint32_t glyph, std::uint32_t index);
std::uint32_t GetTotalOpenPrimitiveCount();

void AddWormToLevelInProgress(std::unique_ptr<CParvelWorm> worm);
std::uint32_t GetWormCount();
CParvelWorm* GetWorm(std::uint32_t index);
std::uint32_t CountWormsOfType(ListIndex styleIndex);

void AddBoardPowerUp(std::unique_ptr<CProp> powerUp);
std::uint32_t GetBoardPowerUpCount();
CProp* GetBoardPowerUp(std::uint32_t index);

std::int32_t GetVerticalScroll();
FloatPoint* GetLastShapeAddedPosition();
