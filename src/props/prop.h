#pragma once
// CProp is the base of everything placed on a screen: a reflected object with a name and a
// position, held by a layer of a playfield layout and driven once per frame by the playfield
// stack. The layer owns its props. A prop owns only its name, its saved position, the position
// taken at the start of each frame, a flag word and an editor selection countdown; everything
// else (script, movement, particles, target, tool tip, sequence player, local variables, group)
// lives in plug-ins held as dynamic properties, reached through PropPluginHooks.
//
// A prop has three positions: the initial one (integers, what is saved), the current one (the
// movement plug-in's when it has one, else the initial one) and the stored one (the current
// position as it was when the frame's script pass began for the prop).

#include <cstdint>
#include <functional>

#include "foundation/math/points.h"
#include "foundation/strings/dstring.h"
#include "objects/reflection/object.h"
#include "pixels/frame_pixels.h"

class CFrame;
class CFrameInterface;
class CMessage;
class ColorValue;
class Polygon2D;
class TransformedSpanCache;

// The point types of props.
using FPoint = FloatPoint;
using IPoint = IntPoint;

class CProp : public CObject {
    PARVEL_CLASS(CProp, CObject);

public:
    // Where a prop stands until it is placed.
    static constexpr IPoint kDefaultInitialPosition{400, 300};

    CProp();
    ~CProp() override;

    // A file that holds a member of a group carries object IDs.
    bool UsesObjectIds() const override;

    const DString& GetName() const { return m_Name; }
    void SetName(const DString& name) { m_Name = name; }

    // Marks the area the prop would draw as dirty without drawing, in play mode only. Props call
    // it before and after they change what they draw.
    virtual void MarkDrawAreaDirty();
    // Runs the drawing with the dirty-rectangle screen set to mark only, in play mode; nothing
    // otherwise. Blits made meanwhile are not recorded for ghosts.
    static void MarkAreaOf(const std::function<void()>& draw);
    // True while MarkAreaOf runs a drawing that only marks.
    static bool IsMarkingDrawArea();
    // For reading a screen ahead of showing it: reads a share of what the prop's first pass
    // would read from the libraries, and answers whether there was any; false once none is left.
    virtual bool ReadAheadShare() const { return false; }
    // Restarts the script; called when the prop joins a layer and when its layout is activated.
    virtual void Activate();
    virtual void HandleInput(const CMessage& message);

    virtual void GetCurrentPosition(FPoint& out) const;
    // Creates the movement plug-in when missing.
    virtual void SetCurrentPosition(const FPoint& position);
    virtual void SetCurrentPositionInt(const IPoint& position);
    virtual void GetInitialPosition(FPoint& out) const;
    virtual const IPoint* GetPositionInt() const;
    // Initial position rounded (halves to even); stored position as given.
    virtual void SetPosition(const FPoint& position);
    virtual void SetPositionInt(const IPoint& position);
    virtual void StoreCurrentPosition();
    // The stored position.
    virtual void GetPositionF(FPoint& out) const;

    virtual void RunScript(float dt);
    virtual void Update(float dt);
    virtual void UpdateCachedFrame(float dt);
    virtual void UpdateParticles(float dt);
    virtual void OnPlayfieldShown();
    virtual void OnPlayfieldHidden();
    virtual void Draw();
    virtual void DrawOverlay();
    // The editor icon, while the level editor is open.
    virtual void DrawEditor();

    // Deletion waits for the stack's deletion pass and for CanBeDeleted.
    virtual void MarkForDeletion();
    virtual bool IsMarkedForDeletion() const;
    virtual bool CanBeDeleted() const;
    // A prop held outside the layers asks to be moved into one.
    virtual bool IsLayerTransferRequested() const;
    virtual void RequestLayerTransfer();
    // A hidden prop stays in its layer and goes on running, but the layer neither draws it nor
    // hands it input: a level hides so what it does not use. Nothing of it is saved.
    bool IsHidden() const;
    // Marks the area the prop draws, so that the screen is redrawn where it goes or comes.
    void SetHidden(bool hidden);

    // Editor selection lasts while the editor marks it again every update step.
    virtual bool IsSelected() const;
    virtual void MarkSelected();
    virtual void TickSelection();
    virtual bool IntersectsEditorRect(const IRect& rect) const;
    virtual bool HitTestEditorPoint(const IPoint& point) const;

    virtual void Rotate(float degrees);
    virtual float GetScale() const;
    virtual void AddScale(float scale);
    // Creates the movement plug-in when missing.
    virtual void SetVelocity(const FPoint& velocity);
    virtual void GetVelocity(FPoint& out) const;
    virtual void StopMoving();
    // The sequence player says the animation has played its last loop.
    virtual void OnSequenceFinished(bool finished);
    virtual Polygon2D* GetPolygon();
    virtual void SetPolygon(const Polygon2D& polygon);
    virtual IPoint GetEffectAnchor() const;
    virtual bool GetGhostFlag() const;
    virtual bool IsRecordedForGhost() const;
    virtual void BeforeBlit();

    // Drawing of sequence frames into the screen draw frame, recorded for ghosts.
    void DrawSequenceFrame(uint32_t sequenceIndex, uint32_t frameIndex, float x, float y,
                           float angle, float scale, const ColorValue& colour,
                           uint32_t blitOptions);
    // A caller that draws the same frame at the same place again and again may keep what the
    // transformed blit sampled in `spans`.
    void BlitSequenceFrame(uint32_t sequenceIndex, CFrame* frame, float x, float y, float angle,
                           float scale, const ColorValue& colour, uint32_t blitOptions,
                           TransformedSpanCache* spans = nullptr);
    // Reports a blit to a ghost being recorded without drawing it: for a prop that draws itself
    // otherwise but has a sequence frame that stands for it.
    void RecordBlit(uint32_t sequenceIndex, uint32_t frameIndex, float x, float y, float angle,
                    float scale, const ColorValue& colour, uint32_t blitOptions) const;
    // Frame floor(count x fraction), clamped into the sequence.
    void DrawSequenceAtFraction(uint32_t sequenceIndex, float fraction, float x, float y,
                                float angle, float scale, const ColorValue& colour,
                                uint32_t blitOptions);
    // The icon at the clamped position, with a line to an off-screen initial position.
    void DrawEditorIcon(CFrameInterface* icon);
    // The initial position lies within the margin of an edge of the screen draw frame (the
    // game's 800 x 600 without one), or beyond it; props that draw themselves in the editor add
    // the prop icon there, so that they can be found.
    bool IsNearScreenEdge(std::int32_t margin) const;

private:
    enum Flag : uint32_t {
        kMarkedForDeletion = 1,
        kLayerTransferRequested = 2,
        kHidden = 4,
    };

    // The initial position kept inside the screen, so that an off-screen prop can be picked.
    IPoint GetEditorClampedPosition() const;

    DString m_Name;
    IPoint m_InitialPosition = kDefaultInitialPosition;
    FPoint m_StoredPosition;
    uint32_t m_Flags = 0;
    int32_t m_SelectionCountdown = 0;
};

// The brightness of a selected item's highlight in the editor, pulsing with the clock (0..255).
int GetEditorSelectionPulse();

// Attaches the prop's "Script" and every object's weak-pointer lists; once, at start-up, from
// the layer's registration, before anything is read.
void RegisterPropProperties();
