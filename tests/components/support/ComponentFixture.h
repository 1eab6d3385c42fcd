#pragma once
// A player on 0.25 s simulated frames with the system's classes registered, for the UI
// component suites.

#include "core/SystemClasses.h"
#include "engine/serialize/EngineClasses.h"
#include "engine/support/PlayerFixture.h"

namespace lumenkite::test {

class ComponentTest : public lk::test::PlayerTest {
protected:
    explicit ComponentTest(double step = 0.25) : PlayerTest(step) {
        lk::registerEngineClasses();
        registerSystemClasses();
    }
};

} // namespace lumenkite::test
