// Timings on a working database of 2,000 phones in one account, 60 months of usage each with one
// cost row per usage row, and one open problem per ten phones.
//
//   build/bench/airsteward_bench [runs]      (runs per timing, default 5; the median is printed)
//
// Every timing runs first on the embedded database file, then on the same file behind the SQLite
// ODBC driver. Each run starts from the freshly built database.
//
// Adding a timing: append one entry to the list in timings() below. Its `run` returns the
// milliseconds it measured (wrap plain work in elapsedMs); `prepare` runs untimed before each run.

#include "app/removal_records.h"
#include "data/database.h"
#include "fill_timing.h"
#include "support/fixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using testsupport::Fixture;

namespace {

// Phone count of the working database; timePerPhoneFigures checks the statement's row count
// against it, and the main window fill is told to expect it.
constexpr int kPhones = 2000;
constexpr int kMonths = 60;
// Phone i gets an open problem when i % 10 == 0, so 2,000 phones give 200 (phones 0, 10, …, 1990);
// that equals kPhones / kPhonesPerOpenProblem only because 2,000 divides by 10.
constexpr int kPhonesPerOpenProblem = 10;

// One line of the report: `run` is measured `runs` times and its median printed, and `prepare`
// comes before every run.
struct Timing
{
    const char *name;
    std::function<void()> prepare; // untimed, before each run
    std::function<double()> run;   // the milliseconds measured
};

// nsecsElapsed keeps the fraction of a millisecond: 2,500,000 ns comes out as 2.5.
double elapsedMs(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e6;
}

// Ends the whole bench with exit code 1. std::exit does not unwind the stack, so destructors of
// local objects in main do not run.
[[noreturn]] void fail(const QString &why)
{
    std::fprintf(stderr, "airsteward_bench: %s\n", qPrintable(why));
    std::exit(1);
}

// The query belongs to the connection's database. A statement that does not prepare ends the
// program with the SQL text in the message.
QSqlQuery prepared(data::Connection &c, const QString &sql)
{
    QSqlQuery q(c.db());
    if (!q.prepare(sql)) fail(QStringLiteral("cannot prepare: ") + sql);
    return q;
}

// Binds by position, 0 to n-1, matching the `?` placeholders in order. The same prepared query is
// bound anew and executed for every row, and one failed insert ends the build.
void execBound(QSqlQuery &q, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (!q.exec()) fail(QStringLiteral("an insert failed while building the database"));
}

// The keys the timings need: accId for the per-phone statement, coId for the company removal.
struct Seed
{
    QString coId, accId;
};

// Builds the working database through the current connection settings: one transaction,
// prepared statements.
Seed buildDatabase()
{
    data::Connection c = data::Connection::local();
    // Every insert below runs in this one transaction and lands only when commit is reached.
    data::Transaction t(c);
    Seed s;
    // The new company's key comes back as text, read from the companyid column.
    s.coId = data::AddRowAndReadId(c, "Company", {{"companyname", "Bench Co"}}, "companyid");
    s.accId = data::AddRowAndReadId(
        c, "Account",
        {{"companyid", s.coId}, {"account", "100-200"}, {"service", "Verizon"}, {"billcycle", "15"}},
        "accountid");

    // The five inserts are prepared once and executed for every row of the loop.
    QSqlQuery phone =
        prepared(c, "INSERT INTO Phone (companyid, accountid, alias, phonenumber, dcid, pkmins, "
                    "opkmins, m2mins, groupid, subphoneid) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    QSqlQuery feature =
        prepared(c, "INSERT INTO Feature (phoneid, voicemail, callerid, roaming, insurance, web, "
                    "textmessaging, roadsideassist, callrestrictions) "
                    "VALUES (?, '0', '0', '0', '0', '0', '0', '0', '0')");
    QSqlQuery cost =
        prepared(c, "INSERT INTO Cost (phoneid, companyid, accountid, month, year, amount, type, "
                    "description) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    QSqlQuery usage =
        prepared(c, "INSERT INTO Usage (phoneid, companyid, month, year, costid, peak, offpeak, m2m) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    QSqlQuery problem =
        prepared(c, "INSERT INTO Problem (phoneid, companyid, month, year, description, solved, "
                    "fix, costid) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    const QString service = QStringLiteral("Service");
    const QString na = QStringLiteral("NA");
    for (int i = 0; i < kPhones; ++i) {
        // Every fourth phone gets a group from 1 + i % 100, and the rest get "0": i = 8 gives "9",
        // i = 5 gives "0". The groups are therefore 1, 5, …, 97.
        const QString group = i % 4 == 0 ? QString::number(1 + i % 100) : QStringLiteral("0");
        execBound(phone, {s.coId, s.accId, QStringLiteral("User %1").arg(i),
                          QStringLiteral("555-01-%1").arg(i), na, QStringLiteral("500"),
                          QStringLiteral("1000"), QStringLiteral("0"), group, QString::number(i % 7)});
        // Kept as text, because Usage, Cost, Problem and Feature are joined to Phone through
        // CAST(p.phoneid AS TEXT).
        const QString phoneId = QString::number(phone.lastInsertId().toLongLong());
        execBound(feature, {phoneId});
        for (int m = 0; m < kMonths; ++m) {
            // m runs from 0 to 59. m = 0 gives 7/2021, m = 6 gives 1/2022 and m = 59 gives 6/2026,
            // so each phone has July 2021 to June 2026.
            const QString month = QString::number(1 + (m + 6) % 12);
            const QString year = QString::number(2021 + (m + 6) / 12);
            execBound(cost, {phoneId, s.coId, s.accId, month, year, QStringLiteral("45.00"), service, na});
            // The cost key is read before the usage insert so that the usage row refers to its own
            // cost row.
            const QString costId = QString::number(cost.lastInsertId().toLongLong());
            // The peak is (i*37 + m*11) % 900, so 0 to 899, with ".5" added when (i + m) % 5 == 0.
            // For example, i = 2 and m = 3 give 107 and then "107.5", while i = 1 and m = 1 give
            // "48".
            const QString peak = (i + m) % 5 == 0 ? QStringLiteral("%1.5").arg((i * 37 + m * 11) % 900)
                                                  : QString::number((i * 37 + m * 11) % 900);
            execBound(usage, {phoneId, s.coId, month, year, costId, peak, QStringLiteral("120"),
                              QStringLiteral("30")});
        }
        // Solved is "No", the value the per-phone statement binds for its open-problem count.
        if (i % kPhonesPerOpenProblem == 0)
            execBound(problem, {phoneId, s.coId, QStringLiteral("6"), QStringLiteral("2026"),
                                QStringLiteral("Cracked screen"), QStringLiteral("No"), na, na});
    }
    t.commit();
    return s;
}

// The main window's per-phone figures in one statement: usage rows, the sum of the peak minutes
// and the open problems of every phone of the account. The peak sum reads each text as a plain
// number, a floor for the main window's own reading of leading numbers.
const char *kPerPhoneFigures =
    "SELECT p.phoneid, COUNT(u.usageid), COALESCE(SUM(CAST(u.peak AS REAL)), 0), "
    "(SELECT COUNT(*) FROM Problem r WHERE r.phoneid = CAST(p.phoneid AS TEXT) AND r.solved = ?) "
    "FROM Phone p LEFT JOIN Usage u ON u.phoneid = CAST(p.phoneid AS TEXT) "
    "WHERE p.accountid = ? "
    "GROUP BY p.phoneid, p.groupid, p.subphoneid "
    "ORDER BY p.groupid, p.subphoneid";

// The timing covers opening the connection, the statement and reading every row. The checks come
// after it, untimed, and end the bench when they fail: 2,000 phones, 120,000 usage rows, 200 open
// problems and a positive peak sum.
double timePerPhoneFigures(const QString &accId)
{
    int phones = 0;
    qlonglong usageRows = 0;
    qlonglong open = 0;
    double peakSum = 0;
    const double ms = elapsedMs([&] {
        data::Connection c = data::Connection::local();
        // The values follow the placeholders in order: "No" for r.solved, then the account for
        // p.accountid.
        QSqlQuery q = c.exec(kPerPhoneFigures, {QStringLiteral("No"), accId});
        while (q.next()) {
            ++phones;
            usageRows += q.value(1).toLongLong();
            peakSum += q.value(2).toDouble();
            open += q.value(3).toLongLong();
        }
    });
    // Because of the LEFT JOIN, a phone without usage still comes back with a count of 0, so this
    // check also requires that every usage row found its phone.
    if (phones != kPhones || usageRows != qlonglong(kPhones) * kMonths ||
        open != kPhones / kPhonesPerOpenProblem || peakSum <= 0)
        fail(QStringLiteral("the per-phone statement gave %1 phones, %2 usage rows, %3 open problems")
                 .arg(phones)
                 .arg(usageRows)
                 .arg(open));
    return ms;
}

// Only the removal call is timed. The working database holds this single company, so afterwards
// every listed table must count "0", compared as the text the scalar query returns.
double timeCompanyRemoval(const QString &coId)
{
    const double ms = elapsedMs([&] { app::removeCompany(coId); });
    data::Connection c = data::Connection::local();
    for (const char *table : {"Phone", "Usage", "Cost", "Problem", "Feature", "Account", "Company"})
        if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)) != QLatin1String("0"))
            fail(QStringLiteral("the company removal left rows in ") + QLatin1String(table));
    return ms;
}

// The lambdas capture by value because they are called after this function has returned.
std::vector<Timing> timings(const QString &dbFile, const QString &seedFile, const Seed &seed)
{
    // Runs before every run: it replaces the fixture's file with the seed copy, so each run sees
    // the full database even after an earlier run removed the company.
    const auto restore = [dbFile, seedFile] {
        QFile::remove(dbFile);
        if (!QFile::copy(seedFile, dbFile)) fail(QStringLiteral("cannot restore the built database"));
    };
    // Order matters: the first entry's median is the baseline of each backend's ratio column.
    return {
        {"per-phone figures, one statement", restore, [seed] { return timePerPhoneFigures(seed.accId); }},
        {"main window fill", restore, [] { return timeMainWindowFill(kPhones); }},
        {"remove the company", restore, [seed] { return timeCompanyRemoval(seed.coId); }},
    };
}

// Takes a copy so the sort leaves the caller's vector alone. {3, 1, 2} gives 2 and {4, 1, 3, 2}
// gives (2 + 3) / 2 = 2.5. runs is at least 1, so v is never empty here.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    // An offscreen platform lets the main window fill run without a display, unless a platform was
    // already set.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Text that is not a number reads as 0 and is raised to 1, so "abc" and "0" both give one run,
    // while "7" gives seven.
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;

    // Holds the seed file for both backends, and lives until main returns.
    QTemporaryDir seedDir;
    const QString seedFile = seedDir.filePath(QStringLiteral("seed.sqlite"));
    Seed seed;
    {
        // The database is built into this fixture's file and copied to the seed before the block
        // ends and the fixture goes away.
        Fixture fx;
        double ms = 0;
        try {
            ms = elapsedMs([&] { seed = buildDatabase(); });
        } catch (const data::DbError &e) {
            fail(QStringLiteral("building the database failed: ") + QString::fromUtf8(e.what()));
        }
        if (!QFile::copy(fx.databaseFile(), seedFile)) fail(QStringLiteral("cannot keep the built database"));
        // The counts are printed from the constants; the check in timePerPhoneFigures is what
        // confirms them.
        std::printf("working database: %d phones in one account, %d usage and %d cost rows, %d open problems "
                    "(built in %.0f ms)\n",
                    kPhones, kPhones * kMonths, kPhones * kMonths, kPhones / kPhonesPerOpenProblem, ms);
    }
    std::printf("median of %d runs, in ms; the ratio is to the first timing of the same backend\n\n", runs);
    std::printf("%-9s %-36s %10s %8s\n", "backend", "timing", "median", "ratio");

    for (const auto &[backendName, backend] :
         {std::pair{"embedded", Fixture::Backend::Embedded}, std::pair{"odbc", Fixture::Backend::Odbc}}) {
        // Each backend gets its own fixture, and restore copies the seed into that fixture's file.
        auto fx = std::make_unique<Fixture>(backend);
        // Reset for each backend, so ratios compare timings only within the same backend.
        double first = 0;
        for (const Timing &t : timings(fx->databaseFile(), seedFile, seed)) {
            std::vector<double> ms;
            for (int i = 0; i < runs; ++i) {
                t.prepare();
                try {
                    ms.push_back(t.run());
                } catch (const data::DbError &e) {
                    fail(QStringLiteral("%1 failed: %2")
                             .arg(QLatin1String(t.name), QString::fromUtf8(e.what())));
                }
            }
            const double m = median(ms);
            if (first == 0) first = m;
            std::printf("%-9s %-36s %10.1f %7.1fx\n", backendName, t.name, m, m / first);
            // Each line is flushed as soon as its timing ends, so partial results show during long
            // runs.
            std::fflush(stdout);
        }
    }
    return 0;
}
