#pragma once
// The socket worker: one IPv4 TCP stream connection with an asynchronous connect and blocking
// send and receive.
//
// Threads. The first Connect creates the socket together with one network thread of its own,
// which runs the socket's asynchronous connects and, when one completes, ConnectedCallback:
// that logs the completion and records whether the socket is now connected, and touches nothing
// else (no engine object, no script, no caller data). Every other call runs on the caller's
// thread and may block it: a reconnect waits for its connect (at most the reconnect wait), Send
// until the bytes are handed to the system, Read until a byte arrives or the peer closes. Use the
// worker from one thread at a time. A caller that must not block the frame runs these calls on a
// thread of its own and hands what it read to the main thread (lk::AsyncOperation, or a locked
// queue drained in a module's Update); only the main thread touches engine objects and Lua.
//
// Success of a connect is learnt only from IsConnected(), which Send and Read check: a refused or
// unreachable connect is not reported, the socket just stays unconnected. A host name or a
// malformed address throws from Connect; a failed send or receive (a reset connection) throws
// std::system_error from Send or Read and leaves the socket unconnected.

#include "net/NetWorker.h"

#include <chrono>
#include <cstddef>
#include <memory>

namespace lumenkite {

class Net_Socket final : public NetWorker {
public:
    static constexpr std::size_t ReceiveBufferSize = 2048;
    static constexpr std::chrono::milliseconds DefaultReconnectWait{5000};

    // `reconnectWait`: how long a Connect to another endpoint blocks for its connect at most.
    explicit Net_Socket(std::chrono::milliseconds reconnectWait = DefaultReconnectWait);
    ~Net_Socket() override;
    Net_Socket(const Net_Socket&) = delete;
    Net_Socket& operator=(const Net_Socket&) = delete;

    // Creates the 2048-byte receive buffer that every Read reuses.
    void Init() override;
    // First call: creates the socket and starts connecting; returns at once. Later calls: nothing
    // when already connected to this very endpoint; otherwise disconnects, starts connecting the
    // same socket to the new endpoint and blocks until that completes or the reconnect wait ends
    // (the outcome of the wait is not reported). Throws std::system_error for a host name or a
    // malformed IPv4 address, std::out_of_range for a port outside 0..65535.
    void Connect(const std::string& serverIp, std::int32_t serverPort) override;
    // Disconnects a connected socket so that it can connect again; otherwise nothing.
    void DisConnect() override;
    // Sends every byte with one blocking send when connected; otherwise drops the data silently.
    void Send(std::span<const std::uint8_t> data) override;
    // One blocking receive of at most 2048 bytes into the receive buffer. Answers that buffer
    // (its first `count` bytes are the ones received) or null with `count` 0: not connected, or
    // the peer closed the connection. Throws std::logic_error before Init.
    const std::vector<std::uint8_t>* Read(std::int32_t& count) override;

    // The socket's connected state: set by the completion of a connect, cleared by DisConnect, by
    // a reconnect and by a failed send or receive. False with no socket.
    bool IsConnected() const;
    // True from the first Connect that got past address parsing on.
    bool HasSocket() const { return mConnetSocket != nullptr; }
    const std::string& CurrentIp() const { return mCurrentIp; }
    std::int32_t CurrentPort() const { return mCurrentPort; }

private:
    class Socket; // the Asio socket and the network thread that completes its connects

    std::unique_ptr<Socket> mConnetSocket;
    std::string mCurrentIp;
    std::int32_t mCurrentPort = 0;
    std::vector<std::uint8_t> mReceiveBuff;
    std::chrono::milliseconds mReconnectWait;
};

} // namespace lumenkite
