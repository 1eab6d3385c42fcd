/*
 * Checks that publishing or subscribing with an enumeration value meets the same subscribers as
 * the pair of strings made of the enum's type name and the enumerator's name. A table of KeyCase
 * entries gives one way to subscribe and one way to publish; the parameterised test runs the
 * subscription first, then the publication, and compares the call count with what the entry
 * expects. Arguments that are not enumerations are covered too, and are expected to reach nobody.
 * A last test checks that arguments travel along with an enum key.
 */
#include "support/BusFixture.h"

#include <gmock/gmock.h>
#include <string>
#include <vector>

using namespace lumenkite;
using namespace lumenkite::test;
using ::testing::ElementsAre;

namespace {

// Only 1 and 2 have names here, so a value such as 7 fits the type but has to be keyed by its
// number, "7".
enum class Weather : std::uint8_t { Sunny = 1, Rain = 2 };
// Unscoped and negative: the key is still "Plain" and "PlainFirst", not "-3".
enum Plain { PlainFirst = -3 };
// Beyond the range enumerator names are looked up in: it prints as its number.
enum class Wide : int { Far = 1000 };

// One way to subscribe paired with one way to publish. Both get the bus as an argument because the
// table is built before a test's fixture, and so its bus, exists.
struct KeyCase {
    const char* name;
    std::function<void(MsgMgr&, MsgCallback)> subscribe;
    std::function<void(MsgMgr&)> publish;
    bool heard;
    // GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes
    // of the struct.
    friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }
};

class EnumKeyTest : public BusTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(EnumKeyTest, EnumerationValuesNameTheirKeys) {
    const KeyCase& c = GetParam();
    int calls = 0;
    c.subscribe(bus, MsgCallback([&calls](const MsgParams*) { ++calls; }));
    c.publish(bus);
    // An exact count, so a callback reached twice through two spellings of one key would fail as
    // well.
    EXPECT_EQ(calls, c.heard ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, EnumKeyTest,
    ::testing::Values(
        KeyCase{"StringPairHearsEnumPublication",
                [](MsgMgr& b, MsgCallback cb) { b.Regist("SceneEvent", "LoadScene", cb); },
                [](MsgMgr& b) { b.Notify(SceneEvent::LoadScene); }, true},
        KeyCase{"EnumSubscriptionHearsStringPublication",
                [](MsgMgr& b, MsgCallback cb) { b.Regist(SceneEvent::LoadFinish, cb); },
                [](MsgMgr& b) { b.Notify("SceneEvent", "LoadFinish"); }, true},
        KeyCase{"OtherValueOfTheSameEnum",
                [](MsgMgr& b, MsgCallback cb) { b.Regist(SceneEvent::LoadFinish, cb); },
                [](MsgMgr& b) { b.Notify(SceneEvent::BeginLoad); }, false},
        KeyCase{"ValueWithoutANameIsItsNumber",
                [](MsgMgr& b, MsgCallback cb) { b.Regist("Weather", "7", cb); },
                [](MsgMgr& b) { b.Notify(static_cast<Weather>(7)); }, true},
        KeyCase{"ValueBeyondTheNameRange",
                [](MsgMgr& b, MsgCallback cb) { b.Regist("Wide", "1000", cb); },
                [](MsgMgr& b) { b.Notify(Wide::Far); }, true},
        KeyCase{"UnscopedNegativeValue",
                [](MsgMgr& b, MsgCallback cb) { b.Regist("Plain", "PlainFirst", cb); },
                [](MsgMgr& b) { b.Notify(PlainFirst); }, true},
        KeyCase{"NonEnumPublicationDoesNothing",
                [](MsgMgr& b, MsgCallback cb) { b.Regist("int", "42", cb); },
                [](MsgMgr& b) { b.Notify(42); }, false},
        KeyCase{"NonEnumSubscriptionDoesNothing",
                [](MsgMgr& b, MsgCallback cb) { b.Regist(std::string("SceneEvent"), cb); },
                [](MsgMgr& b) { b.Notify(SceneEvent::LoadScene); }, false},
        KeyCase{"EnumUnsubscriptionUsesTheSameKey",
                [](MsgMgr& b, MsgCallback cb) {
                    // Subscribed by strings, unsubscribed by value: if the two made different
                    // keys, the callback would stay and the publication below would count 1
                    // instead of 0.
                    b.Regist("Weather", "Rain", cb);
                    b.UnRegist(Weather::Rain, cb);
                },
                [](MsgMgr& b) { b.Notify("Weather", "Rain"); }, false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(BusTest, EnumPublicationPassesItsArgumentArray) {
    std::vector<std::string> names;
    bus.Regist("SceneEvent", "LoadScene",
               MsgCallback([&names](const MsgParams* p) { names.push_back(p->at(0).asString()); }));
    // The argument array is a temporary that ends with this statement, so the callback copies the
    // string out instead of keeping the pointer.
    bus.Notify(SceneEvent::LoadScene, MsgParams{"Level"});
    EXPECT_THAT(names, ElementsAre("Level"));
}

} // namespace
