/*
 * Checks what happens when a callback changes the bus while a publication is calling it. The rule
 * under test is that a publication walks the list as it stood when it began, while changes show
 * from the next publication on, including one nested inside the first. The parameterised test runs
 * one change per case and compares the logs of two publications. The tests after it cover deeper
 * nesting, growth of the list's storage, and how long an unsubscribed callback is kept alive.
 */
#include "support/BusFixture.h"

#include <gmock/gmock.h>
#include <memory>
#include <optional>
#include <stdexcept>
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

// A change for B to make, with the logs expected around it. The log is handed to the change too,
// so that it can add markers or subscribe further recorders to it.
struct ReentryCase {
    const char* name;
    // `all` holds A, B and C.
    std::function<void(MsgMgr&, const Subscribers& all, std::vector<std::string>& heard)> act;
    // Log of the publication during which the change is made, including anything the change itself
    // writes.
    std::vector<std::string> first;
    // Log of the publication after it, when the change must show.
    std::vector<std::string> second;
    friend void PrintTo(const ReentryCase& c, std::ostream* os) { *os << c.name; }
};

class ReentryTest : public BusTest, public ::testing::WithParamInterface<ReentryCase> {};

// The tag is copied into the callback, while the log is held by reference and must outlive the
// subscription.
MsgCallback recorder(std::vector<std::string>& heard, std::string tag) {
    return MsgCallback([&heard, tag](const MsgParams*) { heard.push_back(tag); });
}

// Each case gets a fresh bus with A, B and C subscribed in that order, and publishes twice.
TEST_P(ReentryTest, APublicationCallsTheListAsItWasWhenItBegan) {
    const ReentryCase& c = GetParam();
    std::vector<std::string> heard;
    bool acted = false;
    Subscribers all;
    all.push_back(recorder(heard, "A"));
    // Captures by reference the list it is itself stored in. That list is filled before the first
    // publication and lives to the end of the test, so a change can name any of the three
    // callbacks.
    all.push_back(MsgCallback([&](const MsgParams*) {
        heard.push_back("B");
        if (!acted) {
            // Set before the change is made, not after: a change that publishes again comes back
            // into B, which would otherwise repeat the change without end.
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
    // Cleared so that the second log shows only the second publication.
    heard.clear();
    bus.Notify("Evt", "Type");
    EXPECT_THAT(heard, ElementsAreArray(c.second));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ReentryTest,
    ::testing::Values(ReentryCase{"UnsubscribesItself",
                                  [](MsgMgr& bus, const Subscribers& all, auto&) {
                                      // Index 1 is B, the callback now running. C must still be
                                      // called after it, neither skipped nor called twice.
                                      bus.UnRegist("Evt", "Type", all[1]);
                                  },
                                  {"A", "B", "C"},
                                  {"A", "C"}},
                      ReentryCase{"SubscribesANewCallback",
                                  [](MsgMgr& bus, const Subscribers&, auto& heard) {
                                      // D goes to the end of the list, yet the walk in progress
                                      // stops after C; D is first heard in the second publication.
                                      bus.Regist("Evt", "Type", recorder(heard, "D"));
                                  },
                                  {"A", "B", "C"},
                                  {"A", "B", "C", "D"}},
                      ReentryCase{"PublishesAgainInside",
                                  [](MsgMgr& bus, const Subscribers&, auto& heard) {
                                      heard.push_back("(");
                                      // Runs to its end inside B. The inner walk logs A, B, C,
                                      // with B only recording itself this time, and then the outer
                                      // walk goes on with C after the closing bracket.
                                      bus.Notify("Evt", "Type");
                                      heard.push_back(")");
                                  },
                                  {"A", "B", "(", "A", "B", "C", ")", "C"},
                                  {"A", "B", "C"}},
                      ReentryCase{"UnsubscribesEveryoneAndEmptiesThePair",
                                  [](MsgMgr& bus, const Subscribers& all, auto&) {
                                      // C is unsubscribed before its turn and the pair is left
                                      // without callbacks, but the walk under way still calls C.
                                      // Only the next publication finds nobody.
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
            // Makes a new callback from the same object and member function; it compares equal to
            // the subscribed one, so the object need not store its own subscription.
            bus->UnRegist("Evt", "Type", MsgCallback(this, &Once::OnEvent));
        }
    };
    std::vector<std::string> heard;
    Once once{&bus, &heard};
    bus.Regist("Evt", "Type", MsgCallback(&once, &Once::OnEvent));
    bus.Regist("Evt", "Type", recorder(heard, "after"));
    bus.Notify("Evt", "Type");
    bus.Notify("Evt", "Type");
    // The first publication gives "once" and "after", the second only "after".
    EXPECT_THAT(heard, ElementsAre("once", "after", "after"));
}

// A list changed during a publication is walked by a publication nested in it; a handler of the
// nested one changes it again while callbacks after it are still to be called.
TEST_F(BusTest, ANestedPublicationWalksAChangedListWhileItChangesAgain) {
    std::vector<std::string> heard;
    bool outerActed = false;
    bool innerActed = false;
    // Kept in a variable because B subscribes it later, during the outer publication. When called
    // it adds five more callbacks, with J still waiting to be called after it.
    auto d = MsgCallback([&](const MsgParams*) {
        heard.push_back("D");
        if (!innerActed) {
            innerActed = true;
            for (const char* tag : {"E", "F", "G", "H", "I"}) {
                bus.Regist("Evt", "Type", recorder(heard, tag));
            }
        }
    });
    bus.Regist("Evt", "Type", recorder(heard, "A"));
    bus.Regist("Evt", "Type", MsgCallback([&](const MsgParams*) {
                   heard.push_back("B");
                   if (!outerActed) {
                       outerActed = true;
                       // D and J are added while the outer walk is at B, so that walk, which began
                       // with A and B, ends after B. The nested publication begins after the
                       // additions and therefore sees A, B, D, J.
                       bus.Regist("Evt", "Type", d);
                       bus.Regist("Evt", "Type", recorder(heard, "J"));
                       heard.push_back("(");
                       bus.Notify("Evt", "Type");
                       heard.push_back(")");
                   }
               }));
    bus.Notify("Evt", "Type");
    // The nested walk finishes with J although D has just added E to I, and nothing follows the
    // closing bracket because the outer list ended at B.
    EXPECT_THAT(heard, ElementsAre("A", "B", "(", "A", "B", "D", "J", ")"));
    heard.clear();
    bus.Notify("Evt", "Type");
    // The additions of both levels now show, in the order they were subscribed.
    EXPECT_THAT(heard, ElementsAre("A", "B", "D", "J", "E", "F", "G", "H", "I"));
}

// A list copied during one publication is walked by the next, whose handler subscribes enough
// callbacks to outgrow the storage: the storage must not count as new any more, or it would be
// changed (and moved) under the walk.
TEST_F(BusTest, StorageMadeInOnePublicationIsNotChangedUnderTheNextOnesWalk) {
    std::vector<std::string> heard;
    // Number of the publication under way. The loop below counts it, and B reads it by reference
    // to choose what to do.
    int publication = 0;
    bus.Regist("Evt", "Type", recorder(heard, "A"));
    bus.Regist("Evt", "Type", MsgCallback([&](const MsgParams*) {
                   heard.push_back("B");
                   if (publication == 1) {
                       // Changes the list under the first walk; the second publication then walks
                       // the result, A, B, C.
                       bus.Regist("Evt", "Type", recorder(heard, "C"));
                   } else if (publication == 2) {
                       // Five additions in one handler, while C is still to be called by the walk
                       // under way.
                       for (const char* tag : {"D", "E", "F", "G", "H"}) {
                           bus.Regist("Evt", "Type", recorder(heard, tag));
                       }
                   }
               }));
    std::vector<std::vector<std::string>> seen;
    for (publication = 1; publication <= 3; ++publication) {
        heard.clear();
        bus.Notify("Evt", "Type");
        seen.push_back(heard);
    }
    // Each log lacks what was added during it: C is added in the first and heard from the second,
    // D to H are added in the second and heard in the third.
    EXPECT_THAT(seen, ElementsAre(ElementsAre("A", "B"), ElementsAre("A", "B", "C"),
                                  ElementsAre("A", "B", "C", "D", "E", "F", "G", "H")));
}

// A callback unsubscribed during a publication stays alive until the publication is over, also
// when a later handler throws; then it is released and the bus works as before.
TEST_F(BusTest, WhatAPublicationUnsubscribedIsReleasedWhenItEndsEvenByAnError) {
    std::vector<std::string> heard;
    // Captured by X, so its use count tells whether X still exists anywhere.
    auto token = std::make_shared<int>(0);
    std::optional<MsgCallback> x =
        MsgCallback([token, &heard](const MsgParams*) { heard.push_back("X"); });
    bus.Regist("Evt", "Type", *x);
    bus.Regist("Evt", "Type", MsgCallback([&](const MsgParams*) {
                   heard.push_back("B");
                   // Doubles as the switch for acting once: after the reset below, later calls of
                   // B neither unsubscribe nor throw.
                   if (x) {
                       bus.UnRegist("Evt", "Type", *x);
                       // The test's own copy has to go before the count is read, or it could keep
                       // X alive by itself and the check would prove nothing about the bus.
                       x.reset();
                       // The two owners are the local variable and the callback kept for the walk.
                       EXPECT_EQ(token.use_count(), 2) << "X is still being walked";
                       throw std::runtime_error("handler broke");
                   }
               }));
    EXPECT_THROW(bus.Notify("Evt", "Type"), std::runtime_error);
    // The mark of a running publication must be taken back on the way out of an exception as well.
    EXPECT_FALSE(MsgCallbackList::PublicationUnderWay());
    EXPECT_EQ(token.use_count(), 1) << "X is released once the publication is over";

    heard.clear();
    bus.Regist("Evt", "Type", recorder(heard, "C"));
    bus.Notify("Evt", "Type");
    // B no longer throws, so the walk gets as far as C, which was subscribed after the failure.
    EXPECT_THAT(heard, ElementsAre("B", "C"));
}

} // namespace
