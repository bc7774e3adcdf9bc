// The group expense reports of scope "All" for a year: the data report by type and the share
// chart, each beside one statement that yields the same sums.

#include "bench.h"
#include "floor.h"
#include "reference.h"
#include "window_close.h"

#include "data/values.h"
#include "expense_reports/ExpnsChrt.h"
#include "expense_reports/GrpExpData.h"
#include "ui_common/chart_grid.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QHash>
#include <QListWidget>
#include <QTimer>

namespace {

// The one year used by both reports, their floors and the references.
const QString kYear = QStringLiteral("2025");

// Scope All with key "0", the year period and the Type % subject; only the report type differs
// between the two entries.
store::ReportSelection allOfYear(store::ReportType reportType)
{
    store::ReportSelection s;
    s.scope = {store::ScopeKind::All, QStringLiteral("0"), QStringLiteral("All")};
    s.period = {store::PeriodKind::Year, QStringLiteral("6"), kYear, {}, {}};
    s.subject = store::Subject::TypePercent;
    s.reportType = reportType;
    return s;
}

// A total that rounds to 0.00 gives "0%" instead of dividing by it. Otherwise the share is rounded
// to one place: 25 of 200 gives 12.5, shown as "12.5%".
QString percent(double part, double total)
{
    if (data::NearestEven(total, 2) == 0) return QStringLiteral("0%");
    return data::NumberText(data::NearestEven(part / total * 100, 1)) + QLatin1Char('%');
}

// One statement: the year's charges, summed by type.
double typeFloor(bench::Run &run, const bench::reference::ExpenseTypes &expected)
{
    const bench::Stopwatch sw;
    // These five types in this order are the report's rows. A charge of any other type has index
    // -1 and is left out.
    const QStringList types = {QStringLiteral("Accessory"), QStringLiteral("Phone"), QStringLiteral("Repair"),
                               QStringLiteral("Service"), QStringLiteral("Other")};
    // The amounts are texts only LeadingNumber reads, so they are summed here, in thousandths
    // (every amount of the bench is whole in them).
    QList<qint64> mills(types.size(), 0);
    {
        bench::FloorConnection c(run);
        c.exec(QStringLiteral("SELECT type, amount FROM Cost WHERE year = ?"), {kYear});
        while (c.next()) {
            const int t = int(types.indexOf(c.text(0)));
            // "45.00" adds 45000. Summing whole thousandths keeps float error out of the totals.
            if (t >= 0) mills[t] += qRound64(data::LeadingNumber(c.text(1)) * 1000);
        }
    }
    double total = 0;
    QList<double> sums;
    // Each type's sum goes back to dollars, and the total over all five is the base of every
    // percentage.
    for (qint64 m : mills) {
        sums << double(m) / 1000;
        total += double(m) / 1000;
    }
    QStringList amounts, percentages;
    for (double s : sums) {
        amounts << QLatin1Char('$') + data::NumberText(s);
        percentages << percent(s, total);
    }
    const double ms = sw.ms();
    // Checked after the stopwatch is read, so the comparison is not timed.
    if (amounts != expected.amounts || percentages != expected.percentages)
        bench::fail(QStringLiteral("the expense types' floor differs from the reference"));
    return ms;
}

// One statement: every phone with its charges of the year.
double shareFloor(bench::Run &run, const bench::reference::ExpenseShares &expected)
{
    const bench::Stopwatch sw;
    // Each phone's charges of the year beside it, its total brought to cents after every one.
    QStringList ids, aliases;
    QList<double> totals;
    {
        bench::FloorConnection c(run);
        // The LEFT JOIN keeps each phone without charges in the year as one row. Ordering by
        // phoneid keeps each phone's rows together, which the change of id below depends on.
        c.exec(QStringLiteral("SELECT p.phoneid, p.alias, c.amount FROM Phone p LEFT JOIN Cost c "
                              "ON c.phoneid = CAST(p.phoneid AS TEXT) AND c.year = ? "
                              "ORDER BY p.phoneid, c.costid"),
               {kYear});
        while (c.next()) {
            // A new id starts a new phone, with its alias and a total of zero.
            if (ids.isEmpty() || ids.last() != c.text(0)) {
                ids << c.text(0);
                aliases << c.text(1);
                totals << 0.0;
            }
            // For example, 0.1 + 0.2 gives 0.30000000000000004, which rounds to 0.3.
            totals.last() = data::NearestEven(totals.last() + data::LeadingNumber(c.text(2)), 2);
        }
    }
    // The grand total sums the rounded totals, so the shares divide the figures that are shown.
    double grand = 0;
    for (double t : totals)
        grand += t;
    QStringList shown, labels;
    for (int i = 0; i < totals.size(); ++i) {
        shown << data::NumberText(totals[i]);
        // Each label is the alias followed by its share in brackets, such as "User 3 (0.1%)".
        labels << aliases[i] + QStringLiteral(" (") + percent(totals[i], grand) + QLatin1Char(')');
    }
    const double ms = sw.ms();
    if (shown != expected.totals || labels != expected.labels)
        bench::fail(QStringLiteral("the expense shares' floor differs from the reference"));
    return ms;
}

} // namespace

BENCH_ENTRY(60, bench::Backend::Embedded, "group expense data report, Type %, All, a year")
{
    // Built once from the fixture's file, before the window or the floor runs.
    const auto expected = bench::reference::expenseTypes(run.fixture().databaseFile(), kYear);
    GrpExpData *w = nullptr;
    return bench::ratioRow(run.paired(
                               [&] {
                                   run.closeWindows();
                                   w = GrpExpData::openFor(allOfYear(store::ReportType::Data));
                                   // With the timer stopped, the report fills only from the invoke
                                   // inside the measured step.
                                   w->findChild<QTimer *>(QStringLiteral("Timer1"))->stop();
                                   bench::showAndSettle(w);
                               },
                               [&] {
                                   // List2 holds the dollar amounts and List4 the percentages, row
                                   // by row in the reference's type order.
                                   auto *amounts = w->findChild<QListWidget *>(QStringLiteral("List2"));
                                   auto *shares = w->findChild<QListWidget *>(QStringLiteral("List4"));
                                   const double ms = bench::untilPainted({amounts, shares}, [&] {
                                       QMetaObject::invokeMethod(w, "Timer1_Timer", Qt::DirectConnection);
                                   });
                                   using bench::reference::firstDifference;
                                   using bench::reference::listTexts;
                                   // The percentages are compared only when the amounts match, so
                                   // one mismatch is reported at a time.
                                   QString wrong = firstDifference(QStringLiteral("the amounts"),
                                                                   listTexts(amounts), expected.amounts);
                                   if (wrong.isEmpty())
                                       wrong = firstDifference(QStringLiteral("the percentages"),
                                                               listTexts(shares), expected.percentages);
                                   if (!wrong.isEmpty()) bench::fail(wrong);
                                   return ms;
                               },
                               [&] { return typeFloor(run, expected); }),
                           4);
}

BENCH_ENTRY(61, bench::Backend::Embedded, "group expense share chart, All, a year, {phones} phones")
{
    const auto expected = bench::reference::expenseShares(run.fixture().databaseFile(), kYear);
    ExpnsChrt *w = nullptr;
    bench::Row row = bench::ratioRow(
        run.paired(
            [&] {
                run.closeWindows();
                w = ExpnsChrt::openFor(allOfYear(store::ReportType::Chart));
                w->findChild<QTimer *>(QStringLiteral("Timer1"))->stop();
                bench::showAndSettle(w);
            },
            [&] {
                auto *chart = w->findChild<ChartGrid *>(QStringLiteral("MSChart1"));
                // The chart is drawn by the view inside the control.
                auto *view = chart->findChild<QAbstractScrollArea *>();
                const double ms = bench::untilPainted(
                    {view}, [&] { QMetaObject::invokeMethod(w, "Timer1_Timer", Qt::DirectConnection); });
                QStringList totals, labels;
                // Columns start at 1; row 1 of each column holds the phone's total, and its label
                // holds the alias and share.
                for (int c = 1; c <= chart->columnCount(); ++c) {
                    totals << chart->cell(1, c);
                    labels << chart->columnLabel(c);
                }
                using bench::reference::firstDifference;
                QString wrong = firstDifference(QStringLiteral("the totals"), totals, expected.totals);
                if (wrong.isEmpty())
                    wrong = firstDifference(QStringLiteral("the shares"), labels, expected.labels);
                if (!wrong.isEmpty()) bench::fail(wrong);
                return ms;
            },
            [&] { return shareFloor(run, expected); }),
        4);
    // Closing the chart of every phone: the window and its thousands of bars gone.
    bench::addCloseTime(row, w);
    // The row now carries the close time as well as the load ratio.
    return row;
}
