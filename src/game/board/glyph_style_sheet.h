#pragma once
// A glyph is one picture of a level: the outline the player fills with pieces. Its style sheet
// holds the primitives to fill (with their grid positions and depths), the props that decorate
// the board while it is played and those shown once it is revealed, particle-system markers, the
// two board transitions (reveal, and change to the next glyph), the text revealed word by word
// when it is completed, and the scripts run then. A level style sheet owns its glyphs; the glyph
// owns everything it holds. The editing operations serve the glyph and level editors.

#include <cstdint>
#include <memory>

#include "objects/properties/array_property.h"
#include "objects/properties/localized_text.h"
#include "props/paths/move_path.h"
#include "props/prop.h"

class CABTransition;
class CParvelPrimitive;
class CScript;
class CStatement;

class CPropParvelGlyphStyleSheet : public CObject {
    PARVEL_CLASS(CPropParvelGlyphStyleSheet, CObject);

public:
    // The two prop lists, addressed by number.
    enum PropList : std::uint32_t {
        kRevealedProps = 0,
        kGameBoardProps = 1,
    };

    CPropParvelGlyphStyleSheet();
    ~CPropParvelGlyphStyleSheet() override;

    // Depths below 1 become 1; primitives outside every grid, and invisible shapes among the
    // props, are dropped.
    void AfterRead(PointerVisitor* fixUp) override;

    const DString& GetName() const { return m_Name; }
    void GetTextToReveal(DString& out) const;
    void SetTextToReveal(const char* text);
    // Created as a burn (a flip) on first use when the glyph has none.
    CABTransition* GetRevealTransition();
    CABTransition* GetNextGlyphTransition();
    CScript* GetGlyphScript() const { return m_GlyphScript.get(); }
    CStatement* GetCompletionStatement() const { return m_GlyphCompletionStatement.get(); }
    CStatement* GetTransitionStatement() const { return m_GlyphTransitionStatement.get(); }

    // --- Primitives -----------------------------------------------------------------------------
    std::uint32_t GetPrimitiveCount() const { return m_ShapePrimitiveArray.Count(); }
    CParvelPrimitive* GetPrimitive(std::uint32_t index) const {
        return m_ShapePrimitiveArray[index].get();
    }
    // The first primitive, in list order, whose outline holds the point; null when none does.
    CParvelPrimitive* FindPrimitiveAtPoint(const FPoint& point) const;
    void AddPrimitive(std::unique_ptr<CParvelPrimitive> primitive);
    void RemovePrimitiveAt(std::uint32_t index);
    void RemovePrimitiveAtPoint(const FPoint& point);

    // --- Props ----------------------------------------------------------------------------------
    // Null for a list other than the two.
    PropertyArray<std::unique_ptr<CProp>>* GetPropList(std::uint32_t list);
    std::uint32_t GetPropCount(std::uint32_t list) const;
    CProp* GetProp(std::uint32_t list, std::uint32_t index) const;
    // The index in the list that holds the prop: the particle markers for a position marker, else
    // the revealed props, else the game-board props; -1 when it is in none.
    std::int32_t FindPropIndex(const CProp& prop) const;
    // Answers the new index; -1 for a list other than the two.
    std::int32_t AddProp(std::uint32_t list, std::unique_ptr<CProp> prop);
    void AddParticleMarker(std::unique_ptr<CPropPositionMarker> marker);
    // Takes the prop out of both prop lists (or the marker out of the markers), wherever it
    // occurs once; the caller owns it then. Null when it was in none.
    std::unique_ptr<CProp> RemoveProp(const CProp& prop);
    std::unique_ptr<CPropPositionMarker> RemoveParticleMarker(const CProp& marker);
    std::uint32_t GetParticleMarkerCount() const { return m_ParticleMarkerArray.Count(); }
    CPropPositionMarker* GetParticleMarker(std::uint32_t index) const {
        return m_ParticleMarkerArray[index].get();
    }

    // Drawing order inside the list that holds the prop; false when it is in none, true also
    // when it had nowhere to move.
    bool MovePropToEnd(const CProp& prop);
    bool MovePropForward(const CProp& prop);
    bool MovePropBackward(const CProp& prop);
    bool MovePropToStart(const CProp& prop);

private:
    enum class Move { kToEnd, kForward, kBackward, kToStart };
    bool MoveProp(const CProp& prop, Move move);
    // The list that holds the prop and its index there, searched as FindPropIndex does.
    PropertyArray<std::unique_ptr<CProp>>* FindHoldingList(const CProp& prop, std::uint32_t& index);
    const char* ListPath(const PropertyArray<std::unique_ptr<CProp>>& list) const;
    void DropUnplayablePrimitives();
    void DropInvisibleShapes(PropertyArray<std::unique_ptr<CProp>>& list);

    DString m_Name;
    LocalizedText m_TextToReveal;
    std::unique_ptr<CABTransition> m_RevealTransition;
    std::unique_ptr<CABTransition> m_NextGlyphTransition;
    PropertyArray<std::unique_ptr<CParvelPrimitive>> m_ShapePrimitiveArray;
    PropertyArray<std::unique_ptr<CProp>> m_RevealedPropArray;
    PropertyArray<std::unique_ptr<CProp>> m_GameBoardPropArray;
    PropertyArray<std::unique_ptr<CPropPositionMarker>> m_ParticleMarkerArray;
    std::unique_ptr<CScript> m_GlyphScript;
    std::unique_ptr<CStatement> m_GlyphCompletionStatement;
    std::unique_ptr<CStatement> m_GlyphTransitionStatement;
};
