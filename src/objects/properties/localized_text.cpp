#include "objects/properties/localized_text.h"

#include "foundation/localization/localization.h"

void LocalizedText::SetSource(const DString& source) {
    m_Source = source;
    Refresh();
}

void LocalizedText::Refresh() {
    m_Displayed = m_Source;
    if (m_Displayed.IsNotEmpty())
        CLocalization::Get().Localize(m_Displayed, nullptr, 0);
}
