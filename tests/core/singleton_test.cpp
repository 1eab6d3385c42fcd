/*
 * Checks what Instance() returns and logs when a class can be built, cannot be reached by the
 * base, throws while being built, or asks for itself during construction. Each helper class
 * produces one of these outcomes, and the tests compare the returned pointer with the log captured
 * by the fixture. Instances outlive a test body, so the fixture destructor resets the classes that
 * can hold one and the next test starts without it.
 */
#include "core/Singleton.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace lumenkite;

namespace {

class Healthy final : public Singleton<Healthy> {
public:
    int value = 7;

private:
    friend class Singleton<Healthy>;
    Healthy() = default;
};

// A private constructor without the friend declaration: the base cannot reach it.
class Unreachable final : public Singleton<Unreachable> {
    Unreachable() = default;
};

// Fails while `failuresLeft` is positive.
class Fragile final : public Singleton<Fragile> {
public:
    // Static, so a test can set it before any object exists. Each throwing construction takes one
    // off.
    static inline int failuresLeft = 0;

private:
    friend class Singleton<Fragile>;
    Fragile() {
        if (failuresLeft > 0) {
            --failuresLeft;
            throw std::runtime_error("no config yet");
        }
    }
};

// Asks for its own instance while being made.
class Reentrant final : public Singleton<Reentrant> {
public:
    // Starts non-null, so a null found later proves that the assignment in the constructor ran and
    // received null.
    Reentrant* seenDuringConstruction = this;

private:
    friend class Singleton<Reentrant>;
    Reentrant() { seenDuringConstruction = Instance(); }
};

class SingletonTest : public ::testing::Test {
protected:
    // Unreachable needs no reset because no instance of it is ever made.
    ~SingletonTest() override {
        Healthy::ResetForTesting();
        Fragile::ResetForTesting();
        Reentrant::ResetForTesting();
    }
    lk::log::Capture logs;
};

TEST_F(SingletonTest, TheFirstAccessCreatesTheOneInstance) {
    Healthy* first = Healthy::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->value, 7);
    first->value = 8;
    EXPECT_EQ(Healthy::Instance(), first);
    EXPECT_EQ(Healthy::Instance()->value, 8);
    EXPECT_EQ(logs.size(), 0u) << logs.dump();

    Healthy::ResetForTesting();
    // The 8 written above went with the old instance; 7 comes from the member initializer.
    EXPECT_EQ(Healthy::Instance()->value, 7) << "the test reset gives a fresh instance";
}

TEST_F(SingletonTest, AnUnreachableConstructorIsReportedOnEveryAccess) {
    const std::string message =
        "单例 Singleton<Unreachable> 类中没有定义 private 或 protected 构造函数，单例创建失败!";
    EXPECT_EQ(Unreachable::Instance(), nullptr);
    EXPECT_EQ(Unreachable::Instance(), nullptr);
    EXPECT_EQ(logs.entries(), (std::vector<lk::log::Entry>{{lk::log::Level::Error, message},
                                                           {lk::log::Level::Error, message}}));
}

TEST_F(SingletonTest, AThrowingConstructorIsReportedAndRetriedOnTheNextAccess) {
    // The first two calls throw and count 2 down to 0, so the third one succeeds.
    Fragile::failuresLeft = 2;
    EXPECT_EQ(Fragile::Instance(), nullptr);
    EXPECT_EQ(Fragile::Instance(), nullptr);
    Fragile* made = Fragile::Instance();
    EXPECT_NE(made, nullptr);
    EXPECT_EQ(Fragile::Instance(), made);

    const std::string message =
        "游戏内部错误。单例 Singleton<Fragile> 创建失败：std::runtime_error: no config yet";
    EXPECT_EQ(logs.entries(), (std::vector<lk::log::Entry>{{lk::log::Level::Error, message},
                                                           {lk::log::Level::Error, message}}));
}

TEST_F(SingletonTest, AConstructorThatAsksForItsOwnInstanceGetsNoneInsteadOfRecursing) {
    Reentrant* made = Reentrant::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->seenDuringConstruction, nullptr);
    EXPECT_EQ(Reentrant::Instance(), made);
    // Only the inner call fails and is logged; the outer one still delivers the instance.
    EXPECT_TRUE(
        logs.contains(lk::log::Level::Error, "游戏内部错误。单例 Singleton<Reentrant> 创建失败："))
        << logs.dump();
}

} // namespace
