/*
 * Checks lk.Json.Decode as scripts see it: a Lua chunk runs in a host, leaves its outcome in
 * globals, and the test reads those back as text. One test covers how JSON values map to Lua
 * values, the other that bad input raises errors pcall can catch.
 */
#include "support/ScriptFixture.h"

#include <gtest/gtest.h>

namespace lumenkite {
namespace {

using test::ScriptTest;

TEST_F(ScriptTest, JsonDecodeGivesLuaValues) {
    host("");
    struct Case {
        const char* chunk; // sets r from a decoded document d
        const char* result;
    };
    // Arrays count from 1, and a null element leaves a gap without shifting the later ones. 2.0
    // stays a float, and 18446744073709551615, too large for Lua's signed 64-bit integer, becomes
    // one.
    for (
        const Case& c : {
            Case{R"(d = lk.Json.Decode('{"mLevelId":1,"mRoad":[[{"x":-1.5}]]}'))"
                 R"( r = d.mLevelId .. ' ' .. math.type(d.mLevelId) .. ' ' .. d.mRoad[1][1].x)",
                 "1 integer -1.5"},
            Case{R"(d = lk.Json.Decode('[10, "two", true, false]'))"
                 R"( r = #d .. d[2] .. tostring(d[3]) .. tostring(d[4]))",
                 "4twotruefalse"},
            Case{
                R"(d = lk.Json.Decode('{"a":null,"b":2.0}') r = tostring(d.a) .. ' ' .. math.type(d.b))",
                "nil float"},
            Case{R"(d = lk.Json.Decode('[1,null,3]') r = tostring(d[2]) .. d[3])", "nil3"},
            Case{R"(d = lk.Json.Decode('"\\u5854"') r = d)", "塔"},
            Case{R"(d = lk.Json.Decode('18446744073709551615') r = math.type(d))", "float"},
            Case{R"(d = lk.Json.Decode('{}') r = next(d) == nil)", "true"},
        }) {
        ASSERT_EQ(run(c.chunk), "") << c.chunk;
        EXPECT_EQ(global("r"), c.result) << c.chunk;
    }
}

TEST_F(ScriptTest, JsonDecodeRaisesCatchableErrorsForBadText) {
    host("");
    struct Case {
        const char* text;
        const char* message;
    };
    // 300 balanced brackets are valid JSON, so the nesting limit of 200 is the sole reason to
    // refuse them.
    std::string deep(300, '[');
    deep += std::string(300, ']');
    for (const Case& c : {
             Case{"'{\"a\":'", "parse error"},
             Case{"''", "parse error"},
             Case{"nil", "bad argument #1"},
             Case{nullptr, "deeper than 200"},
         }) {
        // A null text stands for the deep document, which is built at run time.
        const std::string text = c.text != nullptr ? c.text : "'" + deep + "'";
        // The chunk itself must succeed, because pcall turns the error into ok = false.
        ASSERT_EQ(run("ok, err = pcall(lk.Json.Decode, " + text + ") err = tostring(err)"), "");
        EXPECT_EQ(global("ok"), "false") << text;
        EXPECT_NE(global("err").find(c.message), std::string::npos) << global("err");
    }
}

} // namespace
} // namespace lumenkite
