/*
 * Checks the order in which modules are initialised and which per-frame calls they get meanwhile.
 * The chain gives one module its Init, polls it in later frames until it is ready, and in the
 * frame where it is ready goes on to the next. Per-frame calls do not wait for this: they reach
 * modules that have not had their Init yet, limited only by the calls each module says it has work
 * in. Most tests use journaling modules, while two small singleton modules show the defaults of
 * the base class.
 */
#include "core/SubModule.h"
#include "support/RuntimeFixture.h"

#include <gmock/gmock.h>

using namespace lumenkite;
using namespace lumenkite::test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The do-nothing base: every operation is callable and IsInited stays false.
class Quiet final : public SubModule<Quiet> {
    friend class Singleton<Quiet>;
    Quiet() = default;
};

class InitChainTest : public RuntimeTest {
protected:
    // The Init lines of the journal, "<frame>:<module>.Init".
    std::vector<std::string> inits() const {
        std::vector<std::string> out;
        for (const auto& line : journal) {
            if (line.ends_with(".Init")) {
                out.push_back(line);
            }
        }
        return out;
    }
};

// A readiness delay for ResMgr with the Init frames it leads to. With 3 polls, Init is in frame 2,
// the polls of frames 3, 4 and 5 fail, and frame 6 finds it ready and initialises TableMgr;
// everything after ResMgr moves by three frames.
struct ChainCase {
    int resMgrNotReadyPolls;
    std::vector<std::string> inits;
    // One frame after the last Init, because the last module is also polled only in the frame
    // after its Init.
    std::int64_t allInitFrame;
    friend void PrintTo(const ChainCase& c, std::ostream* os) {
        *os << "ResMgr not ready for " << c.resMgrNotReadyPolls << " polls";
    }
};

class InitChainTimingTest : public InitChainTest,
                            public ::testing::WithParamInterface<ChainCase> {};

// The system's five modules, with the resource manager ready at once or three frames late.
TEST_P(InitChainTimingTest, OneModulePerFrameEachAfterThePreviousIsReady) {
    const ChainCase& c = GetParam();
    for (const char* name : {"MsgMgr", "ResMgr", "TableMgr", "GameSceneMgr", "LuaMgr"}) {
        module(name);
    }
    modules[1]->notReadyPolls = c.resMgrNotReadyPolls;
    context.Start();

    // Stops one frame short: the last module has had its Init but has not been polled, so it is
    // still the current one.
    frames(static_cast<int>(c.allInitFrame) - 1);
    EXPECT_FALSE(context.allInit) << "frame " << frame();
    EXPECT_EQ(context.mCurModule.get(), modules.back().get());
    frames(1);
    EXPECT_TRUE(context.allInit);
    EXPECT_EQ(context.mCurModule.get(), nullptr);

    // Extra frames after completion would bring to light an Init that is called again.
    frames(5);
    EXPECT_EQ(inits(), c.inits) << "each Init exactly once, in its frame";
}

INSTANTIATE_TEST_SUITE_P(
    ResMgrReadiness, InitChainTimingTest,
    ::testing::Values(ChainCase{0,
                                {"1:MsgMgr.Init", "2:ResMgr.Init", "3:TableMgr.Init",
                                 "4:GameSceneMgr.Init", "5:LuaMgr.Init"},
                                6},
                      ChainCase{3,
                                {"1:MsgMgr.Init", "2:ResMgr.Init", "6:TableMgr.Init",
                                 "7:GameSceneMgr.Init", "8:LuaMgr.Init"},
                                9}));

TEST_F(InitChainTest, EveryModuleIsDrivenFromTheFirstFrameInitialisedOrNot) {
    module("A");
    module("B").notReadyPolls = 1000; // holds the chain: C is never initialised
    module("C");
    context.Start();

    frames(1);
    // The first frame has no FixedUpdate calls. Init comes before the Update walk, so A is already
    // initialised in its first Update, while B and C are updated without it.
    EXPECT_THAT(callsIn(1), ElementsAre("A.Init", "A.Update", "B.Update", "C.Update",
                                        "A.LateUpdate", "B.LateUpdate", "C.LateUpdate"));
    frames(1);
    EXPECT_THAT(callsIn(2), ElementsAre("A.FixedUpdate", "B.FixedUpdate", "C.FixedUpdate", "B.Init",
                                        "A.Update", "B.Update", "C.Update", "A.LateUpdate",
                                        "B.LateUpdate", "C.LateUpdate"));
    frames(3);
    // Both changes happen between steps, so their calls are added to the journal of frame 5. B is
    // still being waited for there, and its Init is not repeated.
    player.setPaused(true);
    player.setPaused(false);
    EXPECT_THAT(callsIn(5),
                ElementsAre("A.FixedUpdate", "B.FixedUpdate", "C.FixedUpdate", "A.Update",
                            "B.Update", "C.Update", "A.LateUpdate", "B.LateUpdate", "C.LateUpdate",
                            "A.Pause", "B.Pause", "C.Pause", "A.Resume", "B.Resume", "C.Resume"));
    EXPECT_FALSE(context.allInit);
}

// A module that declares only the calls it has work in.
class LateOnly final : public SubModule<LateOnly> {
public:
    void LateUpdate() override {}

private:
    friend class Singleton<LateOnly>;
    LateOnly() = default;
};

TEST_F(InitChainTest, PerFrameCallsReachOnlyTheModulesThatHaveWorkInThem) {
    EXPECT_EQ(Quiet::Instance()->FrameCalls(), 0u) << "the base's calls do nothing";
    // FrameCalls() follows from what the class declares: LateUpdate alone gives that one flag.
    EXPECT_EQ(LateOnly::Instance()->FrameCalls(), unsigned{kModuleLateUpdate});
    LateOnly::ResetForTesting();

    module("A");
    // Limits B to Update and, below, C to the other two calls; A and D keep the setting that takes
    // all three. Init is not subject to these flags, so B still gets its turn in frame 2.
    module("B").calls = kModuleUpdate;
    module("C").calls = kModuleLateUpdate | kModuleFixedUpdate;
    module("D");
    context.Start();
    frames(2);
    EXPECT_THAT(callsIn(2),
                ElementsAre("A.FixedUpdate", "C.FixedUpdate", "D.FixedUpdate", "B.Init", "A.Update",
                            "B.Update", "D.Update", "A.LateUpdate", "C.LateUpdate", "D.LateUpdate"))
        << "the init chain and the order of the list stay as they were";
    // The player stays paused from here on, and the frames below still bring the per-frame calls.
    player.setPaused(true);
    EXPECT_EQ(callsIn(2).back(), "D.Pause") << "other calls reach every module";

    // A has left the context's list but not the fixture's vector, so modules[1] below is still B.
    context.UnRegiste(&*modules[0]);
    frames(1);
    EXPECT_THAT(callsIn(3), ElementsAre("C.FixedUpdate", "D.FixedUpdate", "C.Init", "B.Update",
                                        "D.Update", "C.LateUpdate", "D.LateUpdate"))
        << "a change of the list reaches the per-call lists";

    modules[1]->calls = kModuleFixedUpdate; // B
    // The context keeps a list of modules for each call, so a changed answer has no effect until
    // this announcement makes it ask again.
    IModule::FrameCallsChanged();
    frames(1);
    EXPECT_THAT(callsIn(4), ElementsAre("B.FixedUpdate", "C.FixedUpdate", "D.FixedUpdate", "D.Init",
                                        "D.Update", "C.LateUpdate", "D.LateUpdate"))
        << "a module's new answer counts once it says so";
}

TEST_F(InitChainTest, ASubModuleThatKeepsTheDefaultIsInitedHoldsTheChain) {
    Quiet* quiet = Quiet::Instance();
    ASSERT_NE(quiet, nullptr);
    // Registered first, so it becomes the current module at once and Next can only wait behind it.
    context.Registe(quiet);
    module("Next");
    context.Start();
    frames(10);
    EXPECT_FALSE(quiet->IsInited());
    EXPECT_EQ(context.mCurModule.get(), static_cast<IModule*>(quiet));
    EXPECT_THAT(inits(), IsEmpty()) << "Next never gets its turn";
    EXPECT_THAT(callsIn(10), ElementsAre("Next.FixedUpdate", "Next.Update", "Next.LateUpdate"))
        << "but it is driven";
    Quiet::ResetForTesting();
}

TEST_F(InitChainTest, AnEmptyListStartsAndNeverCompletes) {
    context.Start();
    frames(5);
    EXPECT_TRUE(context.isPlaying);
    // With no module to finish, the chain has no last step that could set allInit, so code waiting
    // for it would wait for good.
    EXPECT_FALSE(context.allInit);
    EXPECT_EQ(context.mCurModule.get(), nullptr);
    EXPECT_EQ(logs.count(lk::log::Level::Error), 0u) << logs.dump();
}

} // namespace
