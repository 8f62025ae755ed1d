#pragma once
// The date and time of the build and the version text.

#include <ctime>

class DString;

// As the build tools write them: "Mmm dd yyyy hh:mm:ss".
const char* GetBuildDateText();
// That date and time as a calendar time of the local zone, without daylight saving.
std::time_t GetBuildTime();
// "1.0", the localised word "Build" and the build number: "1.0 Build 1" in English.
DString GetVersionText();
