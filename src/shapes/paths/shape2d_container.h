#pragma once
// CShape2DContainer: a reflected object that holds one path as its stored property "Shape", so
// that paths live in object files and travel on the object clipboard (the shape editor copies and
// pastes them in this form). Whoever creates one owns it.

#include "objects/reflection/object.h"
#include "shapes/paths/shape2d_path.h"

class CShape2DContainer : public CObject {
    PARVEL_CLASS(CShape2DContainer, CObject);

public:
    Shape2DPath& GetPath() { return m_Shape; }
    const Shape2DPath& GetPath() const { return m_Shape; }

private:
    Shape2DPath m_Shape{Shape2DFillRule::NonZero, Shape2DPath::kDefaultCapacity};
};
