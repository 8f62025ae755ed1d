/*
 * Ties props to shared style sheets by library index and keeps that index on a sheet the prop
 * accepts. Reading a prop and setting its index both end in ReplaceUnacceptedStyleSheet, which
 * tests the sheet against GetStyleSheetClass and falls back to FindFirstOfClass. The counting
 * expression compares the same index over the current layout.
 */
#include "props/interface/prop_style_sheet.h"

#include "objects/reflection/class_registration.h"
#include "props/playfield_layer.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"

PARVEL_REGISTER(CPropStyleSheet, 0.0f) {
    r.Abstract();
    r.String<&Self::m_Name>("Name");
    r.Float<&Self::m_ImageScale>("Gfx/Image Scale")
        .Default(1.0f)
        .Range(0, 10.0f)
        .Units("Ratio")
        .Help(
            "This changes the image scaling - not scale of anything else (speed or collision "
            "radius)\nDON'T USE THIS if an art piece is at the wrong resolution - only use it "
            "for testing or for small versions of big objects");
}

PARVEL_REGISTER(CPropStyleSheeted, 0.0f) {
    r.Abstract();
    r.ListItem<&Self::m_StyleSheet>("Style Sheet", GetPropStyleSheetLibrary)
        .Setter<&Self::StoreStyleSheetIndex>();
}

PARVEL_REGISTER(CExpressionNumberOfPropsUsingStyleSheet, 1.0f) {
    r.ListItem<&Self::m_StyleSheet>("Style Sheet", GetPropStyleSheetLibrary);
}

PropStyleSheetLibrary& GetPropStyleSheetLibrary() {
    static PropStyleSheetLibrary library;
    return library;
}

ListIndex PropStyleSheetLibrary::FindFirstOfClass(const ClassInfo* sheetClass) {
    const uint32_t count = GetCount();
    if (count < 2)
        return 0;
    // Starting at 1 leaves 0 free to mean that no sheet was found.
    for (uint32_t index = 1; index < count; ++index) {
        const CPropStyleSheet* sheet = GetByIndex(index);
        if (sheet != nullptr && sheet->IsKindOf(sheetClass))
            return index;
    }
    return 0;
}

const ClassInfo* CPropStyleSheeted::GetStyleSheetClass() const {
    return CPropStyleSheet::SGetClassInfo();
}

CPropStyleSheet* CPropStyleSheeted::GetStyleSheet() const {
    return GetPropStyleSheetLibrary().GetByIndex(m_StyleSheet);
}

ListIndex CPropStyleSheeted::SetStyleSheetIndex(ListIndex index) {
    m_StyleSheet = index;
    ReplaceUnacceptedStyleSheet();
    return m_StyleSheet;
}

void CPropStyleSheeted::AfterRead(PointerVisitor* fixUp) {
    // The base class finishes its reading first, and the index is checked afterwards.
    CProp::AfterRead(fixUp);
    ReplaceUnacceptedStyleSheet();
}

void CPropStyleSheeted::ReplaceUnacceptedStyleSheet() {
    // This call is virtual, so a derived prop's own sheet class decides which sheets pass.
    const ClassInfo* accepted = GetStyleSheetClass();
    const CPropStyleSheet* sheet = GetStyleSheet();
    // An index without a sheet counts as unaccepted too. The replacement may be 0, an entry that
    // was not tested, so users of GetStyleSheet still have to expect null or another class.
    if (sheet == nullptr || !sheet->IsKindOf(accepted))
        m_StyleSheet = GetPropStyleSheetLibrary().FindFirstOfClass(accepted);
}

void CExpressionNumberOfPropsUsingStyleSheet::Evaluate(ScriptContext& /*context*/,
                                                       CExpressionValue& out) {
    // Stays 0 when there is no current layout.
    int32_t count = 0;
    if (const CPlayfieldLayout* layout = GetCurrentPlayfieldLayout()) {
        const ClassInfo* sheeted = CPropStyleSheeted::SGetClassInfo();
        for (uint32_t l = 0; l < layout->GetLayerCount(); ++l) {
            const CPlayfieldLayer* layer = layout->GetLayer(l);
            if (layer == nullptr)
                continue;
            for (uint32_t p = 0; p < layer->GetPropCount(); ++p) {
                const CProp* prop = layer->GetProp(p);
                // The class test comes first because it makes the cast valid; props of derived
                // classes count as well.
                if (prop != nullptr && prop->IsKindOf(sheeted) &&
                    static_cast<const CPropStyleSheeted*>(prop)->GetStyleSheetIndex() ==
                        m_StyleSheet)
                    ++count;
            }
        }
    }
    out.SetInt(count);
}
