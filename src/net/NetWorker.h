#pragma once
// One client-side transport behind NetWorkMgr. There is no framing, no reconnect policy and no
// protocol logic above these calls: callers own all of that.
//
// A worker is used from one thread at a time; it takes no locks on the caller's behalf.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace lumenkite {

class NetWorker {
public:
    virtual ~NetWorker() = default;

    // Prepares the worker (buffers); called before the first Connect.
    virtual void Init() = 0;
    // `serverIp` is a numeric address text; `serverPort` 0..65535.
    virtual void Connect(const std::string& serverIp, std::int32_t serverPort) = 0;
    virtual void DisConnect() = 0;
    virtual void Send(std::span<const std::uint8_t> data) = 0;
    // Received bytes, or null when there are none; `count` receives how many of the answered
    // buffer's bytes are valid. The buffer may be the worker's own, valid until the next Read.
    virtual const std::vector<std::uint8_t>* Read(std::int32_t& count) = 0;
};

} // namespace lumenkite
