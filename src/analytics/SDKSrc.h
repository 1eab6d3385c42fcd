#pragma once
// Placed in a scene to start analytics: before its first frame it initialises the analytics
// adapter and keeps its object across scene changes.

#include "engine/scene/Behaviour.h"

namespace lumenkite {

class SDKSrc : public lk::Behaviour {
    LK_CLASS(SDKSrc, lk::Behaviour)
public:
    void start() override;
};

} // namespace lumenkite
