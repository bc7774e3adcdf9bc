// The group activity grid of scope "All" over the last twelve months of usage: every phone with
// its mark, allotment (pooled shares included) and a year of peak minutes, built behind the
// held please-wait window until the grid has painted.

#include "bench.h"
#include "floor.h"
#include "reference.h"

#include "data/database.h"
#include "data/values.h"
#include "store/groups.h"
#include "store/phones.h"
#include "ui_common/please_wait.h"
#include "ui_common/window_registry.h"
#include "usage_reports/GrpUsgDt.h"

#include <QLabel>
#include <QListWidget>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <tuple>

namespace {

// The bench's last month of usage is June 2026: July 2025 to June 2026 crosses the year.
const store::ReportPeriod kPeriod{store::PeriodKind::Range, QStringLiteral("7"), QStringLiteral("2025"),
                                  QStringLiteral("6"), QStringLiteral("2026")};
// Twelve months, each a grid column and a position in Grid.months.
constexpr int kColumns = 12;

// One period column: its month number and its year as texts, in the form Usage stores them.
struct Cell
{
    QString month, year;
};
// The period's columns in order: months 7 to 12 of kPeriod.year, then 1 to 6 of kPeriod.endYear.
// Index 0 is month 7 and index 11 is the end year's month 6.
QList<Cell> periodCells()
{
    QList<Cell> cells;
    for (int m = 7; m <= 12; ++m)
        cells << Cell{QString::number(m), kPeriod.year};
    for (int m = 1; m <= 6; ++m)
        cells << Cell{QString::number(m), kPeriod.endYear};
    return cells;
}

// The grid as shown, or as the reference or the floor give it: each column's texts by row.
struct Grid
{
    QStringList headings, marks, aliases, allotments;
    // Starts with twelve empty columns, each filled one row per phone.
    QList<QStringList> months = QList<QStringList>(kColumns);
};

// Pools for half the bench's groups, so that shares are worked out: the bench database has none.
void addPools(bench::Run &run)
{
    // All fifty groups go in one transaction. Every fifth group gets the unlimited pool "U" and
    // the others 250 × g + 1 minutes, so group 3 gets 751.
    data::Connection c = data::Connection::local();
    data::Transaction t(c);
    for (int g = 1; g <= 50; ++g)
        store::groups::add(c, {QString::number(g), run.db.coId, QStringLiteral("Pool"),
                               g % 5 == 0 ? QStringLiteral("U") : QString::number(250 * g + 1),
                               QStringLiteral("0"), QStringLiteral("0"), run.db.accId});
    t.commit();
}

// From the stored rows, read whole on a connection of the reference's own and worked out here.
Grid referenceGrid(const QString &file)
{
    Grid g;
    {
        // The rows object lives in this inner block, so it is destroyed before the grid is
        // returned.
        bench::reference::Rows rows(file);
        auto read = [&](const auto &sql) { return rows.read(QString(sql)); };
        struct Phone
        {
            qlonglong key;
            QString companyid, accountid, alias, pkmins, groupid, subphoneid;
        };
        QList<Phone> phones;
        QHash<QString, int> inGroup;
        QSqlQuery p = read(QStringLiteral(
            "SELECT phoneid, companyid, accountid, alias, pkmins, groupid, subphoneid FROM Phone"));
        while (p.next()) {
            phones << Phone{p.value(0).toLongLong(), p.value(1).toString(), p.value(2).toString(),
                            p.value(3).toString(),   p.value(4).toString(), p.value(5).toString(),
                            p.value(6).toString()};
            // Counts the phones of each group number, "0" included; the share division uses this
            // count.
            ++inGroup[phones.last().groupid];
        }
        // Matches the floor statement's ORDER BY: company, account, group and subphone compared as
        // UTF-8 bytes, then the numeric phone key.
        std::sort(phones.begin(), phones.end(), [](const Phone &a, const Phone &b) {
            auto key = [](const Phone &x) {
                return std::tuple(x.companyid.toUtf8(), x.accountid.toUtf8(), x.groupid.toUtf8(),
                                  x.subphoneid.toUtf8(), x.key);
            };
            return key(a) < key(b);
        });
        QHash<QString, QString> pool; // the first row of each group number
        QSqlQuery r = read(QStringLiteral("SELECT groupid, pkmins, groupseq FROM Groups"));
        QHash<QString, qlonglong> poolSeq;
        while (r.next()) {
            const QString group = r.value(0).toString();
            // When a group number has several rows, the one with the lowest groupseq supplies the
            // pool.
            if (!poolSeq.contains(group) || r.value(2).toLongLong() < poolSeq[group]) {
                poolSeq[group] = r.value(2).toLongLong();
                pool[group] = r.value(1).toString();
            }
        }
        // The first row (lowest key) of each phone reference, month and year.
        QHash<QString, QPair<qlonglong, QString>> first;
        QSqlQuery u = read(QStringLiteral("SELECT usageid, phoneid, month, year, peak FROM Usage"));
        while (u.next()) {
            // Usage is keyed by phone, month and year joined with '|', as in "12|7|2025". Within a
            // key the lowest usageid wins, as the floor keeps the first row in stored order.
            const QString at =
                u.value(1).toString() + '|' + u.value(2).toString() + '|' + u.value(3).toString();
            const qlonglong id = u.value(0).toLongLong();
            auto it = first.find(at);
            if (it == first.end() || id < it->first) first[at] = {id, u.value(4).toString()};
        }
        const QList<Cell> cells = periodCells();
        for (const Cell &cell : cells)
            g.headings << cell.month + '/' + cell.year;
        for (const Phone &phone : phones) {
            // Group "0" means no pool: the phone gets a blank mark and its own pkmins.
            const bool pooled = phone.groupid != QLatin1String("0");
            g.marks << (pooled ? QStringLiteral("*") : QStringLiteral(" "));
            g.aliases << phone.alias;
            // An unlimited pool is "U" for each of its phones.
            const QString share = pool.value(phone.groupid) == QLatin1String("U")
                                      ? QStringLiteral("U")
                                      : data::NumberText(data::NearestEven(
                                            data::LeadingNumber(pool.value(phone.groupid)) / inGroup[phone.groupid], 0));
            g.allotments << (pooled ? share : phone.pkmins);
            for (int k = 0; k < kColumns; ++k) {
                const auto it =
                    first.constFind(QString::number(phone.key) + '|' + cells[k].month + '|' + cells[k].year);
                // A month with no usage row shows "0".
                g.months[k] << (it == first.cend() ? QStringLiteral("0") : it->second);
            }
        }
    }
    return g;
}

// The plainest statement that reads the same cells: every phone in the grid's order beside its
// rows of the twelve months, each phone's months taken in the order they were stored.
double floorGrid(bench::Run &run, const Grid &expected)
{
    // The time covers the connection, the statement and the reading, not the comparison that
    // follows.
    const bench::Stopwatch sw;
    Grid got;
    {
        bench::FloorConnection c(run);
        // Binds follow the ? marks in order: the start year, months 7 to 12, the end year, then
        // months 1 to 6.
        QVariantList binds{kPeriod.year};
        for (int m = 7; m <= 12; ++m)
            binds << QString::number(m);
        binds << kPeriod.endYear;
        for (int m = 1; m <= 6; ++m)
            binds << QString::number(m);
        // The LEFT JOIN keeps a phone with no usage in the period as one row with empty usage
        // columns. The CAST compares phoneid as text with Usage's phoneid. Ordering by usageid
        // puts each phone's months in stored order.
        c.exec(QStringLiteral(
                   "SELECT p.phoneid, p.alias, u.month, u.year, u.peak FROM Phone p LEFT JOIN Usage u "
                   "ON u.phoneid = CAST(p.phoneid AS TEXT) AND ((u.year = ? AND u.month IN "
                   "(?, ?, ?, ?, ?, ?)) OR (u.year = ? AND u.month IN (?, ?, ?, ?, ?, ?))) "
                   "ORDER BY p.companyid, p.accountid, p.groupid, p.subphoneid, p.phoneid, u.usageid"),
               binds);
        QString current;
        QList<bool> taken;
        while (c.next()) {
            const QString phone = c.text(0);
            // A new phone id starts a row: its alias, "0" in every month column, and no month
            // taken yet.
            if (got.aliases.isEmpty() || phone != current) {
                current = phone;
                got.aliases << c.text(1);
                for (QStringList &column : got.months)
                    column << QStringLiteral("0");
                taken = QList<bool>(kColumns, false);
            }
            if (c.text(3).isEmpty()) continue; // a phone without a month of the period
            const int month = c.text(2).toInt();
            // Maps a month to its column: month 7 of the start year gives 0, month 1 of the end
            // year gives 6, and month 6 gives 11.
            const int k = c.text(3) == kPeriod.year ? month - 7 : month + 5;
            // Only the first row of a month counts, matching the reference's lowest usageid.
            if (taken[k]) continue;
            taken[k] = true;
            got.months[k].last() = c.text(4);
        }
    }
    const double ms = sw.ms();
    using bench::reference::firstDifference;
    // Aliases are compared first, then each month column, stopping at the first difference.
    QString wrong = firstDifference(QStringLiteral("the floor's aliases"), got.aliases, expected.aliases);
    for (int k = 0; wrong.isEmpty() && k < kColumns; ++k)
        wrong = firstDifference(QStringLiteral("the floor's column ") + expected.headings[k], got.months[k],
                                expected.months[k]);
    if (!wrong.isEmpty()) bench::fail(wrong);
    return ms;
}

// Finds a named list in the grid; a missing list stops the bench.
QListWidget *list(QWidget *grid, const QString &name)
{
    auto *l = grid->findChild<QListWidget *>(name);
    if (!l) bench::fail(QStringLiteral("the grid has no ") + name);
    return l;
}

// Describes the first mismatch between the shown grid and the expected one, or returns empty when
// they agree. The checks run in order: aliases, marks, allotments, then each column's heading and
// texts.
QString checkGrid(QWidget *grid, const Grid &expected)
{
    using bench::reference::firstDifference;
    using bench::reference::listTexts;
    QString wrong =
        firstDifference(QStringLiteral("the aliases"), listTexts(list(grid, "List1")), expected.aliases);
    if (wrong.isEmpty())
        wrong = firstDifference(QStringLiteral("the marks"), listTexts(list(grid, "List4")), expected.marks);
    if (wrong.isEmpty())
        wrong = firstDifference(QStringLiteral("the allotments"), listTexts(list(grid, "List3")),
                                expected.allotments);
    for (int k = 0; wrong.isEmpty() && k < kColumns; ++k) {
        const QString heading = grid->findChild<QLabel *>(QStringLiteral("Label2_%1").arg(k))->text();
        if (heading != expected.headings[k])
            wrong =
                QStringLiteral("column %1 is headed %2, not %3").arg(k).arg(heading, expected.headings[k]);
        else
            wrong =
                firstDifference(QStringLiteral("column ") + heading,
                                listTexts(list(grid, QStringLiteral("List2_%1").arg(k))), expected.months[k]);
    }
    return wrong;
}

bench::Row build(bench::Run &run)
{
    // The pools are added before the reference is read, so both the window and the reference see
    // them.
    addPools(run);
    const Grid expected = referenceGrid(run.fixture().databaseFile());
    store::ReportSelection selection;
    selection.scope = {store::ScopeKind::All, QStringLiteral("0"), QStringLiteral("All")};
    selection.period = kPeriod;
    selection.minutes = store::Topic::Peak;
    return bench::ratioRow(run.paired(
                               [&] {
                                   // Each build starts with no other windows open and the
                                   // please-wait window held.
                                   run.closeWindows();
                                   // As "Generate" leaves it when the wait ends.
                                   ui::ShowPleaseWait(QStringLiteral("Generating Report"),
                                                      ui::PleaseWaitClosing::Held, false);
                               },
                               [&] {
                                   const bench::Stopwatch sw;
                                   // A null result means no grid was built, which stops the bench.
                                   GrpUsgDt *grid = GrpUsgDt::openFor(selection);
                                   if (!grid) bench::fail(QStringLiteral("the grid was not built"));
                                   // Timing stops once the alias list, the allotment list and the
                                   // twelve month lists have painted; the mark list is not waited
                                   // on.
                                   QList<QWidget *> views{list(grid, "List1"), list(grid, "List3")};
                                   for (int k = 0; k < kColumns; ++k)
                                       views << list(grid, QStringLiteral("List2_%1").arg(k));
                                   bench::untilPainted(views, [] {});
                                   const double ms = sw.ms();
                                   // The check runs after the time is taken, so it is not counted.
                                   const QString wrong = checkGrid(grid, expected);
                                   if (!wrong.isEmpty()) bench::fail(wrong);
                                   return ms;
                               },
                               [&] { return floorGrid(run, expected); }),
                           4);
}

} // namespace

// The same build runs here on the embedded file and in entry 97 through ODBC; the run's backend
// also decides what FloorConnection opens.
BENCH_ENTRY(96, bench::Backend::Embedded,
            "group activity grid, All, 12 months, {phones} phones, until painted")
{
    return build(run);
}

BENCH_ENTRY(97, bench::Backend::Odbc,
            "group activity grid through ODBC, All, 12 months, {phones} phones, until painted")
{
    return build(run);
}
