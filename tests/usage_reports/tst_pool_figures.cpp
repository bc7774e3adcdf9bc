/*
 * Checks the pooled minutes the usage reports allot each phone of a group. The first test fills a
 * fixture with phones and Groups rows, then reads each group two ways: alone through readPool, and
 * from the map readPools returns. Both reads must match one table of expectations. The data-driven
 * tests build Pool values directly. They check the raw share from PooledShare and the text from
 * PooledAllotment, including rounding, unlimited pools and missing rows.
 */
#include "data/database.h"
#include "support/fixture.h"
#include "usage_reports/pool_figures.h"

#include <QtTest>

using testsupport::Fixture;

// The pooled share the usage reports allot each phone of a pool, read one group at a time or all
// at once.
class tst_pool_figures : public QObject
{
    Q_OBJECT
private slots:
    void onePoolAndEveryPoolAgree();
    void share_data();
    void share();
    void allotment_data();
    void allotment();
};

void tst_pool_figures::onePoolAndEveryPoolAgree()
{
    Fixture fx;
    const QString co1 = fx.addCompany("North"), co2 = fx.addCompany("South");
    const QString acc1 = fx.addAccount(co1, "111"), acc2 = fx.addAccount(co2, "222");
    // Each phone gets pkmins "S" and the given groupid, which is what puts it in the group's pool;
    // phones of one group share the alias "P" plus the group.
    auto pooled = [&](const QString &co, const QString &acc, const QString &group) {
        Fixture::PhoneRow p{co, acc, "P" + group};
        p.pkmins = "S";
        p.groupid = group;
        fx.addPhone(p);
    };
    // Group 7: three phones in two companies, its first pool 1000 (the second row is not read).
    pooled(co1, acc1, "7");
    pooled(co1, acc1, "7");
    pooled(co2, acc2, "7");
    fx.addGroup("7", co1, acc1, "1000");
    fx.addGroup("7", co2, acc2, "50");
    // "07" is another group number; group 9 has no pool row; group 4 is unlimited.
    pooled(co1, acc1, "07");
    pooled(co1, acc1, "9");
    pooled(co2, acc2, "4");
    fx.addGroup("4", co2, acc2, "U");

    data::Connection c = data::Connection::local();
    // The map is read once, before the loop; a group missing from it yields a default Pool through
    // value(), so group "5" (no phones, no row) expects no minutes and zero phones from both
    // paths.
    const QHash<QString, usage_reports::Pool> all = usage_reports::readPools(c);
    struct Expected
    {
        QString group;
        std::optional<QString> minutes;
        int phones;
        double share;
        bool unlimited;
    };
    // Group 7 counts its phones across both companies but takes its minutes from the North row:
    // 1000 / 3 = 333.33…, unrounded. "07" matches no Groups row, so a string comparison decides;
    // "4" is unlimited and shares 0.
    const QList<Expected> expected = {{"7", QString("1000"), 3, 1000.0 / 3, false},
                                      {"07", std::nullopt, 1, 0, false},
                                      {"9", std::nullopt, 1, 0, false},
                                      {"4", QString("U"), 1, 0, true},
                                      {"5", std::nullopt, 0, 0, false}};
    for (const Expected &e : expected) {
        const usage_reports::Pool one = usage_reports::readPool(c, e.group);
        const usage_reports::Pool fromAll = all.value(e.group);
        // Both the single read and the map entry are held to the same row, so the two paths cannot
        // drift apart.
        for (const usage_reports::Pool &p : {one, fromAll}) {
            QCOMPARE(p.minutes, e.minutes);
            QCOMPARE(p.phones, e.phones);
            QCOMPARE(usage_reports::PooledShare(p), e.share);
            QCOMPARE(usage_reports::isUnlimitedPool(p), e.unlimited);
        }
    }
}

void tst_pool_figures::share_data()
{
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<int>("phones");
    QTest::addColumn<double>("share");
    QTest::newRow("1000 over 3, unrounded") << "1000" << 3 << 1000.0 / 3;
    QTest::newRow("1002 over 4") << "1002" << 4 << 250.5;
    // Only the leading number is read: 1006 / 4 = 251.5, the trailing " min" is ignored.
    QTest::newRow("leading number") << "1006 min" << 4 << 251.5;
    QTest::newRow("lower-case u is no number") << "u" << 2 << 0.0;
    // Zero phones gives a share of 0 rather than a division by zero.
    QTest::newRow("no phone carries it") << "1000" << 0 << 0.0;
}

void tst_pool_figures::share()
{
    QFETCH(QString, minutes);
    QFETCH(int, phones);
    QFETCH(double, share);
    // The brace list builds a Pool from minutes and phones; the QString converts into the optional
    // minutes.
    QCOMPARE(usage_reports::PooledShare({minutes, phones}), share);
}

void tst_pool_figures::allotment_data()
{
    QTest::addColumn<bool>("hasRow");
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<int>("phones");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("shown");
    QTest::newRow("1000 over 3, one decimal") << true << "1000" << 3 << 1 << "333.3";
    QTest::newRow("1000 over 3, whole") << true << "1000" << 3 << 0 << "333";
    // Halves round to the even neighbour: 250.5 gives 250, 251.5 gives 252 and 62.5 gives 62.
    QTest::newRow("250.5 to the even 250") << true << "1002" << 4 << 0 << "250";
    QTest::newRow("251.5 to the even 252") << true << "1006" << 4 << 0 << "252";
    QTest::newRow("62.5 to the even 62") << true << "250" << 4 << 0 << "62";
    // 1000 / 4 = 250 exactly, shown with no ".0" even though one decimal is allowed.
    QTest::newRow("1000 over 4, one decimal") << true << "1000" << 4 << 1 << "250";
    QTest::newRow("unlimited pool") << true << "U" << 3 << 1 << "U";
    QTest::newRow("lower-case u is no pool") << true << "u" << 3 << 0 << "0";
    QTest::newRow("no Groups row") << false << "" << 3 << 1 << "0";
}

void tst_pool_figures::allotment()
{
    QFETCH(bool, hasRow);
    QFETCH(QString, minutes);
    QFETCH(int, phones);
    QFETCH(int, decimals);
    QFETCH(QString, shown);
    // hasRow false stands for a group with no Groups row, so the minutes column is ignored and the
    // Pool holds nullopt.
    const usage_reports::Pool pool{hasRow ? std::optional<QString>(minutes) : std::nullopt, phones};
    QCOMPARE(usage_reports::PooledAllotment(pool, decimals), shown);
}

QTEST_MAIN(tst_pool_figures)
#include "tst_pool_figures.moc"
