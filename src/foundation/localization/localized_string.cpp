#include "foundation/localization/localized_string.h"

#include <algorithm>

#include "foundation/localization/localization.h"

namespace {

std::vector<LocalizableText>& Registry() {
    static std::vector<LocalizableText> texts;
    return texts;
}

}  // namespace

const std::vector<LocalizableText>& GetLocalizableTexts() {
    return Registry();
}

CLocalizedString::CLocalizedString(const char* english, const char* comment, uint32_t flags)
    : m_Text(english), m_English(english) {
    if (m_Text.IsNotEmpty())
        Registry().push_back({&m_Text, english, comment, flags});
}

CLocalizedString::~CLocalizedString() {
    std::erase_if(Registry(), [this](const LocalizableText& t) { return t.text == &m_Text; });
}
