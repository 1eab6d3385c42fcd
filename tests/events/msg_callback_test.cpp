#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "events/MsgCallback.h"
#include "support/BusFixture.h"

#include <gmock/gmock.h>
#include <string>
#include <utility>
#include <vector>

using namespace lumenkite;
using namespace lumenkite::test;

namespace {

struct Target {
    int calls = 0;
    void Handle(const MsgParams*) { ++calls; }
    void Other(const MsgParams*) { ++calls; }
    void Inspect(const MsgParams*) const {}
};

struct DerivedTarget : Target {};

int freeCalls = 0;
void freeHandler(const MsgParams*) {
    ++freeCalls;
}
void otherFreeHandler(const MsgParams*) {}

// The same captureless lambda expression every time it is called.
MsgCallback statelessCallback() {
    return MsgCallback([](const MsgParams*) { ++freeCalls; });
}

struct EqualityCase {
    const char* name;
    std::function<MsgCallback()> left;
    std::function<MsgCallback()> right;
    bool equal;
    friend void PrintTo(const EqualityCase& c, std::ostream* os) { *os << c.name; }
};

Target t1, t2;
DerivedTarget derived;
int interpreter = 0, scriptFunctionA = 0, scriptFunctionB = 0;

MsgCallback bridged(const void* target, const void* operation) {
    return MsgCallback::WithIdentity(target, operation, [](const MsgParams*) {});
}

class CallbackEqualityTest : public ::testing::TestWithParam<EqualityCase> {};

TEST_P(CallbackEqualityTest, CallbacksAreEqualByTargetAndOperation) {
    const EqualityCase& c = GetParam();
    MsgCallback left = c.left();
    MsgCallback right = c.right();
    EXPECT_TRUE(left) << "a real callback";
    EXPECT_EQ(left == right, c.equal);
    EXPECT_EQ(right == left, c.equal);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CallbackEqualityTest,
    ::testing::Values(
        EqualityCase{"SameMemberMadeTwice", [] { return MsgCallback(&t1, &Target::Handle); },
                     [] { return MsgCallback(&t1, &Target::Handle); }, true},
        EqualityCase{"OtherTarget", [] { return MsgCallback(&t1, &Target::Handle); },
                     [] { return MsgCallback(&t2, &Target::Handle); }, false},
        EqualityCase{"OtherMember", [] { return MsgCallback(&t1, &Target::Handle); },
                     [] { return MsgCallback(&t1, &Target::Other); }, false},
        EqualityCase{"ConstMember", [] { return MsgCallback(&t1, &Target::Inspect); },
                     [] { return MsgCallback(static_cast<const Target*>(&t1), &Target::Inspect); },
                     true},
        EqualityCase{
            "BaseMemberThroughDerived", [] { return MsgCallback(&derived, &Target::Handle); },
            [] { return MsgCallback(static_cast<Target*>(&derived), &Target::Handle); }, true},
        EqualityCase{"SameFreeFunction", [] { return MsgCallback(&freeHandler); },
                     [] { return MsgCallback(freeHandler); }, true},
        EqualityCase{"OtherFreeFunction", [] { return MsgCallback(&freeHandler); },
                     [] { return MsgCallback(&otherFreeHandler); }, false},
        EqualityCase{"SameCapturelessLambda", [] { return statelessCallback(); },
                     [] { return statelessCallback(); }, true},
        EqualityCase{"CapturingLambdasMadeSeparately",
                     [] { return MsgCallback([&t = t1](const MsgParams*) { ++t.calls; }); },
                     [] { return MsgCallback([&t = t1](const MsgParams*) { ++t.calls; }); }, false},
        EqualityCase{"BridgedSamePair", [] { return bridged(&interpreter, &scriptFunctionA); },
                     [] { return bridged(&interpreter, &scriptFunctionA); }, true},
        EqualityCase{"BridgedOtherFunction", [] { return bridged(&interpreter, &scriptFunctionA); },
                     [] { return bridged(&interpreter, &scriptFunctionB); }, false},
        EqualityCase{"BridgedVersusFreeFunction",
                     [] { return bridged(nullptr, reinterpret_cast<const void*>(&freeHandler)); },
                     [] { return MsgCallback(&freeHandler); }, false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(MsgCallback, CopiesOfACapturingLambdaCallbackAreOneCallback) {
    int calls = 0;
    MsgCallback counting([&calls](const MsgParams*) { ++calls; });
    MsgCallback copy = counting;
    EXPECT_TRUE(copy == counting);
    copy(nullptr);
    counting(nullptr);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(MsgCallback());
    EXPECT_TRUE(MsgCallback() == MsgCallback(nullptr));
}

TEST_F(BusTest, UnsubscribingWithAFreshlyMadeCallbackRemovesTheEarlierOne) {
    Target t;
    bus.Regist("Evt", "Type", MsgCallback(&t, &Target::Handle));
    bus.Regist("Evt", "Type", statelessCallback());
    bus.Regist("Evt", "Type", MsgCallback(&freeHandler));
    bus.Regist("Evt", "Type", bridged(&interpreter, &scriptFunctionA));
    bus.UnRegist("Evt", "Type", MsgCallback(&t, &Target::Handle));
    bus.UnRegist("Evt", "Type", statelessCallback());
    bus.UnRegist("Evt", "Type", MsgCallback(&freeHandler));
    bus.UnRegist("Evt", "Type", bridged(&interpreter, &scriptFunctionA));
    EXPECT_FALSE(bus.mActionDic->at("Evt").mActionDic->contains("Type"));
}

// Classes whose member functions a publication must reach through the object adjustment and the
// virtual dispatch that a member-function pointer carries.
struct Recorder {
    static inline std::vector<std::pair<std::string, const void*>> heard;
};
struct Padding {
    long long padding[3] = {};
    virtual ~Padding() = default;
};
struct Listener {
    int id = 0;
    void Plain(const MsgParams*) { Recorder::heard.emplace_back("Listener::Plain", this); }
    void Looked(const MsgParams*) const { Recorder::heard.emplace_back("Listener::Looked", this); }
    virtual void Overridden(const MsgParams*) {
        Recorder::heard.emplace_back("Listener::Overridden", this);
    }
    virtual ~Listener() = default;
};
// Listener is the second base, so its member functions need the object adjusted.
struct Widget : Padding, Listener {
    void Overridden(const MsgParams*) override {
        Recorder::heard.emplace_back("Widget::Overridden", static_cast<Listener*>(this));
    }
};
// Subscribes while its base part is being made: the publication must still reach the override
// of the finished object.
struct SelfSubscriber {
    explicit SelfSubscriber(MsgMgr& bus) {
        bus.Regist("Evt", "Type", MsgCallback(this, &SelfSubscriber::Heard));
    }
    virtual void Heard(const MsgParams*) { Recorder::heard.emplace_back("Base::Heard", this); }
    virtual ~SelfSubscriber() = default;
};
struct FinishedSubscriber : SelfSubscriber {
    using SelfSubscriber::SelfSubscriber;
    void Heard(const MsgParams*) override {
        Recorder::heard.emplace_back("Finished::Heard", static_cast<SelfSubscriber*>(this));
    }
};

TEST_F(BusTest, APublicationCallsMemberFunctionsOnTheRightObjectAndOverride) {
    Widget widget;
    const Listener* listener = &widget;
    ASSERT_NE(static_cast<const void*>(listener), static_cast<const void*>(&widget))
        << "the listener part must not start the object, or the adjustment goes untested";
    Recorder::heard.clear();
    bus.Regist("Evt", "Type", MsgCallback(&widget, &Listener::Plain));
    bus.Regist("Evt", "Type", MsgCallback(static_cast<const Widget*>(&widget), &Listener::Looked));
    bus.Regist("Evt", "Type", MsgCallback(&widget, &Listener::Overridden));
    // A member-function pointer of the derived class to the base's member: the pointer itself
    // carries the adjustment to the listener part.
    using WidgetMember = void (Widget::*)(const MsgParams*);
    bus.Regist("Evt", "Type", MsgCallback(&widget, static_cast<WidgetMember>(&Listener::Plain)));
    FinishedSubscriber finished(bus);
    bus.Notify("Evt", "Type");
    const std::vector<std::pair<std::string, const void*>> expected = {
        {"Listener::Plain", listener},
        {"Listener::Looked", listener},
        {"Widget::Overridden", listener},
        {"Listener::Plain", listener},
        {"Finished::Heard", static_cast<SelfSubscriber*>(&finished)}};
    EXPECT_EQ(Recorder::heard, expected);
}

class Hearing : public lk::Behaviour {
    LK_CLASS(Hearing, lk::Behaviour)
public:
    static inline int heard = 0;
    void OnEvent(const MsgParams*) { ++heard; }
    static void describe(lk::TypeBuilder<Hearing>&) {}
};

TEST_F(SceneBusTest, AComponentsMemberIsNotCalledOnceTheComponentIsDestroyed) {
    lk::SceneObject* object = lk::SceneObject::create("Listener");
    Hearing* hearing = object->addComponent<Hearing>();
    Hearing::heard = 0;
    bus.Regist("Evt", "Type", MsgCallback(hearing, &Hearing::OnEvent));
    bus.Notify("Evt", "Type");
    EXPECT_EQ(Hearing::heard, 1);

    player.destroy(*object);
    frames(1);
    bus.Notify("Evt", "Type");
    EXPECT_EQ(Hearing::heard, 1) << "the freed component is not called";
}

} // namespace
