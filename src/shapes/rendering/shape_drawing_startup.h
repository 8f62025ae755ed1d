#pragma once
// Start-up of the shape renderers: attaches the rendering-buffer frame property to every frame
// class and lets the frames' smooth line stroke 32-bit frames with the outline renderer. The
// program's start-up calls it once, before anything draws; calling it again changes nothing.

void StartShapeDrawing();
