// Tools::Serialize / Tools::Deserialization: the exact JSON text, reading rules and failures.

#include "core/Tools.h"
#include "engine/log/Log.h"
#include "engine/math/Vector.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace lumenkite {
namespace {

// The optional c lets a test tell a missing text from an empty one, which a plain string cannot
// do.
struct Abc {
    LK_RECORD(Abc)
    int a = 0;
    float b = 0;
    std::optional<std::string> c;
    static void describe(lk::TypeBuilder<Abc>& t) {
        t.field("a", &Abc::a).field("b", &Abc::b).field("c", &Abc::c);
    }
};

// 200 does not fit a signed byte, so it shows that the underlying type is respected: read as
// signed, it would come out as -56.
enum class Shade : std::uint8_t { Light = 1, Dark = 200 };

// Combines the field kinds in one record. The non-empty default of text separates a field that was
// not mentioned, which keeps "default", from one read from null, which becomes empty.
struct Mixed {
    LK_RECORD(Mixed)
    bool flag = false;
    std::int64_t big = 0;
    std::uint16_t small = 0;
    double precise = 0;
    Shade shade = Shade::Light;
    std::string text = "default";
    lk::Vec2 at;
    std::vector<Abc> items;
    static void describe(lk::TypeBuilder<Mixed>& t) {
        t.field("flag", &Mixed::flag)
            .field("big", &Mixed::big)
            .field("small", &Mixed::small)
            .field("precise", &Mixed::precise)
            .field("shade", &Mixed::shade)
            .field("text", &Mixed::text)
            .field("at", &Mixed::at)
            .field("items", &Mixed::items);
    }
};

// Two fields that differ only in case: an exact match must win over a case-insensitive one.
struct Cased {
    LK_RECORD(Cased)
    int value = 0;
    int Value = 0;
    static void describe(lk::TypeBuilder<Cased>& t) {
        // The order matters: a name that matches both fields only when case is ignored goes to the
        // one described first, which is value.
        t.field("value", &Cased::value).field("Value", &Cased::Value);
    }
};

// A record that holds records of its own type: the text decides how deep it goes.
struct Tree {
    LK_RECORD(Tree)
    std::vector<Tree> kids;
    // Describing the field names Tree's own type again, so reading recurses once for each level in
    // the text. The nesting test relies on this to reach the depth limit.
    static void describe(lk::TypeBuilder<Tree>& t) { t.field("kids", &Tree::kids); }
};

struct Scalar {
    LK_RECORD(Scalar)
    float f = 0;
    double d = 0;
    std::string s;
    static void describe(lk::TypeBuilder<Scalar>& t) {
        t.field("f", &Scalar::f).field("d", &Scalar::d).field("s", &Scalar::s);
    }
};

TEST(ToolsSerialize, WritesCompactFieldsInDeclaredOrder) {
    EXPECT_EQ(Tools::Serialize(Abc{3, 2.0f, std::nullopt}), R"({"a":3,"b":2.0,"c":null})");

    Mixed m;
    m.flag = true;
    // The lowest 64-bit value has no positive counterpart, so writing it by negating first would
    // overflow. 65535 below is likewise the top of its type.
    m.big = std::numeric_limits<std::int64_t>::min();
    m.small = 65535;
    m.precise = 0.1;
    m.shade = Shade::Dark;
    m.at = {1.5f, -2};
    m.items = {Abc{1, 0.5f, "x"}, Abc{}};
    EXPECT_EQ(Tools::Serialize(m),
              R"({"flag":true,"big":-9223372036854775808,"small":65535,"precise":0.1,"shade":200,)"
              R"("text":"default","at":{"x":1.5,"y":-2.0},)"
              R"("items":[{"a":1,"b":0.5,"c":"x"},{"a":0,"b":0.0,"c":null}]})");
}

TEST(ToolsSerialize, NoneIsNull) {
    const Abc* absent = nullptr;
    // Serialize returns an optional text, so the four letters null are a successful result,
    // distinct from the empty optional that reports a failure. An empty list is a value too and
    // gives [] rather than null.
    EXPECT_EQ(Tools::Serialize(absent), "null");
    EXPECT_EQ(Tools::Serialize(std::optional<Abc>()), "null");
    EXPECT_EQ(Tools::Serialize(std::optional<std::string>()), "null");
    EXPECT_EQ(Tools::Serialize(std::vector<int>{}), "[]");
}

// Every float carries a decimal point: fixed notation from 1e-5 to below 1e15, exponent notation
// with a point in the mantissa outside that range.
TEST(ToolsSerialize, FloatsInShortestRoundTripFormWithAPoint) {
    struct Case {
        float value;
        const char* text;
    };
    // The expected text has the fewest digits that still identify the float. The smallest denormal
    // is about 1.4e-45, yet 1.0E-45 is enough to name it. Exponents take at least two digits, as
    // in E-07, and a whole mantissa gets .0 added, as in 1.0E+20.
    const Case cases[] = {
        {0.1f, "0.1"},
        {100000.0f, "100000.0"},
        {0.0005f, "0.0005"},
        {1e-5f, "0.00001"},
        {-0.000012345f, "-0.000012345"},
        {1e-7f, "1.0E-07"},
        {1.5e-7f, "1.5E-07"},
        {1e20f, "1.0E+20"},
        {-2.5e15f, "-2.5E+15"},
        {1e14f, "100000000000000.0"},
        {3.4028235e38f, "3.4028235E+38"},
        {-0.0f, "-0.0"},
        {0.0f, "0.0"},
        {100.0f, "100.0"},
        {1.0f, "1.0"},
        {-0.5f, "-0.5"},
        {16777216.0f, "16777216.0"},
        {123.456f, "123.456"},
        {std::numeric_limits<float>::denorm_min(), "1.0E-45"},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> text = Tools::Serialize(c.value);
        EXPECT_EQ(text, c.text) << "for " << c.value;
        // The text reads back to the very same bits.
        const std::optional<float> back = Tools::Deserialization<float>(text.value_or(""));
        ASSERT_TRUE(back.has_value()) << c.text;
        // Compares bytes because -0.0 == 0.0 holds, so an ordinary comparison would miss a lost
        // sign.
        EXPECT_EQ(std::memcmp(&*back, &c.value, sizeof(float)), 0) << c.text;
    }
    EXPECT_EQ(Tools::Serialize(0.1), "0.1");
    // Three exponent digits appear only when they are needed, where the float 1e20 above gives
    // E+20.
    EXPECT_EQ(Tools::Serialize(1e300), "1.0E+300");
    EXPECT_EQ(Tools::Serialize(-1.25e-100), "-1.25E-100");
    EXPECT_EQ(Tools::Serialize(2.0), "2.0");
}

TEST(ToolsSerialize, StringEscapesAndUnescapedNonAscii) {
    const std::string text = "q\"b\\s/\n\r\t\b\f\x01\x1f\x7f 森林 é 😀";
    const std::optional<std::string> json = Tools::Serialize(text);
    EXPECT_EQ(json, "\"q\\\"b\\\\s/\\n\\r\\t\\b\\f\\u0001\\u001f\x7f 森林 é 😀\"");
    EXPECT_EQ(Tools::Deserialization<std::string>(json.value_or("")), text);
}

TEST(ToolsDeserialization, ReadsEscapesAndSurrogatePairs) {
    EXPECT_EQ(Tools::Deserialization<std::string>(R"("\u00e9\u4E2D\ud83d\ude00\/\u0000")"),
              std::string("é中😀/\0", 11));
}

TEST(ToolsDeserialization, MatchesNamesExactlyThenIgnoringCase) {
    const std::optional<Abc> abc = Tools::Deserialization<Abc>(R"({"A":5,"B":1.5,"C":"up"})");
    ASSERT_TRUE(abc.has_value());
    EXPECT_EQ(abc->a, 5);
    EXPECT_EQ(abc->b, 1.5f);
    EXPECT_EQ(abc->c, "up");

    // The members come in the opposite order to the fields. Taking the first field that matches
    // ignoring case would put 2 into value, so the exact match has to be tried first.
    const std::optional<Cased> cased = Tools::Deserialization<Cased>(R"({"Value":2,"value":1})");
    ASSERT_TRUE(cased.has_value());
    EXPECT_EQ(cased->value, 1);
    EXPECT_EQ(cased->Value, 2);
    const std::optional<Cased> folded = Tools::Deserialization<Cased>(R"({"VALUE":9})");
    ASSERT_TRUE(folded.has_value());
    EXPECT_EQ(folded->value, 9) << "the first field that matches ignoring case takes it";
    EXPECT_EQ(folded->Value, 0);
}

TEST(ToolsDeserialization, IgnoresUnknownMembersAndKeepsDefaults) {
    lk::log::Capture capture;
    // The skipped member holds nested lists, an exponent, and an escaped quote, which must not end
    // the string early. AT finds the field at by ignoring case; its z is unknown and is dropped,
    // and the missing x keeps its 0. Mixed has no c, so that null is skipped without an error.
    const std::optional<Mixed> m = Tools::Deserialization<Mixed>(
        " {\n\t\"extra\": {\"deep\": [1, -2.5e3, true, null, {\"a\": [[]]}, \"s\\\"\"]},\r\n"
        "  \"small\": 7, \"items\": [{\"a\": 1, \"unknown\": {}}], \"AT\": {\"y\": 4, \"z\": 1}, "
        "\"small\": 8, \"c\": null } ");
    ASSERT_TRUE(m.has_value()) << capture.dump();
    EXPECT_EQ(m->small, 8) << "the last of repeated members wins";
    EXPECT_EQ(m->text, "default");
    EXPECT_EQ(m->shade, Shade::Light);
    ASSERT_EQ(m->items.size(), 1u);
    EXPECT_EQ(m->items[0].a, 1);
    EXPECT_FALSE(m->items[0].c.has_value());
    EXPECT_EQ(m->at.x, 0);
    EXPECT_EQ(m->at.y, 4);
    EXPECT_EQ(capture.size(), 0u) << capture.dump();
}

// Null is none for strings and lists; for numbers, booleans, enumerations, vectors and records
// it stays an error (see FailuresLogThePrefixAndYieldNone).
TEST(ToolsDeserialization, NullReadsAsNoneForStringsAndLists) {
    const std::optional<Mixed> m = Tools::Deserialization<Mixed>(R"({"items":null,"text":null})");
    ASSERT_TRUE(m.has_value());
    EXPECT_TRUE(m->items.empty());
    EXPECT_EQ(m->text, "") << "a plain string has no none: null reads as the empty string";
    // The first c sets the text and the second one clears it, so the result proves that null
    // resets the field rather than being passed over.
    const std::optional<Abc> abc = Tools::Deserialization<Abc>(R"({"c":"set","c":null})");
    ASSERT_TRUE(abc.has_value());
    EXPECT_FALSE(abc->c.has_value());

    // The literal null as the whole text is no value, and no failure.
    lk::log::Capture capture;
    // An empty optional therefore does not by itself mean failure; here only the silent log tells
    // the two apart.
    EXPECT_FALSE(Tools::Deserialization<Abc>(" null ").has_value());
    EXPECT_EQ(capture.size(), 0u) << capture.dump();
}

// Conversions where nothing is lost: a number into a string field keeps its text as written, a
// string holding one JSON number reads into a number field.
TEST(ToolsDeserialization, ConvertsNumbersAndNumericStrings) {
    // The text field must keep -12.50e1 digit for digit, not the computed -125. The quoted 7.0 is
    // accepted for an integer because its fraction is zero, and the quoted 200 shows that
    // enumerations convert as well.
    const std::optional<Mixed> m = Tools::Deserialization<Mixed>(
        R"({"text":-12.50e1,"big":"-9223372036854775808","small":"7.0","precise":"0.1",)"
        R"("shade":"200","at":{"x":"1.5","y":2},"items":[{"a":"3","b":"2","c":42}]})");
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->text, "-12.50e1");
    EXPECT_EQ(m->big, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(m->small, 7);
    EXPECT_EQ(m->precise, 0.1);
    EXPECT_EQ(m->shade, Shade::Dark);
    EXPECT_EQ(m->at.x, 1.5f);
    ASSERT_EQ(m->items.size(), 1u);
    EXPECT_EQ(m->items[0].a, 3);
    EXPECT_EQ(m->items[0].b, 2.0f);
    EXPECT_EQ(m->items[0].c, "42");
}

TEST(ToolsDeserialization, AcceptsWholeNumbersWithFractionAndTinyFloats) {
    const std::optional<Mixed> m =
        Tools::Deserialization<Mixed>(R"({"big":1e3,"small":65535.0,"precise":1e-400})");
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->big, 1000);
    EXPECT_EQ(m->small, 65535);
    EXPECT_EQ(m->precise, 0.0);
    // 1e-50 is below the smallest float although a double could hold it, so it rounds to zero for
    // the float field f.
    const std::optional<Scalar> s = Tools::Deserialization<Scalar>(R"({"f":1e-50,"d":-0})");
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->f, 0.0f);
}

// Every failure is logged once, as the prefix followed by the failure's text, and yields none.
TEST(ToolsDeserialization, FailuresLogThePrefixAndYieldNone) {
    struct Case {
        const char* json;
        const char* reason; // part of the logged text
    };
    // Some rows sit just past a limit: 2147483648 is one more than the largest int, and 1e39
    // exceeds the largest float, about 3.4e38. In 01 the number ends after the 0, so the complaint
    // is about the 1 where a comma or brace belongs. The zz row shows that a member without a
    // field must still be well formed. Rows without a raw literal carry real bytes: C3 opens a
    // two-byte sequence that 28 cannot continue, and the tab is an actual tab.
    const Case cases[] = {
        {"not json", "expected an object"},
        {"", "expected an object, found the end of the text"},
        {R"({"a":1)", "expected ',' or '}'"},
        {R"({"a":1,})", "a member name"},
        {R"({"a":1} {})", "the end of the text"},
        {R"({"a":null})", "null is not a value"},
        {R"({"b":null})", "null is not a value"},
        {R"({"a":3.5})", "3.5 is not an integer"},
        {R"({"a":2147483648})", "does not fit"},
        {R"({"a":"three"})", "the string \"three\" holds no number"},
        {R"({"a":"3 "})", "holds no number"},
        {R"({"a":""})", "holds no number"},
        {R"({"a":"3.5"})", "3.5 is not an integer"},
        {R"({"b":"1e39"})", "beyond the range of a float"},
        {R"({"a":true})", "expected a number"},
        {R"({"a":01})", "expected ',' or '}'"},
        {R"({"b":1e39})", "beyond the range of a float"},
        {R"({"c":true})", "expected a string"},
        {R"({"c":[]})", "expected a string"},
        {R"({"c":"\ud800"})", "high surrogate"},
        {"{\"c\":\"\xC3\x28\"}", "not valid UTF-8"},
        {"{\"c\":\"tab\there\"}", "control character"},
        {R"({"c":"\x"})", "unknown escape"},
        {R"({"zz":[1,2)", "',' or ']'"},
        {R"({"a":1 /* note */})", "expected ',' or '}'"},
    };
    for (const Case& c : cases) {
        // A new capture for each row keeps the entry count to this text alone.
        lk::log::Capture capture;
        EXPECT_FALSE(Tools::Deserialization<Abc>(c.json).has_value()) << c.json;
        const std::vector<lk::log::Entry> entries = capture.entries();
        ASSERT_EQ(entries.size(), 1u) << c.json << "\n" << capture.dump();
        EXPECT_EQ(entries[0].level, lk::log::Level::Error);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(entries[0].message.rfind("数据反序列化错误 ", 0), 0u) << entries[0].message;
        EXPECT_NE(entries[0].message.find(c.reason), std::string::npos)
            << c.json << " logged: " << entries[0].message;
    }
}

TEST(ToolsDeserialization, ErrorsNamePositionAndPath) {
    // The second line begins with two spaces, which puts the brace in column 3, the quoted name in
    // columns 4 to 6, the colon in 7 and null in 8. Lines and columns count from one, list indexes
    // from zero.
    lk::Result<std::optional<Mixed>> r =
        Tools::DeserializationResult<Mixed>("{\"items\":[{\"a\":1},\n  {\"a\":null}]}");
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find("line 2, column 8"), std::string::npos) << r.error();
    EXPECT_NE(r.error().find("(path: items[1].a)"), std::string::npos) << r.error();
}

TEST(ToolsDeserialization, NestingDepthIsBoundedForTypedValues) {
    // Unknown members may nest as deep as they like; they are skipped without recursion.
    const std::string deep = "{\"zz\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    EXPECT_TRUE(Tools::Deserialization<Abc>(deep).has_value());

    // Builds text whose nesting is exact: 1 gives {"kids":[]} and 2 gives {"kids":[{"kids":[]}]}.
    // Each level adds both an object and a list.
    auto nested = [](int levels) {
        std::string text;
        for (int i = 0; i < levels; ++i) {
            text += "{\"kids\":[";
        }
        for (int i = 0; i < levels; ++i) {
            text += "]}";
        }
        return text;
    };
    // The limit is only bracketed here: 100 levels must be read and 200 refused. Moving the limit
    // within that span does not disturb the test.
    EXPECT_TRUE(Tools::Deserialization<Tree>(nested(100)).has_value());
    lk::log::Capture capture;
    EXPECT_FALSE(Tools::Deserialization<Tree>(nested(200)).has_value());
    EXPECT_TRUE(capture.contains(lk::log::Level::Error, "数据反序列化错误 values nest deeper"))
        << capture.dump();
}

TEST(ToolsSerialize, UnwritableValuesLogThePrefixAndYieldNone) {
    struct Case {
        Scalar value;
        const char* reason;
    };
    // Each row spoils one field and leaves the others writable, so the result shows that one bad
    // value rejects the whole record instead of giving partial text. JSON has no notation for NaN
    // or infinity, and the byte FF cannot occur in UTF-8.
    const Case cases[] = {
        {Scalar{std::numeric_limits<float>::quiet_NaN(), 0, ""}, "not a finite number"},
        {Scalar{0, std::numeric_limits<double>::infinity(), ""}, "not a finite number"},
        {Scalar{0, 0, "bad \xFF byte"}, "not valid text"},
    };
    for (const Case& c : cases) {
        lk::log::Capture capture;
        EXPECT_FALSE(Tools::Serialize(c.value).has_value()) << c.reason;
        const std::vector<lk::log::Entry> entries = capture.entries();
        ASSERT_EQ(entries.size(), 1u) << capture.dump();
        EXPECT_EQ(entries[0].level, lk::log::Level::Error);
        EXPECT_EQ(entries[0].message.rfind("数据序列化错误 ", 0), 0u) << entries[0].message;
        EXPECT_NE(entries[0].message.find(c.reason), std::string::npos) << entries[0].message;
    }
}

} // namespace
} // namespace lumenkite
