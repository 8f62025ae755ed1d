#pragma once
// Fixtures of the interface prop tests: two concrete style sheets and a style-sheeted prop that
// takes only the second kind, a font of solid boxes in the font library for layouts that count
// pixels, and expressions and statements that tests set and count.

#include <cstdint>
#include <memory>
#include <utility>

#include "objects/properties/list_item_property.h"
#include "pixels/frame_pixels.h"
#include "props/interface/prop_style_sheet.h"
#include "script/expression.h"
#include "script/statement.h"

class CTestPropStyleSheet : public CPropStyleSheet {
    PARVEL_CLASS(CTestPropStyleSheet, CPropStyleSheet);
};

class CTestOtherPropStyleSheet : public CPropStyleSheet {
    PARVEL_CLASS(CTestOtherPropStyleSheet, CPropStyleSheet);
};

// Accepts only CTestOtherPropStyleSheet.
class CTestStyleSheetedProp : public CPropStyleSheeted {
    PARVEL_CLASS(CTestStyleSheetedProp, CPropStyleSheeted);

public:
    const ClassInfo* GetStyleSheetClass() const override {
        return CTestOtherPropStyleSheet::SGetClassInfo();
    }
};

// Answers the value a test put in it.
class CTestValueExpression : public CExpression {
    PARVEL_CLASS(CTestValueExpression, CExpression);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;
    static std::unique_ptr<CTestValueExpression> Int(std::int32_t value);
    static std::unique_ptr<CTestValueExpression> Text(const char* text);

    CExpressionValue value;
};

// Counts its runs in the counter it was given.
class CTestCountStatement : public CStatement {
    PARVEL_CLASS(CTestCountStatement, CStatement);

public:
    void Execute(ScriptContext& context) override;
    static std::unique_ptr<CTestCountStatement> Counting(int* counter);

    int* counter = nullptr;
};

namespace fixtures {

// Names of what InterfaceEnvironment enters in the libraries.
inline constexpr const char* kBoxFontName = "Interface Tests/Box Font";
inline constexpr std::uint32_t kBoxFontPointSize = 8;

// The library index of the font of boxes (each glyph 5 x 8 pixels), entered on first use.
ListIndex BoxFontIndex();
// A TrueType font of the test families at this point size, entered on first use.
inline constexpr const char* kSansFontName = "Interface Tests/Sans";
inline constexpr float kSansPointSize = 14;
ListIndex SansFontIndex();

}  // namespace fixtures

class CFrame;
class CDirtyRectFrame;

namespace fixtures {

// The columns of a row that hold colour (any of red, green, blue not 0): first and one past the
// last, or (-1, -1) when none do.
std::pair<std::int32_t, std::int32_t> ColouredColumns(const CFrame& frame, std::int32_t row);
// The same for the rows of a column.
std::pair<std::int32_t, std::int32_t> ColouredRows(const CFrame& frame, std::int32_t column);
// The union of the screen's own dirty rectangles; (0, 0, 0, 0) when nothing is dirty.
IRect DirtyUnion(const CDirtyRectFrame& screen);

}  // namespace fixtures
