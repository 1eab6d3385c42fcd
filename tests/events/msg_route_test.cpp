// Publications find their list through a cache of routes read into machine words; these cases
// check that two keys differing anywhere never share a route and that every change to the
// subscriptions is seen by the next publication.
#include "support/BusFixture.h"

#include <gmock/gmock.h>
#include <string>
#include <vector>

using namespace lumenkite;
using namespace lumenkite::test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

struct Counter {
    int calls = 0;
    void OnEvent(const MsgParams*) { ++calls; }
};

TEST_F(BusTest, KeysDifferingInAnyOneByteReachOnlyTheirOwnSubscribers) {
    // Every length up to past the 16 bytes a route holds in words, with the difference at every
    // position, in either half of the pair.
    for (std::size_t length = 1; length <= 26; ++length) {
        for (std::size_t at = 0; at < length; ++at) {
            std::string plain(length, 'e');
            std::string changed = plain;
            changed[at] = 'f';
            for (bool inType : {false, true}) {
                Counter forPlain, forChanged;
                auto subscribe = [&](const std::string& name, Counter& counter) {
                    inType ? bus.Regist("Evt", name, MsgCallback(&counter, &Counter::OnEvent))
                           : bus.Regist(name, "Type", MsgCallback(&counter, &Counter::OnEvent));
                };
                auto publish = [&](const std::string& name) {
                    inType ? bus.Notify("Evt", name) : bus.Notify(name, "Type");
                };
                subscribe(plain, forPlain);
                subscribe(changed, forChanged);
                publish(plain);
                publish(plain); // the second goes through the remembered route
                publish(changed);
                ASSERT_EQ(forPlain.calls, 2) << "length " << length << ", byte " << at;
                ASSERT_EQ(forChanged.calls, 1) << "length " << length << ", byte " << at;
                bus.Dispose();
            }
        }
    }
}

TEST_F(BusTest, APublicationSeesEveryChangeMadeSinceTheLastOne) {
    std::vector<std::string> heard;
    auto tagged = [&heard](const char* tag) {
        return MsgCallback::WithIdentity(&heard, tag,
                                         [&heard, tag](const MsgParams*) { heard.push_back(tag); });
    };
    bus.Notify("Evt", "Type"); // nobody yet: nothing remembered
    bus.Regist("Evt", "Type", tagged("a"));
    bus.Notify("Evt", "Type");
    bus.Regist("Evt", "Type", tagged("b"));
    bus.Notify("Evt", "Type");
    EXPECT_THAT(heard, ElementsAre("a", "a", "b"));

    heard.clear();
    bus.UnRegist("Evt", "Type", tagged("a"));
    bus.UnRegist("Evt", "Type", tagged("b")); // the list is erased
    bus.Notify("Evt", "Type");
    EXPECT_THAT(heard, IsEmpty()) << "a route to an erased list is never followed";

    bus.Regist("Evt", "Type", tagged("c"));
    bus.Notify("Evt", "Type");
    bus.Dispose();
    bus.Notify("Evt", "Type");
    EXPECT_THAT(heard, ElementsAre("c")) << "Dispose forgets the routes with the subscriptions";
}

} // namespace
