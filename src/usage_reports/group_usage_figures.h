#pragma once

#include <QList>
#include <QString>

namespace data {
class Connection;
}

// The group usage and overage analysis: for every phone of a scope, its allotment, the minutes of
// one type it used in a month or on average over a year, and the overage, with the chart's cells.
namespace usage_reports {

// What the wizard hands to the report, all as text: the scope position ("0" All, "1" Company,
// "2" Account), its id and title, the year, the month ("0": the whole year) and the minute type
// position ("0" Peak, "1" OffPeak, "2" M2M).
struct GroupUsageSelection
{
    QString Grp, id, tl, year, month, Tpe;
};

struct GroupUsageRow
{
    QString mark; // "*" for a pooled phone, one blank otherwise
    QString alias, phoneId, used, alloted, overage;
    QString within, left, over; // the chart's columns 1 to 3
};

struct GroupUsageReport
{
    QString title;
    QList<GroupUsageRow> rows; // in the order the database gives the scope's phones
    bool pooled = false;       // a pooled phone is listed: the note shows
    QString mostOverage, totalUsed, totalOverage;
};

// The chart's title for a selection.
QString GroupUsageTitle(const GroupUsageSelection &selection);
// The chart cells and overage of one phone from its allotment and used texts.
void GroupUsageCells(GroupUsageRow &row);
// The most-overage line and the two totals over the rows as they stand.
void GroupUsageTotals(GroupUsageReport &report);

// The whole report on one connection: the scope's phones, the pools (two statements for every
// group at once) and the minutes of the period (one statement).
GroupUsageReport LoadGroupUsage(data::Connection &c, const GroupUsageSelection &selection);

} // namespace usage_reports
