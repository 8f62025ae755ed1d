// The start-up progress display: the outline always, the bar only once something is expected.

#include <gtest/gtest.h>

#include "app/loading_feedback.h"
#include "app/shell_services.h"
#include "objects/libraries/object_library.h"
#include "objects/properties/list_item_property.h"
#include "objects/reflection/class_info.h"
#include "support/app/shell_fixture.h"

using namespace std::chrono_literals;

namespace {

constexpr std::uint32_t kBounds = 0xF6AD5A, kFill = 0x8C2E2B;

class LoadingFeedback : public fixtures::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The options name the test programs' spinner, so nothing is added to the sequence
        // library that a later test would count; options an earlier test left are used again.
        if (GetLoadingFeedbackDisplayOptions() == nullptr)
            (void)GetGeneralObjectLibrary().AddLoadedItem(
                std::make_unique<CLoadingFeedbackDisplayOptions>(),
                CLoadingFeedbackDisplayOptions::kObjectName);
        CLoadingFeedbackDisplayOptions* options = GetLoadingFeedbackDisplayOptions();
        ASSERT_NE(options, nullptr);
        auto* property = static_cast<ListItemPropertyBase*>(
            CLoadingFeedbackDisplayOptions::SGetClassInfo()->FindProperty("Sequence To Use"));
        ASSERT_NE(property, nullptr);
        property->SetValueByName(options, "Test Spinner");
        GetShellScreen().Enable();
        // As a start begins, whatever an earlier start of this program expected and drew.
        ResetLoadingFeedback();
    }

    std::uint32_t PresentedAt(int x, int y) const {
        return m_Backend->GetHeadlessWindow()->GetPresentedFrame()[y * 800 + x] & 0xFFFFFF;
    }
};

}  // namespace

TEST_F(LoadingFeedback, DrawsTheOutlineAndABarOnlyForExpectedItems) {
    ASSERT_NE(GetLoadingFeedbackDisplayOptions(), nullptr);
    Advance(100ms);
    UpdateLoadingFeedback();
    ASSERT_EQ(m_Backend->GetHeadlessWindow()->GetPresentCount(), 1);
    EXPECT_EQ(PresentedAt(299, 564), kBounds);
    EXPECT_EQ(PresentedAt(500, 575), kBounds);
    EXPECT_NE(PresentedAt(350, 570), kFill);

    // Too soon: nothing is drawn.
    Advance(20ms);
    UpdateLoadingFeedback();
    EXPECT_EQ(m_Backend->GetHeadlessWindow()->GetPresentCount(), 1);

    // Half of the expected items loaded fill half the bar.
    SetExpectedLoadItemCount(2 * CountLoadedItems());
    Advance(100ms);
    UpdateLoadingFeedback();
    ASSERT_EQ(m_Backend->GetHeadlessWindow()->GetPresentCount(), 2);
    EXPECT_EQ(PresentedAt(350, 570), kFill);
    EXPECT_NE(PresentedAt(450, 570), kFill);
}

// A library disposed and filled again (the next start of the game) holds new options.
TEST_F(LoadingFeedback, TakesTheOptionsTheLibraryHoldsNow) {
    ASSERT_NE(GetLoadingFeedbackDisplayOptions(), nullptr);
    // Made while the old ones still live, so that the two never share an address.
    auto options = std::make_unique<CLoadingFeedbackDisplayOptions>();
    const CLoadingFeedbackDisplayOptions* added = options.get();
    CObjectLibrary& objects = GetGeneralObjectLibrary();
    objects.ClearEntries();
    (void)objects.AddLoadedItem(std::move(options), CLoadingFeedbackDisplayOptions::kObjectName);
    EXPECT_EQ(GetLoadingFeedbackDisplayOptions(), added);
}
