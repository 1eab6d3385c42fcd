#include "net/Net_Socket.h"

#include "engine/log/Log.h"

#include <asio.hpp>
#include <atomic>
#include <future>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace lumenkite {

using asio::ip::tcp;

// The socket and its network thread. The thread alone opens, connects and closes the socket
// (through posted work), so those never race with each other; the caller's thread sends and
// receives only while `connected_` is set, when no connect is under way. `connected_` is the
// hand-over: stored with release by the thread, loaded with acquire by the caller.
class Net_Socket::Socket {
public:
    Socket() : work_(asio::make_work_guard(io_)), thread_([this] { io_.run(); }) {}

    ~Socket() {
        asio::post(io_, [this] { closeNow(); }); // a connect under way completes as aborted
        work_.reset();
        thread_.join();
    }

    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    // Starts connecting on the network thread, closing whatever the socket had open first; the
    // answer becomes ready once ConnectedCallback has run for this connect.
    std::future<void> StartConnect(const tcp::endpoint& endpoint) {
        connected_.store(false, std::memory_order_release);
        auto done = std::make_shared<std::promise<void>>();
        std::future<void> completed = done->get_future();
        asio::post(io_, [this, endpoint, done] {
            closeNow();
            const std::uint64_t attempt = ++attempt_;
            asio::error_code opened;
            socket_.open(tcp::v4(), opened); // a new IPv4 stream socket, TCP
            if (opened) {
                ConnectedCallback(attempt, opened); // e.g. out of descriptors: not connected
                done->set_value();
                return;
            }
            socket_.async_connect(endpoint, [this, attempt, done](const asio::error_code& ec) {
                ConnectedCallback(attempt, ec);
                done->set_value();
            });
        });
        return completed;
    }

    // Shuts the connection down and closes it, so that the next connect starts afresh.
    void Disconnect() {
        connected_.store(false, std::memory_order_release);
        std::promise<void> done;
        std::future<void> closed = done.get_future();
        asio::post(io_, [this, &done] {
            closeNow();
            done.set_value();
        });
        closed.wait();
    }

    bool connected() const { return connected_.load(std::memory_order_acquire); }
    // A send or receive failed: the connection is no longer usable.
    void markBroken() { connected_.store(false, std::memory_order_release); }
    tcp::socket& stream() { return socket_; }

private:
    // Network thread. Writes the completion flag of the connect to the log ("True": the
    // operation has completed, whatever its outcome) and records the outcome as the connected
    // state, unless a later connect has replaced this one meanwhile.
    void ConnectedCallback(std::uint64_t attempt, const asio::error_code& ec) {
        lk::log::info("True");
        if (attempt == attempt_) {
            connected_.store(!ec, std::memory_order_release);
        }
    }

    // Network thread.
    void closeNow() {
        connected_.store(false, std::memory_order_release);
        if (socket_.is_open()) {
            asio::error_code ignored;
            socket_.shutdown(tcp::socket::shutdown_both, ignored);
            socket_.close(ignored);
        }
    }

    asio::io_context io_;
    asio::executor_work_guard<asio::io_context::executor_type> work_;
    tcp::socket socket_{io_};
    std::atomic<bool> connected_{false};
    std::uint64_t attempt_ = 0; // network thread only
    std::thread thread_;        // last: it starts once everything above exists
};

namespace {

tcp::endpoint makeEndpoint(const std::string& serverIp, std::int32_t serverPort) {
    asio::error_code ec;
    const asio::ip::address_v4 address = asio::ip::make_address_v4(serverIp, ec);
    if (ec) {
        throw std::system_error(ec, "Net_Socket.Connect: '" + serverIp +
                                        "' is not a numeric IPv4 address");
    }
    if (serverPort < 0 || serverPort > 65535) {
        throw std::out_of_range("Net_Socket.Connect: port " + std::to_string(serverPort) +
                                " is outside 0..65535");
    }
    return tcp::endpoint(address, static_cast<asio::ip::port_type>(serverPort));
}

} // namespace

Net_Socket::Net_Socket(std::chrono::milliseconds reconnectWait) : mReconnectWait(reconnectWait) {}

Net_Socket::~Net_Socket() = default;

void Net_Socket::Init() {
    mReceiveBuff.assign(ReceiveBufferSize, 0);
}

void Net_Socket::Connect(const std::string& serverIp, std::int32_t serverPort) {
    if (mConnetSocket) {
        if (serverPort == mCurrentPort && serverIp == mCurrentIp && mConnetSocket->connected()) {
            return; // already connected there: the connection stays
        }
        mCurrentIp = serverIp;
        mCurrentPort = serverPort;
        if (mConnetSocket->connected()) {
            mConnetSocket->Disconnect();
        }
        const tcp::endpoint endpoint = makeEndpoint(serverIp, serverPort);
        // Whether the connect finished in time is not reported: IsConnected() tells.
        (void)mConnetSocket->StartConnect(endpoint).wait_for(mReconnectWait);
        return;
    }
    mCurrentIp = serverIp;
    mCurrentPort = serverPort;
    const tcp::endpoint endpoint = makeEndpoint(serverIp, serverPort);
    mConnetSocket = std::make_unique<Socket>();
    (void)mConnetSocket->StartConnect(endpoint); // the first connect is not waited for
}

void Net_Socket::DisConnect() {
    if (mConnetSocket && mConnetSocket->connected()) {
        mConnetSocket->Disconnect();
    }
}

void Net_Socket::Send(std::span<const std::uint8_t> data) {
    if (!IsConnected()) {
        return;
    }
    asio::error_code ec;
    asio::write(mConnetSocket->stream(), asio::buffer(data.data(), data.size()), ec);
    if (ec) {
        mConnetSocket->markBroken();
        throw std::system_error(ec, "Net_Socket.Send");
    }
}

const std::vector<std::uint8_t>* Net_Socket::Read(std::int32_t& count) {
    count = 0;
    if (!IsConnected()) {
        return nullptr;
    }
    if (mReceiveBuff.size() != ReceiveBufferSize) {
        throw std::logic_error("Net_Socket.Read before Init: there is no receive buffer");
    }
    asio::error_code ec;
    const std::size_t received =
        mConnetSocket->stream().read_some(asio::buffer(mReceiveBuff.data(), ReceiveBufferSize), ec);
    if (ec == asio::error::eof) {
        return nullptr; // the peer closed the connection
    }
    if (ec) {
        mConnetSocket->markBroken();
        throw std::system_error(ec, "Net_Socket.Read");
    }
    count = static_cast<std::int32_t>(received);
    return received > 0 ? &mReceiveBuff : nullptr;
}

bool Net_Socket::IsConnected() const {
    return mConnetSocket != nullptr && mConnetSocket->connected();
}

} // namespace lumenkite
