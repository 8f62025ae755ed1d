/*
 * Registers the test classes, measures what drawing left in a frame, and enters fonts and style
 * sheets in the shared libraries. Items go in by name and once, so the font functions can be
 * called from any test in any order. Two objects made during static initialisation tie the style
 * sheets to the test run: one hands over the function that adds them, the other empties their
 * library at the end.
 */
#include "support/props/interface_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "frames/dirty/dirty_rect_frame.h"
#include "objects/reflection/class_registration.h"
#include "shapes/fonts/font_library.h"
#include "support/content_keeper.h"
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
    // A statement made without Counting has a null counter; it counts nothing but still finishes.
    if (counter != nullptr)
        ++*counter;
    Finish(context);
}

// The statement borrows the pointer, so the integer must outlive its last run.
std::unique_ptr<CTestCountStatement> CTestCountStatement::Counting(int* runs) {
    auto statement = std::make_unique<CTestCountStatement>();
    statement->counter = runs;
    return statement;
}

namespace fixtures {

namespace {

// Takes ownership in either case: when the name exists, the new item is freed and the library
// keeps the old one.
template <typename Library>
void AddItemOnce(Library& library, const char* name, std::unique_ptr<CObject> item) {
    if (library.Find(name) < 0) [[maybe_unused]]
        const int index = library.AddLoadedItem(std::move(item), name);
}

// As the content does, the font library begins with "!None", which buttons take for no font.
void AddFontOnce(const char* name, std::unique_ptr<CFont> font) {
    CFontLibrary& fonts = GetFontLibrary();
    // Tests the count, not the name, because the entry has to come first; once any font is in, it
    // is too late to add it.
    if (fonts.GetCount() == 0)
        AddItemOnce(fonts, "!None", std::make_unique<CFont>());
    AddItemOnce(fonts, name, std::move(font));
}

}  // namespace

namespace {

// Looks at the first three bytes of the pixel and not at the fourth, so opaque black counts as
// empty. The position must lie inside the frame.
bool HasColour(const CFrame& frame, std::int32_t x, std::int32_t y) {
    const std::uint8_t* pixel = frame.PixelAddress(x, y);
    return pixel[0] != 0 || pixel[1] != 0 || pixel[2] != 0;
}

}  // namespace

// Gaps do not split the span: colour in columns 3, 4 and 9 gives (3, 10), and the difference of
// the two is the width. The row must lie inside the frame.
std::pair<std::int32_t, std::int32_t> ColouredColumns(const CFrame& frame, std::int32_t row) {
    std::int32_t first = -1;
    std::int32_t last = -1;
    for (std::int32_t x = 0; x < static_cast<std::int32_t>(frame.GetWidth()); ++x) {
        if (HasColour(frame, x, row)) {
            first = first < 0 ? x : first;
            last = x + 1;
        }
    }
    return {first, last};
}

std::pair<std::int32_t, std::int32_t> ColouredRows(const CFrame& frame, std::int32_t column) {
    std::int32_t first = -1;
    std::int32_t last = -1;
    for (std::int32_t y = 0; y < static_cast<std::int32_t>(frame.GetHeight()); ++y) {
        if (HasColour(frame, column, y)) {
            first = first < 0 ? y : first;
            last = y + 1;
        }
    }
    return {first, last};
}

IRect DirtyUnion(const CDirtyRectFrame& screen) {
    RectArray rects;
    screen.GetDirtyRects(rects, CDirtyRectFrame::kOwnGrid);
    IRect all{0, 0, 0, 0};
    bool any = false;
    for (const IRect& rect : rects.Span()) {
        // The flag makes the first rectangle replace the zero start value. Joining with it would
        // stretch a lone (10, 10, 20, 20) to (0, 0, 20, 20).
        all = any ? IRect{std::min(all.left, rect.left), std::min(all.top, rect.top),
                          std::max(all.right, rect.right), std::max(all.bottom, rect.bottom)}
                  : rect;
        any = true;
    }
    return all;
}

// Builds a font on every call, but after the first one AddFontOnce drops it; the index comes from
// the lookup by name.
ListIndex BoxFontIndex() {
    auto font = std::make_unique<BoxFont>();
    font->SetPointSize(static_cast<float>(kBoxFontPointSize));
    AddFontOnce(kBoxFontName, std::move(font));
    return static_cast<ListIndex>(GetFontLibrary().Find(kBoxFontName));
}

ListIndex SansFontIndex() {
    auto font = std::make_unique<CFont>();
    font->SetPointSize(kSansPointSize);
    // White glyphs have colour bytes other than 0, which HasColour needs to find them on black.
    font->SetGeneratedColor(ColorValue(255, 255, 255, 255));
    AddFontOnce(kSansFontName, std::move(font));
    return static_cast<ListIndex>(GetFontLibrary().Find(kSansFontName));
}

namespace {

// Every test program from the props layer up: two sheets of each test kind in the style-sheet
// library, as the class walk needs two items in each list.
void AddTestStyleSheets() {
    PropStyleSheetLibrary& sheets = GetPropStyleSheetLibrary();
    AddItemOnce(sheets, "Interface Tests/Plain", std::make_unique<CTestPropStyleSheet>());
    AddItemOnce(sheets, "Interface Tests/Other", std::make_unique<CTestOtherPropStyleSheet>());
}

class InterfaceEnvironment : public testing::Environment {
public:
    // Empties the library after the last test, while the program still runs, instead of leaving
    // the sheets to static destruction.
    void TearDown() override { GetPropStyleSheetLibrary().ClearEntries(); }
};

// The test framework takes ownership of the environment and deletes it, so no code here may. The
// initialiser runs before main, in time for the tests to start.
[[maybe_unused]] testing::Environment* const s_Environment =
    testing::AddGlobalTestEnvironment(new InterfaceEnvironment);
// AddTestStyleSheets can run again and again, since AddItemOnce skips the names that are present.
[[maybe_unused]] const bool s_Kept = KeepContentForEveryTest(&AddTestStyleSheets);

}  // namespace
}  // namespace fixtures
