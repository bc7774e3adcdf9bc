#include "app/removal_records.h"
#include "data/database.h"
#include "monthly/usage_records.h"
#include "support/fixture.h"

#include <QElapsedTimer>
#include <QtTest>

#include <functional>
#include <optional>
#include <thread>

using testsupport::Fixture;

// Two programs at once on one working database on a server: each user action keeps its
// all-or-nothing promise while the other's writes land between its statements.
class tst_two_programs : public QObject
{
    Q_OBJECT
private slots:
    void removalAroundAMonthlySave();
    void removalMeetingAResavedMonthFailsWhole();
    void newKeyIsTheInsertsOwn();
};

namespace {

struct World
{
    QString co, acc, phone, issue;
    monthly::MonthKeys may;

    explicit World(Fixture &fx)
    {
        co = fx.addCompany("Alpha");
        acc = fx.addAccount(co, "A-1");
        phone = fx.addPhone({co, acc, "Ann"});
        issue = fx.addProblem(phone, co, "5", "2026", "Cracked screen");
        may = monthly::storeMonth(month("5", "40.00"));
    }

    monthly::MonthEntry month(const QString &m, const QString &amount) const
    {
        return {phone, co, acc, m, "2026", amount, "Monthly Service for Ann (NA)", "300", "10", "0"};
    }
};

// The other program's action, on a thread of its own so that it can wait on a lock while this
// one goes on. Its failure, if any, is kept for the test to look at.
class OtherProgram
{
public:
    explicit OtherProgram(std::function<void()> action)
        : m_thread([this, action = std::move(action)] {
              try {
                  action();
              } catch (const data::Error &e) {
                  m_failure = QString::fromUtf8(e.what());
              }
          })
    {
    }
    ~OtherProgram()
    {
        if (m_thread.joinable()) m_thread.join();
    }
    // The failure of its action, once it has ended; empty when it succeeded.
    QString finish()
    {
        m_thread.join();
        return m_failure;
    }

private:
    QString m_failure;
    std::thread m_thread;
};

// Waits until so many sessions of the working database wait on a lock.
bool waiting(int sessions)
{
    QElapsedTimer clock;
    clock.start();
    data::Connection c = data::Connection::local();
    while (clock.elapsed() < 4000) {
        if (c.scalar("SELECT COUNT(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' "
                     "AND datname = current_database()") == QString::number(sessions))
            return true;
        QThread::msleep(20);
    }
    return false;
}

} // namespace

// The removal waits on an issue row another program holds, after it has deleted the phone's
// costs and before its usage; a monthly save of the phone is stored whole meanwhile. The removal
// takes what was there when it began and leaves the new month whole, cost and minutes.
void tst_two_programs::removalAroundAMonthlySave()
{
    SKIP_UNLESS_AVAILABLE(Fixture::Backend::Postgres);
    Fixture fx{Fixture::Backend::Postgres};
    const World w(fx);
    std::optional<OtherProgram> removal;
    monthly::MonthKeys june;
    {
        data::Connection holder = data::Connection::local();
        data::Transaction hold(holder);
        holder.exec("SELECT repairid FROM Problem WHERE repairid = ? FOR UPDATE", {data::key(w.issue)});
        removal.emplace([&] { app::removeUser(w.phone); });
        QVERIFY(waiting(1));
        june = monthly::storeMonth(w.month("6", "45.00"));
    } // the hold ends without a change: the removal goes on
    QCOMPARE(removal->finish(), QString());

    QCOMPARE(fx.count("Phone") + fx.count("Feature") + fx.count("Problem"), 0);
    QCOMPARE(fx.rows("SELECT costid, month, amount FROM Cost"),
             (QList<QStringList>{{june.costid, "6", "45.00"}}));
    QCOMPARE(fx.rows("SELECT usageid, month, costid FROM Usage"),
             (QList<QStringList>{{june.usageid, "6", june.costid}}));
    FIXTURE_VERIFY(fx);
}

// A saved month is saved again while a removal of the phone runs: the save has rewritten the cost
// row and waits on its minutes row, which another program holds; the removal waits on that cost
// row. Once the hold ends the save is stored whole, and the removal, which would delete a row
// changed since it began, fails and removes nothing.
void tst_two_programs::removalMeetingAResavedMonthFailsWhole()
{
    SKIP_UNLESS_AVAILABLE(Fixture::Backend::Postgres);
    Fixture fx{Fixture::Backend::Postgres};
    const World w(fx);
    const QList<QStringList> phones = fx.rows("SELECT * FROM Phone");
    std::optional<OtherProgram> save, removal;
    {
        data::Connection holder = data::Connection::local();
        data::Transaction hold(holder);
        holder.exec("SELECT usageid FROM Usage WHERE usageid = ? FOR UPDATE", {data::key(w.may.usageid)});
        monthly::MonthEntry again = w.month("5", "41.00");
        again.peak = "301";
        save.emplace([&, again] { monthly::storeMonth(again, w.may); });
        QVERIFY(waiting(1));
        removal.emplace([&] { app::removeUser(w.phone); });
        QVERIFY(waiting(2));
    }
    QCOMPARE(save->finish(), QString());
    QVERIFY(!removal->finish().isEmpty());

    QCOMPARE(fx.rows("SELECT * FROM Phone"), phones);
    QCOMPARE(fx.count("Feature"), 1);
    QCOMPARE(fx.count("Problem"), 1);
    QCOMPARE(fx.rows("SELECT costid, amount FROM Cost"), (QList<QStringList>{{w.may.costid, "41.00"}}));
    QCOMPARE(fx.rows("SELECT usageid, peak, costid FROM Usage"),
             (QList<QStringList>{{w.may.usageid, "301", w.may.costid}}));
    FIXTURE_VERIFY(fx);
}

// Another program has stored a row under a larger key than the next one generated: the key read
// back is the new row's own.
void tst_two_programs::newKeyIsTheInsertsOwn()
{
    SKIP_UNLESS_AVAILABLE(Fixture::Backend::Postgres);
    Fixture fx{Fixture::Backend::Postgres};
    fx.run("INSERT INTO Company (companyid, companyname) VALUES (?, ?)",
           {qlonglong(1000), QString("Theirs")});
    data::Connection c = data::Connection::local();
    const QString mine = data::AddRowAndReadId(c, "Company", {{"companyname", "Mine"}}, "companyid");
    QCOMPARE(fx.rows("SELECT companyname FROM Company WHERE companyid = ?", {data::key(mine)}),
             (QList<QStringList>{{"Mine"}}));
    FIXTURE_VERIFY(fx);
}

QTEST_MAIN(tst_two_programs)
#include "tst_two_programs.moc"
