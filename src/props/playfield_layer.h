#pragma once
// A playfield layer is an ordered list of props inside a playfield layout, which owns the layer;
// the layer owns its props. It runs each per-frame pass of its layout over its props in list
// order. A layer named "background" (any case) can capture itself: it draws normally for two
// frames, then copies the whole screen picture into a frame of its own (it is flattened), and
// from then on the screen restores erased areas from that picture instead of the props being
// drawn again; the playfield stack then stops drawing the layouts below it.
//
// Props are appended during passes (a script may add one), so the passes iterate by index.

#include <cstdint>
#include <memory>

#include "foundation/strings/dstring.h"
#include "objects/properties/array_property.h"
#include "objects/reflection/object.h"

class CFrame;
class CMessage;
class CProp;

class CPlayfieldLayer : public CObject {
    PARVEL_CLASS(CPlayfieldLayer, CObject);

public:
    // Draws before a background layer is captured.
    static constexpr int32_t kFlattenDelay = 2;

    CPlayfieldLayer();
    // Unflattens (the screen lets go of the captured picture) and deletes the props.
    ~CPlayfieldLayer() override;

    // Drops the empty entries a file may leave.
    void AfterRead(PointerVisitor* fixUp) override;

    const DString& GetName() const { return m_Name; }
    void SetName(const DString& name) { m_Name = name; }
    bool IsVisible() const { return m_IsVisible; }
    void SetVisible(bool visible) { m_IsVisible = visible; }
    bool IsSelectedInEditor() const { return m_IsSelectedInEditor; }
    void SetSelectedInEditor(bool selected) { m_IsSelectedInEditor = selected; }
    bool FlattensIfNamedBackground() const { return m_FlattenIfNamedBackground; }
    void SetFlattenIfNamedBackground(bool flatten) { m_FlattenIfNamedBackground = flatten; }

    // Prop list.
    uint32_t GetPropCount() const { return m_Props.Count(); }
    // Null for an index at or past the count.
    CProp* GetProp(uint32_t index) const;
    // Inserts at the index (-1 or past the count appends), then activates the prop.
    void AddProp(std::unique_ptr<CProp> prop, int32_t index = -1);
    void DeletePropAt(uint32_t index);
    // The first equal entry is removed and the prop deleted; false when absent.
    bool DeleteProp(CProp* prop);
    // The first equal entry is removed; the caller takes the prop (null when absent).
    [[nodiscard]] std::unique_ptr<CProp> RemoveProp(CProp* prop);
    bool ContainsProp(const CProp* prop) const;
    // The prop's index in the list, -1 when absent.
    int32_t IndexOfProp(const CProp* prop) const;
    // Takes the prop at from out and puts it back at to (both below the count), without
    // activating it again: the drawing order changes, nothing else.
    void MovePropTo(uint32_t from, uint32_t to);
    void RemoveNullProps();
    // The nearest other prop of the same name, else the first one whose trailing number is one
    // more (Point09 then Point10); null without trailing digits or a match.
    CProp* FindNextNumberedProp(const CProp* prop) const;

    bool IsFlattened() const { return m_FlattenedFrame != nullptr; }
    // Copies the screen draw frame and makes it the screen's background picture.
    void Flatten();
    void Unflatten();
    int32_t GetFlattenCountdown() const { return m_FlattenCountdown; }

    // Per-frame passes, called by the layout.
    virtual void HandleInput(const CMessage& message);
    virtual void RunScripts(float dt);
    virtual void Update(float dt);
    virtual void UpdateParticles(float dt);
    virtual void UpdateCachedFrames(float dt);
    virtual void Activate();
    virtual void OnShown();
    virtual void OnHidden();
    virtual void Draw();
    virtual void DrawOverlay();
    virtual void DrawEditor();

protected:
    // Whether the pass leaves the prop out: marked for deletion (when asked), or standing in a
    // ghost recording that plays in place of gameplay.
    static bool IsSkipped(const CProp& prop, bool skipMarked);
    PropertyArray<std::unique_ptr<CProp>>& Props() { return m_Props; }

private:
    // Lowers the countdown; answers whether this draw captures the layer.
    bool CountDownToCapture();
    void DrawProps();

    int32_t m_FlattenCountdown = kFlattenDelay;
    std::unique_ptr<CFrame> m_FlattenedFrame;
    DString m_Name;
    bool m_FlattenIfNamedBackground = true;
    bool m_IsVisible = true;
    bool m_IsSelectedInEditor = false;
    PropertyArray<std::unique_ptr<CProp>> m_Props;
};
