#include "foundation/system/app_exiting.h"

namespace {
bool g_AppExiting = false;
}

void SetAppExiting() {
    g_AppExiting = true;
}

bool IsAppExiting() {
    return g_AppExiting;
}
