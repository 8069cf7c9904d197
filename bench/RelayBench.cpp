// The duel relay under a full load: 1,000 rooms (2,000 ENet connections on
// loopback, from a few client threads) exchanging 20,000 frames a second in
// all, 10 a second from each device. Reports the latency of a frame from one
// device to the other (p50, p99, worst), the relay thread's CPU time per
// forwarded frame (and the kernel's part of it), and frames lost.
#include <benchmark/benchmark.h>
#include <enet/enet.h>
#include <pthread.h>

#include <sys/resource.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Model/Events/Events.h"
#include "NetWork/ENetPeerAdapter.h"
#include "NetWork/RelayMessage.h"
#include "NetWork/RelayServer.h"

namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<unsigned char>;

constexpr int kRooms = 1000;
constexpr int kFramesPerSecond = 20000;
constexpr int kClientThreads = 4;
constexpr int kFrameBytes = 64;
constexpr auto kTick = std::chrono::milliseconds(1);
constexpr auto kWarmUp = std::chrono::seconds(1);
constexpr auto kMeasured = std::chrono::seconds(5);
// After the window, for the last frames to arrive.
constexpr auto kDrain = std::chrono::seconds(1);

long long nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// The relay thread's own CPU time, user and kernel, taken by the thread
// itself between two polls when asked.
class RelayClock {
public:
    void takeIfAsked() {
        if (!m_asked) return;
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        m_user = seconds(usage.ru_utime);
        m_kernel = seconds(usage.ru_stime);
        m_asked = false;
    }
    // Waits for the relay thread's next reading.
    void read(double& user, double& kernel) {
        m_asked = true;
        while (m_asked) std::this_thread::sleep_for(std::chrono::microseconds(100));
        user = m_user;
        kernel = m_kernel;
    }

private:
    static double seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; }
    std::atomic<bool> m_asked{false};
    double m_user = 0;
    double m_kernel = 0;
};

// One client thread: an ENet host holding both members of its share of the
// rooms. Each frame carries its send time after the event id.
class Devices {
public:
    Devices(int port, int firstRoom, int rooms) : m_firstRoom(firstRoom), m_rooms(rooms) {
        m_host = enet_host_create(nullptr, static_cast<size_t>(rooms) * 2, 1, 0, 0);
        ENetAddress address{};
        enet_address_set_host(&address, "127.0.0.1");
        address.port = static_cast<enet_uint16>(port);
        for (int i = 0; i < rooms; ++i) {
            for (bool hosting : {true, false}) {
                ENetPeer* peer =
                    enet_host_connect(m_host, &address, 1, RelayMessage::connectionData(hosting));
                peer->data = reinterpret_cast<void*>(static_cast<intptr_t>(i));
                m_peers.push_back(peer);
            }
        }
    }
    ~Devices() { enet_host_destroy(m_host); }

    // Connects every device and joins its room; false when the relay did not
    // accept them all in time.
    bool join() {
        auto deadline = Clock::now() + std::chrono::seconds(20);
        while (m_joined < m_rooms && Clock::now() < deadline) service(1);
        return m_joined == m_rooms;
    }

    // Sends while sending holds and services until stop.
    void run(const std::atomic<bool>& stop, const std::atomic<bool>& sending, double framesPerSecond) {
        auto interval = std::chrono::nanoseconds(static_cast<long long>(1e9 / framesPerSecond));
        auto next = Clock::now();
        size_t turn = 0;
        while (!stop) {
            for (auto now = Clock::now(); sending && next <= now; next += interval) {
                send(m_peers[turn]);
                turn = (turn + 1) % m_peers.size();
            }
            // Like a device's tick: the socket is polled, never waited on.
            service(0);
            std::this_thread::sleep_for(kTick);
        }
    }

    // Frames sent within the window are counted, and so is their arrival,
    // however late.
    void measure(long long fromNs, long long toNs) {
        m_fromNs = fromNs;
        m_toNs = toNs;
    }
    const std::vector<long long>& latencies() const { return m_latenciesNs; }
    long sent() const { return m_sent; }
    long received() const { return static_cast<long>(m_latenciesNs.size()); }

private:
    std::string room(const ENetPeer* peer) const {
        return "r" + std::to_string(m_firstRoom + static_cast<int>(reinterpret_cast<intptr_t>(peer->data)));
    }

    void send(ENetPeer* peer) {
        if (peer->state != ENET_PEER_STATE_CONNECTED) return;
        Bytes message = RelayMessage::encode(RelayMessage::kRelay, room(peer));
        size_t at = message.size();
        message.resize(at + kFrameBytes, 0);
        message[at] = static_cast<unsigned char>(REQ_SceneMove::s_eventId);
        message[at + 1] = 0;
        long long sentAt = nowNs();
        std::memcpy(message.data() + at + 2, &sentAt, sizeof sentAt);
        enet_peer_send(peer, 0,
                       enet_packet_create(message.data(), message.size(), ENET_PACKET_FLAG_RELIABLE));
        if (sentAt >= m_fromNs && sentAt < m_toNs) ++m_sent;
    }

    void service(int waitMs) {
        ENetEvent event;
        for (int got = enet_host_service(m_host, &event, static_cast<enet_uint32>(waitMs)); got > 0;
             got = enet_host_check_events(m_host, &event)) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) {
                Bytes join = RelayMessage::encode(RelayMessage::kJoin, room(event.peer));
                enet_peer_send(event.peer, 0,
                               enet_packet_create(join.data(), join.size(), ENET_PACKET_FLAG_RELIABLE));
            } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                receive(*event.packet);
                enet_packet_destroy(event.packet);
            }
        }
        enet_host_flush(m_host);
    }

    void receive(const ENetPacket& packet) {
        if (RelayMessage::isControl({packet.data, packet.data + std::min<size_t>(packet.dataLength, 8)})) {
            m_joined += packet.dataLength >= 8 && packet.data[4] == RelayMessage::kPlayerJoined;
            return;
        }
        if (packet.dataLength < 2 + sizeof(long long)) return;
        long long sentAt = 0;
        std::memcpy(&sentAt, packet.data + 2, sizeof sentAt);
        if (sentAt >= m_fromNs && sentAt < m_toNs) m_latenciesNs.push_back(nowNs() - sentAt);
    }

    ENetHost* m_host = nullptr;
    std::vector<ENetPeer*> m_peers;
    int m_firstRoom;
    int m_rooms;
    int m_joined = 0;
    std::atomic<long long> m_fromNs{0};
    std::atomic<long long> m_toNs{0};
    std::vector<long long> m_latenciesNs;
    long m_sent = 0;
};

double percentileMs(std::vector<long long>& values, double fraction) {
    if (values.empty()) return 0;
    size_t at =
        std::min(values.size() - 1, static_cast<size_t>(fraction * static_cast<double>(values.size())));
    std::nth_element(values.begin(), values.begin() + static_cast<long>(at), values.end());
    return static_cast<double>(values[at]) / 1e6;
}

void BM_Relay1000RoomsAt20000FramesPerSecond(benchmark::State& state) {
    ENetPeerAdapter::initializeLibrary();
    RelayServer::Options options;
    options.bindHost = "127.0.0.1";
    options.port = 0;
    options.maxRooms = kRooms;
    options.maxConnectionsPerAddress = kRooms * 2;
    options.log = [](const std::string&) {};
    RelayServer relay(options);
    if (!relay.start()) {
        state.SkipWithError("the relay cannot listen");
        return;
    }
    std::atomic<bool> relayStop{false};
    RelayClock relayClock;
    std::thread relayThread([&] {
        pthread_setname_np(pthread_self(), "relay");
        while (!relayStop) {
            relay.poll(1);
            relayClock.takeIfAsked();
        }
    });

    std::vector<std::unique_ptr<Devices>> devices;
    for (int t = 0; t < kClientThreads; ++t)
        devices.push_back(
            std::make_unique<Devices>(relay.port(), t * kRooms / kClientThreads, kRooms / kClientThreads));
    std::vector<std::thread> joining;
    std::atomic<int> joined{0};
    for (auto& d : devices) joining.emplace_back([&, d = d.get()] { joined += d->join(); });
    for (auto& t : joining) t.join();
    if (joined != kClientThreads) {
        relayStop = true;
        relayThread.join();
        state.SkipWithError("not every room filled");
        return;
    }

    for (auto _ : state) {
        std::atomic<bool> stop{false};
        std::atomic<bool> sending{true};
        std::vector<std::thread> clients;
        for (auto& d : devices) {
            clients.emplace_back(
                [&, d = d.get()] { d->run(stop, sending, double(kFramesPerSecond) / kClientThreads); });
        }
        std::this_thread::sleep_for(kWarmUp);
        long long from = nowNs();
        for (auto& d : devices) d->measure(from, from + std::chrono::nanoseconds(kMeasured).count());
        double userBefore = 0;
        double kernelBefore = 0;
        relayClock.read(userBefore, kernelBefore);
        std::this_thread::sleep_for(kMeasured);
        double user = 0;
        double kernel = 0;
        relayClock.read(user, kernel);
        user -= userBefore;
        kernel -= kernelBefore;
        double seconds = static_cast<double>(nowNs() - from) / 1e9;
        sending = false;
        std::this_thread::sleep_for(kDrain);
        stop = true;
        for (auto& c : clients) c.join();

        std::vector<long long> latencies;
        long sent = 0;
        long received = 0;
        for (auto& d : devices) {
            latencies.insert(latencies.end(), d->latencies().begin(), d->latencies().end());
            sent += d->sent();
            received += d->received();
        }
        state.SetIterationTime(seconds);
        state.counters["frames_per_s"] = static_cast<double>(received) / seconds;
        state.counters["p50_ms"] = percentileMs(latencies, 0.50);
        state.counters["p99_ms"] = percentileMs(latencies, 0.99);
        state.counters["max_ms"] = percentileMs(latencies, 1.0);
        double perFrame = received ? 1e6 / static_cast<double>(received) : 0;
        state.counters["relay_us_per_frame"] = (user + kernel) * perFrame;
        // The kernel's part is the UDP sends and receives: four datagrams a
        // frame (the frame in and out, an acknowledgement each way).
        state.counters["relay_kernel_us_per_frame"] = kernel * perFrame;
        state.counters["lost"] = static_cast<double>(sent - received);
    }
    relayStop = true;
    relayThread.join();
}

BENCHMARK(BM_Relay1000RoomsAt20000FramesPerSecond)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
