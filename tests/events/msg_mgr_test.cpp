/*
 * Pins down the basic contract of the bus for string pairs: subscribe, publish, unsubscribe and
 * dispose. Callbacks write to a log or a counter, and the tests compare that record with the order
 * and number of calls expected. Some tests also look into the bus's nested dictionaries, the outer
 * one by the first string and the inner one by the second, to see which entries remain. The last
 * test covers a callback that throws in the middle of a publication.
 */
#include "support/BusFixture.h"

#include <gmock/gmock.h>
#include <stdexcept>
#include <string>
#include <vector>

using namespace lumenkite;
using namespace lumenkite::test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Writes "<tag>" into a log each time it is called.
struct Listener {
    std::string tag;
    // Borrowed: the log has to outlive each call made through a subscription of this listener.
    std::vector<std::string>* heard;
    void OnEvent(const MsgParams*) { heard->push_back(tag); }
    void OnOther(const MsgParams*) { heard->push_back(tag + "/other"); }
};

TEST_F(BusTest, SubscriptionsAreKeptPerPairInOrderWithRepeats) {
    std::vector<std::string> heard;
    Listener a{"a", &heard}, b{"b", &heard};
    bus.Regist("Evt", "Type", MsgCallback(&a, &Listener::OnEvent));
    bus.Regist("Evt", "Type", MsgCallback(&b, &Listener::OnEvent));
    bus.Regist("Evt", "Type", MsgCallback(&a, &Listener::OnEvent));
    bus.Regist("Evt", "type", MsgCallback(&b, &Listener::OnOther)); // keys are case-sensitive
    bus.Regist("Evt", "Type", MsgCallback());                       // none adds nothing

    bus.Notify("Evt", "Type");
    EXPECT_THAT(heard, ElementsAre("a", "b", "a"));

    heard.clear();
    // The list is a, b, a. Taking out the last match leaves a, b; taking out the first would leave
    // b, a, which the next check tells apart.
    bus.UnRegist("Evt", "Type", MsgCallback(&a, &Listener::OnEvent));
    bus.Notify("Evt", "Type");
    EXPECT_THAT(heard, ElementsAre("a", "b")) << "one unsubscription removes the last occurrence";

    heard.clear();
    bus.UnRegist("Evt", "Type", MsgCallback(&a, &Listener::OnEvent));
    bus.UnRegist("Evt", "Type", MsgCallback(&b, &Listener::OnEvent));
    bus.UnRegist("Evt", "Type", MsgCallback(&b, &Listener::OnEvent)); // nothing left: no-op
    bus.Notify("Evt", "Type");
    EXPECT_THAT(heard, IsEmpty());
    const Observer& observer = bus.mActionDic->at("Evt");
    EXPECT_FALSE(observer.mActionDic->contains("Type")) << "an emptied list loses its entry";
    EXPECT_TRUE(observer.mActionDic->contains("type"));

    bus.UnRegist("Evt", "type", MsgCallback(&b, &Listener::OnOther));
    EXPECT_TRUE(bus.mActionDic->contains("Evt")) << "the observer stays until Dispose";
    bus.Notify("Nobody", "Listens");
    bus.UnRegist("Nobody", "Listens", MsgCallback(&a, &Listener::OnEvent));
    EXPECT_EQ(logs.size(), 0u) << "unknown keys are silent";
}

TEST_F(BusTest, EveryCallbackGetsTheSameArgumentArrayOrNone) {
    std::vector<const MsgParams*> seen;
    // One callback subscribed twice is called twice per publication, so three publications leave
    // six entries.
    auto record = MsgCallback([&seen](const MsgParams* p) { seen.push_back(p); });
    bus.Regist("Evt", "Type", record);
    bus.Regist("Evt", "Type", record);

    const MsgParams params{1, "two", 3.5};
    bus.Notify("Evt", "Type", params);
    bus.Notify("Evt", "Type");
    const MsgParams empty;
    bus.Notify("Evt", "Type", empty);
    // Addresses are compared, not contents: callbacks see the publisher's own array without a
    // copy. Publishing without arguments gives null, which a handler can tell from an array that
    // is empty.
    EXPECT_THAT(seen, ElementsAre(&params, &params, nullptr, nullptr, &empty, &empty));
}

TEST_F(BusTest, DisposeForgetsEverySubscriptionAndTheBusStaysUsable) {
    int calls = 0;
    bus.Regist("Evt", "Type", MsgCallback([&calls](const MsgParams*) { ++calls; }));
    EXPECT_TRUE(bus.IsInited());
    bus.Dispose();
    bus.Notify("Evt", "Type");
    EXPECT_EQ(calls, 0);
    // The dictionary itself is still there after Dispose, only emptied, which is why the bus can
    // be subscribed to again without further setup.
    EXPECT_TRUE(bus.mActionDic->empty());

    bus.Regist("Evt", "Type", MsgCallback([&calls](const MsgParams*) { ++calls; }));
    bus.Notify("Evt", "Type");
    EXPECT_EQ(calls, 1);
}

TEST_F(BusTest, AFailingCallbackEndsThePublicationAndReachesThePublisher) {
    std::vector<std::string> heard;
    Listener first{"first", &heard}, last{"last", &heard};
    bus.Regist("Evt", "Type", MsgCallback(&first, &Listener::OnEvent));
    bus.Regist("Evt", "Type",
               MsgCallback([](const MsgParams*) { throw std::runtime_error("handler broke"); }));
    bus.Regist("Evt", "Type", MsgCallback(&last, &Listener::OnEvent));

    // The exception passes through Notify to its caller, and "last", which comes after the failing
    // callback, is not called.
    EXPECT_THROW(bus.Notify("Evt", "Type"), std::runtime_error);
    EXPECT_THAT(heard, ElementsAre("first"));
    heard.clear();
    // The failing callback is still subscribed, so a second publication runs the same way: "first"
    // is called, then the error comes out again.
    EXPECT_THROW(bus.Notify("Evt", "Type"), std::runtime_error) << "the list is unharmed";
    EXPECT_THAT(heard, ElementsAre("first"));
}

} // namespace
