#pragma once

// The shell's texts that the localisation table translates, made at process start. The window
// toolkit uses "Close", "OK" and the transparency toggle; the build display uses the rest.

#include "foundation/localization/localized_string.h"

extern const CLocalizedString kTextVersion;
extern const CLocalizedString kTextBuild;
extern const CLocalizedString kTextNoKeyMapping;
// The name of the table's language, which each translation replaces with its own.
extern const CLocalizedString kTextLanguageName;
extern const CLocalizedString kTextClose;
extern const CLocalizedString kTextOk;
// The short label of the transparency toggle.
extern const CLocalizedString kTextTransparentShort;
extern const CLocalizedString kTextTransparentBackgroundToggle;
