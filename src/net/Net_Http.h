#pragma once
// The HTTP worker: no transport exists behind it. It accepts every call and does nothing, so a
// game configured for HTTP runs with the network silent (every read answers null).

#include "net/NetWorker.h"

namespace lumenkite {

class Net_Http final : public NetWorker {
public:
    void Init() override {}
    void Connect(const std::string& /*serverIp*/, std::int32_t /*serverPort*/) override {}
    void DisConnect() override {}
    void Send(std::span<const std::uint8_t> /*data*/) override {}
    const std::vector<std::uint8_t>* Read(std::int32_t& count) override {
        count = 0;
        return nullptr;
    }
};

} // namespace lumenkite
