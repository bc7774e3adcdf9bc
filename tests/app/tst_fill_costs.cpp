/*
 * Seeds a company with a few phones and then with many, runs one window path on each, and compares
 * what the runs cost. One cost is the database statements counted by
 * data::Connection::statementsRun; the other is the sizeHint calls a counting delegate sees in
 * each named list. Each run gets a fresh Fixture and stops the window's timer, so the fill happens
 * only when the test invokes it, and every window is closed afterwards. cleanup verifies the last
 * fixture before dropping it.
 */
#include "app/frmMain.h"
#include "data/database.h"
#include "monthly/Expense.h"
#include "monthly/MoUpdate.h"
#include "setup/Aliases.h"
#include "support/fixture.h"
#include "support/gui.h"

#include <QPushButton>
#include <QStyledItemDelegate>
#include <QtTest>

using namespace testsupport;

// What the windows' fills cost, counted rather than timed: the statements a fill or a removal
// runs do not grow with its rows (no query per row), and a list measures none of its rows again
// as rows are added (a list that did made the set-up's phone step slower with every phone).
class tst_fill_costs : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void statementsDoNotGrowWithRows_data();
    void statementsDoNotGrowWithRows();
    void listsDoNotMeasureEveryRow_data();
    void listsDoNotMeasureEveryRow();
    void phoneStepMeasuresNoMoreWithMorePhones();

private:
    std::unique_ptr<Fixture> fx;
};

namespace {

struct Seeded
{
    QString co, acc, firstPhone;
};

// A company with one account of `phones` phones, each with three months of minutes and costs
// and an open problem; the first phone has `phones` more charges in its ledger.
Seeded seed(Fixture &fx, int phones)
{
    Seeded s;
    s.co = fx.addCompany("Co");
    s.acc = fx.addAccount(s.co, "100-200");
    for (int i = 0; i < phones; ++i) {
        Fixture::PhoneRow p;
        p.companyId = s.co;
        p.accountId = s.acc;
        p.alias = QStringLiteral("User %1").arg(i);
        p.phonenumber = "555-123-4567";
        // Group ids cycle through "0", "1" and "2", so the seeded phones mix different group ids.
        p.groupid = QString::number(i % 3);
        const QString id = fx.addPhone(p);
        if (i == 0) s.firstPhone = id;
        // Months 4 to 6 of 2026 each get a cost and a Usage row tied to that cost.
        for (int m = 4; m <= 6; ++m) {
            const QString cost = fx.addCost(id, s.co, s.acc, QString::number(m), "2026", "45.00");
            fx.addUsage(id, s.co, QString::number(m), "2026", "120", "0", "0", cost);
        }
        fx.addProblem(id, s.co, "6", "2026", "Cracked screen");
        fx.addCost(s.firstPhone, s.co, s.acc, "1", "2025", "3.50", "Accessory");
    }
    return s;
}

frmMain *mainWindowHeldBack()
{
    frmMain *main = ui::openWindow<frmMain>();
    // Stopping Timer3 keeps the window from filling on its own, so only the fill the test invokes
    // is counted.
    main->findChild<QTimer *>("Timer3")->stop();
    main->show();
    return main;
}

void fill(QObject *window, const char *tick)
{
    // DirectConnection runs the named slot at once on this thread, so its statements land between
    // the before and after counts.
    QMetaObject::invokeMethod(window, tick, Qt::DirectConnection);
}

enum class Path { Fill, CompanyChoice, MonthlyUpdate, Ledger, RemoveCompany, RemoveAccount };

// The statements one run of the path costs on a database seeded with `phones` phones.
quint64 statementsOf(Path path, Fixture &fx, int phones)
{
    const Seeded s = seed(fx, phones);
    std::function<void()> run;
    switch (path) {
    case Path::Fill: {
        frmMain *main = mainWindowHeldBack();
        run = [main] { fill(main, "Timer3_Timer"); };
        break;
    }
    case Path::CompanyChoice: {
        frmMain *main = mainWindowHeldBack();
        // The window is filled beforehand, so the count covers the company choice alone.
        fill(main, "Timer3_Timer");
        run = [main] { emit control<QComboBox>(main, "Combo1")->activated(0); };
        break;
    }
    case Path::MonthlyUpdate: {
        MoUpdate *w = MoUpdate::openFor({s.co, s.acc, "Co", "100-200"});
        w->findChild<QTimer *>("Timer1")->stop();
        run = [w] { fill(w, "Timer1_Timer"); };
        break;
    }
    case Path::Ledger: {
        ui::PhoneContext phone;
        phone.CoID = s.co;
        phone.AccID = s.acc;
        phone.PhoneID = s.firstPhone;
        Expense *w = Expense::openFor(phone);
        w->findChild<QTimer *>("Timer1")->stop();
        run = [w] { fill(w, "Timer1_Timer"); };
        break;
    }
    case Path::RemoveCompany:
    case Path::RemoveAccount: {
        frmMain *main = mainWindowHeldBack();
        fill(main, "Timer3_Timer");
        // The removal asks for confirmation; the yes is queued before the count so the removal
        // goes ahead.
        fx.dialogs.answerYes();
        const char *action = path == Path::RemoveCompany ? "RemoveCo" : "RemoveAcc";
        run = [main, action] { control<QAction>(main, action)->trigger(); };
        break;
    }
    }
    // The count is taken just around run(), so seeding and opening windows add nothing to the
    // result.
    const quint64 before = data::Connection::statementsRun();
    run();
    const quint64 spent = data::Connection::statementsRun() - before;
    fx.dialogs.take(); // the monthly update says the month is done; a removal asks first
    ui::closeAllWindows();
    // Closed windows are deleted later; delivering the deferred deletes now keeps them from
    // outliving this fixture.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return spent;
}

// Counts how often a list has a row measured.
class CountingDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Every call counts, including repeat calls for the same row, since sizeHint is how a list
    // measures a row.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        ++measured;
        return QStyledItemDelegate::sizeHint(option, index);
    }
    // mutable because sizeHint is a const override.
    mutable int measured = 0;
};

// Gives every list of the window a counting delegate; returns them.
QList<CountingDelegate *> countMeasures(QWidget *window, const QStringList &lists)
{
    QList<CountingDelegate *> out;
    for (const QString &name : lists) {
        auto *list = window->findChild<QListView *>(name);
        // A wrong list name stops the run rather than silently counting nothing.
        if (!list) qFatal("no list %s", qPrintable(name));
        // Parented to its list, so the delegate is deleted along with it.
        out << new CountingDelegate(list);
        list->setItemDelegate(out.last());
    }
    return out;
}

int measured(const QList<CountingDelegate *> &delegates)
{
    int n = 0;
    for (const CountingDelegate *d : delegates)
        n += d->measured;
    return n;
}

// Lets a shown window lay out and paint what changed.
void settle()
{
    // Five rounds of events with short waits let queued layout and painting run before counts are
    // read.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(5);
    }
}

} // namespace

void tst_fill_costs::cleanup()
{
    if (fx) FIXTURE_VERIFY(*fx);
    fx.reset();
}

void tst_fill_costs::statementsDoNotGrowWithRows_data()
{
    QTest::addColumn<int>("path");
    QTest::addColumn<int>("backend");
    const std::pair<const char *, Path> paths[] = {{"main window fill", Path::Fill},
                                                   {"company choice", Path::CompanyChoice},
                                                   {"monthly update load", Path::MonthlyUpdate},
                                                   {"expense ledger load", Path::Ledger},
                                                   {"company removal", Path::RemoveCompany},
                                                   {"account removal", Path::RemoveAccount}};
    // One row per path and backend pair, named "path, backend".
    for (const auto &[name, path] : paths)
        for (const auto &[backendName, backend] : testsupport::backends())
            QTest::addRow("%s, %s", name, backendName) << int(path) << int(backend);
}

void tst_fill_costs::statementsDoNotGrowWithRows()
{
    QFETCH(int, path);
    QFETCH(int, backend);
    SKIP_UNLESS_AVAILABLE(Fixture::Backend(backend));
    quint64 spent[2] = {};
    // Two phones, then nine: a path that ran statements per row would cost more on the second run.
    const int phones[2] = {2, 9};
    for (int i = 0; i < 2; ++i) {
        fx.reset(); // one fixture at a time: each one's end resets the settings
        fx = std::make_unique<Fixture>(Fixture::Backend(backend));
        spent[i] = statementsOf(Path(path), *fx, phones[i]);
        FIXTURE_VERIFY(*fx);
    }
    // A nonzero first count shows the path touched the database, so the equality below is not two
    // zeros.
    QVERIFY(spent[0] > 0);
    QCOMPARE(spent[1], spent[0]);
}

void tst_fill_costs::listsDoNotMeasureEveryRow_data()
{
    QTest::addColumn<bool>("monthlyUpdate");
    QTest::newRow("main window") << false;
    QTest::newRow("monthly update") << true;
}

void tst_fill_costs::listsDoNotMeasureEveryRow()
{
    QFETCH(bool, monthlyUpdate);
    int counts[2] = {};
    const int phones[2] = {5, 40};
    for (int i = 0; i < 2; ++i) {
        fx.reset();
        fx = std::make_unique<Fixture>();
        const Seeded s = seed(*fx, phones[i]);
        QWidget *w = nullptr;
        QList<CountingDelegate *> delegates;
        if (monthlyUpdate) {
            w = MoUpdate::openFor({s.co, s.acc, "Co", "100-200"}); // loads 10 ms later
            delegates =
                countMeasures(w, {"List1", "List2", "List3", "List4", "List5", "List6", "List7", "List8"});
            // The monthly update fills on its own timer, so the test waits for its rows; the main
            // window is filled directly and checked at once.
            QTRY_COMPARE(control<QListView>(w, "List1")->model()->rowCount(), phones[i]);
        } else {
            w = mainWindowHeldBack();
            delegates = countMeasures(
                w, {"List1", "List2", "List3", "List4", "List5", "List8", "List9", "List12", "List13"});
            fill(w, "Timer3_Timer");
            QCOMPARE(control<QListWidget>(w, "List1")->count(), phones[i]);
        }
        // Counts are taken after settling, so rows measured while painting are included.
        settle();
        counts[i] = measured(delegates);
        fx->dialogs.take();
        FIXTURE_VERIFY(*fx);
    }
    // Forty phones must cost the lists exactly as many measures as five.
    QCOMPARE(counts[1], counts[0]);
}

void tst_fill_costs::phoneStepMeasuresNoMoreWithMorePhones()
{
    fx = std::make_unique<Fixture>();
    const QString co = fx->addCompany("Co");
    const QString acc = fx->addAccount(co, "100-200");
    Aliases *w = Aliases::open(co, acc, "40", "Co");
    // Waits until the window shows the "40" it was opened with, so its lists exist before the
    // delegates are swapped in.
    QTRY_COMPARE(control<QLineEdit>(w, "Text1")->text(), QString("40"));
    const QList<CountingDelegate *> delegates = countMeasures(
        w, {"List2", "LstAlias", "LstPhone", "LstESN", "LstModel", "LstPk", "LstOPk", "LstM2M", "LstDC"});
    QList<int> perPhone;
    for (int k = 0; k < 30; ++k) {
        control<QLineEdit>(w, "Alias")->setText(QStringLiteral("User %1").arg(k));
        control<QLineEdit>(w, "pharea")->setText("555");
        control<QLineEdit>(w, "phpre")->setText("123");
        // The last four digits run from 0000 to 0029, so each phone number differs.
        control<QLineEdit>(w, "phfour")->setText(QStringLiteral("%1").arg(k, 4, 10, QLatin1Char('0')));
        control<QLineEdit>(w, "Pk")->setText("500");
        const int before = measured(delegates);
        // Only the measuring done by this click and the settle after it goes into perPhone.
        control<QPushButton>(w, "Command1")->click();
        settle();
        perPhone << measured(delegates) - before;
    }
    // Thirty clicks leave thirty aliases, so each click added a phone.
    QCOMPARE(control<QListWidget>(w, "LstAlias")->count(), 30);
    // The 30th phone costs the grid no more measuring than the 3rd.
    QCOMPARE(perPhone.last(), perPhone.at(2));
}

QTEST_MAIN(tst_fill_costs)
#include "tst_fill_costs.moc"
