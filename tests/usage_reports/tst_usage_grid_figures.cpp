/*
 * Tests the usage grid figures without a window. It checks the period refusals, the month columns
 * and titles, and the user and group grid builds on a small stored world. Each building slot
 * stores its companies, accounts, phones, groups and usage through the fixture's fx. It then opens
 * data::Connection::local() and builds a grid from a selection. The anonymous-namespace helpers
 * make range periods and selections from texts and pull the headings out of column lists, so the
 * expectations can be written as plain string lists.
 */
#include "data/database.h"
#include "support/fixture_test.h"
#include "usage_reports/usage_grid_figures.h"

#include <QtTest>

using namespace usage_grids;
using store::MinuteType;
using store::ReportPeriod;
using store::ScopeKind;
using testsupport::Fixture;

// Lets ReportPeriod serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(store::ReportPeriod)

namespace {
// The refusal texts, compared exactly, ellipsis included.
const QString Ends = "Ending Date Is Greater Than Starting Date...";
const QString Six = "6 Months Is The Maximum Time Period, Please Adjust Start/End Dates...";
const QString Twelve = "12 Months Is The Maximum Time Period, Please Adjust Start/End Dates...";

// The month and year texts are passed through as typed, so a "03" reaches the code under test
// unchanged.
ReportPeriod range(const QString &startMonth, const QString &startYear, const QString &endMonth,
                   const QString &endYear)
{
    return {store::PeriodKind::Range, startMonth, startYear, endMonth, endYear};
}

// With no topic given, a selection asks for Peak minutes.
store::ReportSelection selection(const store::ReportScope &scope, const ReportPeriod &period,
                                 MinuteType topic = MinuteType::Peak)
{
    return {scope, period, topic};
}

QStringList headings(const QList<MonthColumn> &columns)
{
    QStringList out;
    for (const MonthColumn &c : columns)
        out << c.heading;
    return out;
}
} // namespace

// The figures of both usage grids, without a window: the period checks, the month columns and
// titles, and the two builds on a small stored world.
class tst_usage_grid_figures : public testsupport::FixtureTest
{
    Q_OBJECT
private slots:
    void periodChecks_data();
    void periodChecks();
    void monthColumnsWithinAndAcrossAYear_data();
    void monthColumnsWithinAndAcrossAYear();
    void titlesKeepThePeriodAsTyped();
    void userGridTakesEachMonthsFirstRow();
    void userGridOfARemovedPhoneShowsZeros();
    void groupGridListsTheScopeInTextOrder();
    void groupGridShowsPooledSharesInWholeMinutes();
    void groupGridProgressEndsAtAHundred_data();
    void groupGridProgressEndsAtAHundred();
};

// The user grid takes at most 6 months and the group grid at most 12, counting both ends. July to
// December is 6 and passes, while June to December is 7 and refused. November 2004 to April 2005
// is 6. December 2004 to January 2006 is 14, too long for both. January to January is 13, while
// February 2010 to January 2011 is exactly 12. An end before the start, by month or by year, gives
// the same refusal for both grids.
void tst_usage_grid_figures::periodChecks_data()
{
    QTest::addColumn<ReportPeriod>("period");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("group");
    auto row = [](const char *name, const QStringList &p, const QString &user, const QString &group) {
        QTest::newRow(name) << range(p[0], p[1], p[2], p[3]) << user << group;
    };
    row("one month", {"5", "2005", "5", "2005"}, "", "");
    row("july to december", {"7", "2005", "12", "2005"}, "", "");
    row("june to december", {"6", "2005", "12", "2005"}, Six, "");
    row("november to april", {"11", "2004", "4", "2005"}, "", "");
    row("november to may", {"11", "2004", "5", "2005"}, Six, "");
    row("december to january two years on", {"12", "2004", "1", "2006"}, Six, Twelve);
    row("march back to january", {"3", "2005", "1", "2005"}, Ends, Ends);
    row("start year after end year", {"1", "2006", "12", "2005"}, Ends, Ends);
    row("a whole year", {"1", "2010", "12", "2010"}, Six, "");
    row("february to january", {"2", "2010", "1", "2011"}, Six, "");
    row("december to november", {"12", "2010", "11", "2011"}, Six, "");
    row("february to february", {"2", "2010", "2", "2011"}, Six, Twelve);
    row("january to january", {"1", "2010", "1", "2011"}, Six, Twelve);
    row("december to december", {"12", "2010", "12", "2011"}, Six, Twelve);
    row("january to january two years on", {"1", "2010", "1", "2012"}, Six, Twelve);
    row("may back to april", {"5", "2011", "4", "2011"}, Ends, Ends);
    row("a year back", {"1", "2012", "1", "2011"}, Ends, Ends);
    // "03" reads as 3, so March to August is 6 months and passes.
    row("a leading zero reads as its number", {"03", "2005", "8", "2005"}, "", "");
}

void tst_usage_grid_figures::periodChecks()
{
    QFETCH(ReportPeriod, period);
    QFETCH(QString, user);
    QFETCH(QString, group);
    QCOMPARE(userPeriodRefusal(period), user);
    QCOMPARE(groupPeriodRefusal(period), group);
}

// The max argument caps the number of columns. Columns step month by month and roll into January
// of the next year.
void tst_usage_grid_figures::monthColumnsWithinAndAcrossAYear_data()
{
    QTest::addColumn<ReportPeriod>("period");
    QTest::addColumn<int>("max");
    QTest::addColumn<QStringList>("headings");
    QTest::newRow("one month") << range("3", "2011", "3", "2011") << 12 << QStringList{"3/2011"};
    QTest::newRow("across the year") << range("11", "2010", "2", "2011") << 12
                                     << QStringList{"11/2010", "12/2010", "1/2011", "2/2011"};
    QTest::newRow("february to january")
        << range("2", "2010", "1", "2011") << 12
        << QStringList{"2/2010", "3/2010", "4/2010",  "5/2010",  "6/2010",  "7/2010",
                       "8/2010", "9/2010", "10/2010", "11/2010", "12/2010", "1/2011"};
    QTest::newRow("six across the year")
        << range("11", "2004", "4", "2005") << 6
        << QStringList{"11/2004", "12/2004", "1/2005", "2/2005", "3/2005", "4/2005"};
    // The heading drops the typed leading zero.
    QTest::newRow("a typed 03") << range("03", "2005", "03", "2005") << 6 << QStringList{"3/2005"};
    // Typed months outside 1 to 12 never make more columns than the window has.
    QTest::newRow("typed months beyond the year")
        << range("-4", "2005", "30", "2005") << 6
        << QStringList{"-4/2005", "-3/2005", "-2/2005", "-1/2005", "0/2005", "1/2005"};
    // A start month past December gives columns from January of the following year, capped at 12.
    QTest::newRow("typed start month past december")
        << range("15", "2004", "20", "2005") << 12
        << QStringList{"1/2005", "2/2005", "3/2005", "4/2005",  "5/2005",  "6/2005",
                       "7/2005", "8/2005", "9/2005", "10/2005", "11/2005", "12/2005"};
}

void tst_usage_grid_figures::monthColumnsWithinAndAcrossAYear()
{
    QFETCH(ReportPeriod, period);
    QFETCH(int, max);
    QFETCH(QStringList, headings);
    const QList<MonthColumn> columns = monthColumns(period, max);
    QCOMPARE(::headings(columns), headings);
    // The month as Usage stores it, and the year text of the picker it comes from.
    const MonthColumn &last = columns.last();
    QCOMPARE(last.month + "/" + last.year, last.heading);
}

// Titles keep the period as typed, unlike headings: the user title shows "03/2005". Account scope
// writes "Acc. #: " before its title, while All and Company show the title text alone.
void tst_usage_grid_figures::titlesKeepThePeriodAsTyped()
{
    QCOMPARE(groupTitle(selection({ScopeKind::All, "0", "All"}, range("11", "2010", "2", "2011"),
                                  MinuteType::OffPeak)),
             QString("All OffPeak Minutes From 11/2010 to 2/2011"));
    QCOMPARE(groupTitle(selection({ScopeKind::Account, "7", "5551234"}, range("3", "2011", "3", "2011"))),
             QString("Acc. #: 5551234 Peak Minutes From 3/2011 to 3/2011"));
    QCOMPARE(groupTitle(selection({ScopeKind::Company, "3", "Acme"}, range("3", "2011", "3", "2011"),
                                  MinuteType::M2M)),
             QString("Acme M2M Minutes From 3/2011 to 3/2011"));
    QCOMPARE(userTitle(selection({ScopeKind::User, "1", "Ann O'Hara"}, range("03", "2005", "5", "2005"))),
             QString("Ann O'Hara Usage From 03/2005 to 5/2005"));
}

// Ann's phone fields, including "U", "S" and "1,000", come back as the same texts.
void tst_usage_grid_figures::userGridTakesEachMonthsFirstRow()
{
    const QString co = fx->addCompany("Acme");
    const QString acc = fx->addAccount(co, "5551234");
    Fixture::PhoneRow row{co, acc, "Ann"};
    row.phonenumber = "555-123-4567";
    row.dcid = "77*1234";
    row.pkmins = "U";
    row.opkmins = "S";
    row.m2mins = "1,000";
    const QString ann = fx->addPhone(row);
    const QString bob = fx->addPhone({co, acc, "Bob"});
    fx->addUsage(ann, co, "11", "2010", "120", "30", "5");
    fx->addUsage(ann, co, "11", "2010", "999", "999", "999"); // a second row of the month
    fx->addUsage(ann, co, "01", "2011", "888", "888", "888"); // not month "1"
    // This row is the one shown for January. Its empty and non-numeric texts appear unchanged, and
    // the "01" row is not used.
    fx->addUsage(ann, co, "1", "2011", "7.5", "", "abc");
    // Bob's December row belongs to another phone, so Ann's December shows zeros.
    fx->addUsage(bob, co, "12", "2010", "50", "50", "50");
    fx->addUsage(ann, co, "3", "2011", "1", "1", "1"); // beyond the period

    data::Connection c = data::Connection::local();
    const UserGrid grid =
        buildUserGrid(c, selection({ScopeKind::User, ann, "Ann"}, range("11", "2010", "2", "2011")));
    QCOMPARE(grid.title, QString("Ann Usage From 11/2010 to 2/2011"));
    QCOMPARE(headings(grid.columns), (QStringList{"11/2010", "12/2010", "1/2011", "2/2011"}));
    QCOMPARE(grid.minutes,
             (QList<QStringList>{{"120", "30", "5"}, {"0", "0", "0"}, {"7.5", "", "abc"}, {"0", "0", "0"}}));
    QCOMPARE((QStringList{grid.phonenumber, grid.dcid, grid.pkmins, grid.opkmins, grid.m2mins}),
             (QStringList{"555-123-4567", "77*1234", "U", "S", "1,000"}));
}

// Even with neither the phone nor its usage stored, the grid keeps one zero-filled column for the
// period, and every phone field comes back empty.
void tst_usage_grid_figures::userGridOfARemovedPhoneShowsZeros()
{
    const QString co = fx->addCompany("Acme");
    const QString ann = fx->addPhone({co, fx->addAccount(co, "1"), "Ann"});
    fx->addUsage(ann, co, "5", "2026", "10");
    // As the main window's removal leaves it: neither the phone nor its months.
    fx->run("DELETE FROM Phone");
    fx->run("DELETE FROM Usage");
    data::Connection c = data::Connection::local();
    const UserGrid grid =
        buildUserGrid(c, selection({ScopeKind::User, ann, "Ann"}, range("5", "2026", "5", "2026")));
    QCOMPARE(grid.minutes, (QList<QStringList>{{"0", "0", "0"}}));
    QCOMPARE(grid.phonenumber + grid.dcid + grid.pkmins + grid.opkmins + grid.m2mins, QString());
}

// The phones are stored out of order so that the expected row order can only come from sorting.
void tst_usage_grid_figures::groupGridListsTheScopeInTextOrder()
{
    const QString acme = fx->addCompany("Acme");
    const QString a1 = fx->addAccount(acme, "5551234");
    const QString a2 = fx->addAccount(acme, "5559999");
    const QString beta = fx->addCompany("Beta");
    const QString b1 = fx->addAccount(beta, "777");
    auto phone = [&](const QString &co, const QString &acc, const QString &alias, const QString &group,
                     const QString &sub, const QString &pk = "500") {
        Fixture::PhoneRow r{co, acc, alias};
        r.groupid = group;
        r.subphoneid = sub;
        r.pkmins = pk;
        return fx->addPhone(r);
    };
    // Stored out of order; groups and sub-phones sort as text: "10" before "9".
    const QString nine = phone(acme, a1, "Nine", "9", "0", "U");
    const QString own = phone(acme, a1, "Own", "0", "0", "300");
    const QString tenB = phone(acme, a1, "Ten B", "10", "2");
    const QString tenA = phone(acme, a1, "Ten A", "10", "10");
    const QString other = phone(acme, a2, "Other account", "0", "0");
    const QString bea = phone(beta, b1, "Bea", "0", "0");
    // Each usage text is prefixed with the phone id, so a cell shows whose row it came from. Bea's
    // usage is filed under her own company.
    for (const QString &p : {nine, own, tenB, tenA, other, bea})
        fx->addUsage(p, p == bea ? beta : acme, "1", "2011", "pk" + p, "op" + p, "mm" + p);
    // A second January row for Own, which must not appear.
    fx->addUsage(own, acme, "1", "2011", "second", "second", "second");
    fx->addUsage(own, acme, "12", "2010", "40", "41", "42");

    data::Connection c = data::Connection::local();
    const ReportPeriod period = range("12", "2010", "1", "2011");
    auto build = [&](ScopeKind kind, const QString &id, MinuteType topic) {
        return buildGroupGrid(c, selection({kind, id, "t"}, period, topic), [](double) {});
    };
    auto aliases = [](const GroupGrid &g) {
        QStringList out;
        for (const GroupRow &r : g.rows)
            out << r.alias;
        return out;
    };

    // Group "0" sorts first as text, then "10" with sub-phone "10" before "2", then "9". Own's
    // mark is a space; Nine's, in group 9, is "*". The Off Peak column shows Own's December 41 and
    // the first January row, not "second".
    const GroupGrid account = build(ScopeKind::Account, a1, MinuteType::OffPeak);
    QCOMPARE(aliases(account), (QStringList{"Own", "Ten A", "Ten B", "Nine"}));
    QCOMPARE(headings(account.columns), (QStringList{"12/2010", "1/2011"}));
    QCOMPARE(account.rows[0].mark, QString(" "));
    QCOMPARE(account.rows[3].mark, QString("*"));
    QVERIFY(account.anyPooled);
    QCOMPARE(account.rows[0].allotment, QString("300"));
    QCOMPARE(account.rows[0].minutes, (QStringList{"41", "op" + own}));
    QCOMPARE(account.rows[1].minutes, (QStringList{"0", "op" + tenA}));
    QCOMPARE(account.rows[0].phoneId, own);

    // M2M takes the third usage text; Nine's December is 0 because it has no row then.
    QCOMPARE(build(ScopeKind::Account, a1, MinuteType::M2M).rows[0].minutes, (QStringList{"42", "mm" + own}));
    QCOMPARE(build(ScopeKind::Account, a1, MinuteType::Peak).rows[3].minutes,
             (QStringList{"0", "pk" + nine}));

    // Company scope mixes both accounts: the two group-0 phones come before groups 10 and 9.
    const GroupGrid company = build(ScopeKind::Company, acme, MinuteType::Peak);
    QCOMPARE(aliases(company), (QStringList{"Own", "Other account", "Ten A", "Ten B", "Nine"}));

    // All scope lists all of account a1's phones, then the other account's, then Beta's. Bea's
    // December is 0 and her January shows her Peak text.
    const GroupGrid all = build(ScopeKind::All, "0", MinuteType::Peak);
    QCOMPARE(aliases(all), (QStringList{"Own", "Ten A", "Ten B", "Nine", "Other account", "Bea"}));
    QCOMPARE(all.rows.last().minutes, (QStringList{"0", "pk" + bea}));

    // The second account's only phone is in group 0, so no row is pooled.
    const GroupGrid own1 = build(ScopeKind::Account, a2, MinuteType::Peak);
    QCOMPARE(aliases(own1), QStringList{"Other account"});
    QVERIFY(!own1.anyPooled);

    // An account id with no phones gives no rows but still one column for each of the two months.
    const GroupGrid none = build(ScopeKind::Account, "12345", MinuteType::Peak);
    QVERIFY(none.rows.isEmpty());
    QCOMPARE(headings(none.columns).size(), 2);
}

// Every phone stores "S" as its Peak minutes, so the allotments shown come from the group rows.
void tst_usage_grid_figures::groupGridShowsPooledSharesInWholeMinutes()
{
    const QString acme = fx->addCompany("Acme");
    const QString a1 = fx->addAccount(acme, "1");
    const QString beta = fx->addCompany("Beta");
    const QString b1 = fx->addAccount(beta, "2");
    auto phone = [&](const QString &co, const QString &acc, const QString &alias, const QString &group) {
        Fixture::PhoneRow r{co, acc, alias};
        r.groupid = group;
        r.pkmins = "S";
        fx->addPhone(r);
    };
    // Group 4: 250 minutes over four phones, one of them in another company: 62.5 goes to 62.
    fx->addGroup("4", acme, a1, "250");
    // A second row for group 4 with another amount.
    fx->addGroup("4", acme, a1, "9999"); // only the first row counts
    for (const char *alias : {"Four A", "Four B", "Four C"})
        phone(acme, a1, alias, "4");
    phone(beta, b1, "Four elsewhere", "4");
    // Group 5: 500 minutes over three phones: 166.67 shows as 167.
    fx->addGroup("5", acme, a1, "500 min");
    for (const char *alias : {"Five A", "Five B", "Five C"})
        phone(acme, a1, alias, "5");
    // An unlimited pool is "U" for each of its phones (exactly "U": a lower-case "u" is no
    // number, so no minutes); a group without its row has none.
    fx->addGroup("6", acme, a1, "U");
    phone(acme, a1, "Six", "6");
    phone(acme, a1, "Six B", "6");
    // A lower-case "u" pool is no number, so its phone shows 0.
    fx->addGroup("8", acme, a1, "u");
    phone(acme, a1, "Eight", "8");
    phone(acme, a1, "Seven", "7");
    // Group "00" is marked as pooled, with 0 minutes, and sorts first as text.
    phone(acme, a1, "Double zero", "00");

    data::Connection c = data::Connection::local();
    const GroupGrid grid = buildGroupGrid(
        c, selection({ScopeKind::Account, a1, "t"}, range("1", "2011", "1", "2011")), [](double) {});
    QStringList shown;
    for (const GroupRow &r : grid.rows)
        shown << r.alias + "=" + r.mark + r.allotment;
    // The rows sort by group text: "00", "4", "5", "6", "7", "8". The Beta phone is outside the
    // account scope and is not listed, though it still divides group 4's 250 by four.
    QCOMPARE(shown,
             (QStringList{"Double zero=*0", "Four A=*62", "Four B=*62", "Four C=*62", "Five A=*167",
                          "Five B=*167", "Five C=*167", "Six=*U", "Six B=*U", "Seven=*0", "Eight=*0"}));
}

// The progress goes 20, 40, 60, then the last 40 is split evenly over the phones. With three
// phones that is 60 + 13.33, 60 + 26.67, then 100. With no phones it stops at 60.
void tst_usage_grid_figures::groupGridProgressEndsAtAHundred_data()
{
    QTest::addColumn<int>("phones");
    QTest::addColumn<QList<double>>("steps");
    QTest::newRow("three") << 3 << QList<double>{20, 40, 60, 60 + 40.0 / 3, 60 + 80.0 / 3, 100};
    QList<double> nine{20, 40, 60};
    for (int k = 1; k <= 9; ++k)
        nine << 60 + 40.0 * k / 9;
    QTest::newRow("nine") << 9 << nine;
    QTest::newRow("none") << 0 << QList<double>{20, 40, 60};
}

void tst_usage_grid_figures::groupGridProgressEndsAtAHundred()
{
    QFETCH(int, phones);
    QFETCH(QList<double>, steps);
    const QString co = fx->addCompany("Acme");
    const QString acc = fx->addAccount(co, "1");
    // Only odd-indexed phones get a March row, yet each phone adds one step.
    for (int i = 0; i < phones; ++i) {
        const QString p = fx->addPhone({co, acc, QString("User %1").arg(i)});
        // Some with rows in the period, some without: every phone takes its step.
        if (i % 2) fx->addUsage(p, co, "3", "2011", "10");
    }
    data::Connection c = data::Connection::local();
    QList<double> seen;
    const GroupGrid grid =
        buildGroupGrid(c, selection({ScopeKind::Account, acc, "t"}, range("3", "2011", "4", "2011")),
                       [&](double percent) { seen << percent; });
    QCOMPARE(grid.rows.size(), phones);
    QCOMPARE(seen.size(), steps.size());
    // qFuzzyCompare allows for steps such as 40/3 that are not exact in binary.
    for (int i = 0; i < seen.size(); ++i)
        QVERIFY2(qFuzzyCompare(seen[i], steps[i]), qPrintable(QString("step %1: %2").arg(i).arg(seen[i])));
    QVERIFY(seen.last() <= 100);
}

QTEST_MAIN(tst_usage_grid_figures)
#include "tst_usage_grid_figures.moc"
