// A picture for a person to look at: rows of every kind of edit field in a dialog, some edited
// through the mouse and the keys, the colour picker opened from a colour row, and a skin-theme
// preview in a browsable-image window.

#include <gtest/gtest.h>

#include <memory>

#include "app/gui/button.h"
#include "app/gui/color_picker.h"
#include "app/gui/dialog.h"
#include "app/gui/skin_theme_library.h"
#include "app/gui/windowed_browsable_image.h"
#include "editor/fields/color_edit_field.h"
#include "editor/fields/numeric_edit_field.h"
#include "frames/frame.h"
#include "objects/properties/comment_property.h"
#include "objects/properties/numeric_property.h"
#include "objects/reflection/class_info.h"
#include "pixels/color_property.h"
#include "support/app/gui_fixture.h"
#include "support/editor/property_host_fixture.h"
#include "support/objects/property_kind_classes.h"
#include "support/shapes/picture_files.h"

// Builds one crowded dialog and writes it to a picture file. The fixture sets up the dialog, a
// window for the rows and a property host on that window; the test then fills in the objects,
// creates their rows, edits two of them by mouse and adds the picker and a theme preview. The
// objects are members of the fixture, because the fields read and write them for as long as the
// rows exist. Drawing comes last, when all the positions are set.
class CPictureNumbers : public CObject {
    PARVEL_CLASS(CPictureNumbers, CObject);

public:
    uint32_t m_Limit = 0;
    float m_Delay = 0;
    ColorValue m_Tint;
};

PARVEL_REGISTER(CPictureNumbers, 1.0f) {
    // The named value lies far outside the range 0 to 100, so it can be told from any number typed
    // within the range.
    r.Enum<&Self::m_Limit>("Limit").Default(5).Range(0, 100).Named(0xFFFFFFFF, "No Limit");
    r.Float<&Self::m_Delay>("Delay").Default(1.5f).Range(0, 60).Units("seconds");
    r.Color<&Self::m_Tint>("Tint").Default(200, 120, 40);
}

namespace {

const ColorValue kScreenColour(70, 80, 96);

class EditFieldPicture : public fixtures::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        SetDefaultBitDepth(32);
        m_Font->SetGeneratedColor(ColorValue(240, 240, 240));
        m_Dialog = new CJDialog(m_Screen.get(), "Properties");
        m_Dialog->SetRect(IRect{10, 10, 790, 590});
        m_Screen->AddChild(m_Dialog, Placement::None, nullptr, kDefaultGap, kDefaultGap,
                           PlaceFlag::NoGrow);
        m_Rows = new CJWindow(m_Dialog, "rows");
        m_Rows->SetRect(IRect{0, 0, 770, 560});
        m_Dialog->AddChild(m_Rows, Placement::TopLeft, nullptr, kDefaultGap, kDefaultGap,
                           PlaceFlag::NoGrow);
        // The host is built on the rows window, so that window has to exist first.
        m_Host = std::make_unique<fixtures::TestPropertyHost>(*m_Rows);
        m_Kinds.ResetToDefaults();
        m_Numbers.ResetToDefaults();
    }
    void TearDown() override {
        // The host refers to m_Rows, which belongs to the screen's windows, so it goes before the
        // base class takes the screen down.
        m_Host.reset();
        GuiTest::TearDown();
    }
    void ClickOn(const CJWindow& window) {
        // Clicks the middle of the window in screen coordinates: edges at 100 and 140 give 120.
        const IRect& r = window.GetScreenRect();
        ClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    CJDialog* m_Dialog = nullptr;
    CJWindow* m_Rows = nullptr;
    std::unique_ptr<fixtures::TestPropertyHost> m_Host;
    CKindsSample m_Kinds;
    CKindsLink m_Link;
    CKindsPart m_Partner;
    CPictureNumbers m_Numbers;
};

TEST_F(EditFieldPicture, RowsOfEveryKindWithThePickerAndAThemePreview) {
    // The held and the referenced object carry comments.
    RegisterCommentProperty();
    // These comments are set before any row is created, so that the fields find them while they
    // are being built.
    m_Kinds.m_Part = std::make_unique<CKindsPart>();
    CommentProperty().SetDynamic(*m_Kinds.m_Part, "Spare part");
    CommentProperty().SetDynamic(m_Partner, "Opens the east & west gates");
    m_Link.m_Partner = &m_Partner;
    AddRowsOfObject(*m_Host, m_Numbers, "");
    const Property* partner = m_Link.GetClass()->FindProperty("Partner");
    ASSERT_NE(partner, nullptr);
    CreateEditField(*m_Host, &m_Link, *partner, partner->GetName());
    const ClassInfo* cls = m_Kinds.GetClass();
    for (uint32_t i = 0; i < cls->GetPropertyCount(); ++i) {
        const Property& descriptor = cls->GetProperty(i);
        const DString name(descriptor.GetName());
        // Picks a selection by name; the rows still come in the order of the class's descriptors,
        // not in the order of this condition.
        if (name == "Enabled" || name == "Glows" || name == "Speed" || name == "Shape" ||
            name == "Part" || name == "Name" || name == "Velocity" || name == "Path")
            CreateEditField(*m_Host, &m_Kinds, descriptor, descriptor.GetName());
    }
    auto& limit = m_Host->Field<NumericEditField<EnumProperty>>("Limit");
    // Limit has a single named value, so box 0 is "No Limit" and the click must store 0xFFFFFFFF.
    ClickOn(*limit.GetNamedBoxes()[0]);
    EXPECT_EQ(m_Numbers.m_Limit, 0xFFFFFFFFu);

    auto& tint = m_Host->Field<ColorEditField>("Tint");
    ClickOn(*tint.GetSwatch());
    ASSERT_NE(tint.GetPicker(), nullptr);
    CColorPickerWindow& picker = *tint.GetPicker();
    // Moved before the gradient's rectangle is read, as the click below is worked out from where
    // the gradient stands on the screen.
    picker.SetPosition(420, 300);
    const IRect& gradient = picker.GetGradient()->GetScreenRect();
    ClickAt(gradient.left + 40, gradient.top + 100);
    // The colour at that point is not fixed here; the object must merely agree with the picker's
    // own swatch, compared by its red.
    EXPECT_EQ(m_Numbers.m_Tint.GetRed(), picker.GetSwatch()->GetColor().GetRed());

    auto* preview = new CWindowedBrowsableImage(m_Rows);
    preview->SetImage(std::make_unique<CSkinThemePreview>(nullptr, 0));
    m_Rows->AddChild(preview, Placement::None, nullptr, kDefaultGap, kDefaultGap,
                     PlaceFlag::NoGrow);
    preview->SetPosition(420, 60);
    preview->SetColour0(ColorValue(30, 40, 50, 255));
    Step();

    // Parts of the target that no window covers keep this colour in the picture.
    m_Target.FillRect(IRect{0, 0, kScreenWidth, kScreenHeight}, kScreenColour);
    m_Screen->DrawScreen();
    // Nothing is compared with a stored image: the test asks just that the picture was written,
    // and a person judges the rest.
    EXPECT_FALSE(fixtures::WritePicture(m_Target, "edit_fields_and_picker").empty());
}

}  // namespace
