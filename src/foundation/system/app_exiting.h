#pragma once
// The process-wide flag that says the application has begun to shut down. Set by the shell; code
// that would otherwise save or rebuild things skips that work while it is set. Only a new
// application built in the same process (the tests start the game more than once) clears it, so
// that it starts as it would in a process of its own.

void SetAppExiting();
void ClearAppExiting();
bool IsAppExiting();
