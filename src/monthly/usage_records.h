#pragma once

#include <QString>

#include <optional>

// The monthly update: the minutes a phone used in a month, stored with that month's service
// charge.
namespace monthly {

// How the monthly update names a phone: the alias, " (", prefix, "-", line number, ")"; or the
// alias and " (NA)" when the stored number has no prefix and line number.
QString monthRowText(const QString &alias, const QString &phonenumber);

// A month as typed into the boxes and pickers.
struct TypedMonth
{
    QString peak, month, year, offpeak, m2m, cost;
};
// The checks of a save, in order: the refusal of the first that fails, or the charge in its
// stored money form.
struct MonthCheck
{
    QString refusal; // empty when the month may be stored
    QString amount;
};
MonthCheck checkMonth(const TypedMonth &typed);

// One phone's month as the monthly update stores it. `amount` is already in its stored form.
struct MonthEntry
{
    QString phoneid, companyid, accountid, month, year, amount, description, peak, offpeak, m2m;
};
// The keys of the "Service" charge and the minutes stored for one phone's month.
struct MonthKeys
{
    QString costid;
    QString usageid;
};

// Stores a phone's month: the "Service" charge first, then the minutes that refer to it, both or
// neither (throws data::DbError with nothing stored). Given the keys of rows stored earlier, it
// rewrites those rows instead; one of them deleted meanwhile is stored again, so the month is
// always held once and its two rows stay linked. Returns the keys now holding the month.
MonthKeys storeMonth(const MonthEntry &entry, const MonthKeys &kept = {});

} // namespace monthly
