#include "support/BusFixture.h"

#include <gmock/gmock.h>
#include <string>
#include <vector>

using namespace lumenkite;
using namespace lumenkite::test;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// Three subscribers A, B, C under one pair; B does something to the bus the first time it is
// called. The publication that was under way calls exactly A, B, C; the next one sees the change.
using Subscribers = std::vector<MsgCallback>;

struct ReentryCase {
    const char* name;
    // `all` holds A, B and C.
    std::function<void(MsgMgr&, const Subscribers& all, std::vector<std::string>& heard)> act;
    std::vector<std::string> first;
    std::vector<std::string> second;
    friend void PrintTo(const ReentryCase& c, std::ostream* os) { *os << c.name; }
};

class ReentryTest : public BusTest, public ::testing::WithParamInterface<ReentryCase> {};

MsgCallback recorder(std::vector<std::string>& heard, std::string tag) {
    return MsgCallback([&heard, tag](const MsgParams*) { heard.push_back(tag); });
}

TEST_P(ReentryTest, APublicationCallsTheListAsItWasWhenItBegan) {
    const ReentryCase& c = GetParam();
    std::vector<std::string> heard;
    bool acted = false;
    Subscribers all;
    all.push_back(recorder(heard, "A"));
    all.push_back(MsgCallback([&](const MsgParams*) {
        heard.push_back("B");
        if (!acted) {
            acted = true;
            c.act(bus, all, heard);
        }
    }));
    all.push_back(recorder(heard, "C"));
    for (const MsgCallback& cb : all) {
        bus.Regist("Evt", "Type", cb);
    }

    bus.Notify("Evt", "Type");
    EXPECT_THAT(heard, ElementsAreArray(c.first));
    heard.clear();
    bus.Notify("Evt", "Type");
    EXPECT_THAT(heard, ElementsAreArray(c.second));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ReentryTest,
    ::testing::Values(ReentryCase{"UnsubscribesItself",
                                  [](MsgMgr& bus, const Subscribers& all, auto&) {
                                      bus.UnRegist("Evt", "Type", all[1]);
                                  },
                                  {"A", "B", "C"},
                                  {"A", "C"}},
                      ReentryCase{"SubscribesANewCallback",
                                  [](MsgMgr& bus, const Subscribers&, auto& heard) {
                                      bus.Regist("Evt", "Type", recorder(heard, "D"));
                                  },
                                  {"A", "B", "C"},
                                  {"A", "B", "C", "D"}},
                      ReentryCase{"PublishesAgainInside",
                                  [](MsgMgr& bus, const Subscribers&, auto& heard) {
                                      heard.push_back("(");
                                      bus.Notify("Evt", "Type");
                                      heard.push_back(")");
                                  },
                                  {"A", "B", "(", "A", "B", "C", ")", "C"},
                                  {"A", "B", "C"}},
                      ReentryCase{"UnsubscribesEveryoneAndEmptiesThePair",
                                  [](MsgMgr& bus, const Subscribers& all, auto&) {
                                      for (const MsgCallback& cb : all) {
                                          bus.UnRegist("Evt", "Type", cb);
                                      }
                                  },
                                  {"A", "B", "C"},
                                  {}},
                      ReentryCase{"DisposesTheBus",
                                  [](MsgMgr& bus, const Subscribers&, auto&) { bus.Dispose(); },
                                  {"A", "B", "C"},
                                  {}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(BusTest, ASelfUnsubscribingMemberIsFollowedByTheOthers) {
    struct Once {
        MsgMgr* bus;
        std::vector<std::string>* heard;
        void OnEvent(const MsgParams*) {
            heard->push_back("once");
            bus->UnRegist("Evt", "Type", MsgCallback(this, &Once::OnEvent));
        }
    };
    std::vector<std::string> heard;
    Once once{&bus, &heard};
    bus.Regist("Evt", "Type", MsgCallback(&once, &Once::OnEvent));
    bus.Regist("Evt", "Type", recorder(heard, "after"));
    bus.Notify("Evt", "Type");
    bus.Notify("Evt", "Type");
    EXPECT_THAT(heard, ElementsAre("once", "after", "after"));
}

} // namespace
