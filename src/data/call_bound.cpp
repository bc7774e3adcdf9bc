/*
 * Bounds network calls in time by shutting down their TCP sockets once a deadline passes.
 * SocketSet snapshots the process's non-listening IPv4 and IPv6 stream sockets from /proc/self/fd,
 * each known by its descriptor and inode. A CallBound starts a watcher thread that waits until the
 * deadline or until the CallBound is destroyed. Past the deadline it shuts down either its given
 * sockets or, for an opening call, every socket made since a snapshot and not claimed, sweeping
 * again every 50 ms until destroyed. Opening counts the opening calls under way and keeps the
 * process-wide set of claimed sockets.
 */
#include "data/call_bound.h"

#include <dirent.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>

namespace data {

namespace {

// Once a bound has passed, how often the sockets made by an opening call are looked for again.
constexpr std::chrono::milliseconds kSweepInterval{50};

// Returns -1 when the option cannot be read. No accepted domain or type matches -1 and it is not
// 0, so such a descriptor is skipped.
int socketOption(int fd, int option)
{
    int value = 0;
    socklen_t size = sizeof value;
    if (getsockopt(fd, SOL_SOCKET, option, &value, &size) != 0) return -1;
    return value;
}

} // namespace

SocketSet SocketSet::openNow()
{
    SocketSet set;
    DIR *dir = opendir("/proc/self/fd");
    if (!dir) return set;
    // The directory's own descriptor appears in its listing and is skipped.
    const int own = dirfd(dir);
    while (const dirent *entry = readdir(dir)) {
        char *end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        // Entries that are not whole decimal numbers, such as "." and "..", are skipped.
        if (end == entry->d_name || *end != '\0' || fd == own) continue;
        struct stat st;
        if (fstat(int(fd), &st) != 0 || !S_ISSOCK(st.st_mode)) continue;
        const int domain = socketOption(int(fd), SO_DOMAIN);
        if ((domain != AF_INET && domain != AF_INET6) || socketOption(int(fd), SO_TYPE) != SOCK_STREAM ||
            socketOption(int(fd), SO_ACCEPTCONN) != 0)
            continue;
        // The inode is kept with the descriptor so that later checks can tell the same socket from
        // a descriptor number since reused by another file.
        set.m_sockets.push_back({int(fd), st.st_ino});
    }
    closedir(dir);
    return set;
}

// Set difference by Socket equality, using a linear search per member.
SocketSet SocketSet::without(const SocketSet &other) const
{
    SocketSet rest;
    for (const Socket &s : m_sockets)
        if (!other.contains(s)) rest.m_sockets.push_back(s);
    return rest;
}

// Union that keeps this set's order, appends the other's new members and drops duplicates.
SocketSet SocketSet::with(const SocketSet &other) const
{
    SocketSet both = *this;
    for (const Socket &s : other.m_sockets)
        if (!contains(s)) both.m_sockets.push_back(s);
    return both;
}

SocketSet SocketSet::withLocalPort(int port) const
{
    SocketSet out;
    for (const Socket &s : m_sockets) {
        sockaddr_storage address{};
        socklen_t size = sizeof address;
        // A socket whose address cannot be read is left out; an unbound socket reports port 0.
        if (getsockname(s.fd, reinterpret_cast<sockaddr *>(&address), &size) != 0) continue;
        int own = -1;
        if (address.ss_family == AF_INET) own = ntohs(reinterpret_cast<const sockaddr_in &>(address).sin_port);
        if (address.ss_family == AF_INET6) own = ntohs(reinterpret_cast<const sockaddr_in6 &>(address).sin6_port);
        if (own == port) out.m_sockets.push_back(s);
    }
    return out;
}

bool SocketSet::contains(const Socket &s) const
{
    return std::find(m_sockets.begin(), m_sockets.end(), s) != m_sockets.end();
}

// True for an empty set. False as soon as any descriptor is gone or now names another inode, or
// its TCP state is not ESTABLISHED, which includes a socket still connecting.
bool SocketSet::allConnected() const
{
    for (const Socket &s : m_sockets) {
        struct stat st;
        if (fstat(s.fd, &st) != 0 || st.st_ino != s.inode) return false;
        tcp_info info{};
        socklen_t size = sizeof info;
        if (getsockopt(s.fd, IPPROTO_TCP, TCP_INFO, &info, &size) != 0 || info.tcpi_state != TCP_ESTABLISHED)
            return false;
    }
    return true;
}

void SocketSet::shutDown() const
{
    for (const Socket &s : m_sockets) {
        struct stat st;
        // The inode check keeps a descriptor that was closed and reused since the snapshot from
        // being shut down.
        if (fstat(s.fd, &st) == 0 && st.st_ino == s.inode) shutdown(s.fd, SHUT_RDWR);
    }
}

namespace {

// Process-wide state shared by every Opening and every opening CallBound: the count of openings
// under way, the condition signalled when one ends, and the claimed sockets.
struct Openings
{
    std::mutex mutex;
    std::condition_variable none;
    int underWay = 0;
    SocketSet claimed;
};

Openings &openings()
{
    static Openings o;
    return o;
}

} // namespace

Opening::Opening()
{
    Openings &o = openings();
    std::lock_guard lock(o.mutex);
    ++o.underWay;
}

// The count drops under the lock, and the notify follows after unlocking, so woken waiters can
// take the mutex at once.
Opening::~Opening()
{
    Openings &o = openings();
    {
        std::lock_guard lock(o.mutex);
        --o.underWay;
    }
    o.none.notify_all();
}

void Opening::claim(const SocketSet &own)
{
    Openings &o = openings();
    std::lock_guard lock(o.mutex);
    o.claimed = o.claimed.with(own);
}

void Opening::release(const SocketSet &own)
{
    Openings &o = openings();
    std::lock_guard lock(o.mutex);
    o.claimed = o.claimed.without(own);
}

SocketSet Opening::unclaimedSince(const SocketSet &before)
{
    Openings &o = openings();
    std::unique_lock lock(o.mutex);
    // Waits until no opening is under way, so that the sockets another call is still making are
    // not counted as unclaimed.
    o.none.wait(lock, [&] { return o.underWay == 0; });
    return SocketSet::openNow().without(before).without(o.claimed);
}

void Opening::shutDownUnclaimedSince(const SocketSet &before)
{
    Openings &o = openings();
    // Held while shutting down, so that no Opening begins (and makes a socket) meanwhile.
    std::lock_guard lock(o.mutex);
    // While any opening is under way nothing is shut down, since that opening's sockets cannot yet
    // be told from unclaimed ones.
    if (o.underWay > 0) return;
    SocketSet::openNow().without(before).without(o.claimed).shutDown();
}

CallBound::CallBound(std::chrono::milliseconds bound, SocketSet targets)
    : CallBound(bound, std::move(targets), false)
{
}

CallBound CallBound::forOpening(std::chrono::milliseconds bound, SocketSet before)
{
    return CallBound(bound, std::move(before), true);
}

CallBound::CallBound(std::chrono::milliseconds bound, SocketSet sockets, bool opening)
    : m_sockets(std::move(sockets)), m_opening(opening)
{
    // A plain bound with no sockets starts no thread, and the destructor then has nothing to join.
    // An opening bound always watches, because its sockets do not exist yet.
    if (!opening && m_sockets.isEmpty()) return; // nothing on the network to bound
    const auto deadline = std::chrono::steady_clock::now() + bound;
    // The thread captures this, so the object must stay in place until the destructor has joined
    // the thread.
    m_thread = std::thread([this, deadline] { watch(deadline); });
}

CallBound::~CallBound()
{
    if (!m_thread.joinable()) return;
    {
        std::lock_guard lock(m_mutex);
        // m_done is set under the mutex, so the watcher's predicate cannot miss it between its
        // check and its wait.
        m_done = true;
    }
    m_ended.notify_all();
    m_thread.join();
}

void CallBound::watch(std::chrono::steady_clock::time_point deadline)
{
    std::unique_lock lock(m_mutex);
    // Returns early when the destructor set m_done before the deadline; a spurious wake is
    // absorbed by the predicate.
    if (m_ended.wait_until(lock, deadline, [this] { return m_done; })) return;
    m_expired = true;
    do {
        if (m_opening)
            Opening::shutDownUnclaimedSince(m_sockets); // tried again at the next sweep while one is under way
        else
            m_sockets.shutDown();
    } while (!m_ended.wait_for(lock, kSweepInterval, [this] { return m_done; }));
}

} // namespace data
