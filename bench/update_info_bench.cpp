// The information update's "Update Accessory List": the dealer's catalogue of 5,000 rows read from
// the dealer test server and put in place of the local one, in one transaction. The floor reads
// the same rows with one plain SELECT and stores them with one prepared single-row INSERT run per
// row, in one transaction.

#include "bench.h"
#include "floor.h"

#include "data/database.h"
#include "dealer_link/UpdateInfo.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTimer>

namespace {

constexpr int kDealerRows = 5000;

using Catalogue = QList<QStringList>; // name, description, price, type, in order

// The dealer's catalogue: 5,000 rows for dealer 1 among 500 of another dealer, with apostrophes,
// characters outside ASCII, long descriptions (read again in parts), NULLs and odd prices.
void fillDealerCatalogue(bench::Run &run)
{
    data::Connection dealer = run.fixture().dealerDirect();
    dealer.exec(QStringLiteral(
        "INSERT INTO Accessory (DealerID, name, description, price, type) "
        "SELECT CASE WHEN g % 11 = 0 THEN 2 ELSE 1 END, "
        "'Item ' || g || CASE WHEN g % 7 = 0 THEN ' O''Brien''s' WHEN g % 13 = 0 THEN ' Größe 主' "
        "ELSE '' END, "
        "CASE WHEN g % 17 = 0 THEN repeat('A long description ', 30) WHEN g % 19 = 0 THEN NULL "
        "ELSE 'Accessory number ' || g END, "
        "CASE WHEN g % 5 = 0 THEN ' ' || (g % 100) || '.95' ELSE (g % 100) || '.99' END, "
        "CASE WHEN g % 3 = 0 THEN 'P' ELSE 'A' END "
        "FROM generate_series(1, 5500) AS g"));
}

const QString kDealerSelect =
    QStringLiteral("SELECT name, description, price, type FROM Accessory WHERE DealerID = ?");

Catalogue readDealer(bench::FloorConnection &dealer, const QString &dealerId)
{
    Catalogue rows;
    dealer.exec(kDealerSelect, {dealerId.toLongLong()});
    while (dealer.next())
        rows << QStringList{dealer.text(0), dealer.text(1), dealer.text(2), dealer.text(3)};
    return rows;
}

Catalogue readLocal(bench::Run &run)
{
    bench::FloorConnection c(run);
    c.exec(QStringLiteral("SELECT name, description, price, type FROM Accessory ORDER BY accessoryid"));
    Catalogue rows;
    while (c.next())
        rows << QStringList{c.text(0), c.text(1), c.text(2), c.text(3)};
    return rows;
}

// The plainest refresh of the same catalogue: the dealer's rows in one SELECT through bare ODBC
// calls, then stored locally as below.
double floorRefresh(bench::Run &run, const QString &dealerId, const Catalogue &expected)
{
    {
        bench::FloorConnection c(run); // untimed: the floor stores into an empty table
        c.exec(QStringLiteral("DELETE FROM Accessory"));
    }
    const bench::Stopwatch sw;
    Catalogue rows;
    {
        bench::FloorConnection dealer(data::dealerConnectionText());
        rows = readDealer(dealer, dealerId);
    }
    {
        // One insert prepared once and run per row, in one transaction: the fastest plain way on
        // both backends (a statement of many rows binds its values slower through Qt's SQLite
        // driver, and reads no faster through ODBC).
        bench::FloorConnection c(run);
        c.begin();
        c.prepare(QStringLiteral("INSERT INTO Accessory (name, description, price, type) VALUES (?, ?, ?, ?)"));
        for (const QStringList &row : rows)
            c.run({row[0], row[1], row[2], row[3]});
        c.commit();
    }
    const double ms = sw.ms();
    if (rows != expected) bench::fail(QStringLiteral("the catalogue's floor read other rows"));
    return ms;
}

bench::Row refresh(bench::Run &run)
{
    QString why;
    if (!run.fixture().useDealerServer(&why)) bench::fail(why);
    fillDealerCatalogue(run);
    if (run.fixture().rows(QStringLiteral("SELECT dealerid FROM Dealer")).isEmpty())
        run.fixture().addDealer(QStringLiteral("1"), QStringLiteral("Bench Dealer"));

    UpdateInfo *w = UpdateInfo::openFor(
        {run.db.coId, run.db.accId, QStringLiteral("Bench Co"), QStringLiteral("100-200")});
    w->findChild<QTimer *>(QStringLiteral("Timer1"))->stop();
    QMetaObject::invokeMethod(w, "Timer1_Timer", Qt::DirectConnection);
    bench::showAndSettle(w);
    const QString dealerId = w->findChild<QLabel *>(QStringLiteral("DlrID"))->text();
    Catalogue expected;
    {
        bench::FloorConnection dealer(data::dealerConnectionText());
        expected = readDealer(dealer, dealerId);
    }
    if (expected.size() != kDealerRows)
        bench::fail(QStringLiteral("the dealer holds %1 catalogue rows for the id").arg(expected.size()));
    auto *button = w->findChild<QAbstractButton *>(QStringLiteral("Command3"));

    const auto timings =
        run.paired([&] {},
                   [&] {
                       const bench::Stopwatch sw;
                       button->click();
                       const double ms = sw.ms();
                       const QStringList boxes = run.fixture().dialogs.takeTexts();
                       if (boxes != QStringList{QStringLiteral("Update Complete!")})
                           bench::fail(QStringLiteral("the catalogue refresh said: ") + boxes.join('|'));
                       if (readLocal(run) != expected)
                           bench::fail(QStringLiteral("the local catalogue differs from the dealer's rows"));
                       return ms;
                   },
                   [&] { return floorRefresh(run, dealerId, expected); });
    run.closeWindows();
    return bench::ratioRow(timings, 4);
}

} // namespace

BENCH_ENTRY(90, bench::Backend::Embedded, "catalogue refresh, 5,000 dealer rows")
{
    return refresh(run);
}

BENCH_ENTRY(91, bench::Backend::Odbc, "catalogue refresh through ODBC, 5,000 dealer rows")
{
    return refresh(run);
}
