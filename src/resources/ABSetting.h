#pragma once
// Settings of the bundle builder, stored as a record asset. The running system reads neither.

#include "engine/assets/Asset.h"
#include "engine/reflect/TypeOf.h"

#include <cstdint>
#include <string>

namespace lumenkite {

// How bundle archives are compressed.
enum class PressType : std::int32_t {
    LZMA = 0,
    LZ4 = 1,
    None = 2,
};

class ABSetting : public lk::Asset {
    LK_CLASS(ABSetting, lk::Asset)
public:
    PressType mPressType = PressType::LZMA;
    std::string mPath;

    static void describe(lk::TypeBuilder<ABSetting>& t) {
        t.field("mPressType", &ABSetting::mPressType).field("mPath", &ABSetting::mPath);
    }
};

} // namespace lumenkite
