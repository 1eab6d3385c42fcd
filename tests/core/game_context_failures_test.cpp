/*
 * Checks how far the damage spreads when a module throws or the module list changes in the middle
 * of a frame. Modules A, B and C write every call to a journal, and the tests compare the journal
 * of single frames with the expected calls. A failure ends only the walk it happens in: the other
 * walks of that frame still run, and the next frame is complete again. The last test covers
 * removal of the module that the init chain is waiting for.
 */
#include "support/RuntimeFixture.h"

#include <gmock/gmock.h>

using namespace lumenkite;
using namespace lumenkite::test;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// One failing operation of B and what it leaves of frame 4. B's own call is still in the expected
// list, because it is journaled before it fails; only C's call of the same kind is absent.
struct FailureCase {
    const char* operation; // the journal name of the failing call
    const char* hook;      // the bridge hook the frame loop names in its error line
    // The same call again for the per-frame operations. Pause is not repeated each frame, so its
    // case looks for the Resume that follows.
    const char* next;      // the call every module gets in the next frame
    std::vector<std::string> frame4;
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.operation; }
};

class CallFailureTest : public RuntimeTest, public ::testing::WithParamInterface<FailureCase> {};

// B fails in frame 4 in one operation: C misses that call in that frame only.
TEST_P(CallFailureTest, LaterModulesMissTheFailedCallInThatFrameOnly) {
    const FailureCase& c = GetParam();
    module("A");
    module("B");
    module("C");
    modules[1]->failIn = c.operation;
    // Frames 1 to 3 hold the Init calls of A, B and C, so frame 4 is the first whose journal has
    // no Init line in it.
    modules[1]->failFrame = 4;
    context.Start();
    frames(3); // every module initialised

    frames(1);
    // Pausing after the step, before another frame begins, puts the Pause calls at the end of
    // frame 4's journal.
    if (std::string(c.operation) == "Pause") {
        player.setPaused(true);
    }
    EXPECT_THAT(callsIn(4), ElementsAreArray(c.frame4));
    EXPECT_TRUE(logs.contains(
        lk::log::Level::Error,
        fmt::format("MonoBridge.{} on 'GameContext' failed: B failed in {}", c.hook, c.operation)))
        << logs.dump();

    frames(1);
    // Frame 5 has run while paused; resuming now adds the Resume calls to that same frame.
    if (std::string(c.operation) == "Pause") {
        player.setPaused(false);
    }
    auto frame5 = callsIn(5);
    // B is checked too: its failure was set for frame 4 alone, so it must answer again in frame 5.
    for (const char* m : {"A", "B", "C"}) {
        EXPECT_THAT(frame5, ::testing::Contains(fmt::format("{}.{}", m, c.next)))
            << "the next frame goes on as usual";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Operations, CallFailureTest,
    ::testing::Values(FailureCase{"Update",
                                  "update",
                                  "Update",
                                  {"A.FixedUpdate", "B.FixedUpdate", "C.FixedUpdate", "A.Update",
                                   "B.Update", "A.LateUpdate", "B.LateUpdate", "C.LateUpdate"}},
                      FailureCase{"LateUpdate",
                                  "lateUpdate",
                                  "LateUpdate",
                                  {"A.FixedUpdate", "B.FixedUpdate", "C.FixedUpdate", "A.Update",
                                   "B.Update", "C.Update", "A.LateUpdate", "B.LateUpdate"}},
                      FailureCase{"FixedUpdate",
                                  "fixedUpdate",
                                  "FixedUpdate",
                                  {"A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update",
                                   "C.Update", "A.LateUpdate", "B.LateUpdate", "C.LateUpdate"}},
                      FailureCase{"Pause",
                                  "onApplicationPause",
                                  "Resume",
                                  {"A.FixedUpdate", "B.FixedUpdate", "C.FixedUpdate", "A.Update",
                                   "B.Update", "C.Update", "A.LateUpdate", "B.LateUpdate",
                                   "C.LateUpdate", "A.Pause", "B.Pause"}}),
    [](const auto& test) { return std::string(test.param.operation); });

TEST_F(RuntimeTest, AFailedInitSkipsThatFramesUpdatesAndIsNotRepeated) {
    module("A");
    module("B").failIn = "Init";
    // Init comes in frame 2, the poll in frame 3 finds B not ready, and the poll in frame 4 finds
    // it ready, so C gets its Init in frame 4.
    modules[1]->notReadyPolls = 1;
    module("C");
    context.Start();
    frames(4);

    // Init runs in the update hook before the Update walk, so its exception skips that whole walk,
    // A included. LateUpdate has its own hook and is not affected.
    EXPECT_THAT(callsIn(2), ElementsAre("A.FixedUpdate", "B.FixedUpdate", "C.FixedUpdate", "B.Init",
                                        "A.LateUpdate", "B.LateUpdate", "C.LateUpdate"))
        << "no module gets Update in the frame of the failed Init";
    EXPECT_TRUE(logs.contains(lk::log::Level::Error,
                              "MonoBridge.update on 'GameContext' failed: B failed in Init"))
        << logs.dump();
    EXPECT_THAT(callsIn(3), ::testing::Contains("A.Update")) << "the next frame updates again";
    EXPECT_THAT(callsIn(4), ::testing::Contains("C.Init"))
        << "B stays the current module, and the chain moves on once it is ready";
    EXPECT_THAT(journal, ::testing::Contains("2:B.Init"));
    // Counts over all frames, since a repeated Init would carry another frame number and slip past
    // a search for "2:B.Init".
    EXPECT_EQ(std::count_if(journal.begin(), journal.end(),
                            [](const std::string& l) { return l.ends_with("B.Init"); }),
              1);
}

// One removal made from inside an Update walk, with the Update calls expected in the frame of the
// change and in the one after it. The indexes count from 0 in registration order, so actor 0 with
// victim 1 means that A removes B.
struct ListChangeCase {
    const char* name;
    int actor;  // the module whose Update changes the list
    int victim; // the module it unregisters
    std::vector<std::string> frame2;
    std::vector<std::string> frame3;
    friend void PrintTo(const ListChangeCase& c, std::ostream* os) { *os << c.name; }
};

class ListChangeTest : public RuntimeTest, public ::testing::WithParamInterface<ListChangeCase> {};

TEST_P(ListChangeTest, ChangingTheListDuringAWalkEndsTheWalkAfterTheChange) {
    const ListChangeCase& c = GetParam();
    module("A");
    module("B");
    module("C");
    context.Start();
    frames(1);
    journal.clear();
    ScriptedModule& actor = *modules[static_cast<std::size_t>(c.actor)];
    ScriptedModule* victim = modules[static_cast<std::size_t>(c.victim)].get();
    actor.actIn = "Update";
    // Clears itself after one run, so the list changes in frame 2 only and frame 3 shows an
    // undisturbed walk over the shorter list.
    actor.action = [&] {
        context.UnRegiste(victim);
        actor.action = nullptr;
    };

    frames(2);
    auto updates = [](std::vector<std::string> calls) {
        // The dot matters: "A.FixedUpdate" and "A.LateUpdate" end in "Update" but not in
        // ".Update", so they are dropped.
        std::erase_if(calls, [](const std::string& l) { return !l.ends_with(".Update"); });
        return calls;
    };
    EXPECT_THAT(updates(callsIn(2)), ElementsAreArray(c.frame2));
    // The error is expected in every case, even when the last module makes the change and no call
    // is lost by it.
    EXPECT_TRUE(logs.contains(lk::log::Level::Error,
                              "GameContext.Update: the module list was changed while it was "
                              "being walked"))
        << logs.dump();
    EXPECT_THAT(updates(callsIn(3)), ElementsAreArray(c.frame3));
}

// When A removes B, the walk stops after A, so C misses frame 2 although it stays registered;
// frame 3 then calls A and C. When C removes A, all three have already been called in frame 2.
INSTANTIATE_TEST_SUITE_P(
    Changes, ListChangeTest,
    ::testing::Values(
        ListChangeCase{"FirstRemovesTheNext", 0, 1, {"A.Update"}, {"A.Update", "C.Update"}},
        ListChangeCase{
            "MiddleRemovesItself", 1, 1, {"A.Update", "B.Update"}, {"A.Update", "C.Update"}},
        ListChangeCase{"LastRemovesTheFirst",
                       2,
                       0,
                       {"A.Update", "B.Update", "C.Update"},
                       {"B.Update", "C.Update"}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(RuntimeTest, UnregisteringTheModuleWhoseTurnItIsHandsTheTurnOn) {
    module("A");
    // Far more polls than the test has frames, so B would hold the chain for good if it were not
    // removed.
    module("B").notReadyPolls = 1000;
    module("C");
    context.Start();
    frames(3);
    ASSERT_EQ(context.mCurModule.get(), modules[1].get());

    context.UnRegiste(modules[1].get());
    frames(2);
    // C takes over in the first frame after the removal, and frame 5 finds it ready and completes
    // the chain.
    EXPECT_THAT(journal, ::testing::Contains("4:C.Init"));
    EXPECT_TRUE(context.allInit);
}

} // namespace
