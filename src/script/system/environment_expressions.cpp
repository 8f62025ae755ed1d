/*
 * Gives scripts read-only values about the running state, the display and the build. Each Evaluate
 * reads its source afresh and writes one typed result to out: the state's time comes from the
 * script context, the idle time from the installed hooks and the display flags from the screen
 * frame. The build text joins a formatted date to a suffix looked up in the channel settings.
 */
#include "script/system/environment_expressions.h"

#include <ctime>

#include "app/screen_frame.h"
#include "foundation/profiling/build_info.h"
#include "foundation/settings/settings_section.h"
#include "objects/reflection/class_registration.h"
#include "script/system/application_hooks.h"

namespace {

constexpr const char* kChannelFile = "ChannelData.dat";
constexpr const char* kChannelSection = "Channel";
constexpr const char* kVersionSuffixKey = "Version Number Suffix";
constexpr const char* kDefaultVersionSuffix = "QZ";
constexpr int kYearsPerCentury = 100;
constexpr int kCalendarYearBase = 1900;

}  // namespace

PARVEL_REGISTER(CExpressionVariableSecondsExecutingCurrentState, 1.0f) {
    r.Category("Variable");
    r.DisplayName("Number Of Seconds In This State");
}

PARVEL_REGISTER(CExpressionNumberOfSecondsSinceMouseMoved, 1.0f) {
    r.Category("Variable");
}

PARVEL_REGISTER(CExpresionVSynchState, 1.0f) {
    r.Category("UI");
}

PARVEL_REGISTER(CExpresionIsFullScreenState, 1.0f) {
    r.Category("UI");
}

PARVEL_REGISTER(CExpressionBuildNumber, 1.0f) {}

SettingsSection& GetChannelDataSettings() {
    // Built at the first call and shared by all callers after it.
    static SettingsSection channel(kChannelFile, kChannelSection);
    return channel;
}

DString FormatBuildNumber(std::time_t buildTime, const DString& suffix) {
    std::tm date{};
    localtime_r(&buildTime, &date);
    DString text;
    // For 5 March 2024 and the suffix "QZ", tm_year is 124 and tm_mon is 2: (124 + 1900) % 100
    // gives 24, 2 + 1 gives 3, and the text is "240305-QZ". The date is local, so the time zone
    // can shift the day.
    text.Format("%02d%02d%02d-", (date.tm_year + kCalendarYearBase) % kYearsPerCentury,
                date.tm_mon + 1, date.tm_mday);
    text += suffix;
    return text;
}

void CExpressionVariableSecondsExecutingCurrentState::Evaluate(ScriptContext& context,
                                                               CExpressionValue& out) {
    out.SetFloat(context.timeInState);
}

void CExpressionNumberOfSecondsSinceMouseMoved::Evaluate(ScriptContext&, CExpressionValue& out) {
    out.SetFloat(GetScriptApplicationHooks().GetSecondsSinceMouseMoved());
}

void CExpresionVSynchState::Evaluate(ScriptContext&, CExpressionValue& out) {
    out.SetBool(CScreenFrame::Get().IsVSync());
}

void CExpresionIsFullScreenState::Evaluate(ScriptContext&, CExpressionValue& out) {
    out.SetBool(CScreenFrame::Get().IsFullScreen());
}

void CExpressionBuildNumber::Evaluate(ScriptContext&, CExpressionValue& out) {
    // Filled before the lookup, so the default stands unless the lookup replaces it.
    DString suffix(kDefaultVersionSuffix);
    GetChannelDataSettings().GetString(kVersionSuffixKey, suffix);
    out.SetString(FormatBuildNumber(GetBuildTime(), suffix));
}
