#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace data {

// TCP sockets of this process, each by descriptor and inode (a descriptor number can be reused).
class SocketSet
{
public:
    struct Socket
    {
        int fd;
        ino_t inode;
        bool operator==(const Socket &) const = default;
    };

    // Every connected or connecting TCP socket open in this process now.
    static SocketSet openNow();
    // The sockets of this set that are not in the other.
    SocketSet without(const SocketSet &other) const;
    // The sockets of both sets.
    SocketSet with(const SocketSet &other) const;
    // The sockets of this set whose own (local) TCP port is the one given.
    SocketSet withLocalPort(int port) const;
    bool isEmpty() const { return m_sockets.empty(); }
    bool contains(const Socket &s) const;
    // Whether every socket of the set is still open under the same inode and connected: a
    // connection the peer ended, or one already shut down, is not.
    bool allConnected() const;
    // Ends both directions of every socket still open under the same inode; the descriptors stay
    // open for their owner, whose next read or write fails at once.
    void shutDown() const;

private:
    std::vector<Socket> m_sockets;
};

// Whose the sockets are that appear while connections open on several threads at once. A bounded
// open (the dealer's) takes as its own the sockets made since it began that no other open has
// claimed; so every other open that may reach the network (an ODBC data source) is an Opening,
// which claims its own sockets before it ends, and no bounded open looks while one is under way.
// Bounded opens run one at a time (see Connection::dealer).
class Opening
{
public:
    Opening();
    ~Opening();
    Opening(const Opening &) = delete;
    Opening &operator=(const Opening &) = delete;
    // The open's own sockets, kept from every bounded open until released.
    void claim(const SocketSet &own);

    // Gives up a claim once its connection is closed.
    static void release(const SocketSet &own);
    // The sockets made since `before` that no open has claimed, once no Opening is under way.
    static SocketSet unclaimedSince(const SocketSet &before);
    // Shuts those down, unless an Opening is under way (its sockets are not claimed yet).
    static void shutDownUnclaimedSince(const SocketSet &before);
};

// Bounds a driver's blocking call on the network. Some drivers wait on a silent or stalling
// server for as long as it stalls, whatever timeout they were given; once the bound has passed,
// this shuts down the sockets the call waits on, so that the call fails instead.
//
// Either the sockets are known (a statement on an open connection), or the call is opening the
// connection and its sockets are those made since it began that no other open claims (Opening):
// those are shut down at the bound and for as long as the call goes on (a driver may try again on
// a new socket).
class CallBound
{
public:
    CallBound(std::chrono::milliseconds bound, SocketSet targets);
    static CallBound forOpening(std::chrono::milliseconds bound, SocketSet before);
    ~CallBound();
    CallBound(const CallBound &) = delete;
    CallBound &operator=(const CallBound &) = delete;

    // Whether the bound passed before the call ended.
    bool expired() const { return m_expired; }

private:
    CallBound(std::chrono::milliseconds bound, SocketSet sockets, bool opening);
    void watch(std::chrono::steady_clock::time_point deadline);

    SocketSet m_sockets;
    bool m_opening;
    std::atomic<bool> m_expired{false};
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_done = false;
    std::thread m_thread;
};

} // namespace data
