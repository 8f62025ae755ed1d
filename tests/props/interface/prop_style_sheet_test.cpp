#include <gtest/gtest.h>

#include <memory>

#include "props/interface/prop_style_sheet.h"
#include "props/playfield_layer.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "support/props/interface_fixtures.h"
#include "support/props/layout_text.h"
#include "support/props/prop_fixtures.h"

namespace {

// The environment's library: the plain sheet at 0, the other kind at 1.
constexpr ListIndex kPlainSheet = 0;
constexpr ListIndex kOtherSheet = 1;

TEST(PropStyleSheets, FirstOfClassSkipsEntryZeroAndNeedsTwoEntries) {
    PropStyleSheetLibrary& library = GetPropStyleSheetLibrary();
    ASSERT_EQ(library.GetCount(), 2u);
    EXPECT_EQ(library.FindFirstOfClass(CTestOtherPropStyleSheet::SGetClassInfo()), kOtherSheet);
    EXPECT_EQ(library.FindFirstOfClass(CPropStyleSheet::SGetClassInfo()), kOtherSheet);
    // Only entry 0 is of this class, and entry 0 is never tested.
    EXPECT_EQ(library.FindFirstOfClass(CTestPropStyleSheet::SGetClassInfo()), 0u);

    PropStyleSheetLibrary single;
    ASSERT_GE(single.AddLoadedItem(std::make_unique<CTestOtherPropStyleSheet>(), "Only"), 0);
    EXPECT_EQ(single.FindFirstOfClass(CTestOtherPropStyleSheet::SGetClassInfo()), 0u);
}

TEST(PropStyleSheets, APropKeepsOnlySheetsOfItsClass) {
    CTestStyleSheetedProp prop;
    EXPECT_EQ(prop.SetStyleSheetIndex(kOtherSheet), kOtherSheet);
    EXPECT_EQ(prop.SetStyleSheetIndex(kPlainSheet), kOtherSheet);

    // A file that names a sheet of another kind reads back as the first of the prop's kind.
    std::unique_ptr<CObject> read = fixtures::ReadPropObjectText(
        "CTestStyleSheetedProp\n{\nName=Sheeted\nStyle Sheet=Interface Tests/Plain\n}\n");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(static_cast<CTestStyleSheetedProp&>(*read).GetStyleSheetIndex(), kOtherSheet);
}

TEST(PropStyleSheets, CountsUsersOfTheCurrentLayoutByIndex) {
    fixtures::RegisterPropsForTests();
    CExpressionNumberOfPropsUsingStyleSheet count;
    count.SetStyleSheetIndex(kOtherSheet);
    CExpressionValue value;
    CExpression::EvaluateImmediately(&count, value, nullptr, 0);
    EXPECT_EQ(value.GetInt(), 0);

    ASSERT_GE(GetPlayfieldLayoutLibrary().AddLoadedItem(
                  fixtures::ReadAsLayout(fixtures::LayoutText("Sheets", "One:A|Two:B")),
                  "Interface Tests/Sheets"),
              0);
    ASSERT_TRUE(GetPlayfieldStack().PushByName("Interface Tests/Sheets"));
    CPlayfieldLayout* layout = GetPlayfieldStack().GetTopLayout();
    ASSERT_NE(layout, nullptr);
    for (ListIndex sheet : {kOtherSheet, kOtherSheet, kPlainSheet}) {
        auto prop = std::make_unique<CTestStyleSheetedProp>();
        (void)prop->SetStyleSheetIndex(sheet);
        layout->GetLayer(sheet == kPlainSheet ? 0 : 1)->AddProp(std::move(prop));
    }
    GetPlayfieldStack().Update(0);
    CExpression::EvaluateImmediately(&count, value, nullptr, 0);
    // The prop given the plain sheet was moved to the other one, so all three count.
    EXPECT_EQ(value.GetInt(), 3);
    count.SetStyleSheetIndex(kPlainSheet);
    CExpression::EvaluateImmediately(&count, value, nullptr, 0);
    EXPECT_EQ(value.GetInt(), 0);
    GetPlayfieldStack().Clear();
}

}  // namespace
