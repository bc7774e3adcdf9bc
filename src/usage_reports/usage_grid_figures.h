#pragma once

#include "store/report_selection.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace data {
class Connection;
}

// The figures of the two usage grids: one phone's minutes month by month beside its plan, and
// every phone of a scope with one kind of minutes month by month beside its allotment.
namespace usage_grids {

// Both grids take a range of months (PeriodKind::Range): the start and end month and year texts
// as their four pickers hold them.

// Why "Generate" refuses a period, or an empty text when it is accepted: the user grid takes at
// most six months, the group grid twelve, both in one year or two years in a row.
QString userPeriodRefusal(const store::ReportPeriod &period);
QString groupPeriodRefusal(const store::ReportPeriod &period);

// One month column: the month as Usage stores it ("3"), the year text of the picker it comes
// from, and the heading ("3/2011").
struct MonthColumn
{
    QString month, year, heading;
};
// The months of the start year from the start month on, then, in a period that reaches into the
// next year, months 1, 2, ... of the end year up to the end month; never more than maxColumns.
QList<MonthColumn> monthColumns(const store::ReportPeriod &period, int maxColumns);

// The minutes as the group grid's topic list and the user grid's rows name them ("Peak Minutes",
// "OffPeak Minutes", "M2M Minutes").
QString minutesHeading(store::MinuteType type);
// The scope title the group grid shows ("Acc. #: " before an account's number).
QString groupScopeTitle(const store::ReportScope &scope);

// "Ann Usage From 11/2010 to 2/2011": the user's alias (the scope's title), the period texts as
// the pickers hold them.
QString userTitle(const store::ReportSelection &selection);
// "All OffPeak Minutes From 11/2010 to 2/2011".
QString groupTitle(const store::ReportSelection &selection);

// The user grid: one phone (the scope's id), six month columns at most.
inline constexpr int UserColumns = 6;

struct UserGrid
{
    QString title;
    QList<MonthColumn> columns;
    // The phone's figures as stored; empty when the phone is no longer stored.
    QString phonenumber, dcid, pkmins, opkmins, m2mins;
    // Per column: the peak, off-peak and M2M minutes of the month's first Usage row as stored,
    // or "0" three times.
    QList<QStringList> minutes;
};
UserGrid buildUserGrid(data::Connection &c, const store::ReportSelection &selection);

// The group grid: every phone of a scope, twelve month columns at most.
inline constexpr int GroupColumns = 12;

struct GroupRow
{
    QString phoneId;
    QString mark;        // "*" for a pooled phone, else one blank
    QString alias;       // as stored
    QString allotment;   // the peak allotment as stored, or the pooled share in whole minutes ("U"
                         // for an unlimited pool)
    QStringList minutes; // per column: the month's first Usage row's minutes as stored, or "0"
    QString groupid;     // as stored
};

struct GroupGrid
{
    QString title;
    QList<MonthColumn> columns;
    QList<GroupRow> rows;
    bool anyPooled = false;
};

// Builds the grid of the selection's scope and topic on one connection, telling its progress as it
// goes: 20 with the title, 40 with the phones, 60 with the pooled phones' shares, then after each
// phone's months a further 40 / N, ending at 100 (never above; no further step without phones).
GroupGrid buildGroupGrid(data::Connection &c, const store::ReportSelection &selection,
                         const std::function<void(double percent)> &progress);

} // namespace usage_grids
