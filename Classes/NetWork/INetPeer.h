#pragma once

#include <string>
#include <vector>

// One received message: its bytes as sent, the first byte being the message
// id (the peer's own ids below kFirstUserMessage, user messages above), and
// where it came from.
struct NetPacket {
    std::vector<unsigned char> data;
    std::string address;
    std::string guid;

    unsigned char id() const { return data.empty() ? 0 : data[0]; }
};

// The networking peer the duel transports stand on: connections to the relay,
// reliable ordered delivery on one channel, and the peer's own messages for
// connection changes.
class INetPeer {
public:
    enum MessageId : unsigned char {
        kConnectionAccepted = 16,
        kConnectionAttemptFailed = 17,
        kNewIncomingConnection = 19,
        kDisconnection = 21,
        kConnectionLost = 22,
        kFirstUserMessage = 130,
    };

    virtual ~INetPeer() = default;

    // Any local port, at most maxConnections connections.
    virtual bool startup(int maxConnections) = 0;
    // Silence after which a connection counts as lost.
    virtual void setTimeoutTime(int ms) = 0;
    // Starts connecting; the outcome arrives as kConnectionAccepted or, after
    // the last attempt, kConnectionAttemptFailed. False when the request
    // itself fails. The data word reaches the other side with the connection.
    virtual bool connect(const std::string& host, int port, int attempts, int intervalMs,
                         unsigned int data) = 0;
    // The next message, waiting at most waitMs for one.
    virtual bool receive(NetPacket& packet, int waitMs) = 0;
    virtual bool isConnected(const std::string& address) const = 0;
    // Reliable, ordered, channel 0.
    virtual bool send(const std::vector<unsigned char>& data, const std::string& address) = 0;
    virtual std::string getMyGUID() const = 0;
    // Says goodbye to every connection, waits at most waitMs, then closes.
    virtual void shutdown(int waitMs) = 0;
};
