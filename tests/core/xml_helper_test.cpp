// XmlHelper: layout of the written text, attributes and inline lists, encodings, files and the
// argument errors.

#include "core/XmlHelper.h"
#include "engine/filesystem/FileIO.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <unistd.h>

namespace lumenkite {
namespace {

namespace stdfs = std::filesystem;

// With each field flagged as an attribute, the element has no children and is written as a single
// self-closing tag.
struct BundleItem {
    LK_RECORD(BundleItem)
    std::string Name;
    std::string Hash;
    std::int64_t Size = 0;
    static void describe(lk::TypeBuilder<BundleItem>& t) {
        t.field("Name", &BundleItem::Name, lk::FieldFlags::XmlAttribute)
            .field("Hash", &BundleItem::Hash, lk::FieldFlags::XmlAttribute)
            .field("Size", &BundleItem::Size, lk::FieldFlags::XmlAttribute);
    }
};

struct AseetBundle {
    LK_RECORD(AseetBundle)
    std::vector<BundleItem> Items;
    static void describe(lk::TypeBuilder<AseetBundle>& t) {
        // An inline list has no wrapping element: the items stand directly under the record. Their
        // tag is the name given here, BundleItem, not the member's name Items, so changing this
        // string changes the file format.
        t.field("BundleItem", &AseetBundle::Items, lk::FieldFlags::XmlInlineList);
    }
};

struct Sample {
    LK_RECORD(Sample)
    int count = 0;
    float ratio = 0;
    std::optional<std::string> note;
    std::vector<std::vector<int>> grid;
    std::string text;
    bool on = false;
    static void describe(lk::TypeBuilder<Sample>& t) {
        t.field("count", &Sample::count)
            .field("ratio", &Sample::ratio)
            .field("note", &Sample::note)
            .field("grid", &Sample::grid)
            .field("text", &Sample::text)
            .field("on", &Sample::on);
    }
};

// The helper takes the encoding by pointer and treats null as a missing argument, so the tests
// pass an address.
const TextEncoding* utf8() {
    return &TextEncoding::UTF8();
}

TEST(XmlHelper, ElementsIndentedByFourSpacesWithCrLf) {
    Sample s;
    // note stays unset and is absent from the expected text, unlike the empty inner list of grid,
    // which still leaves an <ArrayOfInt /> so that the number of rows survives.
    s.count = 3;
    s.ratio = 0.5f;
    s.grid = {{1, -2}, {}};
    // Quotes need no escape between tags. Inside an attribute they would end the value, so the
    // next test expects &quot; there.
    s.text = "a < b & \"c\"";
    s.on = true;
    EXPECT_EQ(XmlHelper::XmlSerialize(&s, utf8()), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                                                   "<Sample>\r\n"
                                                   "    <count>3</count>\r\n"
                                                   "    <ratio>0.5</ratio>\r\n"
                                                   "    <grid>\r\n"
                                                   "        <ArrayOfInt>\r\n"
                                                   "            <int>1</int>\r\n"
                                                   "            <int>-2</int>\r\n"
                                                   "        </ArrayOfInt>\r\n"
                                                   "        <ArrayOfInt />\r\n"
                                                   "    </grid>\r\n"
                                                   "    <text>a &lt; b &amp; \"c\"</text>\r\n"
                                                   "    <on>true</on>\r\n"
                                                   "</Sample>");
}

TEST(XmlHelper, AttributesAndInlineLists) {
    AseetBundle record;
    record.Items = {{"ui/main", "9f86d081", 1024}, {"a&b \"q\"", "", 0}};
    const std::string text = XmlHelper::XmlSerialize(&record, utf8());
    EXPECT_EQ(text, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                    "<AseetBundle>\r\n"
                    "    <BundleItem Name=\"ui/main\" Hash=\"9f86d081\" Size=\"1024\" />\r\n"
                    "    <BundleItem Name=\"a&amp;b &quot;q&quot;\" Hash=\"\" Size=\"0\" />\r\n"
                    "</AseetBundle>");
    const AseetBundle back = XmlHelper::XmlDeserialize<AseetBundle>(text, utf8());
    ASSERT_EQ(back.Items.size(), 2u);
    EXPECT_EQ(back.Items[0].Name, "ui/main");
    EXPECT_EQ(back.Items[0].Size, 1024);
    EXPECT_EQ(back.Items[1].Name, "a&b \"q\"");

    const AseetBundle empty;
    // A record with nothing to write shrinks to one self-closing tag.
    EXPECT_EQ(XmlHelper::XmlSerialize(&empty, utf8()),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<AseetBundle />");
}

TEST(XmlHelper, RoundTripKeepsEveryCharacter) {
    Sample s;
    s.count = -7;
    s.ratio = 0.1f;
    // The outer spaces must survive, so a reader that trims text would fail here.
    s.note = "  spaced\tand\r\nbroken 森林  ";
    s.grid = {{}, {5}};
    // XML readers turn a lone carriage return, or one followed by a line feed, into a plain line
    // feed. Such characters come back intact only if they are written as character references.
    s.text = "line1\rline2\nline3";
    AseetBundle bundle;
    // Attributes are stricter: a raw tab or line break in them is read as a space, so these need
    // references too.
    bundle.Items = {{"tab\there\nnew\rline", "h", 1}};
    // Latin-1 has no code for 森林, so the same values must also survive in an encoding that cannot
    // hold them directly.
    for (const TextEncoding* encoding :
         {&TextEncoding::UTF8(), &TextEncoding::Unicode(), &TextEncoding::BigEndianUnicode(),
          &TextEncoding::Latin1()}) {
        const Sample back =
            XmlHelper::XmlDeserialize<Sample>(XmlHelper::XmlSerialize(&s, encoding), encoding);
        EXPECT_EQ(back.count, s.count);
        EXPECT_EQ(back.ratio, s.ratio);
        EXPECT_EQ(back.note, s.note) << encoding->WebName();
        EXPECT_EQ(back.grid, s.grid);
        EXPECT_EQ(back.text, s.text);
        const AseetBundle bundleBack = XmlHelper::XmlDeserialize<AseetBundle>(
            XmlHelper::XmlSerialize(&bundle, encoding), encoding);
        ASSERT_EQ(bundleBack.Items.size(), 1u);
        EXPECT_EQ(bundleBack.Items[0].Name, bundle.Items[0].Name);
    }
}

TEST(XmlHelper, ReadingIgnoresUnknownAndKeepsMissing) {
    // The document has no XML declaration, and the spaces around 2.5 are ignored for a number,
    // although the round trip above keeps them for text.
    const Sample s = XmlHelper::XmlDeserialize<Sample>(
        "<Sample extra=\"1\"><unknown><deep/></unknown><ratio> 2.5 </ratio></Sample>", utf8());
    EXPECT_EQ(s.ratio, 2.5f);
    EXPECT_EQ(s.count, 0);
    EXPECT_FALSE(s.note.has_value());
}

TEST(XmlHelper, MalformedDocumentsAndValuesThrowXmlError) {
    // The rows cover broken structure, a wrong root name and values that do not fit their field.
    // 99999999999 is a proper integer but too large for an int, and the last row shows that
    // attributes are checked like elements.
    const char* documents[] = {
        "<Sample><count>3</count>",          // not closed
        "<Other />",                         // another record's document
        "<Sample><count>x</count></Sample>", // not an integer
        "<Sample><count>99999999999</count></Sample>",
        "<Sample><on>yes</on></Sample>",
        "<AseetBundle><BundleItem Size=\"big\" /></AseetBundle>",
    };
    // The record type is a template argument and cannot come from the table, so the text of the
    // document selects the call.
    for (const char* document : documents) {
        EXPECT_THROW(
            {
                if (std::string_view(document).find("AseetBundle") != std::string_view::npos) {
                    (void)XmlHelper::XmlDeserialize<AseetBundle>(document, utf8());
                } else {
                    (void)XmlHelper::XmlDeserialize<Sample>(document, utf8());
                }
            },
            XmlError)
            << document;
    }
}

TEST(XmlHelper, MissingArgumentsNameTheParameter) {
    const Sample s;
    const Sample* none = nullptr;
    std::ostringstream stream;
    // No call here may create this file, and the last check relies on that. The name is fixed, so
    // a file already lying there would make the test fail.
    const stdfs::path file = stdfs::temp_directory_path() / "lk-xml-args.xml";
    struct Case {
        const char* param;
        std::function<void()> call;
    };
    // Each call leaves out exactly one argument, so the parameter named in the error is
    // unambiguous. An empty path or document counts as missing, just like a null pointer.
    const Case cases[] = {
        {"o", [&] { XmlHelper::XmlSerializeInternal(stream, none, utf8()); }},
        {"encoding", [&] { XmlHelper::XmlSerializeInternal(stream, &s, nullptr); }},
        {"o", [&] { (void)XmlHelper::XmlSerialize(none, utf8()); }},
        {"encoding", [&] { (void)XmlHelper::XmlSerialize(&s, nullptr); }},
        {"o", [&] { XmlHelper::XmlSerializeToFile(none, file.string(), utf8()); }},
        {"path", [&] { XmlHelper::XmlSerializeToFile(&s, "", utf8()); }},
        {"encoding", [&] { XmlHelper::XmlSerializeToFile(&s, file.string(), nullptr); }},
        {"s", [&] { (void)XmlHelper::XmlDeserialize<Sample>("", utf8()); }},
        {"encoding", [&] { (void)XmlHelper::XmlDeserialize<Sample>("<Sample/>", nullptr); }},
        {"path", [&] { (void)XmlHelper::XmlDeserializeFromFile<Sample>("", utf8()); }},
        {"encoding",
         [&] { (void)XmlHelper::XmlDeserializeFromFile<Sample>(file.string(), nullptr); }},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            // Reached only when the call did not throw. It records the failure without stopping,
            // so the remaining rows still run.
            ADD_FAILURE() << "no error for a missing " << c.param;
        } catch (const ArgumentError& e) {
            EXPECT_EQ(e.ParamName(), c.param);
        }
    }
    // Nothing was written, which shows that the arguments are checked before any output begins.
    EXPECT_TRUE(stream.str().empty());
    EXPECT_FALSE(stdfs::exists(file));
}

class XmlHelperFiles : public testing::Test {
protected:
    void SetUp() override {
        // The process id and a random number keep test runs that share the temporary folder out of
        // each other's files.
        root = stdfs::temp_directory_path() / ("lk-xml-" + std::to_string(::getpid()) + "-" +
                                               std::to_string(std::random_device{}()));
        stdfs::create_directories(root);
    }
    void TearDown() override {
        std::error_code ec;
        // This overload reports through ec instead of throwing, so a failed cleanup does not turn
        // into a test failure.
        stdfs::remove_all(root, ec);
    }
    stdfs::path root;
};

TEST_F(XmlHelperFiles, WritesAndReadsFilesInTheirEncoding) {
    Sample s;
    s.note = "中文";
    // SetUp creates only root, so the write also has to create the folder sub.
    const std::string path = (root / "sub" / "sample.xml").string();
    XmlHelper::XmlSerializeToFile(&s, path, &TextEncoding::Unicode());
    // A failed read becomes an empty string, which the size check below then reports.
    const std::string bytes = lk::fs::readFile(path).valueOr(std::string());
    ASSERT_GE(bytes.size(), 4u);
    // FF FE is the byte order mark, and the less-than sign follows as 3C 00, low byte first. The
    // length is given because the last byte is zero.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\xFF\xFE<\0", 4)) << "UTF-16 LE with its mark";
    EXPECT_EQ(XmlHelper::XmlDeserializeFromFile<Sample>(path, &TextEncoding::Unicode()).note,
              "中文");

    std::ostringstream stream;
    XmlHelper::XmlSerializeInternal(stream, &s, &TextEncoding::Latin1());
    EXPECT_NE(stream.str().find("encoding=\"iso-8859-1\""), std::string::npos);
    // Latin-1 cannot hold these two characters, so they appear as references to their code points,
    // U+4E2D and U+6587.
    EXPECT_NE(stream.str().find("<note>&#x4E2D;&#x6587;</note>"), std::string::npos);

    EXPECT_THROW(
        (void)XmlHelper::XmlDeserializeFromFile<Sample>((root / "absent.xml").string(), utf8()),
        std::runtime_error);
}

TEST_F(XmlHelperFiles, AFailedWriteLeavesTheOldFile) {
    const stdfs::path path = root / "keep.xml";
    ASSERT_TRUE(lk::fs::writeFileAtomic(path, std::string_view("old content")));
    Sample bad;
    // The byte FF is not valid UTF-8, so the failure comes from the content and not from the file
    // system.
    bad.text = "not text \xFF";
    EXPECT_THROW(XmlHelper::XmlSerializeToFile(&bad, path.string(), utf8()), XmlError);
    // The old content survives only if the target is not emptied before the new text is known to
    // be writable. Opening the file for writing first would break this.
    EXPECT_EQ(lk::fs::readFile(path).valueOr(std::string()), "old content");
}

} // namespace
} // namespace lumenkite
