#pragma once

#include <QList>
#include <QString>

#include <memory>

namespace testsupport {

// A stand-in for the dealer's SQL Server on 127.0.0.1, run on a thread of its own so that a test
// can block in the driver while it answers. It speaks as much TDS as FreeTDS needs to sign in and
// run statements (every statement is answered as done, with no rows) and records each sign-in
// as decoded from the login packet.
class TdsPeer
{
public:
    enum class Mode {
        Answer,          // answers the pre-login, the sign-in and every request
        Silent,          // takes connections and reads, never answers
        StallAfterLogin, // answers the pre-login and the sign-in, then nothing more
        RefuseSignIn,    // answers the pre-login, refuses the sign-in (login failed, 18456)
    };
    struct Login
    {
        QString host, user, password, app, server, language, database;
        quint32 tdsVersion = 0;
    };

    explicit TdsPeer(Mode mode = Mode::Answer);
    ~TdsPeer();
    TdsPeer(const TdsPeer &) = delete;
    TdsPeer &operator=(const TdsPeer &) = delete;

    quint16 port() const;
    // From now on answers nothing more, on every connection.
    void stall();
    // Every sign-in received, oldest first.
    QList<Login> logins() const;
    // How many connections were taken.
    int connections() const;

    class Worker;

private:
    std::unique_ptr<Worker> m_worker;
};

// Forwards 127.0.0.1:port() to a server on 127.0.0.1 until told to stall; from then on nothing more
// passes in either direction, as with a server that stops answering. What was held back passes
// on release(), as with a server whose answer comes late: the statement then reaches the server.
class StallingProxy
{
public:
    explicit StallingProxy(quint16 targetPort);
    ~StallingProxy();
    StallingProxy(const StallingProxy &) = delete;
    StallingProxy &operator=(const StallingProxy &) = delete;

    quint16 port() const;
    void stall();
    // Stalls once the client has sent a text holding `pattern` (a statement on a table), right
    // after passing it on.
    void stallAfter(const QByteArray &pattern);
    // Ends the client's connection once it has sent a text holding `pattern`, right after passing
    // it on, as a network that breaks while the statement runs.
    void cutAfter(const QByteArray &pattern);
    // Passes on what was held back, and everything from now on.
    void release();

    class Worker;

private:
    std::unique_ptr<Worker> m_worker;
};

} // namespace testsupport
