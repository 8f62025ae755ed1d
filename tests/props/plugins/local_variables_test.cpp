/*
 * Checks the named values that a prop can carry, through the free functions and also through the
 * script statement and expression that reach them. Values go in by name, are read back by the
 * fixture's Read helper, and are compared by type as well as content, since a set may change the
 * type. The last test follows one value from a statement into the prop, through a clone, and out
 * through an expression.
 */
#include "props/plugins/local_variables.h"

#include <gtest/gtest.h>

#include <memory>

#include "props/plugins/prop_plugins.h"
#include "props/prop.h"
#include "script/statement.h"
#include "support/props/prop_fixtures.h"

namespace {

class LocalVariablesTest : public testing::Test {
protected:
    void SetUp() override { RegisterPropPlugins(); }

    static CExpressionValue Read(CProp* prop, const char* name, bool expectFound) {
        CExpressionValue value;
        // The 99 is a marker. A read that finds nothing must overwrite it, which the test for a
        // missing name sees as a change from integer to an empty string.
        value.SetInt(99);
        EXPECT_EQ(GetPropLocalVariable(prop, name, value), expectFound) << name;
        return value;
    }
};

TEST_F(LocalVariablesTest, NamesIgnoreCaseAndASetReplacesTheTypeInPlace) {
    CTestLogProp prop;
    CExpressionValue five;
    five.SetInt(5);
    SetPropLocalVariable(&prop, "Score", five);
    CExpressionValue read = Read(&prop, "score", true);
    EXPECT_EQ(read.GetType(), ExpressionValueType::kInteger);
    EXPECT_EQ(read.GetInt(), 5);

    CExpressionValue text;
    text.SetString(DString("high"));
    SetPropLocalVariable(&prop, "SCORE", text);
    // Passing false asks for the plug-in without creating one. A count of 1 then shows that
    // "Score" and "SCORE" share one entry.
    CPropPluginLocalVariables* plugin = GetPropLocalVariablesPlugin(prop, false);
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->GetCount(), 1u);
    read = Read(&prop, "Score", true);
    EXPECT_EQ(read.GetType(), ExpressionValueType::kString);
    EXPECT_STREQ(read.GetString().CStr(), "high");
}

TEST_F(LocalVariablesTest, ReadingWhatWasNeverSetGivesAnEmptyTextAndCreatesNothing) {
    CTestLogProp prop;
    const CExpressionValue missing = Read(&prop, "Lives", false);
    EXPECT_EQ(missing.GetType(), ExpressionValueType::kString);
    EXPECT_TRUE(missing.GetString().IsEmpty());
    // The failed read must not have attached a plug-in as a side effect.
    EXPECT_EQ(GetPropLocalVariablesPlugin(prop, false), nullptr);
    EXPECT_EQ(Read(nullptr, "Lives", false).GetType(), ExpressionValueType::kString);
}

TEST_F(LocalVariablesTest, AClonedPropCarriesCopiesAndTheStatementAndExpressionUseTheOwner) {
    std::unique_ptr<CObject> read =
        fixtures::ReadPropObjectText("CTestLogProp\n{\nName=Holder\n}\n");
    ASSERT_NE(read, nullptr);
    auto& prop = static_cast<CProp&>(*read);

    std::unique_ptr<CObject> statement = fixtures::ReadPropObjectText(
        "CStatementSetPropLocalVariable\n{\nVariable Name=Level\n"
        "Value=CExpressionNumber\n{\nValue=2.5\n}\n}\n");
    ASSERT_NE(statement, nullptr);
    // The statement has to run before the clone is made, because the copy gets its Level from what
    // the prop holds at that moment.
    CStatement::ExecuteImmediately(static_cast<CStatement*>(statement.get()), &prop, 0);

    std::unique_ptr<CObject> copy = prop.Clone();
    // Overwriting the original after cloning tells a copied value from a shared one: the copy must
    // still give 2.5.
    SetPropLocalVariable(&prop, "Level", CExpressionValue());
    std::unique_ptr<CObject> expression = fixtures::ReadPropObjectText(
        "CExpressionGetPropLocalVariable\n{\nVariable Name=LEVEL\n}\n");
    ASSERT_NE(expression, nullptr);
    CExpressionValue value;
    CExpression::EvaluateImmediately(static_cast<CExpression*>(expression.get()), value, copy.get(),
                                     0);
    EXPECT_EQ(value.GetType(), ExpressionValueType::kFloat);
    EXPECT_EQ(value.GetFloat(), 2.5f);

    // The value still holds 2.5 from the evaluation above, so an empty text here shows that
    // evaluating without an owner clears the result.
    CExpression::EvaluateImmediately(static_cast<CExpression*>(expression.get()), value, nullptr,
                                     0);
    EXPECT_TRUE(value.GetString().IsEmpty());
}

}  // namespace
