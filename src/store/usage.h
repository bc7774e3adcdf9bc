#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace data {
class Connection;
}
namespace store {
enum class MinuteType;
namespace phones {
class Selection;
}
} // namespace store

// Table Usage: the minutes a phone used in a month (as entered), with the key of that month's
// "Service" cost row.
namespace store::usage {

struct Row
{
    QString phoneid, companyid, month, year, costid, peak, offpeak, m2m;
};

// Rewrites the row whose key is `kept`, or, when there is none (or no key), stores a new one;
// returns the key now holding the row.
QString put(data::Connection &c, const QString &kept, const Row &row);
// Whether any phone of the company has minutes stored for the month and year (all as text).
bool monthStored(data::Connection &c, const QString &companyId, const QString &month, const QString &year);

// A phone's months (phoneid compared as text): the latest year first (compared as text); the
// months of one year in the order they were stored.
QList<Row> forPhoneByYear(data::Connection &c, const QString &phoneId);

// The peak minutes (as entered) of every month stored for the selected phones, handed over row by
// row as they are read: a large account's months are summed without being kept.
void forEachPeak(data::Connection &c, const phones::Selection &phones,
                 const std::function<void(const QString &phoneid, const QString &peak)> &take);

// One minutes column (peak, offpeak or m2m) of every row of a year, or of one month of it (all compared as
// text), for the selected phones or, without a selection, for every phone; handed over row by row in the
// order the rows were stored.
void forEachInPeriod(
    data::Connection &c, const std::optional<phones::Selection> &phones, MinuteType column,
    const QString &year, const std::optional<QString> &month,
    const std::function<void(const QString &phoneid, const QString &month, const QString &minutes)> &take);
// Every year text stored, once each, ascending as text.
QStringList storedYears(data::Connection &c);
// A month of a year as stored: "1" to "12" without a leading zero, the year as written.
struct MonthOfYear
{
    QString month, year;
};
// The rows of the selected phones (every row: no selection) in these months, all compared as
// text, handed over as they are read: grouped by phone, and within a phone in the order they were
// stored, so the first row of a month comes first.
void forEachInMonths(data::Connection &c, const std::optional<phones::Selection> &phones,
                     const QList<MonthOfYear> &months, const std::function<void(const Row &row)> &take);

// Deletes the rows of the selected phones.
void removeFor(data::Connection &c, const phones::Selection &phones);

} // namespace store::usage
