// The message centre's retrieve: the current company's messages read from the dealer, each
// stored locally and then deleted at the dealer, until the list has painted them.

#include "bench.h"
#include "dealer_floor.h"
#include "floor.h"
#include "reference.h"

#include "app/frmMain.h"
#include "data/database.h"
#include "dealer_link/FrmMessages.h"
#include "ui_common/window_registry.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QListWidget>

namespace {

// Holds what the list should show after a retrieve, built from the same loop that writes the
// dealer's rows.
struct Dealt
{
    // Each line is the reply date when there is a reply, else the original date, then three spaces
    // and the header without the blanks stored around it, so the retrieve must trim the header to
    // match.
    QStringList lines; // as the list shows them
};

// The dealer's rows for the company: blanks around the texts, a reply now and then.
Dealt fillDealer(const QString &coId, int messages)
{
    Dealt d;
    data::Connection dealer = data::Connection::dealer();
    // Clears the dealer's rows of every company, not only this one, so the later whole-table
    // COUNT(*) check sees nothing but this fill.
    dealer.exec(QStringLiteral("DELETE FROM USRMessage"));
    data::Transaction t(dealer);
    QList<QVariantList> rows;
    for (int i = 0; i < messages; ++i) {
        // Every fifth message, starting with the first, carries a reply: 200 of 1,000.
        const bool reply = i % 5 == 0;
        const QString header = QStringLiteral("Note %1 about the plan").arg(i);
        // Day and minute cycle with the index: i = 61 gives day 1 + 61 % 28 = 6 and minute 61 % 60
        // = 1, padded to "01", so "6/6/26 9:01:00 AM".
        const QString odate =
            QStringLiteral("6/%1/26 9:%2:00 AM").arg(1 + i % 28).arg(i % 60, 2, 10, QLatin1Char('0'));
        const QString rdate = QStringLiteral("6/%1/26 3:00:00 PM").arg(1 + i % 28);
        rows << QVariantList{coId, QLatin1Char(' ') + header + QLatin1Char(' '),
                             QStringLiteral("Text of note %1").arg(i), odate,
                             reply ? QStringLiteral("Answer %1").arg(i) : QStringLiteral("NA"),
                             reply ? rdate : QStringLiteral("NA")};
        // A message without a reply stores "NA" in both reply columns, and its line falls back to
        // the original date.
        d.lines << (reply ? rdate : odate) + QStringLiteral("   ") + header;
    }
    // Every row is bound through one execEach inside the transaction opened above, and it becomes
    // visible only at the commit below.
    dealer.execEach(QStringLiteral("INSERT INTO USRMessage (CompanyID, header, OMsg, Odate, RMsg, RDate) VALUES "
                                   "(?, ?, ?, ?, ?, ?)"),
                    rows);
    t.commit();
    return d;
}

// The dealer returns its rows in an order of its own: the lines are compared as a set.
QString sameLines(const QString &what, QStringList shown, QStringList expected)
{
    // The lists arrive by value, so sorting them leaves the callers' lists in their order.
    shown.sort();
    expected.sort();
    return bench::reference::firstDifference(what, shown, expected);
}

// The plainest moving of the same rows: one SELECT and one DELETE at the dealer through bare ODBC
// calls, as every floor reads, and one prepared single-row insert run per row locally, in one
// transaction (a statement of every row binds its values far slower).
double floorRetrieve(bench::Run &run, const Dealt &expected, int messages)
{
    // The local table is emptied before the clock starts, so the count check below equals
    // `messages` and the clearing is not timed.
    run.fixture().run(QStringLiteral("DELETE FROM Message"));
    const bench::Stopwatch sw;
    QStringList got;
    {
        QList<QStringList> rows;
        bench::FloorConnection dealer(data::dealerConnectionText());
        dealer.exec(
            QStringLiteral("SELECT header, OMsg, Odate, RMsg, RDate FROM USRMessage WHERE CompanyID = ?"),
            {run.db.coId});
        while (dealer.next()) {
            QStringList row;
            // Trimming every column removes the blanks that fillDealer puts around the header.
            for (int i = 0; i < 5; ++i)
                row << dealer.text(i).trimmed();
            // Column 3 is RMsg. When it is "NA" the line takes Odate (column 2), otherwise RDate
            // (column 4), the same rule fillDealer uses for the expected lines.
            got << (row.at(3) == QLatin1String("NA") ? row.at(2) : row.at(4)) + QStringLiteral("   ") +
                       row.at(0);
            rows << row;
        }
        // The local inserts go through a second connection while the dealer's rows are already
        // held in memory.
        bench::FloorConnection c(run);
        c.begin();
        c.prepare(QStringLiteral("INSERT INTO Message (header, OMsg, ODate, RMsg, RDate) VALUES (?, ?, ?, ?, ?)"));
        for (const QStringList &row : rows)
            c.run({row.at(0), row.at(1), row.at(2), row.at(3), row.at(4)});
        c.commit();
        // The dealer's rows are deleted only after the local commit, and the delete is still
        // inside the timed block.
        dealer.exec(QStringLiteral("DELETE FROM USRMessage WHERE CompanyID = ?"), {run.db.coId});
    }
    // The time is taken before the checks, so comparing and counting are not timed.
    const double ms = sw.ms();
    const QString wrong = sameLines(QStringLiteral("the retrieve's floor"), got, expected.lines);
    if (!wrong.isEmpty()) bench::fail(wrong);
    if (run.fixture().count(QStringLiteral("Message")) != messages)
        bench::fail(QStringLiteral("the retrieve's floor stored the wrong number of messages"));
    return ms;
}

// Skips with the row that useDealerServer fills when no dealer server is available. Otherwise it
// pairs three steps: a set-up, the window's timed retrieve, and the floor's timed retrieve.
bench::Row retrieveRow(bench::Run &run, int messages)
{
    bench::Row skipped;
    if (!bench::useDealerServer(run, &skipped)) return skipped;
    Dealt expected;
    frmMain *main = nullptr;
    FrmMessages *centre = nullptr;
    const auto row = bench::ratioRow(
        run.paired(
            [&] {
                // The main window is made once and kept across rounds; only the message centre is
                // reopened.
                if (!main) main = bench::filledMainWindow(run);
                if (centre) centre->close();
                // Flushing deferred deletes makes the closed centre go away before the next one
                // opens, so findChild on the new window cannot reach the old list.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                run.fixture().run(QStringLiteral("DELETE FROM Message"));
                // The dealer is refilled every round because the previous retrieve deleted its
                // rows.
                expected = fillDealer(run.db.coId, messages);
                centre = ui::openWindow<FrmMessages>();
                bench::showAndSettle(centre);
            },
            [&] {
                auto *list = centre->findChild<QListWidget *>(QStringLiteral("List1"));
                // The timing covers Retrieve_Click, called directly on this thread, until the list
                // has painted.
                const double ms = bench::untilPainted({list}, [&] {
                    QMetaObject::invokeMethod(centre, "Retrieve_Click", Qt::DirectConnection);
                });
                QStringList shown;
                for (int i = 0; i < list->count(); ++i)
                    shown << list->item(i)->text();
                const QString wrong = sameLines(QStringLiteral("the retrieved list"), shown, expected.lines);
                if (!wrong.isEmpty()) bench::fail(wrong);
                // Label4 must show the number of messages retrieved.
                if (centre->findChild<QLabel *>(QStringLiteral("Label4"))->text() !=
                    QString::number(messages))
                    bench::fail(QStringLiteral("the retrieve's count is wrong"));
                data::Connection dealer = data::Connection::dealer();
                // The whole dealer table must be empty. That holds only because fillDealer cleared
                // every company's rows.
                if (dealer.scalar(QStringLiteral("SELECT COUNT(*) FROM USRMessage")) != QLatin1String("0"))
                    bench::fail(QStringLiteral("the retrieve left rows at the dealer"));
                if (run.fixture().count(QStringLiteral("Message")) != messages)
                    bench::fail(QStringLiteral("the retrieve stored the wrong number of messages"));
                return ms;
            },
            [&] {
                // The floor also refills the dealer first, since whichever retrieve ran before it
                // emptied the dealer.
                expected = fillDealer(run.db.coId, messages);
                return floorRetrieve(run, expected, messages);
            }),
        4);
    // Windows are closed once, after every round has run.
    run.closeWindows();
    return row;
}

} // namespace

BENCH_ENTRY(90, bench::Backend::Embedded, "message centre retrieve, 1,000 messages")
{
    return retrieveRow(run, 1000);
}

BENCH_ENTRY(90, bench::Backend::Embedded, "message centre retrieve, 10,000 messages")
{
    return retrieveRow(run, 10000);
}
