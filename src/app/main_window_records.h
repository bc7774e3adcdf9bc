#pragma once

#include "data/database.h"

#include <QList>
#include <QString>

#include <optional>

// What the main window reads: companies, accounts and the user list of one account with its
// figures (group position, open-problem mark, average peak minutes).
namespace app {

struct CompanyItem
{
    QString id;
    QString name;
};

struct AccountItem
{
    QString id;
    QString account;
    QString billcycle;
    QString service;
};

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

// Every company, by name.
QList<CompanyItem> readCompanies(data::Connection &c);
// The accounts of a company, in the order they were added.
QList<AccountItem> readAccounts(data::Connection &c, const QString &companyId);
// One account by its key.
std::optional<AccountItem> readAccount(data::Connection &c, const QString &accountId);

enum class PhoneOrder { ByGroup, AsStored };
// The phones of an account with their figures, by group and sub-phone (as text) or as stored.
QList<UserRow> readUserRows(data::Connection &c, const QString &accountId, PhoneOrder order);

// The group column's text for a phone.
QString groupMark(const QString &groupId, const QString &subPhoneId);
// The average peak column's text: the average at one decimal, a tie to the even digit; "NA" with
// no month, and for an average no figure can show.
QString averagePeakText(long double peakSum, int months);

} // namespace app
