#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "foundation/localization/localization.h"
#include "objects/files/object_file_buf.h"
#include "objects/properties/string_property.h"
#include "objects/streams/block_stream.h"
#include "support/objects/memory_object_file.h"

namespace {

struct Fields {
    DString text;
    LocalizedText title;
    CStringProperty::Value tag;
};

constexpr auto kShown = Property::Visibility::kShown;
const StringProperty kText("Text", offsetof(Fields, text), kShown, "", nullptr);
const StringProperty kTitle("Title", offsetof(Fields, title), kShown, "", nullptr,
                            StringProperty::Kind::kLocalized);
const CStringProperty kTag("Tag", offsetof(Fields, tag), kShown, "none", nullptr);

// The value as the writer puts it after "Text=", inside a block indented once.
std::string WrittenValue(const DString& value) {
    Fields fields;
    fields.text = value;
    fixtures::MemoryObjectFile file;
    file.File().Indent();
    kText.WriteValue(&fields, file.File());
    return file.Text().substr(1);
}

DString ReadBack(const std::string& written) {
    // What follows the value on the property's line is the rest of the file.
    size_t lineEnd = written.find("\r\n");
    std::string value = written.substr(0, lineEnd);
    fixtures::MemoryObjectFile file(written.substr(lineEnd + 2));
    Fields fields;
    kText.SetValueFromText(&fields, value.c_str(), &file.File());
    EXPECT_EQ(file.Rest(), "\t") << written;  // nothing of the block is left behind
    return fields.text;
}

DString WideText() {
    DString text("mid ");
    text.AppendWideChar(u'\u4E2D');
    text += " dle";
    return text;
}

void ShoutTranslation(DString& text) {
    text.MakeUpper();
}

}  // namespace

TEST(StringProperty, WritesLineBreaksAsAMultiLineBlockAtColumnZero) {
    EXPECT_EQ(WrittenValue("a\nb"), "multi-line\r\n\t{\r\na\nb\r\n\t}\r\n\t");
    EXPECT_EQ(WrittenValue("plain"), "plain\r\n\t");
}

TEST(StringProperty, EveryTextComesBackEqualThroughItsWrittenForm) {
    const DString cases[] = {
        "plain",   "a\nb",        "  indented\n\tlines\n", "multi-line",           "MULTI-LINE",
        "a\n}\nb", "a\n  }  \nb", "carriage\rreturn",      "\nleading empty line", WideText()};
    for (const DString& text : cases) {
        std::string written = WrittenValue(text);
        EXPECT_EQ(ReadBack(written), text) << written;
    }
}

TEST(StringProperty, TextsTheBlockCannotCarryGoInTheTransportForm) {
    for (const char* text : {"multi-line", "a\n}", "a\rb", "\nb"})
        EXPECT_EQ(WrittenValue(text).rfind("UNICODE-HEX<", 0), 0u) << text;
}

TEST(StringProperty, ReadsAnUnclosedBlockToTheEndAndDecodesTransportRuns) {
    fixtures::MemoryObjectFile file("{\nfirst\n\nthird");
    Fields fields;
    kText.SetValueFromText(&fields, "multi-line", &file.File());
    EXPECT_EQ(fields.text, "first\n\nthird");
    kText.SetValueFromText(&fields, "x UNICODE-HEX<2D4E> y", nullptr);
    EXPECT_EQ(fields.text.GetAt(2), u'\u4E2D');
}

TEST(StringProperty, DefaultsAndComparisonAreCaseSensitive) {
    StringProperty named("Name", offsetof(Fields, text), kShown, "Untitled", nullptr);
    Fields a;
    Fields b;
    named.SetDefault(&a);
    EXPECT_EQ(a.text, "Untitled");
    EXPECT_TRUE(named.IsDefault(&a));
    b.text = "untitled";
    EXPECT_FALSE(named.IsDefault(&b));
    EXPECT_FALSE(named.IsEqual(&a, &b, named));
}

TEST(StringProperty, LocalizedTextStoresTheSourceAndShowsItsTranslation) {
    CLocalization::Get().SetTranslateHook(&ShoutTranslation);
    Fields fields;
    kTitle.SetValueFromText(&fields, "Start Game", nullptr);
    EXPECT_EQ(fields.title.GetSource(), "Start Game");
    EXPECT_EQ(fields.title.GetText(), "START GAME");
    DString written;
    kTitle.GetValueText(&fields, written);
    EXPECT_EQ(written, "Start Game");
    CLocalization::Get().SetTranslateHook(nullptr);
}

TEST(StringProperty, BinaryFormRefusesALengthBeyondTheFile) {
    Fields sent;
    sent.text = WideText();
    fixtures::MemoryObjectFile file;
    kText.WriteBinary(&sent, file.File());
    file.File().Seek(0);
    Fields read;
    ASSERT_TRUE(kText.ReadBinary(&read, file.File()));
    EXPECT_EQ(read.text, sent.text);

    fixtures::MemoryObjectFile cut(std::string("\x10\0\0\0abc", 7));
    read.text = "kept";
    EXPECT_FALSE(kText.ReadBinary(&read, cut.File()));
    EXPECT_EQ(read.text, "kept");
}

TEST(StringProperty, BlockStreamsCarryWideAndNarrowTexts) {
    Fields sent;
    sent.text = WideText();
    sent.title.SetSource("Title");
    kTag.SetText(&sent, "tagged");
    CBlockStream stream;
    for (const Property* descriptor :
         std::initializer_list<const Property*>{&kText, &kTitle, &kTag})
        descriptor->WriteToBlockStream(&sent, stream, nullptr);
    Fields received;
    for (const Property* descriptor :
         std::initializer_list<const Property*>{&kText, &kTitle, &kTag})
        descriptor->ReadFromBlockStream(&received, stream);
    EXPECT_TRUE(kText.IsEqual(&received, &sent, kText));
    EXPECT_TRUE(kTitle.IsEqual(&received, &sent, kTitle));
    EXPECT_STREQ(kTag.GetText(&received), "tagged");
}

TEST(CStringProperty, HoldsACopyAndTreatsNullAsEmpty) {
    Fields a;
    Fields b;
    EXPECT_TRUE(kTag.IsEqual(&a, &b, kTag));
    kTag.SetDefault(&a);
    EXPECT_STREQ(kTag.GetText(&a), "none");
    EXPECT_TRUE(kTag.IsDefault(&a));
    std::string source = "temporary";
    kTag.SetValueFromText(&b, source.c_str(), nullptr);
    source[0] = 'X';
    EXPECT_STREQ(kTag.GetText(&b), "temporary");
    kTag.SetText(&b, "");
    EXPECT_EQ(kTag.GetText(&b), nullptr);
}
