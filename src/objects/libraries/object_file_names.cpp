#include "objects/libraries/object_file_names.h"

#include <vector>

namespace {

std::vector<ObjectFileNameHandler>& Handlers() {
    static std::vector<ObjectFileNameHandler> handlers;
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
