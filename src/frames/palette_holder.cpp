/*
 * Registers the palette holder class; its accessors are inline in the header.
 */
#include "frames/palette_holder.h"

#include "objects/reflection/class_registration.h"

PARVEL_REGISTER(CPaletteHolder, 1.0f) {}
