/*
 * Runs copies of the test executable as child processes, and the real program as a separate
 * process, for tests that need more than one process. A child knows its role from an environment
 * variable. runTogether sets that variable, waits for each child's "ready" line and then writes
 * "go" to all of them, so their work starts as close together as possible. It then gathers each
 * child's exit status and output. programEnvironment points the real program at config and data
 * folders below a given home, and RunningProgram starts it with merged output that waitForLog
 * collects.
 */
#include "children.h"

#include "data/errors.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace testsupport {

namespace {
const char *const RoleVariable = "AIRSTEWARD_TEST_CHILD";
}

QByteArray childRole()
{
    return qgetenv(RoleVariable);
}

void waitForGo()
{
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    char line[16];
    // fgets blocks until the parent writes a line. If input ends first, the child exits with 3, a
    // code distinct from runChildWork's 0 and 1.
    if (!std::fgets(line, sizeof line, stdin)) std::exit(3);
}

int runChildWork(const std::function<void()> &work)
{
    waitForGo();
    try {
        work();
    } catch (const data::Error &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

QList<ChildResult> runTogether(const QByteArray &role, int count, const QProcessEnvironment &environment)
{
    std::vector<std::unique_ptr<QProcess>> children;
    for (int i = 0; i < count; ++i) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString &key : environment.keys())
            env.insert(key, environment.value(key));
        // The role is inserted after the caller's variables, so it overrides any role passed in
        // environment.
        env.insert(QString::fromLatin1(RoleVariable), QString::fromLatin1(role));
        p->setProcessEnvironment(env);
        p->start(QCoreApplication::applicationFilePath(), {});
        children.push_back(std::move(p));
    }
    // Each child says when it waits for the word; then the word reaches them all at once.
    std::vector<QByteArray> before(children.size());
    for (size_t i = 0; i < children.size(); ++i) {
        QProcess &p = *children[i];
        p.waitForStarted(10000);
        QDeadlineTimer deadline(20000);
        // Reads until "ready\n" arrives, the child stops running, or 20 seconds pass. Everything
        // read so far is kept in before[i].
        while (!before[i].contains("ready\n") && p.state() == QProcess::Running && !deadline.hasExpired()) {
            p.waitForReadyRead(100);
            before[i] += p.readAllStandardOutput();
        }
    }
    // QProcess writes when it next waits on that child: flush each at once.
    for (auto &p : children) {
        p->write("go\n");
        p->waitForBytesWritten(1000);
    }
    QList<ChildResult> out;
    for (size_t i = 0; i < children.size(); ++i) {
        QProcess *p = children[i].get();
        if (!p->waitForFinished(60000)) {
            p->kill();
            p->waitForFinished(5000);
        }
        ChildResult r;
        r.status = p->exitStatus();
        r.exitCode = p->exitCode();
        const qsizetype ready = before[i].indexOf("ready\n");
        // Adding 6 skips the six bytes of "ready\n", so out holds only what the child printed
        // after that line.
        r.out = (ready < 0 ? before[i] : before[i].mid(ready + 6)) + p->readAllStandardOutput();
        r.err = p->readAllStandardError();
        out << r;
    }
    return out;
}

QProcessEnvironment programEnvironment(const QString &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(home).filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), QDir(home).filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Removing the role keeps a role set in this process's environment from reaching the started
    // program.
    env.remove(QString::fromLatin1(RoleVariable));
    return env;
}

QString programSettingsFile(const QString &home)
{
    return QDir(home).filePath(QStringLiteral("config/Airsteward/Airsteward.conf"));
}

QString programDataDir(const QString &home)
{
    return QDir(home).filePath(QStringLiteral("data/Airsteward"));
}

RunningProgram::RunningProgram(const QProcessEnvironment &environment)
{
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(QStringLiteral(AIRSTEWARD_PROGRAM), {});
    m_process.waitForStarted(10000);
}

RunningProgram::~RunningProgram()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool RunningProgram::waitForLog(const QByteArray &text, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!m_log.contains(text)) {
        if (m_process.state() == QProcess::NotRunning || deadline.hasExpired()) {
            m_log += m_process.readAll();
            return m_log.contains(text);
        }
        // remainingTime can be 0 near the end, or -1 for a timer with no limit. Clamping it to at
        // least 1 ms keeps each wait positive and bounded.
        m_process.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
        m_log += m_process.readAll();
    }
    return true;
}

} // namespace testsupport
