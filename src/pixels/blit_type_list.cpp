/*
 * Keeps the process's one table of named blend modes and fills it along with the function tables
 * of the blit types. The list stores each object's address as an integer data word, so lookups by
 * index or name cast the word back to a pointer, and the reverse lookup searches for the address
 * as a word. RegisterBlitTypes has to run before a lookup can find anything.
 */
#include "pixels/blit_type_list.h"

#include "pixels/amplify_light_blit_type.h"
#include "pixels/black_bias_blit_type.h"
#include "pixels/blit_type.h"
#include "pixels/normal_blit_type.h"
#include "pixels/run_length_blits.h"
#include "pixels/screen_555_blit_types.h"
#include "pixels/screen_brightness_blit_types.h"
#include "pixels/transparent_mask_blit_type.h"

DynamicVirtualArray& GetBlitTypeList() {
    static DynamicVirtualArray list;
    return list;
}

CBlitType* GetBlitTypeAt(int index) {
    const DynamicVirtualArray& list = GetBlitTypeList();
    // The sign is tested before the cast, because -1 would become 4294967295 as an unsigned
    // number. An index outside the list gives null.
    if (index < 0 || static_cast<std::uint32_t>(index) >= list.GetCount())
        return nullptr;
    return reinterpret_cast<CBlitType*>(list.GetItemData(static_cast<std::uint32_t>(index)));
}

CBlitType* FindBlitType(const char* name) {
    return GetBlitTypeAt(GetBlitTypeList().Find(name));
}

int IndexOfBlitType(const CBlitType* blitType) {
    return GetBlitTypeList().IndexOfData(reinterpret_cast<std::uintptr_t>(blitType));
}

void RegisterBlitTypes() {
    // Named blit types, in the order that caches store.
    struct Named {
        const char* name;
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

    DynamicVirtualArray& list = GetBlitTypeList();
    // The function tables above are built on every call, but names are added only while the list
    // is empty, so a second call makes no duplicates and stored indices keep their meaning.
    if (list.GetCount() == 0) {
        for (const Named& entry : named)
            list.AddCStr(entry.name, reinterpret_cast<std::uintptr_t>(entry.blitType));
    }
}
