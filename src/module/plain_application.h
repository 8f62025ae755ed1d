#pragma once

// The application the module runs until the game's own is wired in: the engine start-up and
// clock of CGameBase over a plain picture, so that the window, input and closing work end to end.

#include <memory>

class CGameBase;

std::unique_ptr<CGameBase> StartPlainApplication();
