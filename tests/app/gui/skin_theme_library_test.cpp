/*
 * Checks the library of window skins and the preview that shows one skin on a sample dialog. The
 * tests use the library without loading themes, so the previews fall back to the default look, and
 * they advance the previews by calling Update with chosen times.
 */
#include "app/gui/skin_theme_library.h"

#include <gtest/gtest.h>

#include "app/gui/dialog.h"
#include "app/gui/skin_theme.h"
#include "objects/libraries/list_registry.h"
#include "support/app/gui/control_fixture.h"

namespace {

using SkinThemeLibraryTest = fixtures::ControlTest;

TEST_F(SkinThemeLibraryTest, TheLibraryReadsThemeFilesAndMakesPreviews) {
    SkinThemeLibrary& library = GetSkinThemeLibraryInstance();
    EXPECT_STREQ(library.GetTypeNameText(), "JWindowSkin");
    EXPECT_EQ(library.GetItemBaseClass(), CSkinTheme::SGetClassInfo());
    // The factory is compared by address, so the library must hold this very function and not a
    // wrapper around it.
    EXPECT_EQ(library.GetItemViewFactory(), &CreateSkinThemePreview);
    EXPECT_EQ(GetSkinThemeLibrary(), &library);
}

TEST_F(SkinThemeLibraryTest, WithoutThemesThePreviewShowsTheClassicLook) {
    // The fallback below depends on an empty library, so the test stops here if a theme is
    // present. Index 3 then names no theme, and the preview takes the default one.
    ASSERT_EQ(GetSkinThemeLibraryInstance().GetCount(), 0u);
    CSkinThemePreview preview(nullptr, 3);
    ASSERT_NE(preview.GetSampleDialog(), nullptr);
    EXPECT_EQ(preview.GetSampleDialog()->GetTheme(), GetDefaultSkinTheme());
    EXPECT_STREQ(preview.GetSampleDialog()->GetTitleText(), "Window");
    const char* titles[] = {"Button", "Check Box", "Static Text", "Text Edit"};
    for (const char* title : titles)
        EXPECT_NE(preview.GetSampleDialog()->FindChildByTitle(title), nullptr) << title;
}

TEST_F(SkinThemeLibraryTest, APreviewRebuildsFourTimesASecond) {
    CSkinThemePreview quick(nullptr, 0);
    // The constructor builds the first dialog, so counting starts at 1.
    EXPECT_EQ(quick.GetBuildCount(), 1);
    quick.Update(0.25f);
    EXPECT_EQ(quick.GetBuildCount(), 2) << "the countdown reaches exactly zero";

    CSkinThemePreview slow(nullptr, 0);
    slow.Update(0.1f);
    // Two updates add up to 0.2, which is short of 0.25. The third brings 0.3 and triggers the
    // rebuild.
    slow.Update(0.1f);
    EXPECT_EQ(slow.GetBuildCount(), 1);
    slow.Update(0.1f);
    EXPECT_EQ(slow.GetBuildCount(), 2);
}

TEST_F(SkinThemeLibraryTest, ThePreviewsBoundsLeaveRoomAroundTheDialog) {
    CSkinThemePreview preview(nullptr, 0);
    CJDialog& dialog = *preview.GetSampleDialog();
    // A fixed size makes the result predictable: a margin of 50 around a 200 by 100 dialog at the
    // origin gives -50 to 250 across and -50 to 150 down.
    dialog.SetSize(200, 100);
    IRect bounds;
    preview.GetBounds(bounds);
    EXPECT_EQ(bounds.left, -50);
    EXPECT_EQ(bounds.top, -50);
    EXPECT_EQ(bounds.right, 250);
    EXPECT_EQ(bounds.bottom, 150);
}

}  // namespace
