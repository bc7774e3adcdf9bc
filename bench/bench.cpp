#include "bench.h"

#include "data/errors.h"
#include "ui_common/window_registry.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QProcess>
#include <QTest>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace bench {

namespace {

struct Entry
{
    int order;
    Backend backend;
    const char *path;
    EntryFunction function;
};

std::vector<Entry> &entries()
{
    static std::vector<Entry> all;
    return all;
}

double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Counts the paints of the watched widgets once armed.
class PaintWatch : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (armed && event->type() == QEvent::Paint) ++paints[watched];
        return false;
    }
    bool armed = false;
    QHash<QObject *, int> paints;
};

// The process's peak resident memory starts again from what it holds now (Linux), after the heap
// gave back what is free.
void resetPeakMemory()
{
    malloc_trim(0);
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// The process's peak resident memory since the last reset, in MB (0 where the system does not say).
double peakMemoryMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

// Processes events until none is left (a bounded number of passes).
void settle()
{
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace

Register::Register(int order, Backend backend, const char *path, EntryFunction function)
{
    entries().push_back({order, backend, path, function});
}

void fail(const QString &why)
{
    std::fflush(stdout);
    std::fprintf(stderr, "airsteward_bench: %s\n", qPrintable(why));
    std::exit(1);
}

Stopwatch::Stopwatch()
{
    m_timer.start();
}

double Stopwatch::ms() const
{
    return double(m_timer.nsecsElapsed()) / 1e6;
}

Run::Run(const Options &options, const Database &db, Backend backend)
    : options(options), db(db), backend(backend),
      m_fixture(std::make_unique<testsupport::Fixture>(backend == Backend::Odbc
                                                           ? testsupport::Fixture::Backend::Odbc
                                                           : testsupport::Fixture::Backend::Embedded))
{
    restore();
}

Run::~Run()
{
    closeWindows();
}

void Run::restore()
{
    QFile::remove(m_fixture->databaseFile());
    if (!QFile::copy(db.file, m_fixture->databaseFile()))
        fail(QStringLiteral("cannot copy the bench database"));
}

void Run::closeWindows()
{
    ui::closeAllWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QString why;
    if (!m_fixture->verify(&why)) fail(QStringLiteral("a window showed a box: ") + why);
}

std::vector<Timing> Run::paired(const std::function<void()> &prepare, const std::function<double()> &now,
                                const std::function<double()> &floor, int atMost)
{
    // The row's peak memory is that of its runs and what stays of the entry's work before them:
    // what the entry computed only to check the window against (its reference) is not the window's.
    resetPeakMemory();
    std::vector<Timing> out;
    for (int i = -1; i < qMin(options.runs, atMost); ++i) {
        Timing t;
        if (i % 2 == 0) { // even runs take the path first; odd ones and the warm-up (-1) the floor
            prepare();
            t.now = now();
            if (floor) t.floor = floor();
        } else {
            if (floor) t.floor = floor();
            prepare();
            t.now = now();
        }
        if (i >= 0) out.push_back(t);
    }
    return out;
}

double untilPainted(const QList<QWidget *> &views, const std::function<void()> &work)
{
    PaintWatch watch;
    QList<QWidget *> targets;
    for (QWidget *view : views) {
        auto *area = qobject_cast<QAbstractScrollArea *>(view);
        QWidget *target = area ? area->viewport() : view;
        target->installEventFilter(&watch);
        targets << target;
    }
    const Stopwatch sw;
    work();
    // Whatever the work changed is drawn by the next paint of each view: ask for one (it joins any
    // already asked for), then let the event loop run until each has come and no further one
    // follows (a view lays out its items on a timer of its own and paints again).
    watch.armed = true;
    for (QWidget *target : targets)
        target->update();
    const QDeadlineTimer deadline(120000);
    int seen = -1;
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        bool all = true;
        int total = 0;
        for (QWidget *target : targets) {
            all = all && watch.paints.value(target) > 0;
            total += watch.paints.value(target);
        }
        if (all && total == seen) break;
        if (all) seen = total;
        if (deadline.hasExpired()) fail(QStringLiteral("the window never painted"));
    }
    const double ms = sw.ms();
    for (QWidget *target : targets)
        target->removeEventFilter(&watch);
    return ms;
}

void showAndSettle(QWidget *window)
{
    window->show();
    if (!QTest::qWaitForWindowExposed(window)) fail(QStringLiteral("a window was never shown"));
    settle();
}

double medianNow(const std::vector<Timing> &t)
{
    std::vector<double> v;
    for (const Timing &x : t)
        v.push_back(x.now);
    return median(v);
}

double medianFloor(const std::vector<Timing> &t)
{
    std::vector<double> v;
    for (const Timing &x : t)
        v.push_back(x.floor);
    return median(v);
}

double medianRatio(const std::vector<Timing> &t)
{
    std::vector<double> v;
    for (const Timing &x : t)
        if (x.floor > 0) v.push_back(x.now / x.floor);
    return median(v);
}

Row ratioRow(const std::vector<Timing> &t, double within, Until until)
{
    Row r;
    const double now = medianNow(t), floor = medianFloor(t), ratio = medianRatio(t);
    r.now = msText(now);
    r.floor = msText(floor);
    r.ratio = QString::number(ratio, 'f', 1) + QLatin1Char('x');
    const bool frameGoal = until == Until::Painted && floor < kFrameFloorMs;
    r.goal = QStringLiteral("within %1x").arg(kGoalRatio);
    if (until == Until::Painted) r.goal += QStringLiteral(", or painted in one frame");
    r.goal += QStringLiteral(" (at most %1x%2)").arg(within).arg(frameGoal ? QStringLiteral(" or one frame") : QString());
    // Where the floor is under 5 ms, a window's paint alone can be several floors; painted within
    // one frame the user waits no longer.
    r.met = ratio <= within || (frameGoal && now <= kFrameMs);
    if (ratio <= kGoalRatio)
        r.reached = QStringLiteral("2x");
    else if (frameGoal && now <= kFrameMs)
        r.reached = QStringLiteral("one frame");
    else if (r.met)
        r.reached = QStringLiteral("%1x only").arg(within);
    return r;
}

Row underRow(const std::vector<Timing> &t, double underMs)
{
    Row r;
    const double now = medianNow(t);
    r.now = msText(now);
    r.goal =
        underMs >= 1000
            ? QStringLiteral("under %1 s").arg(QLocale(QLocale::English).toString(underMs / 1000, 'g', 3))
            : QStringLiteral("under %1").arg(msText(underMs));
    r.met = now < underMs;
    if (r.met) r.reached = r.goal;
    return r;
}

QString msText(double ms)
{
    const QLocale english(QLocale::English);
    if (ms >= 100) return english.toString(qRound64(ms)) + QStringLiteral(" ms");
    if (ms >= 10) return english.toString(ms, 'f', 1) + QStringLiteral(" ms");
    return english.toString(ms, 'f', 2) + QStringLiteral(" ms");
}

QString countText(qint64 n)
{
    return QLocale(QLocale::English).toString(n);
}

} // namespace bench


namespace {

[[noreturn]] void usage()
{
    std::fprintf(stderr,
                 "usage: airsteward_bench [--phones N] [--months M] [--runs R] [--only TEXT] [--rebuild]\n"
                 "  sizes: --phones 200, 2000 (default) or 20000; --months 60 (default) or 240\n");
    std::exit(2);
}

// A row run alone: the bench starts itself again with the row's place in the table and the
// database it built, and the new process runs that row as its first work.
struct AloneRequest
{
    int entry = -1;
    QString database;
};

bench::Options parseOptions(const QStringList &args, AloneRequest &alone)
{
    bench::Options o;
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        auto number = [&](int min) {
            bool ok = false;
            const int v = args.value(++i).toInt(&ok);
            if (!ok || v < min) usage();
            return v;
        };
        if (a == QLatin1String("--phones"))
            o.phones = number(10);
        else if (a == QLatin1String("--months"))
            o.months = number(1);
        else if (a == QLatin1String("--runs"))
            o.runs = number(1);
        else if (a == QLatin1String("--only") && i + 1 < args.size())
            o.only = args[++i];
        else if (a == QLatin1String("--rebuild"))
            o.rebuild = true;
        else if (a == QLatin1String("--alone") && i + 2 < args.size()) {
            alone.entry = number(0);
            alone.database = args[++i];
        } else
            usage();
    }
    return o;
}

QString pathText(const char *path, const bench::Options &o)
{
    QString p = QString::fromUtf8(path);
    p.replace(QLatin1String("{phones}"), bench::countText(o.phones));
    p.replace(QLatin1String("{months}"), QString::number(o.months));
    return p;
}

// The database as one argument for a process of its own, and back.
const QChar kFieldSeparator = QLatin1Char('\t');

QString databaseText(const bench::Database &db)
{
    return QStringList{db.file,       QString::number(db.phones), QString::number(db.months),
                       db.coId,       db.accId,                   db.ledgerCoId,
                       db.ledgerAccId, db.ledgerPhoneId,          QString::number(db.ledgerRows)}
        .join(kFieldSeparator);
}

bench::Database databaseFrom(const QString &text)
{
    const QStringList f = text.split(kFieldSeparator);
    if (f.size() != 9) usage();
    bench::Database db;
    db.file = f[0];
    db.phones = f[1].toInt();
    db.months = f[2].toInt();
    db.coId = f[3];
    db.accId = f[4];
    db.ledgerCoId = f[5];
    db.ledgerAccId = f[6];
    db.ledgerPhoneId = f[7];
    db.ledgerRows = f[8].toInt();
    return db;
}

// A row and the peak memory of the process that timed it.
struct Timed
{
    bench::Row row;
    double peakMb = 0;
};

bench::Row runEntry(const bench::Entry &entry, const bench::Options &options, const bench::Database &db)
{
    try {
        bench::Run run(options, db, entry.backend);
        return entry.function(run);
    } catch (const data::Error &e) {
        bench::fail(pathText(entry.path, options) + QStringLiteral(" failed: ") + QString::fromUtf8(e.what()));
    }
}

// What the process of a row alone prints for it: one line of the row's fields.
const char *const kAloneMark = "row alone";

int runAlone(const bench::Entry &entry, const bench::Options &options, const bench::Database &db)
{
    const bench::Row r = runEntry(entry, options, db);
    const QStringList fields{QString::fromLatin1(kAloneMark),
                             r.now,
                             r.floor,
                             r.ratio,
                             r.goal,
                             r.met ? QStringLiteral("1") : QStringLiteral("0"),
                             r.reached,
                             QString::number(bench::peakMemoryMb(), 'f', 1)};
    std::printf("%s\n", qPrintable(fields.join(kFieldSeparator)));
    std::fflush(stdout);
    return 0;
}

Timed timedAlone(int index, const bench::Options &options, const bench::Database &db)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--phones"), QString::number(options.phones), QStringLiteral("--months"),
             QString::number(options.months), QStringLiteral("--runs"), QString::number(options.runs),
             QStringLiteral("--alone"), QString::number(index), databaseText(db)});
    if (!p.waitForStarted() || !p.waitForFinished(-1)) bench::fail(QStringLiteral("a row alone did not run"));
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) std::exit(1); // it said why
    for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
        const QStringList f = QString::fromUtf8(line).split(kFieldSeparator);
        if (f.size() != 8 || f[0] != QLatin1String(kAloneMark)) continue;
        Timed t;
        t.row = bench::Row{f[1], f[2], f[3], f[4], f[5] == QLatin1String("1"), f[6]};
        t.peakMb = f[7].toDouble();
        return t;
    }
    bench::fail(QStringLiteral("a row alone printed no row"));
}

// Every window stays under this much memory in a process of its own.
constexpr double kMemoryBoundMb = 200;

// How far a row got: its bound missed (0), its bound kept above the goal (1), the goal met (2).
int standing(const bench::Row &r)
{
    if (!r.met) return 0;
    return r.reached.endsWith(QLatin1String("only")) ? 1 : 2;
}

QString reachedText(const bench::Row &r)
{
    if (!r.met) return QStringLiteral("NO");
    return r.reached.isEmpty() ? QStringLiteral("yes") : r.reached;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform says what it cannot do with a window at every show.
    static const QtMessageHandler qtHandler = qInstallMessageHandler(nullptr);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &message) {
        // and the bench's processes run without a runtime folder.
        if (!message.startsWith(QLatin1String("This plugin does not support")) &&
            !message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
            qtHandler(type, context, message);
    });
    QApplication app(argc, argv);
    AloneRequest alone;
    const bench::Options options = parseOptions(app.arguments(), alone);

    std::vector<bench::Entry> all = bench::entries();
    std::stable_sort(all.begin(), all.end(), [](const auto &a, const auto &b) { return a.order < b.order; });
    if (alone.entry >= 0) {
        if (alone.entry >= int(all.size())) usage();
        return runAlone(all[alone.entry], options, databaseFrom(alone.database));
    }

    const bench::Database db = bench::buildOrReuse(options.phones, options.months, options.rebuild);
    std::printf("bench database: %s phones over %d months in one account, a ledger of %s rows%s\n",
                qPrintable(bench::countText(db.phones)), db.months,
                qPrintable(bench::countText(db.ledgerRows)),
                db.buildMs > 0 ? qPrintable(QStringLiteral(" (built in %1)").arg(bench::msText(db.buildMs)))
                               : " (kept from an earlier run)");
    std::printf("each timing until the window has painted; now and floor are medians of %d paired runs, the "
                "ratio the median of their ratios, in the whole run and (alone) as the first work of a "
                "process of its own, whose peak resident memory is the last column (under %s MB)\n\n",
                options.runs, qPrintable(bench::countText(qRound64(kMemoryBoundMb))));
    std::printf("| path | now | floor | ratio | alone | goal | met | peak memory alone |\n"
                "|---|---|---|---|---|---|---|---|\n");
    std::fflush(stdout);

    int missed = 0, aboveGoal = 0;
    for (int i = 0; i < int(all.size()); ++i) {
        const bench::Entry &entry = all[i];
        const QString path = pathText(entry.path, options);
        if (!options.only.isEmpty() && !path.contains(options.only, Qt::CaseInsensitive)) continue;
        const bench::Row row = runEntry(entry, options, db);
        const Timed apart = timedAlone(i, options, db);
        // The row stands where the weaker of its two runs stands; the memory bound is the process's.
        QString met = reachedText(row);
        int stands = standing(row);
        if (standing(apart.row) < stands) {
            stands = standing(apart.row);
            met = reachedText(apart.row) + QStringLiteral(" alone");
        }
        if (apart.peakMb >= kMemoryBoundMb) {
            stands = 0;
            met = QStringLiteral("NO: memory");
        }
        if (stands == 0) ++missed;
        if (stands == 1) ++aboveGoal;
        const auto cell = [](const QString &text) { return text.isEmpty() ? QStringLiteral("-") : text; };
        std::printf("| %s | %s | %s | %s | %s | %s | %s | %s MB |\n", qPrintable(path), qPrintable(row.now),
                    qPrintable(cell(row.floor)), qPrintable(cell(row.ratio)),
                    qPrintable(cell(apart.row.ratio.isEmpty() ? apart.row.now : apart.row.ratio)),
                    qPrintable(row.goal), qPrintable(met), qPrintable(bench::countText(qRound64(apart.peakMb))));
        std::fflush(stdout);
    }
    if (aboveGoal)
        std::printf("\n%d row(s) within their bound but above 2x and one frame: the README says why\n", aboveGoal);
    if (missed) std::printf("\n%d goal(s) missed\n", missed);
    return 0;
}
