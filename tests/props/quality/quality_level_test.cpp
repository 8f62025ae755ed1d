/*
 * Checks how the program-wide library of quality levels picks, creates, steps and remembers its
 * current level. The library and the options section outlive a test, so the fixture empties the
 * library and makes it forget its choice before and after. The tests add named levels, trigger a
 * choice or a step, and read the outcome from the library, the stored option or script
 * expressions.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/settings/settings_section.h"
#include "objects/editor_hooks.h"
#include "props/quality/quality_level.h"
#include "script/expression.h"
#include "script/statement.h"
#include "support/game_folder.h"

namespace {

// Notes the address of the object to be saved and reports success without writing anything; the
// pointers are borrowed.
class SavingHooks : public EditorHooks {
public:
    bool SaveObject(CObject& object) override {
        saved.push_back(&object);
        return true;
    }
    std::vector<CObject*> saved;
};

class QualityLevelTest : public testing::Test {
protected:
    void SetUp() override {
        GetOptionsSection().SetFilePath(fixtures::GetGamePath("Quality.ini"));
        Library().ClearEntries();
        Library().ForgetCurrent();
        SetEditorHooks(&m_Hooks);
    }
    void TearDown() override {
        // The hooks are a member of this fixture, so they must be taken out before it is
        // destroyed.
        SetEditorHooks(nullptr);
        Library().ClearEntries();
        Library().ForgetCurrent();
    }

    static QualityLevelLibrary& Library() { return GetQualityLevelLibrary(); }
    // Levels entered under their names, each showing the same name.
    static void AddLevels(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            auto level = std::make_unique<CQualityLevel>();
            level->ResetToDefaults();
            level->SetName(DString(name));
            ASSERT_GE(Library().AddLoadedItem(std::move(level), name), 0);
        }
    }
    static std::string Stored() {
        DString text("(none)");
        GetOptionsSection().GetString(options::kQuality, text);
        return text.CStr();
    }
    static std::string CurrentName() {
        return Library().NameOf(Library().GetCurrentIndex()).CStr();
    }

    SavingHooks m_Hooks;
};

TEST_F(QualityLevelTest, TheFirstQueryChoosesFromTheSettingsThenTheProcessor) {
    struct Case {
        const char* stored;  // null: no "Quality" key
        int processorClass;
        const char* expected;
    };
    const Case cases[] = {
        {nullptr, 6, "Reduced"},
        {nullptr, 7, "Default"},
        {"Fancy", 3, "Fancy"},
        {"Gone", 9, "Fancy"},  // an unknown name falls back to the first level
    };
    for (const Case& c : cases) {
        Library().ClearEntries();
        Library().ForgetCurrent();
        // The list for "Gone" holds neither "Default" nor "Reduced", so its result can come from
        // the fallback but not from a choice between those two.
        AddLevels(c.stored != nullptr && std::string(c.stored) == "Gone"
                      ? std::initializer_list<const char*>{"Fancy", "Plain"}
                      : std::initializer_list<const char*>{"Default", "Fancy", "Reduced"});
        if (c.stored != nullptr)
            GetOptionsSection().SetString(options::kQuality, c.stored);
        // Reads the option, which therefore has to be stored beforehand. A stored "Fancy" wins
        // even with class 3.
        Library().ChooseCurrent(c.processorClass);
        EXPECT_EQ(CurrentName(), c.expected) << c.processorClass;
        GetOptionsSection().SetString(options::kQuality, "");
    }
}

TEST_F(QualityLevelTest, AnEmptyFolderGetsASavedDefaultLevel) {
    // This query must come first, since asking for the current index is what creates the level
    // counted below.
    EXPECT_EQ(Library().GetCurrentIndex(), 0u);
    ASSERT_EQ(Library().GetCount(), 1u);
    EXPECT_STREQ(Library().GetName(0), "Default");
    EXPECT_EQ(CurrentName(), "5 - Default");
    ASSERT_EQ(m_Hooks.saved.size(), 1u);
    EXPECT_EQ(m_Hooks.saved[0], Library().GetCurrent());
    EXPECT_TRUE(Library().GetCurrent()->AreDefaultObjectsFiltered());
}

TEST_F(QualityLevelTest, SwitchingWalksTheNamesInOrderAndIsRemembered) {
    AddLevels({"5 - Default", "1 - Low", "9 - High"});
    Library().SetCurrent(0);
    EXPECT_EQ(Stored(), "5 - Default");
    // Steps follow the names, not the indexes: the entries sit at 0, 1 and 2 as added, but by name
    // they run 1, 0, 2. From index 0 the next higher is index 2.
    Library().SelectNextHigher();
    EXPECT_EQ(CurrentName(), "9 - High");
    Library().SelectNextHigher();
    EXPECT_EQ(CurrentName(), "9 - High") << "nothing above the highest";
    Library().SelectNextLower();
    Library().SelectNextLower();
    EXPECT_EQ(CurrentName(), "1 - Low");
    EXPECT_EQ(Stored(), "1 - Low");

    CStatementSetCurrentQualityLevel statement;
    // The indexes run from 0 to 2, so 7 changes nothing, yet the statement still finishes.
    statement.SetQualityLevel(7);  // past the library
    CStatement::ExecuteImmediately(&statement, nullptr, 0);
    EXPECT_TRUE(statement.IsFinished());
    EXPECT_EQ(CurrentName(), "1 - Low");

    statement.SetQualityLevel(2);
    CStatement::ExecuteImmediately(&statement, nullptr, 0);
    CExpressionGetCurrentQualityLevelIndex current;
    CExpressionGetSpecificQualityLevelIndex high;
    high.SetQualityLevel(2);
    CExpressionValue a, b;
    CExpression::EvaluateImmediately(&current, a, nullptr, 0);
    CExpression::EvaluateImmediately(&high, b, nullptr, 0);
    EXPECT_EQ(a.GetInt(), 2);
    EXPECT_EQ(b.GetInt(), 2);
}

}  // namespace
