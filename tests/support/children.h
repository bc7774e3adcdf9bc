#pragma once

// Tests that need more than one process: copies of the test program itself started as children
// in a named role (two first runs at once), and the real program started as the desktop would.

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>

#include <functional>

namespace testsupport {

struct ChildResult
{
    QProcess::ExitStatus status = QProcess::CrashExit;
    int exitCode = -1;
    QByteArray out; // what the child printed
    QByteArray err;
    bool finishedNormally() const { return status == QProcess::NormalExit && exitCode == 0; }
};

// The role this program was started in as a child, or an empty text in the test run itself.
QByteArray childRole();
// In a child: waits for the word to go, so that all children start their work at one moment.
void waitForGo();
// In a child: waits for the word, does the work and gives the exit code (1, with the failure's
// words on the error output, when the work throws data::Error).
int runChildWork(const std::function<void()> &work);

// Starts `count` copies of this test program in `role` with `environment` added, lets them all go
// at once and waits for them to end.
QList<ChildResult> runTogether(const QByteArray &role, int count, const QProcessEnvironment &environment);

// The environment of the real program started on its own config and data folders (below `home`)
// and the offscreen platform.
QProcessEnvironment programEnvironment(const QString &home);
// Where the real program keeps its settings file and its data (key file, embedded database)
// when started with programEnvironment(home).
QString programSettingsFile(const QString &home);
QString programDataDir(const QString &home);

// The real program (build/airsteward), started; the caller ends it.
class RunningProgram
{
public:
    explicit RunningProgram(const QProcessEnvironment &environment);
    ~RunningProgram();
    // Waits until the program's log holds `text`; false when it does not within the time.
    bool waitForLog(const QByteArray &text, int timeoutMs);
    bool isRunning() const { return m_process.state() == QProcess::Running; }
    QByteArray log() const { return m_log; }

private:
    QProcess m_process;
    QByteArray m_log;
};

} // namespace testsupport

// main() of a test program that can run as its own child: in a child role, `child(role)` runs
// instead of the tests and gives the exit code.
#define TEST_MAIN_WITH_CHILDREN(TestClass, child)                                                            \
    int main(int argc, char *argv[])                                                                         \
    {                                                                                                        \
        QApplication app(argc, argv);                                                                        \
        if (const QByteArray role = testsupport::childRole(); !role.isEmpty()) return child(role);           \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                             \
        TestClass tc;                                                                                        \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }
