#pragma once
// The process-wide flag that says the application has begun to shut down. Set once by the shell;
// never cleared. Code that would otherwise save or rebuild things skips that work while it is set.

void SetAppExiting();
bool IsAppExiting();
