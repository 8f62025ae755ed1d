/*
 * Keeps three lists of callbacks: for finding an object's file, for saving it and for telling
 * whether it can be saved. Each list is asked in the order of registration, and the first callback
 * that takes the object settles the matter. When none does, saving and the writable check fall
 * back on the file name lookup.
 */
#include "objects/libraries/object_file_names.h"

#include <vector>

#include "foundation/files/file_open.h"
#include "objects/files/object_file_access.h"

namespace {

// Made on first use, so a handler can be added even while another source file's statics are being
// initialised.
std::vector<ObjectFileNameHandler>& Handlers() {
    static std::vector<ObjectFileNameHandler> handlers;
    return handlers;
}

std::vector<ObjectSaveHandler>& SaveHandlers() {
    static std::vector<ObjectSaveHandler> handlers;
    return handlers;
}

}  // namespace

void AddObjectFileNameHandler(ObjectFileNameHandler handler) {
    if (handler)
        Handlers().push_back(handler);
}

bool GetObjectFileName(const CObject& object, DString* outPath) {
    for (ObjectFileNameHandler handler : Handlers()) {
        if (handler(object, outPath))
            return true;
    }
    return false;
}

void AddObjectSaveHandler(ObjectSaveHandler handler) {
    if (handler)
        SaveHandlers().push_back(handler);
}

bool SaveObject(CObject& object) {
    for (ObjectSaveHandler handler : SaveHandlers()) {
        bool saved = false;
        // The return value says whether the handler took the object, and saved says how it went. A
        // handler that takes the object and fails ends the call with false, without trying the
        // file path.
        if (handler(object, saved))
            return saved;
    }
    DString path;
    if (!GetObjectFileName(object, &path) || path.IsEmpty())
        return false;
    return SaveToFile(object, path.View(), 0);
}

namespace {

std::vector<ObjectWritableCheck>& WritableChecks() {
    static std::vector<ObjectWritableCheck> checks;
    return checks;
}

}  // namespace

void AddObjectWritableCheck(ObjectWritableCheck check) {
    if (check)
        WritableChecks().push_back(check);
}

bool CanSaveObject(const CObject& object) {
    for (ObjectWritableCheck check : WritableChecks()) {
        bool writable = false;
        if (check(object, writable))
            return writable;
    }
    DString path;
    // An object with no file path answers true here, while SaveObject answers false for it unless
    // a save handler takes it.
    if (!GetObjectFileName(object, &path) || path.IsEmpty())
        return true;
    return IsDataPathWritable(path.View(), 0);
}
