#pragma once

#include <QList>
#include <QString>

// The minutes a phone used in a month, stored with that month's service charge.
namespace monthly {

struct CompanyPhone
{
    QString phoneid;
    QString alias;
    QString phonenumber;
};
// Every phone of a company, whatever its account, in the order they were stored. An empty
// company key has no phones.
QList<CompanyPhone> companyPhones(const QString &companyId);

// How the monthly update names a phone: the alias, " (", prefix, "-", line number, ")"; or the
// alias and " (NA)" when the stored number has no prefix and line number.
QString monthRowText(const QString &alias, const QString &phonenumber);

// Whether any phone of the company has minutes stored for the month and year (all as text).
bool monthAlreadyUpdated(const QString &companyId, const QString &month, const QString &year);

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
