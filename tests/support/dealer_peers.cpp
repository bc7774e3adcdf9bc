/*
 * Runs two loopback servers for driver tests, each on a thread with its own event loop: TdsPeer
 * answers enough TDS for a client to sign in and run statements, and StallingProxy forwards bytes
 * to another local port until told to hold them. Both workers derive from LoopbackThread. Its
 * begin() blocks the caller until the thread is listening and has published its port. Its finish()
 * is called from each owner's destructor, before the worker is destroyed. The test's thread
 * reaches a worker only through atomics and mutex-guarded members; the sockets are created and
 * used on the worker's thread alone.
 */
#include "dealer_peers.h"

#include <QHostAddress>
#include <QMutex>
#include <QPointer>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <atomic>
#include <memory>
#include <utility>

namespace testsupport {

namespace {

// TDS packet types.
constexpr quint8 kReply = 0x04;
constexpr quint8 kAttention = 0x06;
constexpr quint8 kLogin7 = 0x10;
constexpr quint8 kPreLogin = 0x12;
constexpr int kHeaderSize = 8;

// Wraps a whole message in one packet: type, an end-of-message status that read() checks as
// `last`, and a big-endian length that counts the header too. A 10-byte payload gives 18.
QByteArray packet(quint8 type, const QByteArray &payload)
{
    QByteArray p(kHeaderSize, '\0');
    p[0] = char(type);
    p[1] = 0x01; // the message ends with this packet
    qToBigEndian<quint16>(quint16(kHeaderSize + payload.size()), p.data() + 2);
    p[6] = 0x01; // packet number
    return p + payload;
}

QByteArray preLoginReply()
{
    // Two options (version, then encryption: not supported), each as type, offset and length.
    const QByteArray version("\x0f\x00\x07\xd0\x00\x00", 6);
    QByteArray p;
    p += char(0x00);
    // Offsets count from the payload's start. Two 5-byte entries and the 0xff terminator take 11
    // (0x0b) bytes, where the 6-byte version begins. The encryption byte follows at 17 (0x11).
    p += QByteArray("\x00\x0b\x00\x06", 4);
    p += char(0x01);
    p += QByteArray("\x00\x11\x00\x01", 4);
    p += char(0xff);
    return p + version + char(0x02);
}

// A token byte and then the fields, zero but for the little-endian status. TDS versions from
// 0x72000000 up get 12 field bytes, older ones 8.
QByteArray done(quint16 status, quint32 tdsVersion)
{
    QByteArray d(1, char(0xfd));
    QByteArray fields(tdsVersion >= 0x72000000 ? 12 : 8, '\0'); // status, command, row count
    qToLittleEndian<quint16>(status, fields.data());
    return d + fields;
}

// The acknowledgement token, its little-endian body length, then the body: an interface byte, the
// big-endian version the client asked for, a name with a one-byte length in UTF-16 units, and four
// more bytes. A done token follows it.
QByteArray loginReply(quint32 tdsVersion)
{
    const QString name = QStringLiteral("stand-in");
    QByteArray body;
    body += char(0x01); // T-SQL
    QByteArray version(4, '\0');
    qToBigEndian<quint32>(tdsVersion, version.data());
    body += version;
    body += char(name.size());
    body += QByteArray(reinterpret_cast<const char *>(name.utf16()), name.size() * 2);
    body += QByteArray("\x0f\x00\x07\xd0", 4);
    QByteArray ack(1, char(0xad));
    QByteArray size(2, '\0');
    qToLittleEndian<quint16>(quint16(body.size()), size.data());
    return ack + size + body + done(0, tdsVersion);
}

// A server's error message (class 14, as a refused sign-in) as the ERROR token carries it.
QByteArray error(quint32 number, const QString &text, quint32 tdsVersion)
{
    // A wide text carries a two-byte length, a narrow one a single byte; both count UTF-16 units,
    // and the characters follow in UTF-16.
    auto usText = [](const QString &t, bool wide) {
        QByteArray out;
        if (wide) {
            QByteArray n(2, '\0');
            qToLittleEndian<quint16>(quint16(t.size()), n.data());
            out += n;
        } else {
            out += char(t.size());
        }
        return out + QByteArray(reinterpret_cast<const char *>(t.utf16()), t.size() * 2);
    };
    QByteArray body(4, '\0');
    qToLittleEndian<quint32>(number, body.data());
    body += char(1);  // state
    body += char(14); // class
    // Order: number, state, class, the message with a two-byte length, two texts with one-byte
    // lengths (the second empty), then a zero line number of 4 or 2 bytes depending on the
    // version.
    body += usText(text, true);
    body += usText(QStringLiteral("stand-in"), false);
    body += usText(QString(), false);
    QByteArray line(tdsVersion >= 0x72000000 ? 4 : 2, '\0');
    body += line;
    QByteArray head(1, char(0xaa));
    QByteArray size(2, '\0');
    qToLittleEndian<quint16>(quint16(body.size()), size.data());
    return head + size + body;
}

// The sign-in's texts: offset and length (in UTF-16 units) pairs after the fixed fields. The
// password is sent with each byte's halves swapped and then XORed with 0xA5.
TdsPeer::Login decodeLogin(const QByteArray &m)
{
    TdsPeer::Login login;
    // A message too short for the fixed fields and all nine offset pairs (72 bytes) yields an
    // empty Login whose tdsVersion is 0.
    if (m.size() < 36 + 9 * 4) return login;
    login.tdsVersion = qFromLittleEndian<quint32>(m.constData() + 4);
    auto field = [&](int index, bool password) {
        const int at = 36 + index * 4;
        const int offset = qFromLittleEndian<quint16>(m.constData() + at);
        const int units = qFromLittleEndian<quint16>(m.constData() + at + 2);
        // Offsets count from the start of the login message. mid() clips a pair pointing past the
        // end, so a bad pair gives a short or empty text instead of a fault.
        QByteArray raw = m.mid(offset, units * 2);
        if (password)
            for (char &c : raw) {
                // Undoes the encoding: XOR first, then swap the halves. For example, 'a' (0x61) is
                // sent as 0xb3: 0xb3 ^ 0xa5 = 0x16, and swapping gives 0x61.
                const quint8 b = quint8(c) ^ 0xa5;
                c = char(quint8((b << 4) | (b >> 4)));
            }
        return QString::fromUtf16(reinterpret_cast<const char16_t *>(raw.constData()), raw.size() / 2);
    };
    login.host = field(0, false);
    login.user = field(1, false);
    login.password = field(2, true);
    login.app = field(3, false);
    login.server = field(4, false);
    // Pairs 5 and 6 are skipped; only these seven texts are kept.
    login.language = field(7, false);
    login.database = field(8, false);
    return login;
}

// A server on 127.0.0.1 with a thread and an event loop of its own, so that the test's thread can
// block in a driver while it serves. Its sockets live and die on that thread.
class LoopbackThread : public QThread
{
public:
    // Starts serving; port is known on return.
    void begin()
    {
        start();
        // Released by run() once listen() has stored the port, so port() is meaningful as soon as
        // the constructor returns.
        m_ready.acquire();
    }
    // Stops serving (before the subclass is gone).
    void finish()
    {
        quit();
        // Ends exec(), so run() returns and its QTcpServer, together with the sockets it parented,
        // is destroyed on the worker's thread.
        wait();
    }

    std::atomic<quint16> port{0};
    // Shared by every connection: once set, no connection gets an answer (TdsPeer) or any
    // forwarded bytes (StallingProxy).
    std::atomic<bool> stalled{false};

protected:
    virtual void taken(QTcpSocket *s) = 0;

private:
    void run() override
    {
        QTcpServer server;
        // Port 0 lets the system pick a free port; serverPort() reports 0 if listening failed.
        server.listen(QHostAddress::LocalHost, 0);
        port = server.serverPort();
        // The lambda runs on this thread, as the server is its context. It drains every pending
        // connection, since one signal may stand for several.
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this, &server] {
            while (QTcpSocket *s = server.nextPendingConnection())
                taken(s);
        });
        m_ready.release();
        exec();
    }

    QSemaphore m_ready;
};

} // namespace

class TdsPeer::Worker : public LoopbackThread
{
public:
    explicit Worker(Mode mode) : m_mode(mode) {}

    Mode m_mode;
    std::atomic<int> m_connections{0};
    mutable QMutex m_mutex;
    QList<Login> m_logins;

protected:
    void taken(QTcpSocket *s) override
    {
        ++m_connections;
        // Each connection's reassembly state lives in this shared pointer, kept alive by the
        // readyRead lambda for as long as the socket exists.
        auto state = std::make_shared<Connection>();
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, state] { read(s, *state); });
    }

private:
    struct Connection
    {
        QByteArray buffer, message;
        quint32 tdsVersion = 0x74000004;
    };

    void read(QTcpSocket *s, Connection &c)
    {
        // TCP may split or merge packets. Bytes therefore collect in `buffer`, and only whole
        // packets are taken off its front.
        c.buffer += s->readAll();
        while (c.buffer.size() >= kHeaderSize) {
            const int size = qFromBigEndian<quint16>(c.buffer.constData() + 2);
            if (size < kHeaderSize || c.buffer.size() < size) break;
            const quint8 type = quint8(c.buffer[0]);
            const bool last = c.buffer[1] & 0x01;
            c.message += c.buffer.mid(kHeaderSize, size - kHeaderSize);
            c.buffer.remove(0, size);
            // Packets of one message are concatenated into `message` until the one marked last;
            // only then is the message answered, and it is cleared afterwards.
            if (!last) continue;
            answer(s, c, type);
            c.message.clear();
        }
    }

    void answer(QTcpSocket *s, Connection &c, quint8 type)
    {
        // An ignored message is not even decoded, so in Silent mode, or once stalled, logins()
        // gains nothing.
        if (m_mode == Mode::Silent || stalled) return;
        if (type == kPreLogin) {
            s->write(packet(kReply, preLoginReply()));
        } else if (type == kLogin7) {
            const Login login = decodeLogin(c.message);
            // Later replies on this connection use the version the client signed in with. Before
            // that, the default in Connection applies.
            c.tdsVersion = login.tdsVersion;
            {
                QMutexLocker lock(&m_mutex);
                m_logins << login;
            }
            if (m_mode == Mode::RefuseSignIn) {
                s->write(packet(kReply, error(18456, QStringLiteral("Login failed for user '%1'.").arg(login.user),
                                              c.tdsVersion) +
                                            done(0x0002, c.tdsVersion)));
                return;
            }
            s->write(packet(kReply, loginReply(c.tdsVersion)));
            // Sets the shared flag, so after the first sign-in every connection goes silent, not
            // only this one.
            if (m_mode == Mode::StallAfterLogin) stalled = true;
        } else if (type == kAttention) {
            s->write(packet(kReply, done(0x0020, c.tdsVersion))); // the cancel is acknowledged
        } else {                                                  // a statement or a call: done, no rows
            s->write(packet(kReply, done(0, c.tdsVersion)));
        }
    }
};

// The worker is listening once the constructor returns; see begin().
TdsPeer::TdsPeer(Mode mode) : m_worker(std::make_unique<Worker>(mode))
{
    m_worker->begin();
}

TdsPeer::~TdsPeer()
{
    // Must stop the thread here: the unique_ptr destroys the Worker right after, and a QThread
    // must not be destroyed while running.
    m_worker->finish();
}

quint16 TdsPeer::port() const
{
    return m_worker->port;
}

void TdsPeer::stall()
{
    m_worker->stalled = true;
}

QList<TdsPeer::Login> TdsPeer::logins() const
{
    QMutexLocker lock(&m_worker->m_mutex);
    return m_worker->m_logins;
}

int TdsPeer::connections() const
{
    return m_worker->m_connections;
}

class StallingProxy::Worker : public LoopbackThread
{
public:
    explicit Worker(quint16 target) : m_target(target) {}

    enum class After { Stall, Cut };
    // Arms a single trigger; a later call replaces the pattern and action, and a match clears the
    // pattern, so each arming fires at most once.
    void after(const QByteArray &pattern, After what)
    {
        QMutexLocker lock(&m_mutex);
        m_pattern = pattern;
        m_after = what;
    }
    void release()
    {
        {
            QMutexLocker lock(&m_mutex);
            // Disarms any pending pattern before resuming, so a release cannot be followed by a
            // stall from an older stallAfter().
            m_pattern.clear();
        }
        stalled = false;
    }

protected:
    void taken(QTcpSocket *client) override
    {
        // Parented to the client socket, so it goes when the client socket is deleted. The
        // connection attempt is asynchronous: until it is made, writes to it are buffered by the
        // socket.
        auto *upstream = new QTcpSocket(client);
        upstream->connectToHost(QHostAddress::LocalHost, m_target);
        auto held = std::make_shared<Held>();
        pass(client, upstream, held->toServer, true);
        pass(upstream, client, held->toClient, false);
        // What was held back passes once released.
        auto *flush = new QTimer(client);
        // Polls every 10 ms. While stalled it does nothing; once released, it hands each
        // direction's held bytes to the socket they were meant for and leaves the held buffers
        // empty.
        QObject::connect(flush, &QTimer::timeout, client, [this, client, upstream, held] {
            if (stalled) return;
            if (!held->toServer.isEmpty()) upstream->write(std::exchange(held->toServer, {}));
            if (!held->toClient.isEmpty()) client->write(std::exchange(held->toClient, {}));
        });
        flush->start(10);
    }

private:
    struct Held
    {
        QByteArray toServer, toClient;
    };

    void pass(QTcpSocket *from, QTcpSocket *to, QByteArray &held, bool fromClient)
    {
        QObject::connect(from, &QTcpSocket::readyRead, from, [this, from, to, &held, fromClient] {
            const QByteArray data = from->readAll();
            // While stalled, bytes are read off the socket so they are not lost, and kept for the
            // flush timer.
            if (stalled) {
                held += data;
                return;
            }
            to->write(data);
            // Only client-to-server traffic is searched. The search runs within each read's data
            // on its own, after that data has been passed on.
            if (!fromClient) return;
            QMutexLocker lock(&m_mutex);
            if (m_pattern.isEmpty() || !data.contains(m_pattern)) return;
            m_pattern.clear();
            if (m_after == After::Stall) {
                stalled = true;
            } else {
                // Pushes the matching bytes towards the server before the client's side is
                // dropped, so the statement still reaches it.
                to->flush();
                from->abort(); // the client's side ends at once; the statement goes on upstream
            }
        });
    }

    quint16 m_target;
    QMutex m_mutex;
    QByteArray m_pattern;
    After m_after = After::Stall;
};

StallingProxy::StallingProxy(quint16 targetPort) : m_worker(std::make_unique<Worker>(targetPort))
{
    m_worker->begin();
}

StallingProxy::~StallingProxy()
{
    m_worker->finish();
}

quint16 StallingProxy::port() const
{
    return m_worker->port;
}

void StallingProxy::stall()
{
    m_worker->stalled = true;
}

void StallingProxy::stallAfter(const QByteArray &pattern)
{
    m_worker->after(pattern, Worker::After::Stall);
}

void StallingProxy::cutAfter(const QByteArray &pattern)
{
    m_worker->after(pattern, Worker::After::Cut);
}

void StallingProxy::release()
{
    m_worker->release();
}

} // namespace testsupport
