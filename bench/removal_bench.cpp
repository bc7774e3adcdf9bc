// Removing the company of every bench phone, from the main window's command, its question
// answered yes: every row of the company, its accounts, its phones and the rows that refer to
// them, in one transaction.

#include "bench.h"
#include "main_window_bench.h"
#include "reference.h"

#include <QAction>

namespace {

bench::Row removeCompany(bench::Run &run)
{
    const QString file = run.fixture().databaseFile();
    const auto kept = bench::reference::keptAfterCompanyRemoval(file, run.db.coId);
    QWidget *main = nullptr;
    const auto timings = run.paired(
        [&] {
            run.closeWindows();
            run.restore();
            main = bench::openMainWindowForFill();
            bench::runMainWindowFill(main);
            run.fixture().dialogs.answerYes();
        },
        [&] {
            const bench::Stopwatch sw;
            main->findChild<QAction *>(QStringLiteral("RemoveCo"))->trigger();
            const double ms = sw.ms();
            const auto boxes = run.fixture().dialogs.takeTexts();
            if (boxes !=
                QStringList{QStringLiteral("Are You Sure You Want To Completely Remove This Company?")})
                bench::fail(QStringLiteral("the removal said: ") + boxes.join('|'));
            if (const auto now = bench::reference::tableCounts(file); now != kept)
                for (auto it = kept.begin(); it != kept.end(); ++it)
                    if (now.value(it.key()) != it.value())
                        bench::fail(QStringLiteral("after the removal %1 holds %2 rows, not %3")
                                        .arg(it.key())
                                        .arg(now.value(it.key()))
                                        .arg(it.value()));
            return ms;
        },
        {});
    // A second per 2,000 phones of 60 months, the same per row beyond.
    const double rows = double(run.db.phones) * run.db.months;
    return bench::underRow(timings, 1000 * qMax(1.0, rows / (2000.0 * 60)));
}

} // namespace

BENCH_ENTRY(60, bench::Backend::Embedded, "removing a company of {phones} phones")
{
    return removeCompany(run);
}

BENCH_ENTRY(61, bench::Backend::Odbc, "removing a company of {phones} phones through ODBC")
{
    return removeCompany(run);
}
