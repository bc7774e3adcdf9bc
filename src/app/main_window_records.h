#pragma once

#include "store/phones.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace data {
class Connection;
}

// The main window's user list: each phone of an account with its figures (group mark,
// open-problem mark, average peak minutes).
namespace app {

struct UserRow
{
    QString phoneId;
    QString alias;
    QString phonenumber;
    QString dcid;
    QString group;   // "-" or group "." sub-phone
    QString repair;  // "X" with an open problem, else " "
    QString avgPeak; // NumberText of the average at one decimal, or "NA"
};

// The user list of an account, by group and sub-phone (as text) or as stored. Three statements
// for the whole account rather than two per phone.
QList<UserRow> readUserRows(data::Connection &c, const QString &accountId, store::phones::Order order);

// The peak minutes of a phone's months, summed: each counts with the number its text starts with.
struct PeakSum
{
    long double peak = 0; // the widest sum: peaks near the largest double stay finite
    int months = 0;
};
using PeakSums = QHash<QString, PeakSum>; // by phone key
void addPeak(PeakSums &sums, const QString &phoneid, const QString &peak);

// The rows the list shows for the phones read.
QList<UserRow> userRows(const QList<store::phones::UserListed> &phones, const PeakSums &peaks,
                        const QSet<QString> &withOpenProblem);

// The average peak column's text: the average at one decimal, a tie to the even digit; "NA" with
// no month, and for an average no figure can show.
QString averagePeakText(long double peakSum, int months);

} // namespace app
