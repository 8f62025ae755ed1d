#include "foundation/system/app_exiting.h"

namespace {
bool g_AppExiting = false;
}

void SetAppExiting() {
    g_AppExiting = true;
}

void ClearAppExiting() {
    g_AppExiting = false;
}

bool IsAppExiting() {
    return g_AppExiting;
}
