#pragma once
// CBrowsableImage: the base of every item that the editor's image browsers draw (sequences,
// frames, glyphs, overlays): a small drawable that knows its bounds, is updated every frame and
// may take a click. The browser window that shows an item owns it and deletes the previous item
// when it is given a new one.

#include <cstdint>

#include "foundation/math/points.h"
#include "objects/libraries/item_view.h"
#include "pixels/frame_pixels.h"

class CFrameInterface;
class VirtualArray;

class CBrowsableImage : public ItemView {
public:
    // The list the item comes from (none for an item made for one object) and its index there.
    CBrowsableImage(VirtualArray* owner, std::uint32_t index) : m_Owner(owner), m_Index(index) {}

    // Draws the item with its origin point at the point.
    virtual void Draw(CFrameInterface& target, IntPoint point) = 0;
    virtual void Update(float seconds) = 0;
    // A click relative to the origin point; true when the item took it.
    virtual bool Click(int button, IntPoint point) {
        (void)button;
        (void)point;
        return false;
    }
    virtual void GetBounds(IRect& out) = 0;

    VirtualArray* GetOwner() const { return m_Owner; }
    std::uint32_t GetIndex() const { return m_Index; }

private:
    VirtualArray* m_Owner;
    std::uint32_t m_Index;
};
