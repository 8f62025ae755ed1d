#pragma once
// CPaletteHolder: the object that carries a frame's own colour table. A frame keeps one in its
// "Palette" property, so that the table is saved and loaded with the frame's object file and
// deleted with the frame.

#include "objects/reflection/object.h"
#include "pixels/palette.h"

class CPaletteHolder : public CObject {
    PARVEL_CLASS(CPaletteHolder, CObject);

public:
    Palette& GetPalette() { return m_Palette; }
    const Palette& GetPalette() const { return m_Palette; }

private:
    Palette m_Palette;  // created empty
};
