// The accessory cart's order: a cart of 50 lines placed, its Cost rows and the dealer's row
// written in one unit of work.

#include "bench.h"
#include "dealer_floor.h"
#include "floor.h"

#include "app/frmMain.h"
#include "data/clock.h"
#include "data/database.h"
#include "data/money.h"
#include "data/values.h"
#include "dealer_link/FrmAccessories.h"
#include "ui_common/window_registry.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>

namespace {

// fillCart needs more users than this, and picks users only from index 1 onward.
const int Lines = 50;

// What the order must store: each line's Cost row, and the order text built from the phones'
// models as stored.
struct Expected
{
    // Kept in cart order, which the Cost check compares against rows ordered by costid, so list
    // order matters as well as content.
    QList<QStringList> costs; // phoneid, amount, description
    QString orderText;
};

// Fills the cart as the user would: a quantity, a user, an accessory, "Add To Cart".
Expected fillCart(bench::Run &run, FrmAccessories *cart)
{
    auto *quantity = cart->findChild<QLineEdit *>(QStringLiteral("Text1"));
    auto *users = cart->findChild<QComboBox *>(QStringLiteral("Combo1"));
    auto *accessories = cart->findChild<QComboBox *>(QStringLiteral("Combo2"));
    // Accessories 1 and 2 are picked, so the accessory list needs at least three entries.
    if (users->count() <= Lines || accessories->count() < 3)
        bench::fail(QStringLiteral("the cart's pickers are short"));
    Expected e;
    for (int i = 0; i < Lines; ++i) {
        // Example: with 101 users, i = 3 gives 1 + 111 % 100 = 12; index 0 is never chosen.
        const int user = 1 + i * 37 % (users->count() - 1);
        const int accessory = 1 + i % 2;
        quantity->setText(QString::number(1 + i % 4));
        users->setCurrentIndex(user);
        // setCurrentIndex does not emit activated, which QComboBox sends only on a user's pick, so
        // it is emitted by hand for the form's handlers to run.
        emit users->activated(user);
        accessories->setCurrentIndex(accessory);
        emit accessories->activated(accessory);
        // The click runs on this thread before returning, and the line read next is taken as the
        // one it appended.
        QMetaObject::invokeMethod(cart, "Command1_Click", Qt::DirectConnection);
        const dealer_link::CartLine &line = cart->cart().last();
        e.costs << QStringList{line.phoneId, data::AmountText(line.price),
                               dealer_link::costDescription(line)};
        // The model comes from the stored Phone row, so the expected text follows the database,
        // not the form.
        const QString model = run.fixture()
                                  .rows(QStringLiteral("SELECT model FROM Phone WHERE phoneid = ?"),
                                        {line.phoneId.toLongLong()})
                                  .value(0)
                                  .value(0);
        e.orderText += line.quantity + ',' + line.name + ',' + line.type + ',' + model + ';';
    }
    e.orderText = data::stripstring(e.orderText);
    return e;
}

// The plainest writes of the same rows: the models in one SELECT, 50 inserts and the dealer's
// insert, in one transaction.
double floorOrder(bench::Run &run, const QList<dealer_link::CartLine> &lines, const Expected &expected)
{
    const bench::Stopwatch sw;
    QString text;
    {
        // The dealer connection is separate: its insert is not inside the begin/commit of c.
        bench::FloorConnection c(run);
        bench::FloorConnection dealer(data::dealerConnectionText());
        QStringList marks;
        QVariantList keys;
        for (const dealer_link::CartLine &l : lines) {
            marks << QStringLiteral("?");
            keys << l.phoneId.toLongLong();
        }
        // One placeholder per line; a phone picked twice yields one hash entry, which both lines
        // read.
        c.exec(QStringLiteral("SELECT phoneid, model FROM Phone WHERE phoneid IN (%1)").arg(marks.join(',')),
               keys);
        QHash<QString, QString> models;
        while (c.next())
            models.insert(c.text(0), c.text(1));
        // Read once, so all 50 Cost rows carry the same month and year.
        const QDate today = data::clock::today();
        c.begin();
        for (const dealer_link::CartLine &l : lines) {
            c.exec(
                QStringLiteral("INSERT INTO Cost (phoneid, companyid, accountid, month, year, amount, type, "
                               "description) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {l.phoneId, run.db.coId, run.db.accId, QString::number(today.month()),
                 QString::number(today.year()), data::AmountText(l.price), QStringLiteral("Accessory"),
                 dealer_link::costDescription(l)});
            text += l.quantity + ',' + l.name + ',' + l.type + ',' + models.value(l.phoneId) + ';';
        }
        dealer.exec(
            QStringLiteral("INSERT INTO DLRMessage (CompanyID, DealerID, Type, Header, Omsg, Odate, RMsg, "
                           "Rdate) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {run.db.coId, QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("Accessory Order"),
             data::stripstring(text), data::clock::generalDateText(data::clock::now()), QStringLiteral("NA"),
             QStringLiteral("NA")});
        c.commit();
    }
    // Read after the block, so closing both connections is part of the floor's time.
    const double ms = sw.ms();
    // The check lies outside the timing.
    if (data::stripstring(text) != expected.orderText)
        bench::fail(QStringLiteral("the order's floor differs from the stored phones"));
    return ms;
}

} // namespace

BENCH_ENTRY(91, bench::Backend::Embedded, "accessory order, 50 lines")
{
    bench::Row skipped;
    // Without a dealer server the entry returns the skipped row and times nothing.
    if (!bench::useDealerServer(run, &skipped)) return skipped;
    frmMain *main = nullptr;
    QPointer<FrmAccessories> cart;
    Expected expected;
    QList<dealer_link::CartLine> lines;
    // The bound is 4 times the floor.
    const auto row = bench::ratioRow(
        run.paired(
            [&] {
                // The main window is built on the first prepare and reused by later ones.
                if (!main) main = bench::filledMainWindow(run);
                // The floor also writes Accessory Cost rows; because each timing of the path is
                // preceded by this delete, only the click's rows reach the Cost check.
                run.fixture().run(QStringLiteral("DELETE FROM Cost WHERE type = 'Accessory'"));
                if (run.fixture().count(QStringLiteral("Dealer")) == 0)
                    run.fixture().addDealer("1", "Bench Dealer");
                if (run.fixture().count(QStringLiteral("Accessory")) == 0)
                    run.fixture().run(QStringLiteral(
                        "INSERT INTO Accessory (name, description, price, type) VALUES ('CLA', 'Car Lighter "
                        "Adapter', "
                        "'6.99', 'A'), ('Kid''s Case', 'Leather Carrying Case', '12.49', 'A')"));
                data::Connection dealer = data::Connection::dealer();
                // Cleared so the Omsg query reads only the message this run's click writes.
                dealer.exec(QStringLiteral("DELETE FROM DLRMessage"));
                // A fresh window each prepare, so each run fills and orders a cart of its own.
                cart = ui::openWindow<FrmAccessories>();
                bench::showAndSettle(cart);
                expected = fillCart(run, cart);
                // Copied in the untimed prepare so the floor writes the same lines.
                lines = cart->cart();
            },
            [&] {
                auto &dialogs = run.fixture().dialogs;
                dialogs.answerYes();
                const bench::Stopwatch sw;
                // Only the click is timed; the dialogs are answered by the fixture.
                QMetaObject::invokeMethod(cart, "Command4_Click", Qt::DirectConnection);
                const double ms = sw.ms();
                const QStringList texts = dialogs.takeTexts();
                // value(1) reads the second text shown, and an empty string if fewer were shown.
                if (texts.value(1) != QLatin1String("Order Has Been Placed, Thank You..."))
                    bench::fail(QStringLiteral("the order was not placed: ") +
                                texts.join(QLatin1String(" / ")));
                QList<QStringList> stored =
                    run.fixture().rows(QStringLiteral("SELECT phoneid, amount, description FROM Cost WHERE "
                                                      "type = 'Accessory' ORDER BY costid"));
                if (stored != expected.costs)
                    bench::fail(QStringLiteral("the order's Cost rows differ from the cart"));
                data::Connection dealer = data::Connection::dealer();
                if (dealer.scalar(QStringLiteral("SELECT Omsg FROM DLRMessage")) != expected.orderText)
                    bench::fail(QStringLiteral("the order's text differs from the stored phones"));
                // Deferred deletions run now, so windows removed by the click are freed before the
                // next run.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return ms;
            },
            [&] { return floorOrder(run, lines, expected); }),
        4);
    // Also fails the bench if any window showed a box unasked.
    run.closeWindows();
    return row;
}
