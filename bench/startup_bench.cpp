// The start-up through ODBC: the start-up window decides after 2,000 ms, the main window fills
// itself 100 ms after it is made and is shown 1,000 ms after the decision, already filled (a fill
// that takes longer holds the hand-over until it is done). Timed from the start-up window's making
// until the shown main window has painted its user list. The floor is the pace of the timers,
// 3,000 ms, or the decision's 2,100 ms and the fill's floor where that is longer.

#include "bench.h"
#include "main_window_bench.h"
#include "reference.h"

#include "app/frmMain.h"
#include "app/frmSplash.h"
#include "ui_common/window_registry.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr double kPaceMs = 3000;
constexpr double kFillAtMs = 2100;

class PaintCount : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
    int paints = 0;
};

double startUp(bench::Run &run, const QHash<QString, bench::reference::User> &expected)
{
    QTimer wake; // the waits below wake at least this often
    wake.start(5);
    const bench::Stopwatch sw;
    frmSplash *splash = ui::openWindow<frmSplash>();
    splash->show();
    QWidget *main = nullptr;
    std::vector<std::unique_ptr<PaintCount>> counts;
    const QDeadlineTimer deadline(60000);
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!main && (main = ui::findWindow<frmMain>())) {
            for (QWidget *column : bench::userColumns(main)) {
                counts.push_back(std::make_unique<PaintCount>());
                static_cast<QAbstractScrollArea *>(column)->viewport()->installEventFilter(
                    counts.back().get());
            }
        }
        if (main && main->isVisible() &&
            std::all_of(counts.begin(), counts.end(), [](const auto &c) { return c->paints > 0; }))
            break;
        if (deadline.hasExpired()) bench::fail(QStringLiteral("the main window was never shown"));
    }
    const double ms = sw.ms();
    const QString wrong = bench::checkMainWindow(main, expected, run.db.coId, run.db.accId, true);
    if (!wrong.isEmpty()) bench::fail(QStringLiteral("at the hand-over: ") + wrong);
    return ms;
}

} // namespace

BENCH_ENTRY(70, bench::Backend::Odbc, "start-up through ODBC, until the main window has painted")
{
    const auto expected = bench::reference::userList(run.fixture().databaseFile(), run.db.accId);
    const auto timings =
        run.paired([&] { run.closeWindows(); }, [&] { return startUp(run, expected); },
                   [&] { return qMax(kPaceMs, kFillAtMs + bench::userListFloor(run, expected, true)); }, 3);
    bench::Row r;
    const double now = bench::medianNow(timings);
    const double floor = bench::medianFloor(timings);
    r.now = bench::msText(now) + (now > floor ? QStringLiteral(" (%1 late)").arg(bench::msText(now - floor))
                                              : QStringLiteral(" (on time)"));
    r.floor = bench::msText(floor) +
              (floor > kPaceMs ? QStringLiteral(" (its fill)") : QStringLiteral(" (its timers)"));
    const double ratio = bench::medianRatio(timings);
    r.ratio = QString::number(ratio, 'f', 2) + QLatin1Char('x');
    // Coarse timers may come up to 5% late.
    r.goal = QStringLiteral("paced by its timers");
    r.met = ratio <= 1.05;
    return r;
}
