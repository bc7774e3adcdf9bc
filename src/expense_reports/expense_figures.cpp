/*
 * Turns charge rows into the figures that every expense report shows: the group share chart, the
 * user chart and the two data report layouts. The loaders read charges from the local database
 * through store queries. They pass the charges to builders that take no connection. The builders
 * filter by year, month and type, add amounts as sums rounded through their text, and return
 * display strings. fiveTypes fixes the order of the rows and columns and which stored types count;
 * a charge of any other type is skipped. coversWholeYear and periodText decide whether a month
 * selection is treated as one month or as its whole year.
 */
#include "expense_reports/expense_figures.h"

#include "data/database.h"
#include "data/periods.h"
#include "data/values.h"
#include "store/phones.h"

#include <QHash>

namespace expense {

namespace {

using store::costs::Charge;
namespace types = store::costs::types;

// A running sum held as its text, as the reports show it: at most 15 significant digits after
// every added amount, so that 0.10 + 0.20 - 0.30 comes back to 0 rather than to a residue.
double addAmount(double sum, const QString &amount)
{
    return data::LeadingNumber(data::NumberText(sum + data::LeadingNumber(amount)));
}

// A charge whose amount holds no value adds nothing.
bool hasAmount(const Charge &c)
{
    return !c.amount.isEmpty();
}

// Zero in cents: a total that is zero only by floating residue is zero.
bool zeroInCents(double figure)
{
    return data::NearestEven(figure, 2) == 0;
}

// The five types in the order every expense report lists them, with their texts.
struct TypeName
{
    // This refers to the store's own type text, which typeIndex compares against; the table keeps
    // no copy of it.
    const QString &stored;
    QString typeRow;   // "Type %" row
    QString monthHead; // "Monthly" head
    QString chartName; // user chart column
};
const QList<TypeName> &fiveTypes()
{
    // The table is built once, on first use, and shared by every report after that.
    static const QList<TypeName> all = {
        {.stored = types::Accessory,
         .typeRow = QStringLiteral("Accessory"),
         .monthHead = QStringLiteral("Access."),
         .chartName = QStringLiteral("Accessory")},
        {.stored = types::Phone,
         .typeRow = QStringLiteral("Phone"),
         .monthHead = QStringLiteral("Phone"),
         .chartName = QStringLiteral("Phone")},
        {.stored = types::Repair,
         .typeRow = QStringLiteral("Repair"),
         .monthHead = QStringLiteral("Repair"),
         .chartName = QStringLiteral("Repair")},
        {.stored = types::Service,
         .typeRow = QStringLiteral("Monthly Service"),
         .monthHead = QStringLiteral("Service"),
         .chartName = QStringLiteral("MRC")},
        {.stored = types::Other,
         .typeRow = QStringLiteral("Other"),
         .monthHead = QStringLiteral("Other"),
         .chartName = QStringLiteral("Other")},
    };
    return all;
}

// Returns the position 0 to 4 in report order, or -1 for any stored type outside the five. Every
// caller skips a -1.
int typeIndex(const QString &stored)
{
    const QList<TypeName> &all = fiveTypes();
    for (int i = 0; i < all.size(); ++i)
        if (all.at(i).stored == stored) return i;
    return -1;
}

// The month a stored text stands for in a layout by month: a whole number 1 to 12, else none.
int monthNumber(const QString &month)
{
    // Example: "3" gives 3, while "3.5", "0" and "13" give 0. A month of 0 is skipped by the
    // by-month layouts.
    const double m = data::LeadingNumber(month);
    for (int i = 1; i <= 12; ++i)
        if (m == i) return i;
    return 0;
}

using store::PeriodKind;
using store::ReportSelection;

QString periodText(const ReportSelection &s)
{
    // For example, month "3" of "2020" reads "3/2020". A whole-year month or a year selection
    // reads "2020".
    if (s.period.kind == PeriodKind::Month && !coversWholeYear(s))
        return s.period.month + QLatin1Char('/') + s.period.year;
    return s.period.year;
}

DataReport blankLayout(const QString &title, bool byType)
{
    // The type layout uses column 0 for the five type names, 1 for amounts and 3 for percentages,
    // and hides columns 2, 4 and 5. The month layout uses column 0 for the month names and columns
    // 1 to 5 for one type each.
    DataReport r;
    r.title = title;
    r.byType = byType;
    r.columns.resize(6);
    if (byType) {
        r.columns[0].head = QStringLiteral("Exp. Type");
        for (const TypeName &t : fiveTypes())
            r.columns[0].rows << t.typeRow;
        r.columns[1].head = QStringLiteral("Amount");
        r.columns[3].head = QStringLiteral("Percentage");
        r.columns[2].shown = r.columns[4].shown = r.columns[5].shown = false;
    } else {
        r.columns[0].head = QStringLiteral("Month");
        r.columns[0].rows = data::MonthNames();
        for (int t = 0; t < 5; ++t)
            r.columns[t + 1].head = fiveTypes().at(t).monthHead;
    }
    return r;
}

} // namespace

bool coversWholeYear(const ReportSelection &s)
{
    return s.period.kind == PeriodKind::Month && store::isWholeYear(s.period.month);
}

QString money(double figure)
{
    // A negative zero is replaced by plain zero before formatting.
    return data::DollarText(figure == 0 ? 0.0 : figure);
}

QString percentage(double part, double total)
{
    // A total that is zero in cents gives "0%" instead of being divided by. Example: a part of 25
    // of a total of 200 gives 12.5%.
    if (zeroInCents(total)) return QStringLiteral("0%");
    const double shown = data::NearestEven(100 * (part / total), 1);
    // A share that rounds to zero from below is shown as plain 0, not a negative zero.
    return data::NumberText(shown == 0 ? 0.0 : shown) + QLatin1Char('%');
}

// The share chart.

QString shareChartMonth(const ReportSelection &s)
{
    // A year selection takes the whole-year month text, so the chart's month holder and its title
    // always agree.
    return s.period.kind == PeriodKind::Month ? s.period.month : store::WholeYearMonth;
}

QString shareChartScopeTitle(const ReportSelection &s)
{
    return store::shownScopeTitle(s.scope, u"Acc. #: ");
}

QString shareChartTitle(const QString &mnth, const QString &yr, const QString &title)
{
    const QString tail = QStringLiteral(" Expense Report For ") + title;
    // A month title reads "3/2020 Expense Report For …"; a whole year drops the month.
    if (!store::isWholeYear(mnth)) return mnth + QLatin1Char('/') + yr + tail;
    return yr + tail;
}

ShareChart shareChart(const QList<SharePhone> &phones, const QList<Charge> &charges, const QString &mnth,
                      const QString &yr, const QString &title)
{
    const bool wholeYear = store::isWholeYear(mnth);
    const double year = data::LeadingNumber(yr);
    const double month = data::LeadingNumber(mnth);
    // A plain year's own text reads as the year: most rows pass without being read as a number.
    const QString yearText = store::costs::plainYearText(year).value_or(QString());

    // Each phone's total, brought to cents after every counted charge, in the order of its rows.
    QHash<QString, int> place;
    place.reserve(phones.size());
    // The place map sends each phone id to its column. A charge whose phone is not in the list is
    // skipped.
    for (int i = 0; i < phones.size(); ++i)
        place.insert(phones.at(i).phoneId, i);
    QList<double> totals(phones.size(), 0.0);
    for (const Charge &c : charges) {
        const auto at = place.constFind(c.phoneid);
        if (at == place.constEnd() || !hasAmount(c)) continue;
        if ((yearText.isEmpty() || c.year != yearText) && data::LeadingNumber(c.year) != year) continue;
        if (!wholeYear && data::LeadingNumber(c.month) != month) continue;
        double &total = totals[*at];
        // The total is rounded to cents after each charge, so floating residue never builds up
        // across many rows.
        total = data::NearestEven(total + data::LeadingNumber(c.amount), 2);
    }

    ShareChart chart;
    chart.title = shareChartTitle(mnth, yr, title);
    // grand is built from the totals' texts, so the percentages divide by the same figures the
    // bars show.
    double grand = 0; // held as its text after each addition
    for (int i = 0; i < phones.size(); ++i) {
        const QString text = data::NumberText(totals.at(i));
        chart.columns << ShareColumn{.alias = phones.at(i).alias, .total = text, .label = QString()};
        grand = data::LeadingNumber(data::NumberText(grand + data::LeadingNumber(text)));
    }
    for (ShareColumn &column : chart.columns) {
        // Example label: a phone "Desk" with 25 of a grand total of 200 reads "Desk (12.5%)".
        column.label = column.alias + QStringLiteral(" (") +
                       percentage(data::LeadingNumber(column.total), grand) + QLatin1Char(')');
    }
    return chart;
}

ShareChart loadShareChart(data::Connection &c, const ReportSelection &s)
{
    const QString mnth = shareChartMonth(s);
    const QString title = shareChartScopeTitle(s);
    const QString &year = s.period.year;
    QList<SharePhone> phones;
    // The columns follow the planned phones of the scope in the order the store returns them.
    for (const store::phones::Planned &p : store::phones::plannedInScope(c, s.scope.kind, s.scope.id))
        phones << SharePhone{.phoneId = p.phoneId, .alias = p.alias};
    // The final argument is true only when a single month is chosen.
    const QList<Charge> charges = store::costs::ofScopeMaybeInYear(
        c, s.scope.kind, s.scope.id, data::LeadingNumber(year), !store::isWholeYear(mnth));
    return shareChart(phones, charges, mnth, year, title);
}

// The user chart.

UserChart userChart(const QList<Charge> &charges, const ReportSelection &s)
{
    const QString &alias = s.scope.title;
    const QString &year = s.period.year;
    UserChart chart;
    // Any subject other than Monthly gives one column per type; Monthly gives one column per
    // month.
    if (s.subject != store::Subject::Monthly) {
        const bool oneMonth = s.period.kind == PeriodKind::Month && !coversWholeYear(s);
        // For any other period kind the title stays unset, and the chart keeps its own default
        // title.
        if (s.period.kind == PeriodKind::Month || s.period.kind == PeriodKind::Year)
            chart.title = alias + QStringLiteral(" Expense Breakdown For ") + periodText(s);
        for (const TypeName &t : fiveTypes()) {
            double sum = 0;
            for (const Charge &c : charges)
                if (c.year == year && c.type == t.stored && (!oneMonth || c.month == s.period.month) &&
                    hasAmount(c))
                    sum = addAmount(sum, c.amount);
            const QString text = data::NumberText(sum);
            chart.columns << ChartColumn{
                .value = text, .label = t.chartName + QStringLiteral("($") + text + QLatin1Char(')')};
        }
        return chart;
    }
    chart.title = alias + QStringLiteral(" Expenses By Month For ") + year;
    for (int m = 1; m <= 12; ++m) {
        double sum = 0;
        for (const Charge &c : charges)
            if (c.year == year && monthNumber(c.month) == m && typeIndex(c.type) >= 0 && hasAmount(c))
                sum = addAmount(sum, c.amount);
        // The bar value is the unrounded sum's text, while the label shows it rounded to cents.
        chart.columns << ChartColumn{.value = data::NumberText(sum),
                                     .label = data::ExpenseChartMonthLabels().at(m - 1) +
                                              QStringLiteral("($") +
                                              data::NumberText(data::NearestEven(sum, 2)) + QLatin1Char(')')};
    }
    return chart;
}

// The data reports.

QString dataReportTitle(const ReportSelection &s)
{
    // A user report puts the alias first ("Desk Expense Report : 3/2020"). A group report puts the
    // period first.
    if (s.scope.kind == store::ScopeKind::User)
        return s.scope.title + QStringLiteral(" Expense Report : ") + periodText(s);
    return periodText(s) + QStringLiteral(" Expense Report For ") + s.scope.title;
}

DataReport typeReport(const QString &title, const QList<Charge> &charges)
{
    DataReport r = blankLayout(title, true);
    QList<double> sums(5, 0.0);
    for (const Charge &c : charges) {
        const int t = typeIndex(c.type);
        if (t >= 0 && hasAmount(c)) sums[t] = addAmount(sums[t], c.amount);
    }
    double total = 0;
    // The total adds the sums' texts, so each percentage divides by the amounts as they are shown.
    for (double sum : sums)
        total = addAmount(total, data::NumberText(sum));
    for (double sum : sums) {
        r.columns[1].rows << money(sum);
        r.columns[3].rows << percentage(sum, total);
    }
    return r;
}

DataReport monthlyReport(const QString &title, const QList<Charge> &charges)
{
    DataReport r = blankLayout(title, false);
    // The sums are indexed by type and then by month, and each sum fills one cell of the month
    // layout.
    QList<QList<double>> sums(5, QList<double>(12, 0.0));
    for (const Charge &c : charges) {
        const int t = typeIndex(c.type);
        const int m = monthNumber(c.month);
        if (t >= 0 && m > 0 && hasAmount(c)) sums[t][m - 1] = addAmount(sums[t][m - 1], c.amount);
    }
    for (int t = 0; t < 5; ++t)
        for (int m = 0; m < 12; ++m)
            r.columns[t + 1].rows << money(data::NearestEven(sums[t][m], 2));
    return r;
}

DataReport emptyDataReport(const ReportSelection &s)
{
    // This gives the same layout and title as loadDataReport, but with no figures, for showing
    // when the load fails.
    return blankLayout(dataReportTitle(s), s.subject != store::Subject::Monthly);
}

DataReport loadDataReport(data::Connection &c, const ReportSelection &s)
{
    const QString &year = s.period.year;
    const QString title = dataReportTitle(s);
    if (s.subject == store::Subject::Monthly)
        return monthlyReport(title, store::costs::ofTypesInYear(c, s.scope.kind, s.scope.id, year));
    // The month is passed only for a single month. A whole-year month or a year selection reads
    // the whole year.
    const std::optional<QString> month = s.period.kind == PeriodKind::Month && !coversWholeYear(s)
                                             ? std::optional<QString>(s.period.month)
                                             : std::nullopt;
    return typeReport(title, store::costs::ofTypesInPeriod(c, s.scope.kind, s.scope.id, year, month));
}

} // namespace expense
