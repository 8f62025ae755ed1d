#pragma once

// The skin-theme library: the themes other than the classic one, reflected objects of the
// classes derived from CSkinTheme, one "JWindowSkin" object file each. It has no folder of its
// own; it takes the one the list registry holds for it. The editor's browsers show each theme
// through CSkinThemePreview, a live sample dialog in that theme, rebuilt four times a second so
// that edits of the theme show at once. The preview owns its dialog; the browser owns the
// preview.

#include <cstdint>
#include <memory>

#include "app/gui/skin_theme.h"
#include "frames/browsable_image.h"
#include "objects/libraries/object_library.h"

class CJDialog;
class CSkinTheme;

class SkinThemeLibrary final : public ObjectLibraryOf<CSkinTheme> {
public:
    static constexpr const char* kTypeName = "JWindowSkin";

    SkinThemeLibrary() : ObjectLibraryOf<CSkinTheme>(kTypeName) {}

    // Browsers show the themes as previews.
    ItemViewFactory GetItemViewFactory() const override;
};

// The one library, made on first use and kept to the end of the process.
SkinThemeLibrary& GetSkinThemeLibraryInstance();

class CSkinThemePreview final : public CBrowsableImage {
public:
    static constexpr float kRebuildSeconds = 0.25f;
    // Room around the sample dialog.
    static constexpr int kMargin = 50;

    CSkinThemePreview(VirtualArray* owner, std::uint32_t themeIndex);
    ~CSkinThemePreview() override;

    // The sample dialog with its top-left corner at the point.
    void Draw(CFrameInterface& target, IntPoint point) override;
    // Counts down, rebuilds when the time is up, then updates the dialog.
    void Update(float seconds) override;
    void GetBounds(IRect& out) override;

    std::uint32_t GetThemeIndex() const { return m_ThemeIndex; }
    CJDialog* GetSampleDialog() const { return m_Dialog; }
    // How often the dialog was built.
    int GetBuildCount() const { return m_BuildCount; }

private:
    void Rebuild();
    void DestroyDialog();

    std::uint32_t m_ThemeIndex;
    CJDialog* m_Dialog = nullptr;  // owned; detached
    float m_Countdown = 0;
    int m_BuildCount = 0;
};

// The preview factory of the library: a CSkinThemePreview of the tree's list.
std::unique_ptr<ItemView> CreateSkinThemePreview(FolderTree* tree, std::uint32_t index);
