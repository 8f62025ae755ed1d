/*
 * Checks name lookup, list numbering, copying and the report of an item that can't be found, for
 * lists built on VirtualArray. ProbedList records the indexes whose names a search fetched, so a
 * test can check the path of a binary search as well as its answer. The report tests go through
 * ReportOfMissing, which puts a lenient read policy in force so that a failed find leaves a text
 * to inspect. Where a failure is meant to end the program, EXPECT_EXIT runs the call in a child
 * process.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "objects/lists/dynamic_virtual_array.h"
#include "objects/lists/referrer_name.h"
#include "objects/lists/static_table_array.h"
#include "objects/read_policy.h"

namespace {

// A list that remembers which items a find looked at, and can claim a name and folder.
class ProbedList : public DynamicVirtualArray {
public:
    // Items keep the order given here, so a test of the binary search must pass its names already
    // sorted.
    explicit ProbedList(std::initializer_list<const char*> names, const char* listName = "",
                        const char* folder = nullptr)
        : m_ListName(listName), m_Folder(folder) {
        for (const char* name : names)
            AddCStr(name, 0);
    }
    // The index is noted before the base class is asked, so probes holds the fetches in the order
    // they happened.
    DString& GetNameString(DString& out, uint32_t index) const override {
        probes.push_back(static_cast<int>(index));
        return DynamicVirtualArray::GetNameString(out, index);
    }
    void GetListName(DString& out) const override { out = m_ListName; }
    const char* GetFolder() const override { return m_Folder; }

    // Mutable because the const GetNameString adds to it; tests clear it before each search they
    // measure.
    mutable std::vector<int> probes;

private:
    // Both are bare pointers that the list does not own, so pass literals or other text that
    // outlives it.
    const char* m_ListName;
    const char* m_Folder;
};

// The policy is local, so each call starts without a fault and the first fault is the one this
// find reports. The scope is declared after the policy and therefore ends before the policy is
// destroyed.
std::string ReportOfMissing(const VirtualArray& list, const char* name) {
    ReadPolicy lenient(ReadPolicy::OnFault::kFailRead);
    ReadPolicyScope scope(lenient);
    EXPECT_EQ(list.FindOrFail(name), VirtualArray::kNotFound);
    EXPECT_TRUE(lenient.HasFailed());
    return std::string(lenient.GetFirstFault().View());
}

}  // namespace

TEST(VirtualArray, FindsIgnoringCaseThenByFileNamePart) {
    DynamicVirtualArray list;
    list.AddCStr("BRICK", 1);
    list.AddCStr("Rooms/Red", 2);
    list.AddCStr("Walls/Stone", 3);
    // The numbers are expected indexes, -1 for a miss. "Chairs/Red" equals no whole name, but its
    // part after the slash equals that of "Rooms/Red", so the answer is 1. "Walls/Brick" finds the
    // plain "BRICK" at 0 the same way.
    const std::pair<const char*, int> cases[] = {
        {"brick", 0},        {"Walls/Brick", 0}, {"Chairs/Red", 1}, {"red", 1},
        {"Walls\\Stone", 2}, {"Stone", 2},       {"Marble", -1},
    };
    for (auto [name, expected] : cases)
        EXPECT_EQ(list.Find(name), expected) << name;
    // A right hint answers at once; a hint past the end is ignored.
    EXPECT_EQ(list.Find("walls/stone", 2), 2);
    EXPECT_EQ(list.Find("Rooms/Red", 7), 1);
}

TEST(VirtualArray, BinarySearchProbesTheHintOrTheMiddleAndStartsBangNamesAtZero) {
    // The names are in sorted order, with "!" before the letters, and take the indexes 0 to 6.
    ProbedList list({"!first", "Apple", "Brick", "Chalk", "Dune", "Ember", "Frost"});

    list.probes.clear();
    EXPECT_EQ(list.BinarySearch("chalk"), 3);
    EXPECT_EQ(list.probes, std::vector<int>{3});  // (7 - 1) / 2

    list.probes.clear();
    EXPECT_EQ(list.BinarySearch("Ember", 5), 5);
    // The hint is the answer, so one fetch is enough; without it the first probe would have been
    // 3.
    EXPECT_EQ(list.probes, std::vector<int>{5});

    list.probes.clear();
    EXPECT_EQ(list.BinarySearch("!first", 4), 0);
    // The hint of 4 is passed over for a name that starts with "!".
    EXPECT_EQ(list.probes, std::vector<int>{0});

    list.probes.clear();
    EXPECT_EQ(list.BinarySearch("Frost", 99), 6);  // a hint outside the list counts as none
    // Calling front() on an empty vector is undefined, so the test stops here if nothing was
    // probed.
    ASSERT_FALSE(list.probes.empty());
    EXPECT_EQ(list.probes.front(), 3);

    // A miss falls back to the file-name parts.
    EXPECT_EQ(list.SortedFind("Cliffs/Dune"), 4);
    EXPECT_EQ(list.BinarySearch("Zebra"), -1);
    // An empty list has no middle item; the answer is the same -1 as for a miss.
    EXPECT_EQ(DynamicVirtualArray().BinarySearch("Any"), -1);
}

TEST(VirtualArray, ListIndexesAreReusedLowestFirstOrFromTheFreeList) {
    std::vector<std::unique_ptr<DynamicVirtualArray>> lists;
    for (int i = 0; i < 6; ++i)
        lists.push_back(std::make_unique<DynamicVirtualArray>());
    // Other lists in the process take indexes too, so the test counts from the first one it gets.
    // The run of six consecutive indexes relies on no released index waiting for reuse.
    uint32_t first = lists[0]->GetListIndex();
    for (uint32_t i = 0; i < 6; ++i)
        EXPECT_EQ(lists[i]->GetListIndex(), first + i);

    lists[3].reset();  // not the highest: goes to the free list
    DynamicVirtualArray reused;
    EXPECT_EQ(reused.GetListIndex(), first + 3);

    lists[5].reset();  // the highest: the next index steps back
    DynamicVirtualArray lowered;
    // The free list was emptied by the list named reused, so this index comes from the
    // stepped-back counter. The next list then goes on to first + 6.
    EXPECT_EQ(lowered.GetListIndex(), first + 5);
    DynamicVirtualArray next;
    EXPECT_EQ(next.GetListIndex(), first + 6);
}

TEST(DynamicVirtualArray, CopiesNamesAndDataButNotNotesAndFlags) {
    DynamicVirtualArray list;
    list.AddCStr("One", 7);
    list.AddCStr("Two", 9);
    list.AddCStr("Again", 7);
    list.SetItemNote(0, "note");
    list.SetItemEnabled(1, false);
    // Items 0 and 2 both carry 7; the lower index wins.
    EXPECT_EQ(list.IndexOfData(7), 0);
    EXPECT_EQ(list.IndexOfData(8), -1);
    EXPECT_EQ(list.GetName(3), nullptr);

    DynamicVirtualArray copy(list);
    ASSERT_EQ(copy.GetCount(), 3u);
    EXPECT_STREQ(copy.GetName(1), "Two");
    EXPECT_EQ(copy.GetItemData(2), 7u);
    // The source has a note on item 0 and a disabled item 1, but the copy starts with neither.
    EXPECT_TRUE(copy.GetItemNote(0).IsEmpty());
    EXPECT_TRUE(copy.IsItemEnabled(1));
    EXPECT_NE(copy.GetListIndex(), list.GetListIndex());

    // The swap turns One, Two, Again into Again, Two, One. Removing index 1 closes the gap, so One
    // moves down from 2 to 1.
    copy.Swap(0, 2);
    copy.Remove(1);
    EXPECT_STREQ(copy.GetName(0), "Again");
    EXPECT_STREQ(copy.GetName(1), "One");
}

TEST(StaticTableArray, FindsNamesThenAlternativeNames) {
    // The record with the null name ends the table and is not counted, so five records give four
    // items. Its value 0 can't be the end mark, because "Linear" has that value as well.
    static const StaticTableRecord kShapes[] = {
        {0, "Linear", nullptr}, {1, "Bend In", "Ease In"}, {2, "Bend Out", nullptr},
        {3, "Sine", nullptr},   {0, nullptr, nullptr},
    };
    StaticTableArray shapes(kShapes);
    EXPECT_EQ(shapes.GetCount(), 4u);
    EXPECT_EQ(shapes.Find("sine"), 3);
    EXPECT_EQ(shapes.Find("ease in"), 1);
    EXPECT_EQ(shapes.Find("Curves/Bend Out"), 2);
    EXPECT_EQ(shapes.GetValue(2), 2u);
    // Past the last item GetName gives null, whereas GetNameString gives an empty text.
    EXPECT_EQ(shapes.GetName(4), nullptr);
    DString name;
    EXPECT_EQ(shapes.GetNameString(name, 9), "");
}

TEST(VirtualArrayReport, NamesTheItemTheListTheFolderAndTheReferrer) {
    ProbedList sounds({"Bell", "Gong"}, "Sounds", "Resources/Sounds");
    std::string report;
    {
        // The referrer applies only inside this block; after it the name is the default again,
        // which is why the report is declared outside.
        ReferrerNameScope referrer(DString("Levels/One.txt"));
        report = ReportOfMissing(sounds, "Horn");
    }
    // With position 0, rfind can match only at the start, so the result 0 means that the report
    // begins with this text.
    EXPECT_EQ(report.rfind("The game is looking for some data or a file but can not find it.  "
                           "The item we are looking for is \"Horn\" which should be in the "
                           "\"Sounds\" list located in the \"Resources/Sounds\" folder",
                           0),
              0u);
    EXPECT_NE(report.find("following items but \"Horn\" is missing:\r\n 0) Bell\r\n 1) Gong"),
              std::string::npos);
    EXPECT_NE(report.find("referenced by \"Levels/One.txt\""), std::string::npos);
    EXPECT_EQ(CurrentReferrerName(), "Program.EXE");

    // The default referrer is named in both explanations.
    std::string fromProgram = ReportOfMissing(sounds, "Horn");
    EXPECT_NE(fromProgram.find("possible \"Program.EXE\""), std::string::npos);
    EXPECT_NE(fromProgram.find("being used by \"Program.EXE\""), std::string::npos);
}

TEST(VirtualArrayReport, ListsAtMostTenItems) {
    // Each itemsEnd runs from the end of the item list into the next paragraph. Ten items are all
    // shown; with eleven, indexes 0 to 9 are shown and dots stand for the last.
    const struct {
        int count;
        const char* itemsEnd;
    } cases[] = {
        {0, "\r\n\r\n***List contains no items*** \r\n\r\nThe item"},
        {10, " 9) Item9\r\n\r\nThe item"},
        {11, " 9) Item9\r\n ...\r\n\r\nThe item"},
    };
    for (const auto& c : cases) {
        DynamicVirtualArray list;
        for (int i = 0; i < c.count; ++i)
            list.Add(DString(("Item" + std::to_string(i)).c_str()));
        std::string report = ReportOfMissing(list, "Missing");
        EXPECT_NE(report.find(c.itemsEnd), std::string::npos) << c.count;
        EXPECT_EQ(report.find("10) "), std::string::npos) << c.count;
    }
    DynamicVirtualArray empty;
    ReferrerNameScope noReferrer(DString(""));
    EXPECT_NE(ReportOfMissing(empty, "X").find("referenced by an unknown source"),
              std::string::npos);
}

TEST(VirtualArrayReport, EndsTheProgramUnderTheStrictPolicy) {
    DynamicVirtualArray list;
    // No ReadPolicyScope is open here, so the find exits with 255 instead of returning; the text
    // is matched against the child's error output.
    EXPECT_EXIT(list.FindOrFail("Horn"), testing::ExitedWithCode(255), "Fatal Not Found Error");
}

TEST(VirtualArrayReport, DuplicateFileNamePartsEndTheProgram) {
    ProbedList list({"Rooms/Red", "Blue", "Chairs/red"}, "Colours");
    // "Rooms/Red" and "Chairs/red" differ as whole names, but the parts after the slash are equal
    // when case is ignored, and that counts as a duplicate.
    EXPECT_EXIT(list.CheckUniqueNames(), testing::ExitedWithCode(255),
                "Found two items with the same name");
    ProbedList unique({"Rooms/Red", "Blue"});
    // Returning at all is the check: a duplicate would end the test program.
    unique.CheckUniqueNames();
}
