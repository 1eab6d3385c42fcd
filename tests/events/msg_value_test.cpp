/*
 * Checks the value type that carries one event argument: which kind each source type is stored as,
 * what each typed reader answers, and which readings are refused. The kinds are checked from a
 * table, the readers directly in one test. A last test needs a running player, because it destroys
 * a scene object and then reads a value that still refers to it.
 */
#include "engine/scene/SceneObject.h"
#include "events/GameSceneMgr.h"
#include "events/MsgValue.h"
#include "support/BusFixture.h"

#include <gtest/gtest.h>

using namespace lumenkite;
using namespace lumenkite::test;

namespace {

// A value as a sender would make it, with the kind it should report. The value is built together
// with the table, before the test runs.
struct KindCase {
    const char* name;
    MsgValue value;
    MsgValue::Kind kind;
    friend void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }
};

class MsgValueKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(MsgValueKindTest, EachValueKeepsItsKind) {
    EXPECT_EQ(GetParam().value.kind(), GetParam().kind);
}

// A null C string counts as no value, not as an empty string. Types without a kind of their own go
// in through Of and are reported as Other.
INSTANTIATE_TEST_SUITE_P(
    Kinds, MsgValueKindTest,
    ::testing::Values(
        KindCase{"Default", MsgValue(), MsgValue::Kind::None},
        KindCase{"Null", MsgValue(nullptr), MsgValue::Kind::None},
        KindCase{"NullCString", MsgValue(static_cast<const char*>(nullptr)), MsgValue::Kind::None},
        KindCase{"Bool", MsgValue(true), MsgValue::Kind::Bool},
        KindCase{"Short", MsgValue(short{3}), MsgValue::Kind::Integer},
        KindCase{"Unsigned", MsgValue(7u), MsgValue::Kind::Integer},
        KindCase{"Float", MsgValue(0.5f), MsgValue::Kind::Number},
        KindCase{"Literal", MsgValue("x"), MsgValue::Kind::String},
        KindCase{"String", MsgValue(std::string("x")), MsgValue::Kind::String},
        KindCase{"Enum", MsgValue(SceneState::Finish), MsgValue::Kind::Enum},
        KindCase{"Other", MsgValue::Of(std::vector<int>{1, 2}), MsgValue::Kind::Other}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(MsgValue, ReadsBackWhatWasStoredAndRefusesOtherKinds) {
    // 200 must come back as 200; read through a signed byte it would be -56.
    EXPECT_EQ(MsgValue(std::uint8_t{200}).asInteger(), 200);
    // An integer may be read as a number, but not the other way round: the reading of 1.5 as an
    // integer below is refused instead of being cut to 1.
    EXPECT_DOUBLE_EQ(MsgValue(3).asNumber(), 3.0);
    EXPECT_DOUBLE_EQ(MsgValue(0.25).asNumber(), 0.25);
    EXPECT_EQ(MsgValue("Level").asString(), "Level");
    EXPECT_TRUE(MsgValue(true).asBool());
    EXPECT_EQ(MsgValue(SceneEvent::LoadFinish).asEnum<SceneEvent>(), SceneEvent::LoadFinish);
    EXPECT_EQ(MsgValue(SceneEvent::LoadFinish).asInteger(), 2);
    EXPECT_EQ(MsgValue(1).asEnum<SceneState>(), SceneState::Loading) << "scripts send numbers";
    EXPECT_EQ(*MsgValue::Of(std::vector<int>{1, 2}).other<std::vector<int>>(),
              (std::vector<int>{1, 2}));
    // A wrong type asked of an Other value gives null, not an exception as the typed readers do,
    // so callers of other() have to test the pointer.
    EXPECT_EQ(MsgValue::Of(1.5f).other<int>(), nullptr);

    EXPECT_THROW(MsgValue(1).asString(), std::invalid_argument);
    EXPECT_THROW(MsgValue("1").asInteger(), std::invalid_argument);
    EXPECT_THROW(MsgValue(1.5).asInteger(), std::invalid_argument);
    // An enum value remembers its type and does not read as a different enum, whereas a plain
    // integer may be read as an enum.
    EXPECT_THROW(MsgValue(SceneState::Finish).asEnum<SceneEvent>(), std::invalid_argument);
    EXPECT_THROW(MsgValue().asBool(), std::invalid_argument);
    try {
        (void)MsgValue(4).asString();
    } catch (const std::invalid_argument& e) {
        // The message names both the kind held and the kind asked for.
        EXPECT_STREQ(e.what(), "event argument is an integer, not a string");
    }
}

TEST_F(SceneBusTest, AnObjectValueReadsAsNullOnceTheObjectIsDestroyed) {
    lk::SceneObject* object = lk::SceneObject::create("Carried");
    MsgValue value(object);
    EXPECT_EQ(value.kind(), MsgValue::Kind::Object);
    EXPECT_EQ(value.asObject<lk::SceneObject>(), object);
    player.destroy(*object);
    // A frame is run between the request to destroy the object and the check, so that the player
    // can carry it out.
    frames(1);
    // The value gives null instead of the old address, so a handler that reads it late can test
    // for that.
    EXPECT_EQ(value.asObject(), nullptr);
}

} // namespace
