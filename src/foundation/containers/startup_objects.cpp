/*
 * Builds the text from the first argument and ignores the other two.
 */
#include "foundation/containers/startup_objects.h"

CUnlocalizedString::CUnlocalizedString(const char* text, const char*, uint32_t) : m_Text(text) {}
