#pragma once
// The network module: owns one worker, chosen by NetType, and forwards to it. Not registered in
// the start-up; a game that needs the network calls Init with its server's address.
//
// Threads: every call runs on the caller's thread and may block it (see Net_Socket.h); use the
// manager from one thread at a time and hand what it reads to the main thread yourself.

#include "core/ReadOnly.h"
#include "core/SubModule.h"
#include "net/NetType.h"
#include "net/NetWorker.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace lumenkite {

class NetWorkMgr final : public SubModule<NetWorkMgr> {
public:
    using SubModule<NetWorkMgr>::Init; // the module lifecycle's Init (does nothing)

    // Socket: a new Net_Socket becomes the worker; Http: a new Net_Http. Any other value keeps
    // the current worker (std::invalid_argument when there is none). Then the worker's Init and
    // Connect(serverIp, serverPort), whose failures come out of here. A replaced worker is
    // destroyed, which closes its connection.
    void Init(NetType netType, const std::string& serverIp, std::int32_t serverPort);
    // Forwards to the worker; nothing without one.
    void Send(std::span<const std::uint8_t> data);
    // `count` = 0, then the worker's Read; null without a worker.
    const std::vector<std::uint8_t>* Read(std::int32_t& count);

    // True exactly when there is a worker.
    bool IsInited() const override { return mWorker.get() != nullptr; }

    // The current worker, null until Init.
    ReadOnly<std::unique_ptr<NetWorker>, NetWorkMgr> mWorker;

private:
    friend class Singleton<NetWorkMgr>;
    NetWorkMgr() = default;
};

} // namespace lumenkite
