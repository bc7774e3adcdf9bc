/*
 * Turns one phone's stored minutes of one type over a year into the usage chart. LoadUsageChart
 * reads the twelve month texts, the title and the allotment on one connection. ComputeUsageChart
 * reads no table: it splits each month into the three columns that UsageColumnLabels names, then
 * works out the average, the percentage, and the highest and lowest months. The load's months and
 * allotment are what the compute step takes, so a caller loads first and may pass another
 * allotment text in their place.
 */
#include "usage_reports/usage_chart_figures.h"

#include "data/values.h"
#include "store/phones.h"
#include "store/usage.h"
#include "usage_reports/pool_figures.h"

#include <optional>

namespace usage_reports {

namespace {

// The word the title names the minute type with.
QString titleWord(store::MinuteType type)
{
    // Only off-peak reads differently in the title ("Offpeak") from the wizard's text ("Off
    // Peak"); peak and M2M reuse the wizard's words.
    return type == store::MinuteType::OffPeak ? QStringLiteral("Offpeak") : UsageChartTypeText(type);
}

} // namespace

QString UsageChartTypeText(store::MinuteType type)
{
    static const QStringList texts{QStringLiteral("Peak"), QStringLiteral("Off Peak"), QStringLiteral("M2M")};
    // Indexed by the enum's integer value, so the list must stay in the enum's order: Peak,
    // OffPeak, M2M.
    return texts.at(int(type));
}

UsageChartData LoadUsageChart(data::Connection &c, const store::ReportSelection &s)
{
    const QString &phoneId = s.scope.id;
    const QString &year = s.period.year;
    UsageChartData out;
    for (int m = 0; m < 12; ++m)
        out.months << QStringLiteral("0");
    // The first row of a month is the one shown.
    QList<bool> taken(12, false);
    store::usage::forEachInPeriod(c, store::phones::Selection::ofPhone(phoneId), s.minutes, year,
                                  std::nullopt,
                                  [&](const QString &, const QString &month, const QString &minutes) {
                                      // A row counts for a month only when its month text equals
                                      // QString::number(m) exactly ("4", not "04"); once a month
                                      // is taken, later rows for it are skipped.
                                      for (int m = 1; m <= 12; ++m) {
                                          if (month != QString::number(m) || taken[m - 1]) continue;
                                          taken[m - 1] = true;
                                          out.months[m - 1] = minutes;
                                      }
                                  });

    const std::optional<store::phones::Details> phone = store::phones::byId(c, phoneId);
    out.title = (phone ? phone->alias : QString()) + QLatin1Char(' ') + titleWord(s.minutes) +
                QStringLiteral(" Minutes For ") + year;
    // A group id of "0" means no pool, so the phone's own peak allotment applies; any other id
    // gives the phone's share of that pool and marks the data pooled.
    if (!phone) {
        out.allotment = QStringLiteral("0");
    } else if (phone->groupid == QLatin1String("0")) {
        out.allotment = phone->pkmins;
    } else {
        out.allotment = PooledAllotment(readPool(c, phone->groupid), 0);
        out.pooled = true;
    }
    return out;
}

UsageChartFigures ComputeUsageChart(const QStringList &months, const QString &allotment, const QString &year)
{
    UsageChartFigures f;
    const bool unlimited = store::phones::isUnlimited(allotment);
    const double a = data::LeadingNumber(allotment);
    const QString zero = QStringLiteral("0");
    int n = 0;
    double sum = 0;
    for (int m = 0; m < 12; ++m) {
        const QString &text = months.value(m);
        const double u = data::LeadingNumber(text);
        // With allotment 500, a month of 420 is 420 used, 80 not used and 0 overage; a month of
        // 600 shows the allotment text, 0 and 100; an unlimited allotment keeps the month's text
        // beside two zeros.
        if (unlimited)
            f.cells[m] = {text, zero, zero};
        else if (a > u)
            f.cells[m] = {text, data::NumberText(a - u), zero};
        else if (a < u)
            f.cells[m] = {allotment, zero, data::NumberText(u - a)};
        else
            f.cells[m] = {allotment, zero, zero};
        // Only months whose text is not exactly "0" count toward the average and percentage, so
        // months without usage do not pull them down.
        if (text != zero) {
            ++n;
            sum += u;
        }
    }

    f.average = n > 0 ? data::NumberText(data::NearestEven(sum / n, 0)) : zero;
    // Checked in order: an unlimited or "0" allotment gives "NA"; no counted month gives "0%"; any
    // other allotment text that reads as 0 gives "NA". Example: months of 420 and 600 against 500
    // average 510, giving 102 before it is formatted.
    if (unlimited || allotment == zero)
        f.percentage = QStringLiteral("NA");
    else if (n == 0)
        f.percentage = QStringLiteral("0%");
    else if (a == 0)
        f.percentage = QStringLiteral("NA");
    else
        f.percentage = data::NumberText(data::NearestEven(sum / n / a * 100, 1)) + QLatin1Char('%');

    // Walked from month 1: a later month replaces the one held only when strictly beyond it.
    int high = 0, low = 0;
    // Months still "0" take part here, unlike in the average, so the lowest can be a month with no
    // usage; twelve equal months put both on 1/year.
    for (int m = 0; m < 12; ++m) {
        const double u = data::LeadingNumber(months.value(m));
        if (u > data::LeadingNumber(months.value(high))) high = m;
        if (u < data::LeadingNumber(months.value(low))) low = m;
    }
    f.highest = months.value(high);
    f.highestOn = QString::number(high + 1) + QLatin1Char('/') + year;
    f.lowest = months.value(low);
    f.lowestOn = QString::number(low + 1) + QLatin1Char('/') + year;
    f.allocated = unlimited ? QStringLiteral("Unlimited") : allotment;
    return f;
}

QStringList UsageColumnLabels()
{
    return {QStringLiteral("Used Within Allotment"), QStringLiteral("Allotment Not Used"),
            QStringLiteral("Overage")};
}

} // namespace usage_reports
