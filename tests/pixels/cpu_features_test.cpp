/*
 * Checks how a processor's family and model map to a class number, and when MMX counts as
 * available. Hand-made records cover the rules without depending on the machine, while the shared
 * object describes the processor the tests run on.
 */
#include "pixels/cpu_features.h"

#include <gtest/gtest.h>

TEST(CpuFeatures, ClassesProcessorsByFamilyAndModel) {
    struct Case {
        uint32_t family, model;
        int cpuClass;
    };
    // Family 6 is split by model, with 6 for a model that has no class of its own, such as 0.
    // Family 15 changes from 8 to 7 at model 3. The other unlisted families here also get 6.
    const Case cases[] = {{0, 0, 6},  {1, 9, 1},  {5, 2, 1},  {6, 1, 2},  {6, 3, 3},
                          {6, 5, 4},  {6, 7, 5},  {6, 8, 6},  {6, 0, 6},  {7, 0, 6},
                          {14, 3, 6}, {15, 0, 8}, {15, 2, 8}, {15, 3, 7}, {16, 1, 6}};
    for (const Case& c : cases)
        EXPECT_EQ(CpuFeatures::ClassOf(c.family, c.model), c.cpuClass)
            << c.family << "/" << c.model;
}

TEST(CpuFeatures, GivesEvery64BitProcessorTheModernClass) {
    ProcessorRecord todays;
    todays.family = 6;
    todays.model = 8;
    todays.is64Bit = true;
    EXPECT_EQ(CpuFeatures(todays).GetCpuClass(), 7);
    todays.is64Bit = false;
    EXPECT_EQ(CpuFeatures(todays).GetCpuClass(), 6);

    // Expects the tests to run on a 64-bit processor.
    EXPECT_EQ(GetCpuFeatures().GetCpuClass(), 7);
}

TEST(CpuFeatures, NeedsTheSystemsSupportForMMX) {
    ProcessorRecord processor;
    // The processor's bit alone is not enough; the system's bit must be set as well.
    processor.featureBits = ProcessorRecord::kMMX;
    EXPECT_FALSE(CpuFeatures(processor).HasMMX());
    processor.systemSupportBits = ProcessorRecord::kMMX;
    EXPECT_TRUE(CpuFeatures(processor).HasMMX());
    EXPECT_FALSE(CpuFeatures(ProcessorRecord{}).HasMMX());
}

TEST(CpuFeatures, LetsTestsOverrideMMX) {
    CpuFeatures& features = GetCpuFeatures();
    const bool probed = features.HasMMX();
    // Overriding with the opposite value works on either kind of machine. The object is shared, so
    // the override must be cleared again or later tests would see it.
    features.OverrideMMX(!probed);
    EXPECT_EQ(features.HasMMX(), !probed);
    features.ClearMMXOverride();
    EXPECT_EQ(features.HasMMX(), probed);
}
