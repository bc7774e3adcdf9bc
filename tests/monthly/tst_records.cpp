/*
 * Qt Test cases for the monthly record code: storeMonth writing a linked Cost and Usage row and
 * rewriting or restoring them on a later save, phones looked up by company, month row labels,
 * ledger order, the exact-key company lookup and the yearly average text. Database cases take
 * their backend from backends_data and skip when it is unavailable. Each builds a Fixture first;
 * the store functions then reach that database through data::Connection::local(). The formatting
 * cases only feed data rows into the pure functions and compare the text they return.
 */
#include "data/database.h"
#include "monthly/cost_records.h"
#include "monthly/usage_records.h"
#include "store/costs.h"
#include "store/phones.h"
#include "store/usage.h"
#include "support/fixture.h"

#include <QtTest>

using testsupport::Fixture;

class tst_records : public QObject
{
    Q_OBJECT
private slots:
    // Shared by every `_data` slot that forwards to it, so each database case runs once per
    // backend row that testsupport::addBackendRows adds.
    void backends_data();
    void storeMonthLinksAndRewrites_data() { backends_data(); }
    void storeMonthLinksAndRewrites();
    void resaveStoresAMissingRowAgain();
    void failedStoreKeepsNeither_data() { backends_data(); }
    void failedStoreKeepsNeither();
    void phonesOfACompany();
    void monthRowText_data();
    void monthRowText();
    void ledgerOrderAsText_data() { backends_data(); }
    void ledgerOrderAsText();
    void phoneCompanyIdComparesTheKeyAsWritten();
    void monthlyAverage_data();
    void monthlyAverage();
};

void tst_records::backends_data()
{
    testsupport::addBackendRows();
}

// Fields go in by position. The rows checked below show phone, company "4", account "9", month
// "6", year "2026", the amount, the description, peak, off-peak "10" and m2m "U".
static monthly::MonthEntry entry(const QString &phone, const QString &peak, const QString &amount)
{
    return {phone, "4", "9", "6", "2026", amount, "Monthly Service for Ann (NA)", peak, "10", "U"};
}

void tst_records::storeMonthLinksAndRewrites()
{
    QFETCH(int, backend);
    SKIP_UNLESS_AVAILABLE(Fixture::Backend(backend));
    Fixture fx{Fixture::Backend(backend)};
    // With no earlier keys both rows are new. The Cost row gets type "Service", and the Usage row
    // carries that Cost row's costid.
    const monthly::MonthKeys first = monthly::storeMonth(entry("7", "300", "45.00"));
    QVERIFY(!first.costid.isEmpty() && !first.usageid.isEmpty());
    QCOMPARE(
        fx.rows(
            "SELECT costid, phoneid, companyid, accountid, month, year, amount, type, description FROM Cost"),
        (QList<QStringList>{
            {first.costid, "7", "4", "9", "6", "2026", "45.00", "Service", "Monthly Service for Ann (NA)"}}));
    QCOMPARE(
        fx.rows("SELECT usageid, phoneid, companyid, month, year, costid, peak, offpeak, m2m FROM Usage"),
        (QList<QStringList>{{first.usageid, "7", "4", "6", "2026", first.costid, "300", "10", "U"}}));
    {
        data::Connection c = data::Connection::local();
        // monthStored compares the month as written, so "6" matches the stored row and "06" does
        // not.
        QVERIFY(store::usage::monthStored(c, "4", "6", "2026"));
        QVERIFY(!store::usage::monthStored(c, "4", "06", "2026"));
    }

    // Saving the same month again rewrites both rows in place.
    monthly::MonthEntry again = entry("7", "310", "46.50");
    again.month = "7";
    // Passing the first keys makes this an update: both keys come back unchanged and each table
    // still holds one row, now for month 7.
    const monthly::MonthKeys second = monthly::storeMonth(again, first);
    QCOMPARE(second.costid, first.costid);
    QCOMPARE(second.usageid, first.usageid);
    QCOMPARE(fx.rows("SELECT month, amount FROM Cost"), (QList<QStringList>{{"7", "46.50"}}));
    QCOMPARE(fx.rows("SELECT month, costid, peak FROM Usage"),
             (QList<QStringList>{{"7", first.costid, "310"}}));
}

void tst_records::resaveStoresAMissingRowAgain()
{
    Fixture fx;
    // Only the Cost row is deleted. The resave then inserts a new Cost key, keeps the Usage key
    // and relinks Usage to the new costid.
    const monthly::MonthKeys first = monthly::storeMonth(entry("7", "300", "45.00"));
    fx.rows("DELETE FROM Cost WHERE costid = ?", {data::key(first.costid)});
    const monthly::MonthKeys second = monthly::storeMonth(entry("7", "301", "45.00"), first);
    QVERIFY(second.costid != first.costid);
    QCOMPARE(second.usageid, first.usageid);
    QCOMPARE(fx.rows("SELECT costid FROM Cost"), (QList<QStringList>{{second.costid}}));
    QCOMPARE(fx.rows("SELECT usageid, costid, peak FROM Usage"),
             (QList<QStringList>{{first.usageid, second.costid, "301"}}));

    // With Usage gone instead, the resave inserts a new Usage row pointing at the existing Cost
    // key, and no second Cost row appears.
    fx.rows("DELETE FROM Usage");
    const monthly::MonthKeys third = monthly::storeMonth(entry("7", "302", "45.00"), second);
    QCOMPARE(third.costid, second.costid);
    QCOMPARE(fx.rows("SELECT usageid, costid, peak FROM Usage"),
             (QList<QStringList>{{third.usageid, second.costid, "302"}}));
    QCOMPARE(fx.count("Cost"), 1);
}

void tst_records::failedStoreKeepsNeither()
{
    QFETCH(int, backend);
    SKIP_UNLESS_AVAILABLE(Fixture::Backend(backend));
    Fixture fx{Fixture::Backend(backend)};
    // Makes the Usage INSERT fail. storeMonth must throw DbError, and the Cost row written before
    // it must not remain either.
    fx.failStatements("INSERT", "Usage");
    QVERIFY_THROWS_EXCEPTION(data::DbError, monthly::storeMonth(entry("7", "300", "45.00")));
    QCOMPARE(fx.count("Cost"), 0);
    QCOMPARE(fx.count("Usage"), 0);
}

void tst_records::phonesOfACompany()
{
    Fixture fx;
    const QString co = fx.addCompany("Alpha");
    const QString other = fx.addCompany("Beta");
    const QString a1 = fx.addAccount(co, "1"), a2 = fx.addAccount(co, "2"), b1 = fx.addAccount(other, "3");
    const QString ann = fx.addPhone({co, a1, "Ann", "555-123-4567"});
    fx.addPhone({other, b1, "Bea"});
    const QString cy = fx.addPhone({co, a2, "Cy"});
    fx.addPhone({"", a1, "Orphan"});
    data::Connection c = data::Connection::local();
    const auto phones = store::phones::forCompany(c, co);
    // Only the two "Alpha" phones come back, Ann first and then Cy, with their number and alias
    // filled in.
    QCOMPARE(phones.size(), 2);
    QCOMPARE(phones[0].phoneid, ann);
    QCOMPARE(phones[0].phonenumber, QString("555-123-4567"));
    QCOMPARE(phones[1].alias, QString("Cy"));
    QCOMPARE(phones[1].phoneid, cy);
    QVERIFY(store::phones::forCompany(c, "").isEmpty());
}

void tst_records::monthRowText_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("shown");
    // The label shows the second and third dash-separated parts. Any empty one of those, or fewer
    // than three parts, gives "NA"; an empty first part is allowed. With four parts, "1-22-333-4"
    // shows "22-333".
    QTest::newRow("three parts") << "555-123-4567"
                                 << "Ann (123-4567)";
    QTest::newRow("NA") << "NA"
                        << "Ann (NA)";
    QTest::newRow("two parts") << "555-123"
                               << "Ann (NA)";
    QTest::newRow("empty prefix") << "555--4567"
                                  << "Ann (NA)";
    QTest::newRow("empty line") << "555-123-"
                                << "Ann (NA)";
    QTest::newRow("empty area code") << "-123-4567"
                                     << "Ann (123-4567)";
    QTest::newRow("four parts") << "1-22-333-4"
                                << "Ann (22-333)";
}

void tst_records::monthRowText()
{
    QFETCH(QString, number);
    QFETCH(QString, shown);
    QCOMPARE(monthly::monthRowText("Ann", number), shown);
}

void tst_records::ledgerOrderAsText()
{
    QFETCH(int, backend);
    SKIP_UNLESS_AVAILABLE(Fixture::Backend(backend));
    Fixture fx{Fixture::Backend(backend)};
    // Seven months for phone 5, given out of order, plus one row for phone 6 that must not be
    // listed.
    for (const auto &[month, year] : QList<QPair<QString, QString>>{{"1", "2026"},
                                                                    {"12", "2026"},
                                                                    {"9", "2026"},
                                                                    {"10", "2026"},
                                                                    {"2", "2026"},
                                                                    {"12", "2025"},
                                                                    {"1", "2027"}})
        fx.addCost("5", "1", "1", month, year, "1.00");
    fx.addCost("6", "1", "1", "6", "2026", "1.00");
    QStringList order;
    data::Connection c = data::Connection::local();
    for (const store::costs::LedgerLine &l : store::costs::forPhone(c, "5"))
        order << l.month + '/' + l.year;
    // Years descend, and months within a year descend as text: "9" > "2" > "12" > "10" > "1".
    QCOMPARE(order, QString("1/2027 9/2026 2/2026 12/2026 10/2026 1/2026 12/2025").split(' '));
}

void tst_records::phoneCompanyIdComparesTheKeyAsWritten()
{
    Fixture fx;
    const QString co = fx.addCompany("Alpha");
    const QString phone = fx.addPhone({co, "1", "Ann"});
    data::Connection c = data::Connection::local();
    QCOMPARE(store::phones::companyIdAsWritten(c, phone), co);
    // The key must match exactly: a leading zero, a trailing space or the column name yields an
    // empty string.
    QCOMPARE(store::phones::companyIdAsWritten(c, "0" + phone), QString());
    QCOMPARE(store::phones::companyIdAsWritten(c, phone + " "), QString());
    QCOMPARE(store::phones::companyIdAsWritten(c, "PhoneID"), QString());
}

void tst_records::monthlyAverage_data()
{
    QTest::addColumn<QStringList>("amounts"); // "year:amount"
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("shown");
    // The sum of the year's amounts is divided by today's month. For example, March gives 42.50 /
    // 3 = 14.1667, shown as $14.17. Nothing at all gives $0.
    QTest::newRow("none") << QStringList{} << QDate(2026, 6, 15) << "$0 For 2026";
    QTest::newRow("March") << QStringList{"2026:30.00", "2026:12.50"} << QDate(2026, 3, 2)
                           << "$14.17 For 2026";
    // Only 2026 counts: 60.00 / 6 = 10, shown as "$10" with no decimals.
    QTest::newRow("other years left out")
        << QStringList{"2025:99.00", "2027:99.00", "2026:60.00"} << QDate(2026, 6, 1) << "$10 For 2026";
    // 63.03 / 6 = 10.505 rounds to the even cent 10.50 and shows as "$10.5".
    QTest::newRow("tie to the even cent")
        << QStringList{"2026:63.03"} << QDate(2026, 6, 1) << "$10.5 For 2026";
    // Credits count as negative: (-12.5 + 3.00) / 2 = -4.75.
    QTest::newRow("credits below zero")
        << QStringList{"2026:-12.5", "2026:3.00"} << QDate(2026, 2, 1) << "$-4.75 For 2026";
    // An empty amount or "U" adds nothing, so 0 / 1 gives "$0".
    QTest::newRow("no amount") << QStringList{"2026:", "2026:U"} << QDate(2026, 1, 1) << "$0 For 2026";
}

void tst_records::monthlyAverage()
{
    QFETCH(QStringList, amounts);
    QFETCH(QDate, today);
    QFETCH(QString, shown);
    QList<store::costs::LedgerLine> lines;
    for (const QString &a : amounts)
        lines << store::costs::LedgerLine{"1", "1", a.section(':', 0, 0), "Other", a.section(':', 1)};
    QCOMPARE(monthly::monthlyAverageText(lines, today), shown);
}

QTEST_GUILESS_MAIN(tst_records)
#include "tst_records.moc"
