#pragma once
// A live worm crawling over the open primitives of one glyph. The level in progress's worm list
// owns the worms, so they are saved with a suspended game; the level's update moves them and its
// drawing draws them.

#include "objects/properties/list_item_property.h"
#include "objects/reflection/object.h"

class CParvelWorm : public CObject {
    PARVEL_CLASS(CParvelWorm, CObject);

public:
    CParvelWorm();
    ~CParvelWorm() override;

    virtual void Update(float dt);
    virtual void Draw();
    virtual void MarkDirty();

    // "Debug/Style Sheet": the worm's kind.
    ListIndex GetStyleSheetIndex() const { return m_StyleSheet; }
    void SetStyleSheetIndex(ListIndex index) { m_StyleSheet = index; }
    bool IsMarkedForDeletion() const { return m_MarkedForDeletion; }
    void MarkForDeletion() { m_MarkedForDeletion = true; }

private:
    ListIndex m_StyleSheet = 0;
    bool m_MarkedForDeletion = false;
};
