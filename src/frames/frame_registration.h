#pragma once
// The dynamic properties that every frame class carries, attached once at start-up (and on first
// use, for programs that draw before they start the engine). Frames keep their own colour table
// in "Palette", an owned CPaletteHolder saved and loaded with the frame's object file.

class ObjectProperty;

void RegisterFrameDynamicProperties();

// The "Palette" descriptor of CFrame and its subclasses.
const ObjectProperty& GetFramePaletteProperty();
