// Each edit field, built for its descriptor through CreateEditField in a stand-in property
// window, edited through the screen's mouse and keys, and read back from the object.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/gui/button.h"
#include "app/gui/clipboard.h"
#include "app/gui/color_picker.h"
#include "app/gui/combo_box.h"
#include "app/gui/number_edit.h"
#include "app/gui/static_text.h"
#include "app/gui/text_edit.h"
#include "app/window_manager.h"
#include "editor/fields/array_edit_field.h"
#include "editor/fields/bool_edit_field.h"
#include "editor/fields/color_edit_field.h"
#include "editor/fields/numeric_edit_field.h"
#include "editor/fields/object_edit_field.h"
#include "editor/fields/object_reference_edit_field.h"
#include "editor/fields/point_edit_field.h"
#include "editor/fields/text_edit_field.h"
#include "foundation/localization/localization.h"
#include "objects/clipboard/object_clipboard.h"
#include "objects/properties/bool_property.h"
#include "objects/properties/comment_property.h"
#include "objects/properties/dynamic_properties.h"
#include "objects/properties/float_property.h"
#include "objects/properties/numeric_property.h"
#include "objects/properties/point_property.h"
#include "objects/properties/string_property.h"
#include "objects/properties/unit_conversion.h"
#include "objects/reflection/class_info.h"
#include "objects/reflection/class_registry.h"
#include "pixels/color_property.h"
#include "platform/backend.h"
#include "props/pointer_to_be_nulled.h"
#include "support/app/gui/control_fixture.h"
#include "support/editor/property_host_fixture.h"
#include "support/objects/property_kind_classes.h"

// Numbers of every kind and colours, which the object layer's sample classes do not carry.
class CFieldNumbers : public CObject {
    PARVEL_CLASS(CFieldNumbers, CObject);

public:
    int32_t m_Count = 0;
    int32_t m_Distance = 0;
    uint32_t m_Limit = 0;
    // Stored from zero but shown from one, through the conversion given at its registration.
    uint32_t m_NextSet = 0;
    float m_Delay = 0;
    double m_Weight = 0;
    int64_t m_Total = 0;
    ColorValue m_Tint;
    ColorValue m_Glow;
};

PARVEL_REGISTER(CFieldNumbers, 1.0f) {
    r.Int<&Self::m_Count>("Count").Range(0, 10);
    r.Long<&Self::m_Distance>("Distance").Units("pixels");
    r.Enum<&Self::m_Limit>("Limit").Default(5).Range(0, 100).Named(0xFFFFFFFF, "No Limit");
    // The lookups in the tests use "Next Set Index", without the part before the slash. With the
    // one-based conversion a stored 3 is shown as 4.
    r.Enum<&Self::m_NextSet>("Debug/Next Set Index").Convert(COffsetUnitConversion::OneBased(), "");
    // The named -1 lies below the range's start of 0, so "Never" can't be mistaken for a delay.
    // For the given step of 0 the edit is expected to use 0.5.
    r.Float<&Self::m_Delay>("Delay").Default(1).Range(0, 60).Step(0).Units("seconds").Named(
        -1, "Never");
    r.Double<&Self::m_Weight>("Weight");
    r.Int64<&Self::m_Total>("Total");
    r.Color<&Self::m_Tint>("Tint").Default(10, 20, 30);
    // WithAlpha is what gives this colour a fourth channel edit; Tint above has none.
    r.Color<&Self::m_Glow>("Glow").Default(1, 2, 3, 4).WithAlpha();
}

namespace {

// Finds a descriptor by its text in a linear search. An unknown name marks the test as failed but
// doesn't stop it: the first descriptor is returned, as a reference has to refer to something, and
// the caller runs on with the wrong property.
const Property& DescriptorOf(const CObject& object, const char* name) {
    const ClassInfo* cls = object.GetClass();
    for (uint32_t i = 0; i < cls->GetPropertyCount(); ++i) {
        if (std::string(cls->GetProperty(i).GetName()) == name)
            return cls->GetProperty(i);
    }
    ADD_FAILURE() << "no property " << name;
    return cls->GetProperty(0);
}

// An object that carries only dynamic values.
class CFieldCarrier : public CObject {
    PARVEL_CLASS(CFieldCarrier, CObject);
};

// Registers no property of its own; the "Dynamic Properties" descriptor that the tests look up on
// it comes from its base class.
PARVEL_REGISTER(CFieldCarrier, 1.0f) {}

class EditFieldTest : public fixtures::PropertyRowsTest {
protected:
    void SetUp() override {
        PropertyRowsTest::SetUp();
        // The members themselves start at zero. The reset brings in the registered defaults that
        // the tests count on, such as Tint's green of 20.
        m_Numbers.ResetToDefaults();
        m_Kinds.ResetToDefaults();
    }
    // The rows of one descriptor of the object, labelled with its name.
    template <typename F = PropertyEditField>
    F& Rows(CObject& object, const char* name) {
        // Builds the rows in the host, then fetches the field back by its label as an F, so F has
        // to match the kind of field that the descriptor gets. Tests that build the same label
        // anew clear the host first.
        const Property& descriptor = DescriptorOf(object, name);
        CreateEditField(*m_Host, &object, descriptor, descriptor.GetName());
        return m_Host->Field<F>(descriptor.GetName());
    }
    CFieldNumbers m_Numbers;
    CKindsSample m_Kinds;
};

TEST_F(EditFieldTest, NumbersShowTheirRangeInShownUnitsAndStoreWhatIsTyped) {
    auto& count = Rows<NumericEditField<IntProperty>>(m_Numbers, "Count");
    EXPECT_EQ(count.GetNumberEdit()->GetMinimum(), 0.0f);
    EXPECT_EQ(count.GetNumberEdit()->GetMaximum(), 10.0f);
    // Count is registered without a step, and whole numbers then go by 1.
    EXPECT_EQ(count.GetNumberEdit()->GetStep(), 1.0f);
    EXPECT_EQ(count.GetUnitsText(), nullptr);
    TypeInto(*count.GetNumberEdit()->GetEdit(), "7");
    EXPECT_EQ(m_Numbers.m_Count, 7);

    auto& next = Rows<NumericEditField<EnumProperty>>(m_Numbers, "Next Set Index");
    // The stored value is 0 and is shown as 1; typing 4 therefore stores 3.
    EXPECT_STREQ(next.GetNumberEdit()->GetTitleText(), "1");
    TypeInto(*next.GetNumberEdit()->GetEdit(), "4");
    EXPECT_EQ(m_Numbers.m_NextSet, 3u);

    auto& distance = Rows<NumericEditField<LongProperty>>(m_Numbers, "Distance");
    // Distance has no range, so a negative number is taken as typed.
    TypeInto(*distance.GetNumberEdit()->GetEdit(), "-30");
    EXPECT_EQ(m_Numbers.m_Distance, -30);
    ASSERT_NE(distance.GetUnitsText(), nullptr);
    EXPECT_STREQ(distance.GetUnitsText()->GetTitleText(), "pixels");
    EXPECT_GE(distance.GetUnitsText()->GetScreenRect().left,
              distance.GetNumberEdit()->GetScreenRect().right);

    auto& weight = Rows<NumericEditField<DoubleProperty>>(m_Numbers, "Weight");
    TypeInto(*weight.GetNumberEdit()->GetEdit(), "2.5");
    EXPECT_EQ(m_Numbers.m_Weight, 2.5);
    auto& total = Rows<NumericEditField<Int64Property>>(m_Numbers, "Total");
    TypeInto(*total.GetNumberEdit()->GetEdit(), "-12");
    EXPECT_EQ(m_Numbers.m_Total, -12);
    // None of them was asked to report its changes.
    EXPECT_EQ(m_Host->changes, 0);
}

TEST_F(EditFieldTest, NamedValuesAreBoxesOfWhichOneIsChecked) {
    // Set before the row is built, so the boxes must take their first state from the object.
    m_Numbers.m_Limit = 0xFFFFFFFF;
    auto& limit = Rows<NumericEditField<EnumProperty>>(m_Numbers, "Limit");
    ASSERT_EQ(limit.GetNamedBoxes().size(), 1u);
    CJCheckBox* noLimit = limit.GetNamedBoxes()[0];
    CJCheckBox* other = limit.GetOtherValueBox();
    EXPECT_TRUE(noLimit->IsChecked());
    EXPECT_FALSE(other->IsChecked());
    // While a named value holds, the number edit is empty instead of showing 4294967295.
    EXPECT_STREQ(limit.GetNumberEdit()->GetTitleText(), "");
    // Without units the other-value box and the number come first.
    EXPECT_LT(other->GetScreenRect().left, noLimit->GetScreenRect().left);

    // Leaving the named value needs some ordinary number to go to, and that is the registered
    // default of 5.
    Click(Centre(*other));
    EXPECT_EQ(m_Numbers.m_Limit, 5u);
    EXPECT_TRUE(other->IsChecked());
    EXPECT_FALSE(noLimit->IsChecked());
    EXPECT_STREQ(limit.GetNumberEdit()->GetTitleText(), "5");

    Click(Centre(*noLimit));
    EXPECT_EQ(m_Numbers.m_Limit, 0xFFFFFFFFu);
    EXPECT_STREQ(limit.GetNumberEdit()->GetTitleText(), "");

    // Typing is enough to leave "No Limit": the boxes follow the value without a click on the
    // other box.
    TypeInto(*limit.GetNumberEdit()->GetEdit(), "42");
    EXPECT_EQ(m_Numbers.m_Limit, 42u);
    EXPECT_TRUE(other->IsChecked());
    EXPECT_FALSE(noLimit->IsChecked());
}

TEST_F(EditFieldTest, AFloatWithUnitsPutsItsNamesFirstAndReportsEveryTypedChange) {
    auto& delay = Rows<NumericEditField<FloatProperty>>(m_Numbers, "Delay");
    ASSERT_EQ(delay.GetNamedBoxes().size(), 1u);
    EXPECT_STREQ(delay.GetOtherValueBox()->GetTitleText(), "seconds");
    EXPECT_LT(delay.GetNamedBoxes()[0]->GetScreenRect().left,
              delay.GetOtherValueBox()->GetScreenRect().left);
    EXPECT_EQ(delay.GetNumberEdit()->GetStep(), 0.5f);
    TypeInto(*delay.GetNumberEdit()->GetEdit(), "12");
    EXPECT_EQ(m_Numbers.m_Delay, 12.0f);
    // The number of reports for the two typed digits is left open; at least one must come, while
    // the whole numbers in the test above report none.
    EXPECT_GE(m_Host->changes, 1);
    // The box stores -1 although the range begins at 0, so named values are not clamped to the
    // range.
    Click(Centre(*delay.GetNamedBoxes()[0]));
    EXPECT_EQ(m_Numbers.m_Delay, -1.0f);
}

TEST_F(EditFieldTest, CheckBoxesSetTheirOwnBitAndDisableTheLabelWithThemselves) {
    auto& enabled = Rows<BoolEditField<BoolProperty>>(m_Kinds, "Enabled");
    auto& glows = Rows<BoolEditField<BitFlagProperty>>(m_Kinds, "Glows");
    ASSERT_TRUE(m_Kinds.m_Enabled);
    // One bit is set from the start, which lets the clicks below show that Glows switches its own
    // bit on and off and leaves kSpins alone.
    ASSERT_EQ(m_Kinds.m_Options, static_cast<uint32_t>(CKindsSample::kSpins));
    Click(Centre(*enabled.GetCheckBox()));
    EXPECT_FALSE(m_Kinds.m_Enabled);
    Click(Centre(*glows.GetCheckBox()));
    EXPECT_EQ(m_Kinds.m_Options,
              static_cast<uint32_t>(CKindsSample::kSpins | CKindsSample::kGlows));
    Click(Centre(*glows.GetCheckBox()));
    EXPECT_EQ(m_Kinds.m_Options, static_cast<uint32_t>(CKindsSample::kSpins));

    glows.SetEnabled(false);
    EXPECT_FALSE(glows.GetCheckBox()->IsInputEnabled());
    EXPECT_FALSE(glows.GetLabelControl()->IsInputEnabled());
    // Changed behind the field's back and with the field disabled: Refresh still has to read the
    // object and check the box.
    m_Kinds.m_Options = CKindsSample::kGlows;
    glows.Refresh();
    EXPECT_TRUE(glows.GetCheckBox()->IsChecked());
}

TEST_F(EditFieldTest, TypedTextIsStoredAsItStands) {
    auto& name = Rows<TextEditField<StringProperty>>(m_Kinds, "Name");
    // The check is on while the texts are typed, so text that is no valid token must still be
    // stored letter for letter.
    SetLocalizationTokenCheck(true);
    const char* texts[] = {"multi-line", "UNICODE-HEX<41>", "[unclosed", "Plain words"};
    for (const char* text : texts) {
        TypeInto(*name.GetEdit(), text);
        EXPECT_EQ(m_Kinds.m_Name, text);
    }
    // A field that turned the check off for its own edits would have to turn it on again; this
    // sees to it that the setting is unchanged.
    EXPECT_TRUE(IsLocalizationTokenCheckOn());

    auto& tag = Rows<TextEditField<CStringProperty>>(m_Kinds, "Tag");
    // An empty text still gets an edit wide enough to type in.
    EXPECT_STREQ(tag.GetEdit()->GetTitleText(), "");
    EXPECT_GT(tag.GetEdit()->GetWidth(), name.GetEdit()->GetHeight());
    TypeInto(*tag.GetEdit(), "multi-line");
    EXPECT_STREQ(m_Kinds.m_Tag.get(), "multi-line");
}

TEST_F(EditFieldTest, PointsStoreBothEditsAndTravelThroughTheClipboardAsText) {
    auto& velocity = Rows<PointEditField<FloatPointProperty>>(m_Kinds, "Velocity");
    auto& position = Rows<PointEditField<IntPointProperty>>(m_Kinds, "Screen Position");
    // One edit is typed into and the other coordinate must survive: y keeps its default of 45
    // here, and x its 400 for the position below.
    TypeInto(*velocity.GetXEdit()->GetEdit(), "1.5");
    EXPECT_EQ(m_Kinds.m_Velocity.x, 1.5f);
    EXPECT_EQ(m_Kinds.m_Velocity.y, 45.0f);
    TypeInto(*position.GetYEdit()->GetEdit(), "12");
    EXPECT_EQ(m_Kinds.m_Position.x, 400);
    EXPECT_EQ(m_Kinds.m_Position.y, 12);

    ASSERT_TRUE(position.Copy(false));
    // Zeroed after the copy, so the values found later can only have come from the clipboard.
    m_Kinds.m_Position = IntPoint{0, 0};
    // Paste(true) is used here as a question whether pasting is possible; the values are expected
    // after Paste(false).
    EXPECT_TRUE(position.Paste(true));
    ASSERT_TRUE(position.Paste(false));
    EXPECT_EQ(m_Kinds.m_Position.x, 400);
    EXPECT_EQ(m_Kinds.m_Position.y, 12);
    // The edits must follow a paste too, not just the object.
    EXPECT_STREQ(position.GetXEdit()->GetTitleText(), "400");
    // Texts, numbers and arrays leave the clipboard to their edits.
    auto& name = Rows(m_Kinds, "Name");
    EXPECT_FALSE(name.Copy(true));
}

TEST_F(EditFieldTest, ColoursAreEditedByChannelAndThroughOnePicker) {
    auto& tint = Rows<ColorEditField>(m_Numbers, "Tint");
    // Channels count red, green, blue, alpha from 0. Tint was registered without alpha, so channel
    // 3 has no edit and its alpha stays 255.
    EXPECT_EQ(tint.GetChannelEdit(3), nullptr);
    EXPECT_STREQ(tint.GetChannelEdit(1)->GetTitleText(), "20");
    EXPECT_EQ(tint.GetChannelEdit(0)->GetMaximum(), 255.0f);
    TypeInto(*tint.GetChannelEdit(2)->GetEdit(), "200");
    EXPECT_EQ(m_Numbers.m_Tint.GetBlue(), 200);
    EXPECT_EQ(m_Numbers.m_Tint.GetAlpha(), 255);
    EXPECT_EQ(tint.GetSwatch()->GetWidth(), CColorSpotWindow::kSize);

    Click(Centre(*tint.GetSwatch()));
    CColorPickerWindow* picker = tint.GetPicker();
    ASSERT_NE(picker, nullptr);
    Click(Centre(*tint.GetSwatch()));
    EXPECT_EQ(tint.GetPicker(), picker) << "a second click brings the same picker forward";
    // Left edge, top row: the grey of the picker's lightness.
    const IRect& gradient = picker->GetGradient()->GetScreenRect();
    Click(IntPoint{gradient.left, gradient.top});
    // In a grey all the channels are equal, so red, green and the blue edit all read 127. This
    // also shows that a pick in the picker reaches both the object and the row's edits.
    EXPECT_EQ(m_Numbers.m_Tint.GetRed(), 127);
    EXPECT_EQ(m_Numbers.m_Tint.GetGreen(), 127);
    EXPECT_STREQ(tint.GetChannelEdit(2)->GetTitleText(), "127");

    auto& glow = Rows<ColorEditField>(m_Numbers, "Glow");
    ASSERT_NE(glow.GetChannelEdit(3), nullptr);
    TypeInto(*glow.GetChannelEdit(3)->GetEdit(), "99");
    EXPECT_EQ(m_Numbers.m_Glow.GetAlpha(), 99);
    EXPECT_TRUE(glow.Copy(true));

    // The picker goes with its field.
    m_Host->Clear();
    Step();
    int pickers = 0;
    // The picker is looked for among the container's direct children, by type and not by the old
    // pointer, which may no longer be valid.
    for (CJWindow* child = m_Container->GetFirstChild(); child; child = child->GetNextSibling())
        pickers += dynamic_cast<CColorPickerWindow*>(child) != nullptr;
    EXPECT_EQ(pickers, 0);
}

TEST_F(EditFieldTest, ArraysHaveACountRowElementRowsAndAnAppendRow) {
    const auto& path = static_cast<const ArrayProperty&>(DescriptorOf(m_Kinds, "Path"));
    // The count is set through the descriptor first, as the two slots must exist before they are
    // written by index.
    path.SetCount(&m_Kinds, 2);
    m_Kinds.m_Path[0] = FloatPoint{1, 1};
    m_Kinds.m_Path[1] = FloatPoint{2, 2};
    CreateEditField(*m_Host, &m_Kinds, path, "Path");
    // Elements are labelled from 1 while indices run from 0, so "Point 2" is m_Path[1]. The append
    // row has an empty label.
    EXPECT_EQ(m_Host->Labels(), (std::vector<std::string>{"Path Count", "Point 1", "Point 2", ""}));
    auto& count = m_Host->Field<ArrayCountField>("Path Count");
    EXPECT_STREQ(count.GetCountText()->GetTitleText(), "2");
    EXPECT_FALSE(count.GetDeleteButton()->IsInputEnabled()) << "no element is current";

    // The second element's row becomes current, then it is deleted: the first stays in place.
    m_Host->SetCurrent(m_Host->FieldLabelled("Point 2"));
    // The count row remembers which element was current, because a click on its own buttons comes
    // after the element's row was chosen.
    EXPECT_EQ(count.GetRememberedIndex(), 1);
    EXPECT_TRUE(count.GetDeleteButton()->IsInputEnabled());
    Click(Centre(*count.GetDeleteButton()));
    ASSERT_EQ(m_Kinds.m_Path.Count(), 1u);
    EXPECT_EQ(m_Kinds.m_Path[0].x, 1.0f);
    // Index 1 is gone after the deletion, so the remembered index falls back to the last element
    // left, 0.
    EXPECT_EQ(count.GetRememberedIndex(), 0);
    EXPECT_STREQ(count.GetCountText()->GetTitleText(), "1");
    EXPECT_EQ(m_Host->changes, 1);
    // The test goes on with the same `count` field, so it relies on the host noting the request
    // for a rebuild and keeping its rows.
    EXPECT_EQ(m_Host->rebuilds, 1);
    ASSERT_FALSE(m_Host->focusRequests.empty());
    // A focus request is a pair: first the object or element that the row edits, then the
    // descriptor. It has to be compared with the element's present address, as changing the array
    // may move its elements.
    EXPECT_EQ(m_Host->focusRequests.back().first, &m_Kinds.m_Path[0]);

    // The remembered index is 0, so the new element takes slot 0 and the old one, with x of 1,
    // moves to slot 1.
    Click(Centre(*count.GetInsertButton()));
    ASSERT_EQ(m_Kinds.m_Path.Count(), 2u);
    EXPECT_EQ(m_Kinds.m_Path[1].x, 1.0f) << "inserted before the remembered element";

    auto& append = dynamic_cast<ArrayAppendField&>(*m_Host->rows.back().field);
    EXPECT_STREQ(append.GetAppendButton()->GetTitleText(), "<new Point slot>");
    Click(Centre(*append.GetAppendButton()));
    EXPECT_EQ(m_Kinds.m_Path.Count(), 3u);
    // Appending takes the array from two elements to three, and the new one at index 2 becomes the
    // remembered one.
    EXPECT_EQ(count.GetRememberedIndex(), 2);
    EXPECT_EQ(m_Host->focusRequests.back().first, &m_Kinds.m_Path[2]);

    // Deleting the last element of all focuses the array's own row.
    m_Host->SetCurrent(m_Host->FieldLabelled("Point 1"));
    // Removes element 0 three times, so the count goes from 3 to 0. The index is set anew every
    // round, so the loop doesn't depend on where a deletion leaves it.
    for (int i = 0; i < 3; ++i) {
        count.SetRememberedIndex(0);
        count.DeleteRemembered();
    }
    EXPECT_EQ(m_Kinds.m_Path.Count(), 0u);
    // -1 stands for no element, which is the only answer left for an empty array.
    EXPECT_EQ(count.GetRememberedIndex(), -1);
    EXPECT_EQ(m_Host->focusRequests.back().first, &m_Kinds);
    EXPECT_EQ(m_Host->focusRequests.back().second, &path);
}

TEST_F(EditFieldTest, AnEmptyObjectFieldOffersNoneFirstAndMakesTheChosenClass) {
    auto& part = Rows<ObjectEditField>(m_Kinds, "Part");
    // At least three entries: "(none)" and the two part classes used in these tests.
    ASSERT_GE(part.GetDisplayNames().GetCount(), 3u);
    EXPECT_STREQ(part.GetDisplayNames().GetName(0), "(none)");
    EXPECT_EQ(part.GetChosenIndex(), 0);
    ASSERT_NE(part.GetClassCombo(), nullptr);
    EXPECT_EQ(part.GetDescriptionButton(), nullptr);

    const int variant = part.GetClassNames().Find("CKindsPartVariant");
    // Index 0 belongs to "(none)", so a real class must be found above it. The same index serves
    // as the item's data in the combo box.
    ASSERT_GT(variant, 0);
    part.GetClassCombo()->SelectItemByData(variant, false);
    ASSERT_NE(m_Kinds.m_Part, nullptr);
    EXPECT_EQ(m_Kinds.m_Part->GetClass(), CKindsPartVariant::SGetClassInfo());
    EXPECT_EQ(static_cast<CKindsPartVariant&>(*m_Kinds.m_Part).m_Weight, 1.5f)
        << "made with its defaults";
    EXPECT_EQ(m_Host->rebuilds, 1);
}

TEST_F(EditFieldTest, AShortListOfClassesWidensOnRequest) {
    auto& descriptor = const_cast<ObjectProperty&>(
        static_cast<const ObjectProperty&>(DescriptorOf(m_Kinds, "Part")));
    // The descriptor belongs to the class and not to this object, so the short list would apply to
    // later tests as well; it is set back to null further down.
    descriptor.SetShortListClass(CKindsPartVariant::SGetClassInfo());
    auto& part = Rows<ObjectEditField>(m_Kinds, "Part");
    ASSERT_NE(part.GetMoreButton(), nullptr);
    EXPECT_STREQ(part.GetMoreButton()->GetTitleText(), "more");
    // Find gives a negative index for a name that isn't in the list, so the base class is missing
    // while the list is short.
    EXPECT_LT(part.GetClassNames().Find("CKindsPart"), 0);
    EXPECT_GT(part.GetClassNames().Find("CKindsPartVariant"), 0);
    Click(Centre(*part.GetMoreButton()));
    EXPECT_TRUE(part.IsWidened());
    EXPECT_STREQ(part.GetMoreButton()->GetTitleText(), "less");
    EXPECT_GT(part.GetClassNames().Find("CKindsPart"), 0);
    Click(Centre(*part.GetMoreButton()));
    EXPECT_FALSE(part.IsWidened());
    EXPECT_LT(part.GetClassNames().Find("CKindsPart"), 0);
    descriptor.SetShortListClass(nullptr);
    EXPECT_EQ(m_Host->rebuilds, 0) << "only the row itself is built again";
}

TEST_F(EditFieldTest, AHeldObjectShowsItsButtonsAndGoesThroughTheClipboard) {
    m_Kinds.m_Part = std::make_unique<CKindsPart>();
    m_Kinds.m_Part->ResetToDefaults();
    // Kept for its address alone: the object is destroyed by the delete below, and the pointer is
    // then just compared, not followed.
    CKindsPart* held = m_Kinds.m_Part.get();
    auto& part = Rows<ObjectEditField>(m_Kinds, "Part");
    ASSERT_NE(part.GetDescriptionButton(), nullptr);
    ASSERT_NE(part.GetDeleteButton(), nullptr);
    EXPECT_EQ(part.GetClassCombo(), nullptr);
    Click(Centre(*part.GetDescriptionButton()));
    ASSERT_EQ(m_Host->opened.size(), 1u);
    EXPECT_EQ(m_Host->opened[0], held);

    EXPECT_TRUE(part.Copy(true));
    ASSERT_TRUE(part.Copy(false));
    Click(Centre(*part.GetDeleteButton()));
    EXPECT_EQ(m_Kinds.m_Part, nullptr);
    ASSERT_EQ(m_Host->forgotten.size(), 1u);
    // The host is told which object went, so that it can drop what it has open for it.
    EXPECT_EQ(m_Host->forgotten[0], held);
    EXPECT_FALSE(part.Copy(true));
    EXPECT_FALSE(part.Delete(true));

    // The original no longer exists, so the paste has to make a new object from what the clipboard
    // holds, with the size of 3 that was copied.
    ASSERT_TRUE(part.Paste(true));
    ASSERT_TRUE(part.Paste(false));
    ASSERT_NE(m_Kinds.m_Part, nullptr);
    EXPECT_EQ(m_Kinds.m_Part->m_Size, 3);
}

TEST_F(EditFieldTest, EmbeddedObjectsAndInlineObjectsAddTheRowsOfTheirFields) {
    Rows(m_Kinds, "Embedded");
    // An embedded object has no row of its own; its fields' rows carry its name in front of
    // theirs.
    EXPECT_EQ(m_Host->Labels(), (std::vector<std::string>{"Embedded Size", "Embedded Label"}));
    auto& size = m_Host->Field<NumericEditField<IntProperty>>("Embedded Size");
    TypeInto(*size.GetNumberEdit()->GetEdit(), "9");
    EXPECT_EQ(m_Kinds.m_Embedded.m_Size, 9);

    m_Host->Clear();
    auto& descriptor = const_cast<ObjectProperty&>(
        static_cast<const ObjectProperty&>(DescriptorOf(m_Kinds, "Part")));
    // Expansion is set on the descriptor shared by the whole class, so it is put back as soon as
    // the rows are built.
    descriptor.SetExpansion(ObjectProperty::Expansion::kAlways);
    m_Kinds.m_Part = std::make_unique<CKindsPart>();
    CreateEditField(*m_Host, &m_Kinds, descriptor, "Part");
    descriptor.SetExpansion(ObjectProperty::Expansion::kNever);
    EXPECT_EQ(m_Host->Labels(), (std::vector<std::string>{"Part Type", "Part Size", "Part Label"}));
    auto& type = m_Host->Field<ObjectEditField>("Part Type");
    // When expanded, the type row keeps its class combo box although an object is held; the
    // unexpanded row of a held object has none.
    ASSERT_NE(type.GetClassCombo(), nullptr);
    EXPECT_FALSE(type.GetClassCombo()->IsListOnly());
    EXPECT_EQ(type.GetClassNames().GetName(static_cast<uint32_t>(type.GetChosenIndex())),
              std::string("CKindsPart"));
}

TEST_F(EditFieldTest, AReferenceIsShownAndClearedButNeverMadeOrPasted) {
    CKindsLink link;
    CKindsPart partner;
    // The partner is a local object that the link merely points to. Deleting through the field
    // must clear the pointer and leave the object alone.
    link.m_Partner = &partner;
    auto& field = Rows<ObjectReferenceEditField>(link, "Partner");
    EXPECT_NE(std::string(field.GetTargetText()->GetTitleText()).find("Kinds Part"),
              std::string::npos);
    Click(Centre(*field.GetEditButton()));
    ASSERT_EQ(m_Host->opened.size(), 1u);
    EXPECT_EQ(m_Host->opened[0], &partner);
    ASSERT_TRUE(field.Copy(false));
    // Refused even right after a successful copy, so the refusal doesn't come from an empty
    // clipboard.
    EXPECT_FALSE(field.Paste(true));
    Click(Centre(*field.GetDeleteButton()));
    EXPECT_EQ(link.m_Partner, nullptr);
    EXPECT_STREQ(field.GetTargetText()->GetTitleText(), "(none)");
    EXPECT_EQ(m_Host->changes, 1);
}

TEST_F(EditFieldTest, HeldAndReferencedObjectsShowANonEmptyComment) {
    RegisterCommentProperty();
    CKindsLink link;
    CKindsPart partner;
    link.m_Partner = &partner;
    // None, and one carried but empty, give no comment.
    for (bool carried : {false, true}) {
        if (carried)
            CommentProperty().SetDynamic(partner, "");
        m_Host->Clear();
        EXPECT_EQ(Rows<ObjectReferenceEditField>(link, "Partner").GetCommentText(), nullptr);
    }
    CommentProperty().SetDynamic(partner, "Opens the east & west gates");
    m_Host->Clear();
    auto& reference = Rows<ObjectReferenceEditField>(link, "Partner");
    ASSERT_NE(reference.GetCommentText(), nullptr);
    EXPECT_STREQ(reference.GetCommentText()->GetTitleText(), "Opens the east & west gates");
    // The reference's comment takes a row of its own, under the target's text.
    const IRect& target = *reference.GetTargetText()->GetRect();
    const IRect& comment = *reference.GetCommentText()->GetRect();
    // Screen coordinates grow downwards, so a top at or below the target's bottom means that the
    // two don't overlap.
    EXPECT_GE(comment.top, target.bottom);
    EXPECT_EQ(comment.left, target.left);

    m_Kinds.m_Part = std::make_unique<CKindsPart>();
    m_Kinds.m_Part->ResetToDefaults();
    CommentProperty().SetDynamic(*m_Kinds.m_Part, "Spare");
    auto& held = Rows<ObjectEditField>(m_Kinds, "Part");
    ASSERT_NE(held.GetCommentText(), nullptr);
    EXPECT_STREQ(held.GetCommentText()->GetTitleText(), "Spare");
}

TEST_F(EditFieldTest, DynamicValuesGetTheRowsOfTheirOwnDescriptors) {
    // Registrations last as long as the process.
    static const IntProperty& mood = static_cast<const IntProperty&>(RegisterDynamicProperty(
        std::make_unique<IntProperty>("Mood", nullptr, 0, Property::Visibility::kShown, 4, nullptr,
                                      0, 9),
        *CFieldCarrier::SGetClassInfo(), 0));
    CFieldCarrier carrier;
    const Property& values = DescriptorOf(carrier, "Dynamic Properties");
    CreateEditField(*m_Host, &carrier, values, "");
    EXPECT_TRUE(m_Host->rows.empty()) << "no values, no rows";
    // Adding the value makes no row by itself, so the rows are created once more afterwards. The
    // label passed is empty and the row goes by the dynamic property's own name.
    ASSERT_NE(mood.AddToObjectWithDefault(carrier), nullptr);
    CreateEditField(*m_Host, &carrier, values, "");
    auto& field = m_Host->Field<NumericEditField<IntProperty>>("Mood");
    EXPECT_STREQ(field.GetNumberEdit()->GetTitleText(), "4");
    TypeInto(*field.GetNumberEdit()->GetEdit(), "7");
    EXPECT_EQ(mood.GetDynamic(carrier), 7);
}

TEST_F(EditFieldTest, WeakPointerRegistrationsGetNoRow) {
    RegisterPointerToBeNulledProperties();
    CFieldCarrier carrier;
    PropPointer watcher(&carrier);
    // The watcher gives the carrier a store of dynamic values. Without this check the test could
    // pass simply because there was nothing to show.
    ASSERT_NE(carrier.GetDynamicPropertyStore(), nullptr);
    CreateEditField(*m_Host, &carrier, DescriptorOf(carrier, "Dynamic Properties"), "");
    EXPECT_TRUE(m_Host->rows.empty());
    EXPECT_EQ(watcher.Get(), &carrier);
}

// Every concrete class of the program gets the rows of all its shown descriptors, and they go
// again, without a fault.
TEST_F(EditFieldTest, EveryRegisteredClassGetsItsRows) {
    CClassRegistry& registry = GetClassRegistry();
    int classes = 0;
    for (uint32_t i = 0; i < registry.GetCount(); ++i) {
        std::unique_ptr<CObject> object = registry.CreateObject(i);
        // Classes that the registry can't create an object of are passed over and not counted.
        if (!object)
            continue;
        object->ResetToDefaults();
        AddRowsOfObject(*m_Host, *object, "");
        for (auto& row : m_Host->rows)
            row.field->Refresh();
        // The fields point into `object`, which is destroyed at the end of this round, so they
        // have to go first.
        m_Host->Clear();
        Step();
        ++classes;
    }
    // Guards against a nearly empty registry, with which the loop would pass without having tried
    // much.
    EXPECT_GT(classes, 10);
}

}  // namespace
