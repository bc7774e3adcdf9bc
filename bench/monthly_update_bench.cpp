// The monthly update's load: every phone of the company listed with its row text, and the check
// whether the current month is already stored (it is: the window says so).

#include "bench.h"
#include "floor.h"
#include "reference.h"

#include "data/periods.h"
#include "data/phone_numbers.h"
#include "monthly/MoUpdate.h"
#include "ui_common/window_registry.h"

#include <QListView>
#include <QTimer>

namespace {

// Lists the five shown columns that the timing waits on to paint. List6, which holds the keys, is
// read in the check but is not waited on.
QList<QWidget *> columns(QWidget *w)
{
    QList<QWidget *> views;
    for (const char *name : {"List1", "List2", "List3", "List4", "List5"})
        views << w->findChild<QListView *>(QLatin1String(name));
    return views;
}

// The plainest statements: the company's phones by key with their row texts, and the count of
// the current month's minutes.
double floorLoad(bench::Run &run, const bench::reference::MonthRows &expected)
{
    const bench::Stopwatch sw;
    bench::reference::MonthRows got;
    {
        bench::FloorConnection c(run);
        // Keys come back in the order the SQL sorts phoneid, which must agree with the reference's
        // numeric sort.
        c.exec(QStringLiteral(
                   "SELECT phoneid, alias, phonenumber FROM Phone WHERE companyid = ? ORDER BY phoneid"),
               {run.db.coId});
        while (c.next()) {
            got.phoneIds << c.text(0);
            const data::PhoneNumberParts parts = data::SplitPhoneNumber(c.text(2));
            // A phone whose number splits without a prefix or a line shows "(NA)". A split giving
            // prefix "010" and line "1234" for alias "Ann" shows "Ann (010-1234)".
            got.texts << (parts.prefix.isEmpty() || parts.line.isEmpty()
                              ? c.text(1) + QStringLiteral(" (NA)")
                              : c.text(1) + " (" + parts.prefix + '-' + parts.line + ')');
        }
        c.exec(QStringLiteral("SELECT COUNT(*) FROM Usage WHERE companyid = ? AND month = ? AND year = ?"),
               {run.db.coId, data::currentMonthText(), data::currentYearText()});
        // The month counts as stored when a count row came back and it is not "0".
        got.monthUpdated = c.next() && c.text(0) != QLatin1String("0");
    }
    const double ms = sw.ms();
    if (got.texts != expected.texts || got.phoneIds != expected.phoneIds ||
        got.monthUpdated != expected.monthUpdated)
        bench::fail(QStringLiteral("the monthly update's floor differs from the reference"));
    return ms;
}

bench::Row load(bench::Run &run)
{
    // The expected rows are read once, before the rounds, from the fixture's database file.
    const auto expected = bench::reference::monthRows(run.fixture().databaseFile(), run.db.coId,
                                                      data::currentMonthText(), data::currentYearText());
    QWidget *w = nullptr;
    return bench::ratioRow(
        run.paired(
            [&] {
                // Each round starts with every window closed, so only one MoUpdate is open.
                run.closeWindows();
                // As the main window opens it; the bench runs the load itself.
                w = MoUpdate::openFor(
                    {run.db.coId, run.db.accId, QStringLiteral("Bench Co"), QStringLiteral("100-200")});
                // With Timer1 stopped, the window does not start the load on its own, and the
                // timed step runs it by invoking Timer1_Timer.
                w->findChild<QTimer *>(QStringLiteral("Timer1"))->stop();
                bench::showAndSettle(w);
            },
            [&] {
                const double ms = bench::untilPainted(
                    columns(w), [&] { QMetaObject::invokeMethod(w, "Timer1_Timer", Qt::DirectConnection); });
                using bench::reference::firstDifference;
                using bench::reference::listTexts;
                // The row texts are checked first, and the keys in List6 only when the texts
                // agree, so only the first difference is reported.
                QString wrong = firstDifference(
                    QStringLiteral("the monthly update"),
                    listTexts(w->findChild<QListView *>(QStringLiteral("List1"))), expected.texts);
                if (wrong.isEmpty())
                    wrong = firstDifference(QStringLiteral("the monthly update's keys"),
                                            listTexts(w->findChild<QListView *>(QStringLiteral("List6"))),
                                            expected.phoneIds);
                // takeTexts gathers the message boxes shown during the load. Exactly one box with
                // this text is expected when the month is stored, and none otherwise.
                const QStringList boxes = run.fixture().dialogs.takeTexts();
                const QStringList told =
                    expected.monthUpdated
                        ? QStringList{QStringLiteral("Current Month Has Already Been Updated...")}
                        : QStringList{};
                if (wrong.isEmpty() && boxes != told)
                    wrong = QStringLiteral("the monthly update said: ") + boxes.join('|');
                if (!wrong.isEmpty()) bench::fail(wrong);
                return ms;
            },
            [&] { return floorLoad(run, expected); }),
        4, bench::Until::Painted);
}

} // namespace

// The same load is timed on both backends.
BENCH_ENTRY(30, bench::Backend::Embedded, "monthly update load, {phones} phones")
{
    return load(run);
}

BENCH_ENTRY(31, bench::Backend::Odbc, "monthly update load through ODBC, {phones} phones")
{
    return load(run);
}
