/*
 * Runs the process-wide NetWorkMgr through the ways its worker can be set: not at all, as Http, as
 * Socket, with a connect that fails, with an unknown type, and by replacement. Calls go through
 * Init, Send and Read, while mWorker is looked at directly to see which worker is in place. The
 * socket tests need a LoopbackListener as the far end, made before Init so that its port is known.
 */
#include "engine/log/Log.h"
#include "net/NetWorkMgr.h"
#include "net/Net_Http.h"
#include "net/Net_Socket.h"
#include "support/LoopbackPeer.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

using namespace lumenkite;
using namespace lumenkite::test;

namespace {

class NetWorkMgrTest : public ::testing::Test {
protected:
    // The manager outlives the fixture, so a worker left by one test would make IsInited() true at
    // the start of the next.
    void TearDown() override { NetWorkMgr::ResetForTesting(); }

    lk::log::Capture logs;
    NetWorkMgr& mgr = *NetWorkMgr::Instance();
    const std::vector<std::uint8_t> payload{'p', 'i', 'n', 'g'};
};

TEST_F(NetWorkMgrTest, WithoutAWorkerSendsNothingAndReadsNull) {
    EXPECT_FALSE(mgr.IsInited());
    mgr.Send(payload);
    // Starts at 7 so that the 0 checked below must have been written by Read.
    std::int32_t count = 7;
    EXPECT_EQ(mgr.Read(count), nullptr);
    EXPECT_EQ(count, 0);
}

TEST_F(NetWorkMgrTest, HttpWorkerAcceptsEverythingAndReadsNull) {
    mgr.Init(NetType::Http, "not even an address", -5);
    EXPECT_TRUE(mgr.IsInited());
    EXPECT_NE(dynamic_cast<Net_Http*>(mgr.mWorker.get().get()), nullptr);
    mgr.Send(payload);
    std::int32_t count = 7;
    EXPECT_EQ(mgr.Read(count), nullptr);
    EXPECT_EQ(count, 0);
}

TEST_F(NetWorkMgrTest, SocketWorkerConnectsAndCarriesBytesBothWays) {
    LoopbackListener listener;
    mgr.Init(NetType::Socket, "127.0.0.1", listener.port());
    EXPECT_TRUE(mgr.IsInited());
    auto* socket = dynamic_cast<Net_Socket*>(mgr.mWorker.get().get());
    ASSERT_NE(socket, nullptr);
    std::optional<asio::ip::tcp::socket> peer = listener.accept();
    ASSERT_TRUE(peer.has_value());
    // The listener can accept before the worker has noted its own connection, so the test polls
    // before it sends.
    ASSERT_TRUE(eventually([&] { return socket->IsConnected(); }));

    mgr.Send(payload);
    EXPECT_EQ(listener.readExactly(*peer, 4), "ping");
    LoopbackListener::write(*peer, "pong");
    std::int32_t count = 0;
    const std::vector<std::uint8_t>* got = mgr.Read(count);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(std::string(got->begin(), got->begin() + count), "pong");
}

TEST_F(NetWorkMgrTest, HostNameFailsOutOfInitWithTheWorkerInPlace) {
    EXPECT_THROW(mgr.Init(NetType::Socket, "localhost", 80), std::system_error);
    EXPECT_TRUE(mgr.IsInited()) << "the worker was set before its connect failed";
    std::int32_t count = 7;
    EXPECT_EQ(mgr.Read(count), nullptr);
    EXPECT_EQ(count, 0);
}

TEST_F(NetWorkMgrTest, UnknownNetTypeKeepsTheCurrentWorkerAndNeedsOne) {
    const auto unknown = static_cast<NetType>(7);
    EXPECT_THROW(mgr.Init(unknown, "127.0.0.1", 80), std::invalid_argument);
    EXPECT_FALSE(mgr.IsInited());

    // The same unknown type no longer throws once a worker exists: the Http worker stays, as the
    // equal pointers show.
    mgr.Init(NetType::Http, "", 0);
    NetWorker* http = mgr.mWorker.get().get();
    mgr.Init(unknown, "127.0.0.1", 80);
    EXPECT_EQ(mgr.mWorker.get().get(), http);
}

TEST_F(NetWorkMgrTest, ReplacingASocketWorkerClosesItsConnection) {
    LoopbackListener listener;
    mgr.Init(NetType::Socket, "127.0.0.1", listener.port());
    std::optional<asio::ip::tcp::socket> peer = listener.accept();
    ASSERT_TRUE(peer.has_value());

    // Dropping the socket worker must close its connection in an orderly way; after a reset
    // readsEndOfStream would answer false.
    mgr.Init(NetType::Http, "", 0);
    EXPECT_TRUE(listener.readsEndOfStream(*peer)) << "the replaced worker's socket is released";
}

} // namespace
