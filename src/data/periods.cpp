/*
 * Holds the fixed month label lists for charts and pickers, and builds the current month and year
 * as unpadded text from clock::today(). The label lists are function-local statics, built on the
 * first call and returned by reference. The picker lists are built fresh on each call.
 */
#include "data/periods.h"

#include "data/clock.h"

namespace data {

const QStringList &UsageChartMonthLabels()
{
    static const QStringList labels{"Jan.", "Feb.", "Mar.", "April", "May",  "June",
                                    "July", "Aug.", "Sep.", "Oct.",  "Nov.", "Dec."};
    return labels;
}

const QStringList &ExpenseChartMonthLabels()
{
    static const QStringList labels{"Jan.", "Feb.", "Mar.", "Apr.", "May",  "Jun.",
                                    "Jul.", "Aug.", "Sep.", "Oct.", "Nov.", "Dec."};
    return labels;
}

const QStringList &MonthNames()
{
    static const QStringList names{"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
    return names;
}

QString currentMonthText()
{
    return QString::number(clock::today().month());
}

QString currentYearText()
{
    return QString::number(clock::today().year());
}

QStringList monthItems(bool withWholeYear)
{
    QStringList items;
    // "0" stands for the whole year. It comes first, so month m sits at index m behind it.
    if (withWholeYear) items << QStringLiteral("0");
    for (int m = 1; m <= 12; ++m)
        items << QString::number(m);
    return items;
}

QStringList yearItems(int span)
{
    // Read once, so every item centres on the same year. A span of 2 gives five years with the
    // current one in the middle; a negative span gives an empty list.
    const int year = clock::today().year();
    QStringList items;
    for (int y = year - span; y <= year + span; ++y)
        items << QString::number(y);
    return items;
}

} // namespace data
