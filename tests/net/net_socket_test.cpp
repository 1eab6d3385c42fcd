/*
 * Exercises the socket worker against real TCP connections on the loopback address. The fixture
 * owns a listener that plays the server and a worker already initialised; its helpers connect the
 * two and run a blocking Read on another thread. The tests go through connecting, reconnecting,
 * sending, reading and the ways a connection can end. Two rules recur: a first Connect returns
 * before the connection stands while a later one waits for its outcome, and an unconnected worker
 * drops sends and reads null with count 0.
 */
#include "engine/log/Log.h"
#include "net/Net_Socket.h"
#include "support/LoopbackPeer.h"

#include <future>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

using namespace lumenkite;
using namespace lumenkite::test;
using asio::ip::tcp;

namespace {

std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// Takes only the first count bytes, because the receive buffer keeps its full size however little
// was read. A null buffer gives an empty text, which the tests use to recognise the end of a
// connection.
std::string textOf(const std::vector<std::uint8_t>* buffer, std::int32_t count) {
    return buffer == nullptr ? std::string()
                             : std::string(buffer->begin(), buffer->begin() + count);
}

// A socket worker connected to a listener of the test, and the peer end of that connection.
class SocketTest : public ::testing::Test {
protected:
    // Connects `worker` to `at` and answers the accepted peer end.
    static tcp::socket connect(Net_Socket& worker, LoopbackListener& at) {
        worker.Connect("127.0.0.1", at.port());
        std::optional<tcp::socket> accepted = at.accept();
        if (!accepted) {
            throw std::runtime_error("no connection reached the listener");
        }
        // Accepting is not enough: the peer end can be accepted before the worker has noticed that
        // its own connect completed, and a send made in between would be dropped.
        if (!eventually([&] { return worker.IsConnected(); })) {
            throw std::runtime_error("the worker never saw its connect complete");
        }
        // A TCP socket can be moved but not copied, so it is moved out of the optional.
        return std::move(*accepted);
    }

    // Starts a Read on another thread; the answer is the text read (count bytes) or the failure.
    std::future<std::string> readInBackground() {
        // The async policy forces a thread of its own. With the default policy the read could be
        // put off until get(), and the timed waits in the tests would not report it as ready. An
        // exception from Read is kept in the future and thrown again by get().
        return std::async(std::launch::async, [this] {
            std::int32_t count = -1;
            const std::vector<std::uint8_t>* buffer = socket.Read(count);
            // Null and a count of 0 must come together; one without the other would mislead a
            // caller that tests only one of them.
            EXPECT_EQ(buffer == nullptr, count == 0);
            return textOf(buffer, count);
        });
    }

    lk::log::Capture logs;
    LoopbackListener listener;
    // Reconnects wait long enough that they always see their connect complete on loopback.
    Net_Socket socket{std::chrono::seconds(60)};
    // Done for the fixture's worker before each test, since Read refuses to work without it.
    void SetUp() override { socket.Init(); }
};

TEST_F(SocketTest, FirstConnectReturnsAtOnceAndConnectsInTheBackground) {
    socket.Connect("127.0.0.1", listener.port());
    // Can be checked at once: the socket and its endpoint are set when Connect returns, even if
    // the connection itself is still being made.
    EXPECT_TRUE(socket.HasSocket());
    EXPECT_EQ(socket.CurrentIp(), "127.0.0.1");
    EXPECT_EQ(socket.CurrentPort(), listener.port());

    std::optional<tcp::socket> peer = listener.accept();
    ASSERT_TRUE(peer.has_value());
    ASSERT_TRUE(eventually([&] { return socket.IsConnected(); }));
    EXPECT_TRUE(logs.contains(lk::log::Level::Info, "True")) << logs.dump();
}

TEST_F(SocketTest, SendsWholeArraysAndReadsAtMost2048BytesIntoOneBuffer) {
    tcp::socket peer = connect(socket, listener);
    // Larger than the 2048 bytes of one read, to show that Send passes on the whole array.
    const std::string greeting(5000, 'g');
    socket.Send(bytesOf(greeting));
    EXPECT_EQ(listener.readExactly(peer, greeting.size()), greeting);

    std::string sent;
    // A running alphabet instead of one repeated letter, so that pieces swapped or repeated
    // between reads are likely to show in the comparison.
    for (int i = 0; i < 3000; ++i) {
        sent += static_cast<char>('a' + i % 26);
    }
    LoopbackListener::write(peer, sent);
    std::string received;
    const std::vector<std::uint8_t>* firstBuffer = nullptr;
    // TCP keeps no message borders, so the number of reads is open. 3000 bytes need at least two,
    // for example 2048 and then 952.
    while (received.size() < sent.size()) {
        std::int32_t count = -1;
        const std::vector<std::uint8_t>* buffer = socket.Read(count);
        ASSERT_NE(buffer, nullptr);
        ASSERT_GT(count, 0);
        ASSERT_LE(count, 2048);
        EXPECT_EQ(buffer->size(), 2048u);
        if (firstBuffer == nullptr) {
            firstBuffer = buffer;
        }
        EXPECT_EQ(buffer, firstBuffer) << "every read answers the same receive buffer";
        // Copied out before the next Read, which writes into the same buffer.
        received += textOf(buffer, count);
    }
    EXPECT_EQ(received, sent);
}

TEST_F(SocketTest, ConnectAgainToTheSameEndpointKeepsTheConnection) {
    tcp::socket peer = connect(socket, listener);
    // The same address and port as the live connection, so this call must leave it as it is; the
    // send below proves that the first peer still gets the data.
    socket.Connect("127.0.0.1", listener.port());
    EXPECT_TRUE(socket.IsConnected());
    EXPECT_FALSE(listener.hasPendingConnection()) << "no second connection was made";
    socket.Send(bytesOf("still here"));
    EXPECT_EQ(listener.readExactly(peer, 10), "still here");
}

TEST_F(SocketTest, ConnectToAnotherPortDropsTheOldConnectionAndWaitsForTheNewOne) {
    tcp::socket oldPeer = connect(socket, listener);
    LoopbackListener other;

    socket.Connect("127.0.0.1", other.port());
    // Checked without waiting, unlike after a first connect.
    EXPECT_TRUE(socket.IsConnected()) << "a reconnect returns once its connect has completed";
    EXPECT_EQ(socket.CurrentPort(), other.port());
    EXPECT_TRUE(listener.readsEndOfStream(oldPeer)) << "the old connection was shut down";

    // The connection can complete before it is accepted, because the system finishes the handshake
    // for a listening port by itself. That is why the reconnect above could return first.
    std::optional<tcp::socket> newPeer = other.accept();
    ASSERT_TRUE(newPeer.has_value());
    socket.Send(bytesOf("moved"));
    EXPECT_EQ(other.readExactly(*newPeer, 5), "moved");
}

TEST_F(SocketTest, DisConnectLetsTheSameSocketConnectAgain) {
    tcp::socket peer = connect(socket, listener);
    socket.DisConnect();
    EXPECT_FALSE(socket.IsConnected());
    EXPECT_TRUE(listener.readsEndOfStream(peer));
    socket.DisConnect(); // not connected: nothing happens

    socket.Connect("127.0.0.1", listener.port());
    // The connect after a DisConnect counts as a reconnect, so it too has finished on return.
    EXPECT_TRUE(socket.IsConnected());
    std::optional<tcp::socket> again = listener.accept();
    ASSERT_TRUE(again.has_value());
    socket.Send(bytesOf("back"));
    EXPECT_EQ(listener.readExactly(*again, 4), "back");
}

TEST_F(SocketTest, ReadDeliversWhatCameBeforeThePeerClosedThenNull) {
    tcp::socket peer = connect(socket, listener);
    std::future<std::string> pending = readInBackground();
    LoopbackListener::write(peer, "bye");
    // A bounded wait comes first because get() alone would block for as long as the read does.
    ASSERT_EQ(pending.wait_for(kGenerousWait), std::future_status::ready);
    EXPECT_EQ(pending.get(), "bye");

    pending = readInBackground(); // blocked, or about to block, when the peer closes
    peer.close();
    ASSERT_EQ(pending.wait_for(kGenerousWait), std::future_status::ready);
    EXPECT_EQ(pending.get(), "") << "a closed peer reads as null with count 0";

    // Preset to a value Read must overwrite, so that the 0 checked below is known to come from the
    // call.
    std::int32_t count = -1;
    EXPECT_EQ(socket.Read(count), nullptr) << "and keeps reading so";
    EXPECT_EQ(count, 0);
}

TEST_F(SocketTest, PeerResetDuringReadFailsTheReadAndUnconnectsTheSocket) {
    tcp::socket peer = connect(socket, listener);
    std::future<std::string> pending = readInBackground();
    // Ends the connection with a reset instead of an orderly close. The reader must get an error
    // for this, where an orderly close gives null.
    LoopbackListener::reset(peer);
    ASSERT_EQ(pending.wait_for(kGenerousWait), std::future_status::ready);
    try {
        pending.get();
        ADD_FAILURE() << "a reset connection must fail the read";
    } catch (const std::system_error& failure) {
        EXPECT_EQ(failure.code(), asio::error::connection_reset) << failure.what();
    }

    // The failed read has itself marked the worker as unconnected; no DisConnect was called.
    EXPECT_FALSE(socket.IsConnected());
    socket.Send(bytesOf("dropped")); // not connected any more: silently dropped
    std::int32_t count = -1;
    EXPECT_EQ(socket.Read(count), nullptr);
    EXPECT_EQ(count, 0);
}

TEST_F(SocketTest, SendToAResetPeerFailsAndUnconnectsTheSocket) {
    tcp::socket peer = connect(socket, listener);
    LoopbackListener::reset(peer);
    // The reset reaches the worker's system some time after the close; until then sends succeed.
    bool failed = false;
    // Repeats the send until one fails. The exception is caught inside the condition, since it is
    // the outcome waited for and must not leave the loop as an error.
    EXPECT_TRUE(eventually([&] {
        try {
            socket.Send(bytesOf("x"));
        } catch (const std::system_error&) {
            failed = true;
        }
        return failed;
    }));
    EXPECT_FALSE(socket.IsConnected());
    EXPECT_NO_THROW(socket.Send(bytesOf("dropped")));
}

TEST_F(SocketTest, RefusedConnectIsNotReportedAndLeavesTheSocketUnconnected) {
    // Connected once beforehand so that the next Connect is a reconnect, which waits for its
    // result; a first connect would return before the refusal came.
    tcp::socket peer = connect(socket, listener);
    const std::int32_t nobody = LoopbackListener::closedPort();
    socket.Connect("127.0.0.1", nobody); // waits for the refusal
    EXPECT_FALSE(socket.IsConnected());
    // The endpoint asked for is kept even though nobody answered there.
    EXPECT_EQ(socket.CurrentPort(), nobody);
    // The refusal shows neither as an exception nor as a log entry of warning or error level, so a
    // caller has to ask IsConnected.
    EXPECT_EQ(logs.count(lk::log::Level::Warning) + logs.count(lk::log::Level::Error), 0u)
        << logs.dump();

    socket.Send(bytesOf("lost"));
    std::int32_t count = -1;
    EXPECT_EQ(socket.Read(count), nullptr);
    EXPECT_EQ(count, 0);
}

TEST_F(SocketTest, UnconnectedSocketDropsSendsAndReadsNull) {
    // A worker of its own that has been initialised but not connected to anything.
    Net_Socket fresh;
    fresh.Init();
    fresh.Send(bytesOf("nobody"));
    fresh.DisConnect();
    // Starts away from 0 to show that Read sets the count even when there is nothing to read from.
    std::int32_t count = 42;
    EXPECT_EQ(fresh.Read(count), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(fresh.HasSocket());
    EXPECT_FALSE(fresh.IsConnected());
}

TEST_F(SocketTest, ReadBeforeInitFailsInsteadOfLookingLikeAClosedPeer) {
    // Init is left out on purpose. Connecting works without it; only the read needs it.
    Net_Socket uninitialised;
    tcp::socket peer = connect(uninitialised, listener);
    LoopbackListener::write(peer, "data");
    std::int32_t count = -1;
    // Data is on its way, so null with count 0 would wrongly look like the end of the connection.
    // The exception tells the two apart, and the count is still set to 0.
    EXPECT_THROW(uninitialised.Read(count), std::logic_error);
    EXPECT_EQ(count, 0);
}

// An endpoint that Connect must refuse, with the kind of exception expected for it.
struct BadEndpoint {
    const char* name;
    const char* ip;
    std::int32_t port;
    bool portProblem; // std::out_of_range rather than std::system_error
};

class BadEndpointTest : public SocketTest, public ::testing::WithParamInterface<BadEndpoint> {};

// The fixture's worker has not connected yet, so this takes the path of a first connect. The bad
// endpoint is refused in the call itself, not later in the background.
TEST_P(BadEndpointTest, FirstConnectThrowsAndMakesNoSocket) {
    const BadEndpoint& bad = GetParam();
    if (bad.portProblem) {
        EXPECT_THROW(socket.Connect(bad.ip, bad.port), std::out_of_range);
    } else {
        EXPECT_THROW(socket.Connect(bad.ip, bad.port), std::system_error);
    }
    EXPECT_FALSE(socket.HasSocket());
    std::int32_t count = -1;
    EXPECT_EQ(socket.Read(count), nullptr);
    EXPECT_EQ(count, 0);
}

TEST_P(BadEndpointTest, ReconnectThrowsAfterDroppingTheConnection) {
    tcp::socket peer = connect(socket, listener);
    const BadEndpoint& bad = GetParam();
    // Accepts either exception type, as the point here is the state left behind: the old
    // connection is already gone when the new endpoint turns out to be bad, so a caller cannot
    // fall back on it.
    EXPECT_ANY_THROW(socket.Connect(bad.ip, bad.port));
    EXPECT_FALSE(socket.IsConnected());
    EXPECT_TRUE(listener.readsEndOfStream(peer));
}

// Host names are refused, even "localhost", because only numeric IPv4 addresses are taken. Port
// numbers have 16 bits, so 65535 is the highest and 65536 is the first one too large.
INSTANTIATE_TEST_SUITE_P(HostNamesAndMalformedAddresses, BadEndpointTest,
                         ::testing::Values(BadEndpoint{"HostName", "localhost", 80, false},
                                           BadEndpoint{"DomainName", "example.com", 80, false},
                                           BadEndpoint{"Empty", "", 80, false},
                                           BadEndpoint{"OctetTooLarge", "127.0.0.256", 80, false},
                                           BadEndpoint{"ThreeOctets", "127.0.0", 80, false},
                                           BadEndpoint{"TrailingSpace", "127.0.0.1 ", 80, false},
                                           BadEndpoint{"Ipv6", "::1", 80, false},
                                           BadEndpoint{"NegativePort", "127.0.0.1", -1, true},
                                           BadEndpoint{"PortTooLarge", "127.0.0.1", 65536, true}),
                         [](const auto& tested) { return std::string(tested.param.name); });

} // namespace
