#pragma once

#include "store/report_selection.h"

#include <QList>
#include <QString>

namespace data {
class Connection;
}

// The group usage and overage analysis: for every phone of a scope, its allotment, the minutes of
// one type it used in a month or on average over a year, and the overage, with the chart's cells.
namespace usage_reports {

// The report takes the wizard's selection: a scope, a month or a year (a month "0" is the whole
// year as well) and a minute type.

// What the holders show of a selection: the scope title ("Acc. #" before an account's number) and
// the month ("0" for the whole year).
QString GroupUsageScopeTitle(const store::ReportSelection &selection);
QString GroupUsageMonth(const store::ReportSelection &selection);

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
QString GroupUsageTitle(const store::ReportSelection &selection);
// The chart cells and overage of one phone from its allotment and used texts.
void GroupUsageCells(GroupUsageRow &row);
// The most-overage line and the two totals over the rows as they stand.
void GroupUsageTotals(GroupUsageReport &report);

// The whole report on one connection: the scope's phones, the pools (two statements for every
// group at once) and the minutes of the period (one statement).
GroupUsageReport LoadGroupUsage(data::Connection &c, const store::ReportSelection &selection);

} // namespace usage_reports
