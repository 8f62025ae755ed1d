#pragma once
// Prop style sheets: shared, named descriptions of how a kind of prop looks. A style-sheeted prop
// names one sheet of the prop-style-sheet library instead of carrying the settings itself, so
// that many props on many screens share one description. CPropStyleSheet and CPropStyleSheeted
// are the abstract bases; a kind of prop with its own sheet derives from both and answers its
// sheet class from GetStyleSheetClass. The library owns the sheets; a prop holds only the index.

#include "objects/libraries/object_library.h"
#include "objects/properties/list_item_property.h"
#include "props/prop.h"
#include "script/expression.h"

class CPropStyleSheet : public CObject {
    PARVEL_CLASS(CPropStyleSheet, CObject);

public:
    const DString& GetName() const { return m_Name; }
    void SetName(const DString& name) { m_Name = name; }
    // Read by no code of the bases; a derived prop may scale its images by it.
    float GetImageScale() const { return m_ImageScale; }

private:
    DString m_Name;
    float m_ImageScale = 1.0f;
};

class PropStyleSheetLibrary final : public ObjectLibraryOf<CPropStyleSheet> {
public:
    static constexpr const char* kTypeName = "PropStyleSheet";
    static constexpr const char* kFolder = "Resources/PropStyleSheets";
    PropStyleSheetLibrary() : ObjectLibraryOf(kTypeName) {}

    // The first entry from index 1 on whose sheet is of the class or derives from it (loading
    // each on the way); 0 when none is, or when the library holds fewer than two entries. Entry
    // 0 is never tested.
    ListIndex FindFirstOfClass(const ClassInfo* sheetClass);
};

// Built on first use; the content set-up registers it under its type name and folder.
PropStyleSheetLibrary& GetPropStyleSheetLibrary();

class CPropStyleSheeted : public CProp {
    PARVEL_CLASS(CPropStyleSheeted, CProp);

public:
    // A sheet of the wrong class read from a file is replaced by the first accepted one.
    void AfterRead(PointerVisitor* fixUp) override;
    // The class of sheet the prop accepts; a subclass answers its own sheet class.
    virtual const ClassInfo* GetStyleSheetClass() const;

    // The library's entry at the stored index, loaded on first use.
    CPropStyleSheet* GetStyleSheet() const;
    ListIndex GetStyleSheetIndex() const { return m_StyleSheet; }
    // Stores the index, replaced by the first accepted sheet when it names one of another
    // class; answers the stored index.
    ListIndex SetStyleSheetIndex(ListIndex index);

private:
    // The setter of "Style Sheet", for the editor and files.
    void StoreStyleSheetIndex(ListIndex index) { (void)SetStyleSheetIndex(index); }
    void ReplaceUnacceptedStyleSheet();

    ListIndex m_StyleSheet = 0;
};

// How many props of the current layout use the sheet, counted by library index over every layer.
class CExpressionNumberOfPropsUsingStyleSheet : public CExpression {
    PARVEL_CLASS(CExpressionNumberOfPropsUsingStyleSheet, CExpression);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;
    void SetStyleSheetIndex(ListIndex index) { m_StyleSheet = index; }

private:
    ListIndex m_StyleSheet = 0;
};
