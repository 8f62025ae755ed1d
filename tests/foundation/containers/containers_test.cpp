/*
 * Checks the pooled arrays, the start-up objects, the shared frame build settings, the converter
 * list and the performance counter. The array tests pin down exact capacities and reference
 * counts, so a change to the growth rule or to string ownership shows up here first. The settings
 * and the converter list are process-wide state: one test puts back the value it changes, and the
 * other needs the list to be empty when it starts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/containers/frame_build_settings.h"
#include "foundation/containers/object_converter.h"
#include "foundation/containers/performance_counter.h"
#include "foundation/containers/pooled_array.h"
#include "foundation/containers/startup_objects.h"
#include "support/foundation/dstring_printing.h"

namespace {

// A full array grows by capacity / 5, but by no less than 1. Up to 10 the step is therefore 1;
// then 10 + 2 = 12, 12 + 2 = 14, 14 + 2 = 16 and 16 + 3 = 19.
TEST(PointerArray, GrowsByAFifthAndAtLeastOne) {
    PointerArray array;
    std::vector<uint32_t> capacities;
    for (uint32_t i = 0; i < 19; ++i) {
        EXPECT_EQ(array.Add(uintptr_t(i) * 3), i);
        capacities.push_back(array.GetCapacity());
    }
    const std::vector<uint32_t> expected = {1,  2,  3,  4,  5,  6,  7,  8,  9, 10,
                                            12, 12, 14, 14, 16, 16, 19, 19, 19};
    EXPECT_EQ(capacities, expected);
    for (uint32_t i = 0; i < 19; ++i)
        EXPECT_EQ(array[i], uintptr_t(i) * 3);
}

// Bit 40 would be lost if an entry were stored in 32 bits.
TEST(PointerArray, HoldsFullWidthPointers) {
    int values[2] = {1, 2};
    PointerArray array;
    array.Add(&values[1]);
    array.Add(uintptr_t(1) << 40);
    EXPECT_EQ(array.GetPointer<int>(0), &values[1]);
    EXPECT_EQ(array[1], uintptr_t(1) << 40);
}

TEST(PointerArray, ReserveOnlyEverGrows) {
    PointerArray array;
    array.Reserve(8);
    array.Add(uintptr_t(5));
    const uintptr_t* storage = array.begin();
    array.Reserve(4);
    array.Reserve(8);
    EXPECT_EQ(array.GetCapacity(), 8u);
    // The same storage address shows that a request at or below the capacity does not reallocate,
    // so pointers into the array stay valid.
    EXPECT_EQ(array.begin(), storage);
    array.Reserve(9);
    EXPECT_EQ(array.GetCapacity(), 9u);
    EXPECT_EQ(array[0], 5u);
    // Clear gives up the storage as well as the elements, unlike RemoveAll on the index array
    // below, which keeps its capacity.
    array.Clear();
    EXPECT_EQ(array.GetCount(), 0u);
    EXPECT_EQ(array.GetCapacity(), 0u);
}

TEST(DStringArray, OwnsItsStringsAcrossGrowthCopiesAndRemovals) {
    const DString shared("shared");
    {
        DStringArray names;
        for (int i = 0; i < 12; ++i)
            names.Add(i % 2 == 0 ? shared : DString("odd"));
        // Six of the twelve entries (even i) share the string, plus the local itself: 7. Copying
        // the array adds six more references, giving 13.
        EXPECT_EQ(shared.GetReferenceCount(), 7u);
        DStringArray copy = names;
        EXPECT_EQ(shared.GetReferenceCount(), 13u);
        // The copy loses one "shared" here and then an "odd" from the end, leaving ten entries,
        // five of them shared. The count is 1 + 6 + 5 = 12, and moving the array does not change
        // it.
        copy.RemoveAt(0);
        EXPECT_EQ(copy[0], "odd");
        EXPECT_EQ(copy.GetCount(), 11u);
        copy.RemoveLast();
        EXPECT_EQ(copy.Last(), "shared");
        DStringArray moved = std::move(copy);
        EXPECT_EQ(moved.GetCount(), 10u);
        EXPECT_EQ(shared.GetReferenceCount(), 12u);
    }
    EXPECT_EQ(shared.GetReferenceCount(), 1u);
}

// Add receives a reference into the array's own storage. The loops fill the array to its capacity
// so that the next Add must grow, and the value has to be taken before the old storage goes away.
TEST(PooledArray, AnElementAddedToItsOwnFullArraySurvivesTheGrowth) {
    DStringArray names;
    names.Add(DString("first"));
    while (names.GetCount() < names.GetCapacity())
        names.Add(DString("filler"));
    names.Add(names[0]);
    EXPECT_EQ(names.Last(), "first");
    UIntArray values;
    values.Add(41);
    while (values.GetCount() < values.GetCapacity())
        values.Add(0);
    values.Add(values[0]);
    EXPECT_EQ(values.Last(), 41u);
}

TEST(UIntArray, KeepsThirtyTwoBitValues) {
    IndexArray free;
    free.Add(7);
    free.Add(0xFFFFFFFFu);
    EXPECT_EQ(free.Span().size(), 2u);
    EXPECT_EQ(free[1], 0xFFFFFFFFu);
    free.RemoveAll();
    EXPECT_TRUE(free.IsEmpty());
    EXPECT_EQ(free.GetCapacity(), 2u);
}

// The flag is set by static initialization, before any constructor runs, so its false cannot
// overwrite the true stored by the start-up function.
bool g_RanAtStartUp = false;
const CStartupFunction g_StartUp([] { g_RanAtStartUp = true; });
const CUnlocalizedString g_Title("Bad Zip file", "shown when an archive is damaged", 0);

TEST(StartupObjects, RunBeforeMainAndKeepTheirTexts) {
    EXPECT_TRUE(g_RanAtStartUp);
    EXPECT_EQ(g_Title.Get(), "Bad Zip file");
    const DString& text = g_Title;
    EXPECT_STREQ(text.CStr(), g_Title.CStr());
}

TEST(FrameBuildSettings, StartWithCompressionAndJpegAndAreTheProcesssOwn) {
    const FrameBuildSettings& settings = GetFrameBuildSettings();
    EXPECT_TRUE(settings.compression);
    EXPECT_TRUE(settings.jpegAllowed);
    EXPECT_EQ(settings.jpegQuality, 65u);
    EXPECT_FALSE(settings.forceLossless);
    // Every caller sees one set: a switch set at start-up holds for the cache code.
    GetFrameBuildSettings().jpegQuality = 90;
    EXPECT_EQ(settings.jpegQuality, 90u);
    // The settings outlive this test, so leaving 90 behind would reach whatever runs later in the
    // process.
    GetFrameBuildSettings().jpegQuality = kDefaultFrameWriteQuality;
}

// A converter with nothing but a name, enough to tell list entries apart. It keeps the pointer it
// is given, so the text must outlive it; the test passes literals.
class NamedConverter : public ObjectConverter {
public:
    explicit NamedConverter(const char* name) : m_Name(name) {}
    const char* GetChoiceText() const override { return m_Name; }
    CObject* Convert(const CObject&) const override { return nullptr; }

private:
    const char* m_Name;
};

// Constructing a converter is enough to link it, and the newest becomes the head: second, then
// first. Registering first again must change nothing, since relinking an entry that is already in
// the list could close it into a loop.
TEST(ObjectConverters, LinkInFrontOnce) {
    EXPECT_EQ(GetObjectConverterListHead(), nullptr);
    NamedConverter first("first");
    NamedConverter second("second");
    EXPECT_EQ(GetObjectConverterListHead(), &second);
    EXPECT_EQ(second.GetNext(), &first);
    RegisterObjectConverter(&first);
    EXPECT_EQ(*GetObjectConverterListHeadAddress(), &second);
    EXPECT_EQ(first.GetNext(), nullptr);
}

TEST(PerformanceCounter, CountsForwardAtItsFrequency) {
    const int64_t before = GetPerformanceCounter();
    EXPECT_GT(GetPerformanceFrequency(), 0);
    // Two reads may fall within the same tick, so equal values are accepted.
    EXPECT_GE(GetPerformanceCounter(), before);
}

}  // namespace
