// The group usage analysis of scope "All" for a year: every phone's allotment (pooled shares
// included), its average of the year's months and its overage, until the table and the chart have
// painted; and the chart control's fill of one row per phone on its own.

#include "bench.h"
#include "floor.h"
#include "reference.h"

#include "data/database.h"
#include "data/values.h"
#include "ui_common/chart_grid.h"
#include "ui_common/window_registry.h"
#include "usage_reports/GroupUsage.h"

#include <QChartView>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kYear = QStringLiteral("2026");

// The pools the entry adds: groups 1 to 50 get a row (odd texts among them); 51 to 100 and "00"
// keep none, so their phones share 0 minutes.
void addPools(bench::Run &run)
{
    const char *const odd[] = {"1000", "750 min", " 333", "U", "1e3", "S"};
    for (int g = 1; g <= 50; ++g)
        run.fixture().addGroup(QString::number(g), run.db.coId, run.db.accId,
                               QString::fromLatin1(odd[g % std::size(odd)]));
}

// The report's lists as the stored rows give them, read on a connection of the reference's own.
struct Expected
{
    QStringList aliases, used, alloted, overage;
    QString mostOverage, totalUsed, totalOverage;
};

Expected expectedReport(const QString &file)
{
    Expected e;
    {
        bench::reference::Rows rows(file);
        auto read = [&](const auto &sql) { return rows.read(QString(sql)); };
        QHash<QString, QString> pools;
        for (QSqlQuery q = read(QStringLiteral("SELECT groupid, pkmins FROM Groups ORDER BY groupseq"));
             q.next();)
            if (!pools.contains(q.value(0).toString()))
                pools.insert(q.value(0).toString(), q.value(1).toString());
        QHash<QString, int> members;
        for (QSqlQuery q = read(QStringLiteral("SELECT groupid FROM Phone")); q.next();)
            ++members[q.value(0).toString()];
        QHash<QString, QPair<double, int>> peaks;
        QSqlQuery u = rows.read(QStringLiteral("SELECT phoneid, peak FROM Usage WHERE year = ?"), {kYear});
        while (u.next()) {
            auto &p = peaks[u.value(0).toString()];
            p.first += data::LeadingNumber(u.value(1).toString());
            ++p.second;
        }
        double most = 0, used = 0, over = 0;
        for (QSqlQuery q =
                 read(QStringLiteral("SELECT phoneid, alias, pkmins, groupid FROM Phone ORDER BY phoneid"));
             q.next();) {
            const QString id = q.value(0).toString(), group = q.value(3).toString();
            QString alloted = q.value(2).toString();
            if (group != QLatin1String("0")) {
                const QString pool = pools.value(group);
                alloted = pool == QLatin1String("U")
                              ? pool
                              : data::NumberText(
                                    data::NearestEven(data::LeadingNumber(pool) / members.value(group), 1));
            }
            const QPair<double, int> p = peaks.value(id);
            const QString usedText =
                p.second ? data::NumberText(data::NearestEven(p.first / p.second, 0)) : QStringLiteral("0");
            const double a = data::LeadingNumber(alloted), uu = data::LeadingNumber(usedText);
            const QString overage = alloted == QLatin1String("U") ? QStringLiteral("NA")
                                    : a >= uu                     ? QStringLiteral("0")
                                                                  : data::NumberText(uu - a);
            if (data::LeadingNumber(overage) > most) {
                most = data::LeadingNumber(overage);
                e.mostOverage = overage + QStringLiteral(" by ") + q.value(1).toString();
            }
            used += uu;
            over += data::LeadingNumber(overage);
            e.aliases << q.value(1).toString();
            e.used << usedText;
            e.alloted << alloted;
            e.overage << overage;
        }
        if (e.mostOverage.isEmpty()) e.mostOverage = QStringLiteral("No overage occurred");
        e.totalUsed = data::NumberText(used);
        e.totalOverage = data::NumberText(over);
    }
    return e;
}

QListWidget *list(QWidget *w, const char *name)
{
    auto *l = w->findChild<QListWidget *>(QLatin1String(name));
    if (!l) bench::fail(QStringLiteral("the analysis has no ") + QLatin1String(name));
    return l;
}

QString label(QWidget *w, const char *name)
{
    return w->findChild<QLabel *>(QLatin1String(name))->text();
}

// One statement that yields each phone's average: the phones with the year's rows that refer to
// them, averaged here as the report averages them.
double floorAverages(bench::Run &run, const Expected &expected)
{
    const bench::Stopwatch sw;
    QStringList used;
    {
        bench::FloorConnection c(run);
        c.exec(QStringLiteral("SELECT p.phoneid, u.peak, u.usageid FROM Phone p LEFT JOIN Usage u "
                              "ON u.phoneid = CAST(p.phoneid AS TEXT) AND u.year = ? ORDER BY p.phoneid"),
               {kYear});
        QString phone;
        double sum = 0;
        int n = 0;
        auto close = [&] {
            if (!phone.isEmpty())
                used << (n ? data::NumberText(data::NearestEven(sum / n, 0)) : QStringLiteral("0"));
        };
        while (c.next()) {
            if (c.text(0) != phone) {
                close();
                phone = c.text(0);
                sum = 0;
                n = 0;
            }
            if (!c.text(2).isEmpty()) {
                sum += data::LeadingNumber(c.text(1));
                ++n;
            }
        }
        close();
    }
    const double ms = sw.ms();
    const QString wrong =
        bench::reference::firstDifference(QStringLiteral("the floor's averages"), used, expected.used);
    if (!wrong.isEmpty()) bench::fail(wrong);
    return ms;
}

} // namespace

namespace {

const store::ReportSelection kAllOfTheYear = {{store::ScopeKind::All, "0", "All"},
                                              {store::PeriodKind::Year, "0", kYear, {}, {}},
                                              store::MinuteType::Peak};

// The figures the report computes, against the reference, with why they differ (empty if not).
QString compareReport(const usage_reports::GroupUsageReport &r, const Expected &expected)
{
    QStringList aliases, used, alloted, overage;
    for (const usage_reports::GroupUsageRow &row : r.rows) {
        aliases << row.alias;
        used << row.used;
        alloted << row.alloted;
        overage << row.overage;
    }
    using bench::reference::firstDifference;
    QString wrong = firstDifference(QStringLiteral("the aliases"), aliases, expected.aliases);
    if (wrong.isEmpty()) wrong = firstDifference(QStringLiteral("the used minutes"), used, expected.used);
    if (wrong.isEmpty()) wrong = firstDifference(QStringLiteral("the allotments"), alloted, expected.alloted);
    if (wrong.isEmpty()) wrong = firstDifference(QStringLiteral("the overages"), overage, expected.overage);
    if (wrong.isEmpty())
        wrong = firstDifference(QStringLiteral("the figures"), {r.mostOverage, r.totalUsed, r.totalOverage},
                                {expected.mostOverage, expected.totalUsed, expected.totalOverage});
    return wrong;
}

} // namespace

// The report's figures: the scope's phones, the pools and the year's minutes, on one connection.
BENCH_ENTRY(60, bench::Backend::Embedded, "group usage analysis figures, All, one year, {phones} phones")
{
    addPools(run);
    const Expected expected = expectedReport(run.fixture().databaseFile());
    return bench::ratioRow(run.paired([] {},
                                      [&] {
                                          const bench::Stopwatch sw;
                                          usage_reports::GroupUsageReport r;
                                          {
                                              data::Connection c = data::Connection::local();
                                              r = usage_reports::LoadGroupUsage(c, kAllOfTheYear);
                                          }
                                          const double ms = sw.ms();
                                          const QString wrong = compareReport(r, expected);
                                          if (!wrong.isEmpty()) bench::fail(wrong);
                                          return ms;
                                      },
                                      [&] { return floorAverages(run, expected); }),
                           4);
}

// The whole window: the load, its six lists and the chart of one bar per phone, until painted.
BENCH_ENTRY(61, bench::Backend::Embedded, "group usage analysis window, until painted, {phones} phones")
{
    addPools(run);
    const Expected expected = expectedReport(run.fixture().databaseFile());
    QWidget *w = nullptr;
    return bench::underRow(
        run.paired(
            [&] {
                run.closeWindows();
                w = GroupUsage::openFor(kAllOfTheYear);
                w->findChild<QTimer *>(QStringLiteral("Timer1"))->stop(); // the bench runs the load
                bench::showAndSettle(w);
            },
            [&] {
                auto *chart = w->findChild<ChartGrid *>(QStringLiteral("MSChart1"));
                const double ms =
                    bench::untilPainted({list(w, "Alias"), chart->findChild<QChartView *>()}, [&] {
                        QMetaObject::invokeMethod(w, "Timer1_Timer", Qt::DirectConnection);
                    });
                using bench::reference::firstDifference;
                using bench::reference::listTexts;
                QString wrong = firstDifference(QStringLiteral("the aliases"), listTexts(list(w, "Alias")),
                                                expected.aliases);
                if (wrong.isEmpty())
                    wrong = firstDifference(QStringLiteral("the used minutes"), listTexts(list(w, "Used")),
                                            expected.used);
                if (wrong.isEmpty())
                    wrong = firstDifference(QStringLiteral("the allotments"), listTexts(list(w, "Alloted")),
                                            expected.alloted);
                if (wrong.isEmpty())
                    wrong = firstDifference(QStringLiteral("the overages"), listTexts(list(w, "Overage")),
                                            expected.overage);
                const QStringList figures = {label(w, "Label9"), label(w, "Label28"), label(w, "Label8")};
                if (wrong.isEmpty())
                    wrong =
                        firstDifference(QStringLiteral("the figures"), figures,
                                        {expected.mostOverage, expected.totalUsed, expected.totalOverage});
                if (wrong.isEmpty() && chart->rowCount() != expected.aliases.size())
                    wrong = QStringLiteral("the chart has %1 rows").arg(chart->rowCount());
                if (!wrong.isEmpty()) bench::fail(wrong);
                return ms;
            },
            nullptr),
        500);
}

BENCH_ENTRY(62, bench::Backend::Embedded, "usage chart fill, {phones} rows x 3")
{
    const int rows = run.options.phones;
    QWidget *w = nullptr;
    ChartGrid *chart = nullptr;
    return bench::underRow(
        run.paired(
            [&] {
                delete w;
                w = new QWidget;
                w->resize(565, 400);
                auto *layout = new QVBoxLayout(w);
                chart = new ChartGrid(w);
                chart->setColumnCount(3);
                layout->addWidget(chart);
                bench::showAndSettle(w);
            },
            [&] {
                const double ms = bench::untilPainted({chart->findChild<QChartView *>()}, [&] {
                    chart->setTitle(QStringLiteral("Avg. Peak Usage For The Year 2026  (All)"));
                    chart->setRowCount(rows);
                    for (int r = 1; r <= rows; ++r) {
                        chart->setRowLabel(r, QStringLiteral("Phone %1").arg(r % 500)); // labels repeat
                        chart->setCell(r, 1, QString::number(r % 400));
                        chart->setCell(r, 2, QString::number(r % 70));
                        chart->setCell(r, 3, QString::number(r % 13));
                    }
                });
                if (chart->rowCount() != rows || chart->cell(rows, 1) != QString::number(rows % 400))
                    bench::fail(QStringLiteral("the chart's fill lost rows"));
                return ms;
            },
            nullptr),
        1000);
}
