// The group usage analysis of scope "All" for a year: every phone's allotment (pooled shares
// included), its average of the year's months, its overage and its chart cells, with the most
// overage and the totals; the figures alone and the window until its table and chart have painted,
// each against the plain statements that yield every figure; and the chart control's fill of one
// row per phone on its own.

#include "bench.h"
#include "floor.h"
#include "reference.h"
#include "window_close.h"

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

// The report as the stored rows give it: its lists, its chart's title and cells, its figures.
struct Expected
{
    QStringList aliases, used, alloted, overage;
    QStringList within, left, over; // the chart's columns 1 to 3
    QString title, mostOverage, totalUsed, totalOverage;
};

// The overages, chart cells, most overage and totals from each phone's alias, allotment and used
// texts, as the report derives them.
void deriveFigures(Expected &e)
{
    double most = 0, used = 0, over = 0;
    for (qsizetype i = 0; i < e.aliases.size(); ++i) {
        const QString &alloted = e.alloted[i];
        const double a = data::LeadingNumber(alloted), u = data::LeadingNumber(e.used[i]);
        const bool unlimited = alloted == QLatin1String("U");
        const QString overage = unlimited ? QStringLiteral("NA")
                                : a >= u  ? QStringLiteral("0")
                                          : data::NumberText(u - a);
        const double cells[3] = {a < u ? (unlimited ? u : a) : u, a < u ? 0 : a - u,
                                 a < u && !unlimited ? u - a : 0};
        e.within << data::NumberText(cells[0]);
        e.left << data::NumberText(cells[1]);
        e.over << data::NumberText(cells[2]);
        if (data::LeadingNumber(overage) > most) {
            most = data::LeadingNumber(overage);
            e.mostOverage = overage + QStringLiteral(" by ") + e.aliases[i];
        }
        used += u;
        over += data::LeadingNumber(overage);
        e.overage << overage;
    }
    if (e.mostOverage.isEmpty()) e.mostOverage = QStringLiteral("No overage occurred");
    e.totalUsed = data::NumberText(used);
    e.totalOverage = data::NumberText(over);
    e.title = QStringLiteral("Avg. Peak Usage For The Year ") + kYear + QStringLiteral("  (All)");
}

// A phone's allotment: its own, or its share of its group's pool.
QString allotment(const QString &pkmins, const QString &group, const QHash<QString, QString> &pools,
                  const QHash<QString, int> &members)
{
    if (group == QLatin1String("0")) return pkmins;
    const QString pool = pools.value(group);
    return pool == QLatin1String("U")
               ? pool
               : data::NumberText(data::NearestEven(data::LeadingNumber(pool) / members.value(group), 1));
}

// A phone's used text from the sum and count of its rows of the year.
QString usedText(const QPair<double, int> &p)
{
    return p.second ? data::NumberText(data::NearestEven(p.first / p.second, 0)) : QStringLiteral("0");
}

// The reference, from every row of the tables, read on a connection of its own.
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
        QSqlQuery u = rows.read(QStringLiteral("SELECT phoneid, peak, year FROM Usage"));
        while (u.next()) {
            if (u.value(2).toString() != kYear) continue;
            auto &p = peaks[u.value(0).toString()];
            p.first += data::LeadingNumber(u.value(1).toString());
            ++p.second;
        }
        for (QSqlQuery q =
                 read(QStringLiteral("SELECT phoneid, alias, pkmins, groupid FROM Phone ORDER BY phoneid"));
             q.next();) {
            e.aliases << q.value(1).toString();
            e.alloted << allotment(q.value(2).toString(), q.value(3).toString(), pools, members);
            e.used << usedText(peaks.value(q.value(0).toString()));
        }
    }
    deriveFigures(e);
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

// Why a report differs from the reference (empty when it does not).
QString difference(const Expected &got, const Expected &expected)
{
    return bench::reference::firstDifference({
        {"the aliases", got.aliases, expected.aliases},
        {"the used minutes", got.used, expected.used},
        {"the allotments", got.alloted, expected.alloted},
        {"the overages", got.overage, expected.overage},
        {"the chart's used within the allotment", got.within, expected.within},
        {"the chart's allotment left", got.left, expected.left},
        {"the chart's overage", got.over, expected.over},
        {"the figures",
         {got.title, got.mostOverage, got.totalUsed, got.totalOverage},
         {expected.title, expected.mostOverage, expected.totalUsed, expected.totalOverage}}});
}

// The floor: the plainest statements that give every figure the report shows (the pools, the
// groups' sizes, the year's minutes and the phones, each read once), derived as the report does.
double floorReport(bench::Run &run, const Expected &expected)
{
    const bench::Stopwatch sw;
    Expected got;
    {
        bench::FloorConnection c(run);
        QHash<QString, QString> pools;
        c.exec(QStringLiteral("SELECT groupid, pkmins FROM Groups ORDER BY groupseq"));
        while (c.next())
            if (!pools.contains(c.text(0))) pools.insert(c.text(0), c.text(1));
        QHash<QString, int> members;
        c.exec(QStringLiteral("SELECT groupid, COUNT(*) FROM Phone GROUP BY groupid"));
        while (c.next())
            members.insert(c.text(0), c.text(1).toInt());
        QHash<QString, QPair<double, int>> peaks;
        c.exec(QStringLiteral("SELECT phoneid, peak FROM Usage WHERE year = ?"), {kYear});
        while (c.next()) {
            auto &p = peaks[c.text(0)];
            p.first += data::LeadingNumber(c.text(1));
            ++p.second;
        }
        c.exec(QStringLiteral("SELECT phoneid, alias, pkmins, groupid FROM Phone"));
        while (c.next()) {
            got.aliases << c.text(1);
            got.alloted << allotment(c.text(2), c.text(3), pools, members);
            got.used << usedText(peaks.value(c.text(0)));
        }
    }
    deriveFigures(got);
    const double ms = sw.ms();
    if (const QString why = difference(got, expected); !why.isEmpty()) bench::fail(QStringLiteral("floor: ") + why);
    return ms;
}

const store::ReportSelection kAllOfTheYear = {{store::ScopeKind::All, "0", "All"},
                                              {store::PeriodKind::Year, "0", kYear, {}, {}},
                                              store::MinuteType::Peak};

// What the report's figures give, as the reference holds them.
Expected fromReport(const usage_reports::GroupUsageReport &r)
{
    Expected e;
    for (const usage_reports::GroupUsageRow &row : r.rows) {
        e.aliases << row.alias;
        e.used << row.used;
        e.alloted << row.alloted;
        e.overage << row.overage;
        e.within << row.within;
        e.left << row.left;
        e.over << row.over;
    }
    e.title = r.title;
    e.mostOverage = r.mostOverage;
    e.totalUsed = r.totalUsed;
    e.totalOverage = r.totalOverage;
    return e;
}

// What the window shows: its lists, its figures and its chart's rows, labels and cells.
Expected shownBy(QWidget *w)
{
    using bench::reference::listTexts;
    Expected e;
    e.aliases = listTexts(list(w, "Alias"));
    e.used = listTexts(list(w, "Used"));
    e.alloted = listTexts(list(w, "Alloted"));
    e.overage = listTexts(list(w, "Overage"));
    auto *chart = w->findChild<ChartGrid *>(QStringLiteral("MSChart1"));
    QStringList labels;
    for (int r = 1; r <= chart->rowCount(); ++r) {
        labels << chart->rowLabel(r);
        e.within << chart->cell(r, 1);
        e.left << chart->cell(r, 2);
        e.over << chart->cell(r, 3);
    }
    // The chart's rows carry the aliases: a label out of place shows as a wrong title.
    e.title = labels == e.aliases ? chart->title() : QStringLiteral("(rows labelled otherwise)");
    e.mostOverage = label(w, "Label9");
    e.totalUsed = label(w, "Label28");
    e.totalOverage = label(w, "Label8");
    return e;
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
                                          if (const QString why = difference(fromReport(r), expected);
                                              !why.isEmpty())
                                              bench::fail(why);
                                          return ms;
                                      },
                                      [&] { return floorReport(run, expected); }),
                           4);
}

// The whole window: the load, its six lists and the chart of one bar per phone, until painted.
BENCH_ENTRY(61, bench::Backend::Embedded, "group usage analysis window, until painted, {phones} phones")
{
    addPools(run);
    const Expected expected = expectedReport(run.fixture().databaseFile());
    QWidget *w = nullptr;
    bench::Row row = bench::ratioRow(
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
                if (const QString why = difference(shownBy(w), expected); !why.isEmpty()) bench::fail(why);
                return ms;
            },
            [&] { return floorReport(run, expected); }),
        4, bench::Until::Painted);
    // Closing the analysis of every phone: the window, its lists and its chart's bars gone.
    bench::addCloseTime(row, w);
    return row;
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
