// Under the leak checker: allocations that the desktop's libraries keep to the end of the process
// by design are theirs, not ours. The checker asks every program for this list by this name.

#ifdef PARVEL_SANITIZE

extern "C" [[gnu::visibility("default"), gnu::used]] const char* __lsan_default_suppressions() {
    // The message bus that SDL asks about the screen saver and input methods is never shut down.
    return "leak:libdbus-1.so\n";
}

#endif
