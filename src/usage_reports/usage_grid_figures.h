#pragma once

#include "store/phones.h"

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

// A period as its four pickers hold it: month and year texts of the start and of the end.
struct Period
{
    QString startMonth, startYear, endMonth, endYear;
};

// Why "Generate" refuses a period, or an empty text when it is accepted: the user grid takes at
// most six months, the group grid twelve, both in one year or two years in a row.
QString userPeriodRefusal(const Period &period);
QString groupPeriodRefusal(const Period &period);

// One month column: the month as Usage stores it ("3"), the year text of the picker it comes
// from, and the heading ("3/2011").
struct MonthColumn
{
    QString month, year, heading;
};
// The months of the start year from the start month on, then, in a period that reaches into the
// next year, months 1, 2, ... of the end year up to the end month; never more than maxColumns.
QList<MonthColumn> monthColumns(const Period &period, int maxColumns);

// "Ann Usage From 11/2010 to 2/2011", the period texts as the pickers hold them.
QString userTitle(const QString &alias, const Period &period);
// "All OffPeak Minutes From 11/2010 to 2/2011".
QString groupTitle(const QString &scopeTitle, const QString &topic, const Period &period);

// The user grid: one phone, six month columns at most.
inline constexpr int UserColumns = 6;

struct UserSelection
{
    QString phoneId, alias;
    Period period;
};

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
UserGrid buildUserGrid(data::Connection &c, const UserSelection &selection);

// The group grid: every phone of a scope, twelve month columns at most.
inline constexpr int GroupColumns = 12;

// The minutes a group grid shows, at their positions in its topic list.
enum class Topic { Peak = 0, OffPeak = 1, M2M = 2 };

struct GroupSelection
{
    store::phones::ReportScope scope;
    Period period;
    QString topicText; // as the topic list shows it, for the title
    Topic topic = Topic::Peak;
};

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

// Builds the grid on one connection, telling its progress as it goes: 20 with the title, 40
// with the phones, 60 with the pooled phones' shares, then after each phone's months a further 40 / N,
// ending at 100 (never above; no further step without phones).
GroupGrid buildGroupGrid(data::Connection &c, const GroupSelection &selection,
                         const std::function<void(double percent)> &progress);

} // namespace usage_grids
