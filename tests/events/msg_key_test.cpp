// Interned keys: a handle resolved once must reach exactly what its two strings reach, through
// every change to the subscriptions and to the bus itself.
#include "support/BusFixture.h"

#include <gmock/gmock.h>
#include <string>
#include <vector>

using namespace lumenkite;
using namespace lumenkite::test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Builds a callback whose identity comes from the log and the tag, not from the lambda. A second
// call with the same log and tag therefore gives a callback that UnRegist matches with the first,
// so tests need not keep the original. The log is held by reference and must outlive the
// subscription.
MsgCallback tagged(std::vector<std::string>& heard, const char* tag) {
    return MsgCallback::WithIdentity(&heard, tag,
                                     [&heard, tag](const MsgParams*) { heard.push_back(tag); });
}

TEST_F(BusTest, AnInternedKeyIsItsPairUnderAnotherName) {
    const MsgKey key = MsgMgr::Intern("Battle", "Hit");
    EXPECT_EQ(key, MsgMgr::Intern("Battle", "Hit"));
    EXPECT_FALSE(key == MsgMgr::Intern("Battle", "hit"));
    EXPECT_EQ(key.evt(), "Battle");
    EXPECT_EQ(key.evtType(), "Hit");

    std::vector<std::string> heard;
    // One subscription is made through the strings and one through the key; they must land in a
    // single list, in the order made.
    bus.Regist("Battle", "Hit", tagged(heard, "by strings"));
    bus.Regist(key, tagged(heard, "by key"));
    bus.Regist("Battle", "Miss", tagged(heard, "other pair"));
    const MsgParams params{7};
    bus.Notify(key, params);
    bus.Notify("Battle", "Hit");
    // Two publications times two callbacks gives four entries. The "other pair" callback shares
    // only the first string and stays silent.
    EXPECT_THAT(heard, ElementsAre("by strings", "by key", "by strings", "by key"));

    heard.clear();
    // Removes through the key what was subscribed through the strings.
    bus.UnRegist(key, tagged(heard, "by strings"));
    bus.Notify("Battle", "Hit");
    EXPECT_THAT(heard, ElementsAre("by key"));
}

TEST_F(BusTest, AKeyFollowsItsPairThroughEveryChange) {
    std::vector<std::string> heard;
    const MsgKey key = MsgMgr::Intern("Evt", "Type");
    bus.Notify(key); // nobody yet: the key notes that the pair leads nowhere
    bus.Regist("Evt", "Type", tagged(heard, "a"));
    bus.Notify(key);
    bus.Regist("Evt", "Type", tagged(heard, "b"));
    bus.Notify(key);
    EXPECT_THAT(heard, ElementsAre("a", "a", "b"));

    heard.clear();
    bus.UnRegist("Evt", "Type", tagged(heard, "a"));
    bus.UnRegist("Evt", "Type", tagged(heard, "b")); // the list's entry is erased
    bus.Notify(key);
    EXPECT_THAT(heard, IsEmpty()) << "a key never follows a route to an erased list";

    bus.Regist("Evt", "Type", tagged(heard, "c"));
    bus.Notify(key);
    bus.Dispose();
    bus.Notify(key);
    bus.Regist("Evt", "Type", tagged(heard, "d"));
    bus.Notify(key);
    EXPECT_THAT(heard, ElementsAre("c", "d")) << "the key outlives Dispose";

    heard.clear();
    MsgMgr::ResetForTesting();
    // The reference held by the fixture belongs to the bus from before the reset, so the rest of
    // the test goes through the new instance. The key was made before the reset and is used on.
    MsgMgr& fresh = *MsgMgr::Instance();
    fresh.Notify(key);
    EXPECT_THAT(heard, IsEmpty()) << "a new bus shares no route with the old one";
    fresh.Regist("Evt", "Type", tagged(heard, "e"));
    fresh.Notify(key);
    EXPECT_THAT(heard, ElementsAre("e"));
}

TEST_F(BusTest, NoKeyDoesNothing) {
    std::vector<std::string> heard;
    bus.Regist(MsgKey(), tagged(heard, "never"));
    // This subscription has an entry of its own. Neither publishing nor unsubscribing with a
    // default-made key touches it, so it is still there at the end, and it is the only entry
    // because the default-made key added none.
    bus.Regist("", "", tagged(heard, "empty pair"));
    bus.Notify(MsgKey());
    bus.UnRegist(MsgKey(), tagged(heard, "empty pair"));
    EXPECT_THAT(heard, IsEmpty());
    EXPECT_TRUE(bus.mActionDic->at("").mActionDic->contains(""));
    EXPECT_EQ(bus.mActionDic->size(), 1u);
}

} // namespace
