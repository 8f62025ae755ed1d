#include "support/props/interface_fixtures.h"

#include <gtest/gtest.h>

#include "objects/reflection/class_registration.h"
#include "shapes/fonts/font_library.h"
#include "support/shapes/font_fixtures.h"

PARVEL_REGISTER(CTestPropStyleSheet, 1.0f) {}
PARVEL_REGISTER(CTestOtherPropStyleSheet, 1.0f) {}
PARVEL_REGISTER(CTestStyleSheetedProp, 1.0f) {}
PARVEL_REGISTER(CTestValueExpression, 1.0f) {}
PARVEL_REGISTER(CTestCountStatement, 1.0f) {}

void CTestValueExpression::Evaluate(ScriptContext& /*context*/, CExpressionValue& out) {
    out = value;
}

std::unique_ptr<CTestValueExpression> CTestValueExpression::Int(std::int32_t number) {
    auto expression = std::make_unique<CTestValueExpression>();
    expression->value.SetInt(number);
    return expression;
}

std::unique_ptr<CTestValueExpression> CTestValueExpression::Text(const char* text) {
    auto expression = std::make_unique<CTestValueExpression>();
    expression->value.SetString(DString(text));
    return expression;
}

void CTestCountStatement::Execute(ScriptContext& context) {
    if (counter != nullptr)
        ++*counter;
    Finish(context);
}

std::unique_ptr<CTestCountStatement> CTestCountStatement::Counting(int* runs) {
    auto statement = std::make_unique<CTestCountStatement>();
    statement->counter = runs;
    return statement;
}

namespace fixtures {

namespace {

template <typename Library>
void AddItemOnce(Library& library, const char* name, std::unique_ptr<CObject> item) {
    if (library.Find(name) < 0) [[maybe_unused]]
        const int index = library.AddLoadedItem(std::move(item), name);
}

}  // namespace

ListIndex BoxFontIndex() {
    auto font = std::make_unique<BoxFont>();
    font->SetPointSize(static_cast<float>(kBoxFontPointSize));
    AddItemOnce(GetFontLibrary(), kBoxFontName, std::move(font));
    return static_cast<ListIndex>(GetFontLibrary().Find(kBoxFontName));
}

namespace {

// Every test program from the props layer up: two sheets of each test kind in the style-sheet
// library, as the class walk needs two items in each list.
class InterfaceEnvironment : public testing::Environment {
public:
    void SetUp() override {
        PropStyleSheetLibrary& sheets = GetPropStyleSheetLibrary();
        AddItemOnce(sheets, "Interface Tests/Plain", std::make_unique<CTestPropStyleSheet>());
        AddItemOnce(sheets, "Interface Tests/Other", std::make_unique<CTestOtherPropStyleSheet>());
    }
    void TearDown() override { GetPropStyleSheetLibrary().ClearEntries(); }
};

[[maybe_unused]] testing::Environment* const s_Environment =
    testing::AddGlobalTestEnvironment(new InterfaceEnvironment);

}  // namespace
}  // namespace fixtures
