#pragma once
// Process-wide game facts: the language texts are shown in.

#include "engine/app/Application.h"

namespace lumenkite {

class GameDefine {
public:
    // The language in which texts are shown. The first read takes the device's language (the
    // running application's, else the environment's).
    static lk::app::SystemLanguage CurrentLanguage();
    static void SetCurrentLanguage(lk::app::SystemLanguage language);

    // Forgets the current language, so the next read takes the device's again (tests).
    static void ResetForTests();
};

} // namespace lumenkite
