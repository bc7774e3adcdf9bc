// The expense ledger's load: one phone's charges, latest first, and the year's monthly average.

#include "bench.h"
#include "floor.h"
#include "reference.h"

#include "data/clock.h"
#include "data/values.h"
#include "monthly/Expense.h"
#include "ui_common/window_registry.h"

#include <QLabel>
#include <QListWidget>
#include <QTimer>

namespace {

// The plainest statement: the phone's charges in the ledger's order, the average summed here.
double floorLoad(bench::Run &run, const bench::reference::Ledger &expected)
{
    // Started before the connection opens, and read after the block closes it, so connecting and
    // disconnecting are both timed.
    const bench::Stopwatch sw;
    bench::reference::Ledger got;
    {
        bench::FloorConnection c(run);
        // Latest year and month come first, and rows of the same month keep costid order.
        c.exec(QStringLiteral("SELECT costid, month, year, type, amount FROM Cost WHERE phoneid = ? "
                              "ORDER BY year DESC, month DESC, costid"),
               {run.db.ledgerPhoneId});
        // Each line reads month/year, type and amount, separated by four spaces and built from the
        // stored texts unchanged.
        const QString gap = QStringLiteral("    ");
        const QDate today = data::clock::today();
        double total = 0;
        while (c.next()) {
            got.costIds << c.text(0);
            got.lines << c.text(1) + '/' + c.text(2) + gap + c.text(3) + gap + c.text(4);
            // Only rows whose year reads as the current year count, and each adds the number its
            // amount text starts with.
            if (data::LeadingNumber(c.text(2)) == today.year()) total += data::LeadingNumber(c.text(4));
        }
        // The year's total is divided by the current month number, then rounded to two places: 450
        // in June gives 75, shown as "$" + NumberText(75) + " For " + the year.
        got.average = '$' + data::NumberText(data::NearestEven(total / today.month(), 2)) +
                      QStringLiteral(" For ") + QString::number(today.year());
    }
    const double ms = sw.ms();
    // The comparison comes after the stopwatch is read, so it is not timed.
    if (got.lines != expected.lines || got.costIds != expected.costIds || got.average != expected.average)
        bench::fail(QStringLiteral("the ledger's floor differs from the reference"));
    return ms;
}

bench::Row load(bench::Run &run)
{
    // The reference is computed once, before any run, from the fixture's database file.
    const auto expected =
        bench::reference::ledger(run.fixture().databaseFile(), run.db.ledgerPhoneId, data::clock::today());
    QWidget *w = nullptr;
    return bench::ratioRow(
        run.paired(
            [&] {
                // Earlier windows are closed so that every run opens a fresh ledger.
                run.closeWindows();
                // As the main window opens it; the bench runs the load itself.
                ui::PhoneContext phone;
                phone.CoID = run.db.ledgerCoId;
                phone.AccID = run.db.ledgerAccId;
                phone.PhoneID = run.db.ledgerPhoneId;
                phone.Alias = QStringLiteral("Ledger Phone");
                w = Expense::openFor(phone);
                // Stopping the timer means the load happens only when the measured step invokes
                // Timer1_Timer.
                w->findChild<QTimer *>(QStringLiteral("Timer1"))->stop();
                bench::showAndSettle(w);
            },
            [&] {
                auto *lines = w->findChild<QListWidget *>(QStringLiteral("List1"));
                // DirectConnection runs the slot right away in this thread, and the time runs
                // until List1 has painted.
                const double ms = bench::untilPainted(
                    {lines}, [&] { QMetaObject::invokeMethod(w, "Timer1_Timer", Qt::DirectConnection); });
                using bench::reference::firstDifference;
                using bench::reference::listTexts;
                // The checks run in order, lines, then keys in List2, then the average in Label2,
                // and only the first mismatch is reported.
                QString wrong =
                    firstDifference(QStringLiteral("the ledger"), listTexts(lines), expected.lines);
                if (wrong.isEmpty())
                    wrong = firstDifference(QStringLiteral("the ledger's keys"),
                                            listTexts(w->findChild<QListWidget *>(QStringLiteral("List2"))),
                                            expected.costIds);
                const QString average = w->findChild<QLabel *>(QStringLiteral("Label2"))->text();
                if (wrong.isEmpty() && average != expected.average)
                    wrong = QStringLiteral("the ledger's average is %1, the stored rows give %2")
                                .arg(average, expected.average);
                if (!wrong.isEmpty()) bench::fail(wrong);
                return ms;
            },
            [&] { return floorLoad(run, expected); }),
        4);
}

} // namespace

// Same load as the ODBC entry below, on the embedded backend.
BENCH_ENTRY(40, bench::Backend::Embedded, "expense ledger load, 5,000 rows")
{
    return load(run);
}

BENCH_ENTRY(41, bench::Backend::Odbc, "expense ledger load through ODBC, 5,000 rows")
{
    return load(run);
}
