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

// Bounds a driver's blocking call on the network. Some drivers wait on a silent or stalling
// server for as long as it stalls, whatever timeout they were given; once the bound has passed,
// this shuts down the sockets the call waits on, so that the call fails instead.
//
// Either the sockets are known (a statement on an open connection), or the call is opening the
// connection and its sockets are those made since it began: those are shut down at the bound and
// for as long as the call goes on (a driver may try again on a new socket).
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
