#include "pixels/blit_type_list.h"

#include <algorithm>

#include "pixels/amplify_light_blit_type.h"
#include "pixels/black_bias_blit_type.h"
#include "pixels/blit_type.h"
#include "pixels/normal_blit_type.h"
#include "pixels/run_length_blits.h"
#include "pixels/screen_555_blit_types.h"
#include "pixels/screen_brightness_blit_types.h"
#include "pixels/transparent_mask_blit_type.h"

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

std::int32_t BlitTypeList::Add(std::string_view name, CBlitType* blitType) {
    m_Entries.push_back({std::string(name), blitType});
    return GetCount() - 1;
}

const char* BlitTypeList::GetName(std::int32_t index) const {
    if (index < 0 || index >= GetCount())
        return nullptr;
    return m_Entries[index].name.c_str();
}

std::string_view BlitTypeList::GetNameView(std::int32_t index) const {
    const char* name = GetName(index);
    return name ? std::string_view(name) : std::string_view();
}

CBlitType* BlitTypeList::GetItemData(std::int32_t index) const {
    if (index < 0 || index >= GetCount())
        return nullptr;
    return m_Entries[index].blitType;
}

std::int32_t BlitTypeList::Find(std::string_view name, std::int32_t hint) const {
    if (hint >= 0 && hint < GetCount() && EqualsIgnoringCase(m_Entries[hint].name, name))
        return hint;
    for (std::int32_t i = 0; i < GetCount(); ++i) {
        if (EqualsIgnoringCase(m_Entries[i].name, name))
            return i;
    }
    return kNotFound;
}

std::int32_t BlitTypeList::IndexOfData(const CBlitType* blitType) const {
    for (std::int32_t i = 0; i < GetCount(); ++i) {
        if (m_Entries[i].blitType == blitType)
            return i;
    }
    return kNotFound;
}

CBlitType* BlitTypeList::FindBlitType(std::string_view name) const {
    return GetItemData(Find(name));
}

BlitTypeList& GetBlitTypeList() {
    static BlitTypeList list;
    return list;
}

void RegisterBlitTypes() {
    // Named blit types, in the order that caches store.
    struct Named {
        std::string_view name;
        CBlitType* blitType;
    };
    const Named named[] = {
        {"Transparent Mask", &TransparentMaskBlitType}, {"Normal", &NormalBlitType},
        {"Blend Amplify Light", &AmplifyLightBlitType}, {"Blend Black Bias", &BlackBiasBlitType},
        {"Blend Test Light", &TestLightBlitType},
    };
    // Blit types that their owners use directly.
    CBlitType* const unnamed[] = {
        &BrightenBlitType16,  &DarkenBlitType16,  &CopyBlitType555,
        &BrightenBlitType555, &DarkenBlitType555,
    };

    for (const Named& entry : named)
        entry.blitType->AddFunctions();
    AddMaskRunLengthFunctions(TransparentMaskBlitType);
    AddNormalRunLengthFunctions(NormalBlitType);
    for (CBlitType* blitType : unnamed)
        blitType->AddFunctions();

    BlitTypeList& list = GetBlitTypeList();
    if (list.GetCount() == 0) {
        for (const Named& entry : named)
            list.Add(entry.name, entry.blitType);
    }
}
