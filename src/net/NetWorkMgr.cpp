/*
 * Selects a transport, starts it, and relays traffic to it. Init must come first: until a worker
 * exists, Send drops its data and Read answers null.
 */
#include "net/NetWorkMgr.h"

#include "net/Net_Http.h"
#include "net/Net_Socket.h"

#include <stdexcept>

namespace lumenkite {

void NetWorkMgr::Init(NetType netType, const std::string& serverIp, std::int32_t serverPort) {
    switch (netType) {
    case NetType::Socket:
        // Replaces the worker even when it is already a Net_Socket, so the Connect below is a
        // first connect, which is not waited for.
        mWorker = std::make_unique<Net_Socket>();
        break;
    case NetType::Http:
        mWorker = std::make_unique<Net_Http>();
        break;
    default:
        if (mWorker.get() == nullptr) {
            throw std::invalid_argument("NetWorkMgr.Init: net type " +
                                        std::to_string(static_cast<std::int32_t>(netType)) +
                                        " is unknown and there is no worker to keep");
        }
        break;
    }
    NetWorker& worker = *mWorker.get();
    // Init precedes Connect because Net_Socket's Read needs the buffer made here. If Connect
    // throws, the new worker stays in place.
    worker.Init();
    worker.Connect(serverIp, serverPort);
}

void NetWorkMgr::Send(std::span<const std::uint8_t> data) {
    if (mWorker.get() != nullptr) {
        mWorker.get()->Send(data);
    }
}

const std::vector<std::uint8_t>* NetWorkMgr::Read(std::int32_t& count) {
    count = 0;
    if (mWorker.get() == nullptr) {
        return nullptr;
    }
    return mWorker.get()->Read(count);
}

} // namespace lumenkite
