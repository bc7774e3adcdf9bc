/*
 * Checks the report figures computed from charge rows without any database: percentage text,
 * per-phone share chart totals and labels, chart and report titles, the by-type and by-month
 * report columns and the user chart. Small helpers build Charge rows from text, a ReportSelection
 * for the user "Sales", and flat lists of a chart's labels, totals or values for whole-list
 * comparisons. The expected values pin down which functions read months and years as numbers and
 * which compare them as text, where rounding to cents happens, how credits and floating residues
 * show, and that only the exact type names count.
 */
#include "expense_reports/expense_figures.h"

#include <QtTest>

using store::PeriodKind;
using store::ReportSelection;
using store::costs::Charge;

namespace {

// Builds a charge from text fields as stored rows hold them; amounts, months and years stay
// strings so tests can feed odd texts such as "03", "" or "abc".
Charge charge(const QString &phone, const QString &month, const QString &year, const QString &amount,
              const QString &type = "Service")
{
    return Charge{phone, month, year, amount, type};
}

// A selection of the user "Sales".
ReportSelection period(PeriodKind kind, const QString &month, const QString &year,
                       store::Subject subject = store::Subject::TypePercent)
{
    ReportSelection s;
    s.scope = {store::ScopeKind::User, "1", "Sales"};
    s.period = {kind, month, year, {}, {}};
    s.subject = subject;
    return s;
}

// These flatten a chart's columns into one field per column, so a whole chart compares in one
// QCOMPARE and a failure shows every column.
QStringList labels(const expense::ShareChart &c)
{
    QStringList out;
    for (const auto &col : c.columns)
        out << col.label;
    return out;
}
QStringList totals(const expense::ShareChart &c)
{
    QStringList out;
    for (const auto &col : c.columns)
        out << col.total;
    return out;
}
QStringList labels(const expense::UserChart &c)
{
    QStringList out;
    for (const auto &col : c.columns)
        out << col.label;
    return out;
}
QStringList values(const expense::UserChart &c)
{
    QStringList out;
    for (const auto &col : c.columns)
        out << col.value;
    return out;
}

// Idle gets no charges in any test, so its column shows how a phone without costs is labelled.
const QList<expense::SharePhone> threePhones = {{"1", "Sales"}, {"2", "Shop"}, {"3", "Idle"}};

} // namespace

class tst_expense_figures : public QObject
{
    Q_OBJECT
private slots:
    void percentages_data();
    void percentages();
    void shareLabelsAndTotals();
    void shareTotalsRoundedAfterEveryRow();
    void shareZeroTotals_data();
    void shareZeroTotals();
    void shareComparesYearAndMonthAsNumbers();
    void shareTitles();
    void typeReportSumsAndShares();
    void typeReportCountsOnlyTheFiveTypes();
    void monthlyReportByMonthNumber();
    void dataReportTitles();
    void userChartByType();
    void userChartByMonth();
};

void tst_expense_figures::percentages_data()
{
    QTest::addColumn<double>("part");
    QTest::addColumn<double>("total");
    QTest::addColumn<QString>("shown");
    QTest::newRow("0.24") << 24.0 << 100.0 << "24%";
    QTest::newRow("0.25") << 25.0 << 100.0 << "25%";
    // One third shows one decimal, while whole percentages drop the ".0".
    QTest::newRow("third") << 1.0 << 3.0 << "33.3%";
    QTest::newRow("0.75") << 75.0 << 100.0 << "75%";
    QTest::newRow("whole") << 40.0 << 40.0 << "100%";
    QTest::newRow("credit") << -40.0 << 40.0 << "-100%";
    // A zero total gives "0%" instead of dividing by zero, and 0.1 + 0.2 - 0.3, a tiny non-zero
    // double, is treated as zero as well.
    QTest::newRow("zero total") << 40.0 << 0.0 << "0%";
    QTest::newRow("residue total") << 0.1 << (0.1 + 0.2 - 0.3) << "0%";
    // -0.0001 of 100 is -0.0001%, which rounds to zero and must show "0%" without a minus sign.
    QTest::newRow("tiny negative share") << -0.0001 << 100.0 << "0%";
}

void tst_expense_figures::percentages()
{
    QFETCH(double, part);
    QFETCH(double, total);
    QTEST(expense::percentage(part, total), "shown");
}

void tst_expense_figures::shareLabelsAndTotals()
{
    const auto chart = expense::shareChart(
        threePhones,
        {charge("1", "6", "2026", "10.00"), charge("2", "6", "2026", "20.00", "Repair"),
         charge("1", "6", "2025", "99.00"), charge("9", "6", "2026", "50.00"), charge("2", "6", "2026", "")},
        "0", "2026", "All");
    // Phone 9 is not in the list, the 2025 row is outside the year, month "0" takes the whole year
    // and an empty amount adds 0; Repair counts because the type filter is "All". Totals 10 and 20
    // give 10/30 = 33.3% and 20/30 = 66.7%.
    QCOMPARE(totals(chart), (QStringList{"10", "20", "0"}));
    QCOMPARE(labels(chart), (QStringList{"Sales (33.3%)", "Shop (66.7%)", "Idle (0%)"}));

    // A credit lowers its phone's total and gives a negative share.
    const auto credit = expense::shareChart(
        threePhones, {charge("1", "6", "2026", "30.00"), charge("2", "6", "2026", "-10.00")}, "0", "2026",
        "All");
    // 30 and -10 total 20, so 30/20 = 150% and -10/20 = -50%.
    QCOMPARE(labels(credit), (QStringList{"Sales (150%)", "Shop (-50%)", "Idle (0%)"}));
}

void tst_expense_figures::shareTotalsRoundedAfterEveryRow()
{
    // 0.005 is a tie to 0.00 each time it is added alone; rounded once at the end, 0.015 would be 0.02.
    const auto chart =
        expense::shareChart({{"1", "Sales"}, {"2", "Shop"}},
                            {charge("1", "6", "2026", "0.005"), charge("1", "6", "2026", "0.005"),
                             charge("1", "6", "2026", "0.005"), charge("2", "6", "2026", "0.016")},
                            "0", "2026", "All");
    QCOMPARE(totals(chart), (QStringList{"0", "0.02"}));
    // Sales ends at 0 and Shop's 0.016 rounds to 0.02, so Shop takes the whole share.
    QCOMPARE(labels(chart), (QStringList{"Sales (0%)", "Shop (100%)"}));
}

void tst_expense_figures::shareZeroTotals_data()
{
    QTest::addColumn<QList<Charge>>("charges");
    QTest::newRow("no charges") << QList<Charge>{};
    QTest::newRow("credits cancel") << QList<Charge>{charge("1", "6", "2026", "40.00"),
                                                     charge("2", "6", "2026", "-40.00")};
    QTest::newRow("residue") << QList<Charge>{charge("1", "6", "2026", "0.10"),
                                              charge("2", "6", "2026", "0.20"),
                                              charge("3", "6", "2026", "-0.30")};
}

void tst_expense_figures::shareZeroTotals()
{
    QFETCH(QList<Charge>, charges);
    const auto chart = expense::shareChart(threePhones, charges, "0", "2026", "All");
    // Every label must end " (0%)", Idle's and those of phones with credits included, for each of
    // the three ways of totalling zero.
    for (const QString &label : labels(chart))
        QVERIFY2(label.endsWith(" (0%)"), qPrintable(label));
}

void tst_expense_figures::shareComparesYearAndMonthAsNumbers()
{
    const QList<Charge> charges = {charge("1", "03", "2026", "1.00"), charge("1", "3", "02026", "2.00"),
                                   charge("1", "3", " 2026", "4.00"), charge("1", "4", "2026", "8.00"),
                                   charge("1", "3", "2025", "16.00")};
    // Months and years are read as numbers: "03", "02026" and " 2026" all match March 2026, giving
    // 1 + 2 + 4 = 7, while April and 2025 drop out; the chosen month "03" matches the same rows.
    QCOMPARE(totals(expense::shareChart({{"1", "Sales"}}, charges, "3", "2026", "All")), QStringList{"7"});
    QCOMPARE(totals(expense::shareChart({{"1", "Sales"}}, charges, "03", "2026", "All")), QStringList{"7"});
    // Month "0": the whole year.
    QCOMPARE(totals(expense::shareChart({{"1", "Sales"}}, charges, "0", "2026", "All")), QStringList{"15"});
}

void tst_expense_figures::shareTitles()
{
    ReportSelection s = period(PeriodKind::Month, "3", "2026");
    s.scope = {store::ScopeKind::Account, "7", "111-222"};
    QCOMPARE(expense::shareChartScopeTitle(s), QString("Acc. #: 111-222"));
    // For a Month selection the month comes from the period; a Year selection gives "0", which the
    // title then leaves out.
    QCOMPARE(expense::shareChartMonth(s), QString("3"));
    QCOMPARE(expense::shareChartTitle("3", "2026", "Acc. #: 111-222"),
             QString("3/2026 Expense Report For Acc. #: 111-222"));
    QCOMPARE(expense::shareChartTitle("0", "2026", "All"), QString("2026 Expense Report For All"));
    s.period.kind = PeriodKind::Year;
    QCOMPARE(expense::shareChartMonth(s), QString("0"));
}

void tst_expense_figures::typeReportSumsAndShares()
{
    const auto r = expense::typeReport(
        "t", {charge("1", "3", "2026", "12.50", "Accessory"), charge("1", "3", "2026", "10.25", "Accessory"),
              charge("1", "3", "2026", "12.5", "Phone"), charge("1", "3", "2026", "", "Repair"),
              charge("1", "3", "2026", "-40.00", "Other"), charge("1", "3", "2026", "80.00", "Service")});
    // Types come in a fixed order with "Service" shown as "Monthly Service"; amounts drop trailing
    // zeros ("12.50" + "10.25" = $22.75, "12.5" stays $12.5), an empty amount is $0 and a credit
    // shows as $-40.
    QCOMPARE(r.columns[0].rows, (QStringList{"Accessory", "Phone", "Repair", "Monthly Service", "Other"}));
    QCOMPARE(r.columns[1].rows, (QStringList{"$22.75", "$12.5", "$0", "$80", "$-40"}));
    // Total 75.25: shares to one decimal each.
    QCOMPARE(r.columns[3].rows, (QStringList{"30.2%", "16.6%", "0%", "106.3%", "-53.2%"}));
    QCOMPARE((QStringList{r.columns[0].head, r.columns[1].head, r.columns[3].head}),
             (QStringList{"Exp. Type", "Amount", "Percentage"}));
    QVERIFY(r.byType);
    // Only columns 0, 1 and 3 are shown in the by-type layout.
    QCOMPARE((QList<bool>{r.columns[2].shown, r.columns[4].shown, r.columns[5].shown}),
             (QList<bool>{false, false, false}));

    // Credits that cancel, and a residue of one type: every share "0%", no residue shown.
    const auto zero = expense::typeReport(
        "t", {charge("1", "3", "2026", "40.00", "Service"), charge("1", "3", "2026", "-40.00", "Other"),
              charge("1", "3", "2026", "0.10", "Phone"), charge("1", "3", "2026", "0.20", "Phone"),
              charge("1", "3", "2026", "-0.30", "Phone")});
    // Phone's three rows leave a floating residue that still shows as "$0".
    QCOMPARE(zero.columns[1].rows, (QStringList{"$0", "$0", "$0", "$40", "$-40"}));
    QCOMPARE(zero.columns[3].rows, QStringList(5, "0%"));
}

void tst_expense_figures::typeReportCountsOnlyTheFiveTypes()
{
    const auto r = expense::typeReport(
        "t", {charge("1", "3", "2026", "40.00", "service"), charge("1", "3", "2026", "10.00", "Service")});
    // Type matching is case-sensitive: the lowercase "service" row adds to no type and not to the
    // total, so Service's 10 is 100%.
    QCOMPARE(r.columns[1].rows, (QStringList{"$0", "$0", "$0", "$10", "$0"}));
    QCOMPARE(r.columns[3].rows, (QStringList{"0%", "0%", "0%", "100%", "0%"}));
}

void tst_expense_figures::monthlyReportByMonthNumber()
{
    const auto r = expense::monthlyReport(
        "t", {charge("1", "03", "2026", "12.50", "Repair"), charge("1", "3", "2026", "10.25", "Repair"),
              charge("1", "12", "2026", "1.005", "Accessory"), charge("1", "13", "2026", "5.00", "Other"),
              charge("1", "abc", "2026", "5.00", "Other"), charge("1", "2.5", "2026", "5.00", "Other"),
              charge("1", "1", "2026", "7.00", "service")});
    QCOMPARE(r.columns[0].rows.first(), QString("January"));
    QCOMPARE(r.columns[0].rows.last(), QString("December"));
    QStringList heads;
    for (const auto &c : r.columns)
        heads << c.head;
    QCOMPARE(heads, (QStringList{"Month", "Access.", "Phone", "Repair", "Service", "Other"}));
    // "03" and "3" both land in March (row 2) of the Repair column, 12.50 + 10.25 = $22.75; the
    // 1.005 in December shows as $1.
    QCOMPARE(r.columns[3].rows.at(2), QString("$22.75"));
    QCOMPARE(r.columns[1].rows.at(11), QString("$1"));
    // Months "13", "abc" and "2.5" and the lowercase "service" row land nowhere, so every other
    // cell must be $0.
    for (int col = 1; col < 6; ++col)
        for (int m = 0; m < 12; ++m)
            if (!(col == 3 && m == 2) && !(col == 1 && m == 11))
                QCOMPARE(r.columns[col].rows.at(m), QString("$0"));
    QVERIFY(!r.byType);
}

void tst_expense_figures::dataReportTitles()
{
    ReportSelection s = period(PeriodKind::Month, "3", "2005");
    ReportSelection group = s;
    group.scope = {store::ScopeKind::All, "0", "All"};
    // A group scope reads "m/yyyy Expense Report For name" and a user scope "name Expense Report :
    // m/yyyy"; month "0" or a Year selection drops the month.
    QCOMPARE(expense::dataReportTitle(group), QString("3/2005 Expense Report For All"));
    QCOMPARE(expense::dataReportTitle(s), QString("Sales Expense Report : 3/2005"));
    group.period.month = "0"; // the whole year
    QCOMPARE(expense::dataReportTitle(group), QString("2005 Expense Report For All"));
    s.period.kind = PeriodKind::Year;
    QCOMPARE(expense::dataReportTitle(s), QString("Sales Expense Report : 2005"));
}

void tst_expense_figures::userChartByType()
{
    const QList<Charge> charges = {
        charge("1", "3", "2026", "20.25", "Repair"),   charge("1", "3", "2026", "25.25", "Repair"),
        charge("1", "03", "2026", "45.00", "Service"), charge("1", "4", "2026", "5.00", "Phone"),
        charge("1", "3", "26", "1.00", "Other"),       charge("1", "3", "2026", "9.00", "other")};
    const auto march = expense::userChart(charges, period(PeriodKind::Month, "3", "2026"));
    QCOMPARE(*march.title, QString("Sales Expense Breakdown For 3/2026"));
    // March 2026 by type with months compared as text: Repair is 20.25 + 25.25 = 45.5, while the
    // "03" Service row, the year "26" row and the lowercase "other" row all drop out.
    QCOMPARE(labels(march),
             (QStringList{"Accessory($0)", "Phone($0)", "Repair($45.5)", "MRC($0)", "Other($0)"}));
    QCOMPARE(values(march), (QStringList{"0", "0", "45.5", "0", "0"}));

    // Month "0" is the whole year, titled as the year's chart.
    const auto whole = expense::userChart(charges, period(PeriodKind::Month, "0", "2026"));
    QCOMPARE(*whole.title, QString("Sales Expense Breakdown For 2026"));
    // Without a month filter Phone's April 5 and the "03" Service 45 count; Other stays 0, as "26"
    // is not "2026" and "other" is not a type.
    QCOMPARE(values(whole), (QStringList{"0", "5", "45.5", "45", "0"}));
    // A Year selection ignores its month, here "7", and matches the whole-year chart; below, years
    // compared as text let only the "26" row match "26", giving Other 1.
    QCOMPARE(values(expense::userChart(charges, period(PeriodKind::Year, "7", "2026"))), values(whole));

    // Years compare as text.
    QCOMPARE(values(expense::userChart(charges, period(PeriodKind::Year, "3", "26"))),
             (QStringList{"0", "0", "0", "0", "1"}));
}

void tst_expense_figures::userChartByMonth()
{
    const auto chart = expense::userChart(
        {charge("1", "03", "2026", "10.004", "Repair"), charge("1", "3", "2026", "0.002", "Phone"),
         charge("1", "3", "2026", "0.5", "service"), charge("1", "12", "2026", "-5.00", "Other"),
         charge("1", "12", "2025", "99.00", "Other")},
        period(PeriodKind::Year, "", "2026", store::Subject::Monthly));
    QCOMPARE(*chart.title, QString("Sales Expenses By Month For 2026"));
    QCOMPARE(chart.columns.size(), 12);
    // Year 2026 only: the 2025 row is out, March holds 10.004 + 0.002 with the lowercase "service"
    // 0.5 left out, and December's -5 credit shows as $-5.
    QCOMPARE(chart.columns.at(0).label, QString("Jan.($0)"));
    // The value keeps the full sum of the month's rows of the five types; the label is in cents.
    QCOMPARE(chart.columns.at(2).value, QString("10.006"));
    QCOMPARE(chart.columns.at(2).label, QString("Mar.($10.01)"));
    QCOMPARE(chart.columns.at(11).label, QString("Dec.($-5)"));
}

QTEST_GUILESS_MAIN(tst_expense_figures)
#include "tst_expense_figures.moc"
