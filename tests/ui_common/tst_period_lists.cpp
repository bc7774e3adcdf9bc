/*
 * Fills month and year pickers with the fixture's clock fixed, so the current month and year are
 * known. It also checks the month label tables in data. The pickers are filled by the ui calls and
 * read back through items(), and each picker is checked for its items and for the current entry it
 * shows.
 */
#include "data/periods.h"
#include "support/fixture.h"
#include "support/gui.h"
#include "ui_common/period_lists.h"

#include <QComboBox>
#include <QtTest>

using testsupport::Fixture;
using testsupport::items;

class tst_period_lists : public QObject
{
    Q_OBJECT
private slots:
    void monthAndYearPickers();
    void labelTables();
};

void tst_period_lists::monthAndYearPickers()
{
    Fixture fx;
    fx.setNow(QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
    QComboBox month, wholeYear, years, shortYears;
    month.setEditable(true);
    ui::FillMonthList(&month);
    QCOMPARE(items(&month), QString("1 2 3 4 5 6 7 8 9 10 11 12").split(' '));
    QCOMPARE(month.currentText(), QString("3"));
    // With true, a "0" entry comes first, making 13 items, and the current month is still the one
    // shown.
    ui::FillMonthList(&wholeYear, true);
    QCOMPARE(items(&wholeYear).first(), QString("0"));
    QCOMPARE(wholeYear.count(), 13);
    QCOMPARE(wholeYear.currentText(), QString("3"));
    // The number is how many years lie on each side of the current one: 3 gives seven years and 1
    // gives three.
    ui::FillYearList(&years, 3);
    QCOMPARE(items(&years), QString("2023 2024 2025 2026 2027 2028 2029").split(' '));
    QCOMPARE(years.currentText(), QString("2026"));
    ui::FillYearList(&shortYears, 1);
    QCOMPARE(items(&shortYears), QString("2025 2026 2027").split(' '));

    // Filling again gives the same items once; showing the current month replaces what was typed.
    ui::FillMonthList(&month);
    QCOMPARE(month.count(), 12);
    // "13" is not in the list; showCurrentMonth puts the current month back and adds nothing.
    month.setEditText("13");
    ui::showCurrentMonth(&month);
    QCOMPARE(month.currentText(), QString("3"));
    QCOMPARE(month.count(), 12);
}

void tst_period_lists::labelTables()
{
    QCOMPARE(data::UsageChartMonthLabels(),
             QString("Jan. Feb. Mar. April May June July Aug. Sep. Oct. Nov. Dec.").split(' '));
    // The usage labels spell April, May, June and July in full, while the expense labels shorten
    // all but May.
    QCOMPARE(data::ExpenseChartMonthLabels(),
             QString("Jan. Feb. Mar. Apr. May Jun. Jul. Aug. Sep. Oct. Nov. Dec.").split(' '));
    QCOMPARE(data::MonthNames().size(), 12);
    QCOMPARE(data::MonthNames().first(), QString("January"));
    // at(8) is the ninth month, since the list counts from 0.
    QCOMPARE(data::MonthNames().at(8), QString("September"));
    QCOMPARE(data::MonthNames().last(), QString("December"));
}

QTEST_MAIN(tst_period_lists)
#include "tst_period_lists.moc"
