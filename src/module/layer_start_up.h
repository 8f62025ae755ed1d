#pragma once

// The process-start registrations of every layer, in the order that files depend on: the
// frames' and sequences' properties before anything is read, the shapes' drawing, the props'
// properties before their plug-ins, and the hooks through which the lower layers reach the game.
// StartGame runs it before the game's application is built. The registrations are made once per
// process; the hooks are installed at every call, so that a later start in the same process
// reaches the game through them even where something installed others meanwhile.

void RegisterAllLayers();
