/*
 * Builds, refreshes and draws the sample dialog that stands for one theme. Construction and an
 * expired countdown both go through the same rebuild, which destroys the old dialog before making
 * a new one, so a dialog pointer taken earlier is dead after it. Drawing and bounds use the dialog
 * directly, relying on every rebuild leaving one in place.
 */
#include "app/gui/skin_theme_library.h"

#include "app/gui/button.h"
#include "app/gui/dialog.h"
#include "app/gui/skin_theme.h"
#include "app/gui/static_text.h"
#include "app/gui/text_edit.h"
#include "frames/proxies/proxy_frame.h"
#include "objects/files/folder_tree.h"

ItemViewFactory SkinThemeLibrary::GetItemViewFactory() const {
    return &CreateSkinThemePreview;
}

SkinThemeLibrary& GetSkinThemeLibraryInstance() {
    static SkinThemeLibrary s_Library;
    return s_Library;
}

std::unique_ptr<ItemView> CreateSkinThemePreview(FolderTree* tree, std::uint32_t index) {
    VirtualArray* owner = tree != nullptr ? tree->GetList() : nullptr;
    return std::make_unique<CSkinThemePreview>(owner, index);
}

CSkinThemePreview::CSkinThemePreview(VirtualArray* owner, std::uint32_t themeIndex)
    : CBrowsableImage(owner, themeIndex), m_ThemeIndex(themeIndex) {
    Rebuild();
}

CSkinThemePreview::~CSkinThemePreview() {
    DestroyDialog();
}

void CSkinThemePreview::DestroyDialog() {
    if (m_Dialog != nullptr) {
        m_Dialog->Destroy();
        m_Dialog = nullptr;
    }
}

void CSkinThemePreview::Rebuild() {
    DestroyDialog();
    ++m_BuildCount;
    // The entry past the end is the first; an empty library gives the dialog no theme of its
    // own, so it takes the classic one.
    ObjectLibraryOf<CSkinTheme>* library = GetSkinThemeLibrary();
    const std::uint32_t count = library != nullptr ? library->GetCount() : 0;
    // With three themes, index 3 becomes 0 and index 2 stays; with none, the result is -1.
    const int theme = count == 0 ? -1 : static_cast<int>(m_ThemeIndex < count ? m_ThemeIndex : 0);
    // The host is destroyed when this function returns, while the dialog lives on until the next
    // rebuild.
    const auto host = std::make_unique<CJThemedWindow>(theme);
    m_Dialog = new CJDialog(host.get(), "Window");
    auto* button = new CJButton(m_Dialog, "Button");
    m_Dialog->AddChild(button, Placement::TopLeft);
    m_Dialog->AddChild(new CJCheckBox(m_Dialog, "Check Box"), Placement::RightOfPrev);
    // Placed relative to the button, so it starts a second row; the text edit then follows it.
    m_Dialog->AddChild(new CJStaticText(m_Dialog, "Static Text"), Placement::BelowRef, button);
    m_Dialog->AddChild(new CJTextEdit(m_Dialog, DString("Text Edit")), Placement::RightOfPrev);
    m_Countdown = kRebuildSeconds;
}

void CSkinThemePreview::Update(float seconds) {
    // Overshoot is dropped: steps of 0.1 rebuild on the third call, at 0.3 seconds.
    m_Countdown -= seconds;
    if (m_Countdown <= 0.0f)
        Rebuild();
    m_Dialog->Update(seconds);
}

void CSkinThemePreview::Draw(CFrameInterface& target, IntPoint point) {
    // Drawn detached, so that drawing changes no window tree that may be being walked.
    m_Dialog->SetPosition(point.x, point.y);
    COffsetClippedProxyFrame proxy(&target);
    m_Dialog->SetUpContentProxy(proxy);
    m_Dialog->Draw(proxy);
}

void CSkinThemePreview::GetBounds(IRect& out) {
    // Relative to the dialog's corner: a 200 by 100 dialog gives -50, -50, 250, 150.
    out =
        IRect{-kMargin, -kMargin, m_Dialog->GetWidth() + kMargin, m_Dialog->GetHeight() + kMargin};
}
