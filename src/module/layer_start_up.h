#pragma once

// The process-start registrations of every layer, in the order that files depend on: the
// frames' and sequences' properties before anything is read, the shapes' drawing, the props'
// properties before their plug-ins, and the hooks through which the lower layers reach the game.
// StartGame runs it once before the game's application is built.

void RegisterAllLayers();
