#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

class QListView;
class QListWidget;

// Figures computed from the stored rows, read straight from the database file, against which the
// windows' figures are checked. They follow the program's rules as its users read them: a
// reference to a phone matches the key's text exactly, a number is the one a text starts with
// (data::LeadingNumber), averages are brought to their decimals with data::NearestEven.
namespace bench::reference {

// The stored rows, read on a connection of the reference's own, apart from the program's; one at a
// time.
class Rows
{
public:
    explicit Rows(const QString &file);
    ~Rows();
    Rows(const Rows &) = delete;
    Rows &operator=(const Rows &) = delete;
    // Runs a statement, forward only; a failure stops the bench.
    QSqlQuery read(const QString &sql, const QVariantList &binds = {});
};

// One phone of the main window's user list.
struct User
{
    QString phoneId, alias, phonenumber, dcid, groupid, subphoneid;
    QString group;   // "-" or group "." sub-phone
    QString repair;  // "X" or " "
    QString avgPeak; // the average at one decimal, or "NA"
};
// The phones of an account, by key.
QHash<QString, User> userList(const QString &file, const QString &accountId);

// The main window's user list as shown: every column's texts by row.
struct ShownUsers
{
    QStringList phoneIds, aliases, phonenumbers, dcids, groups, repairs, avgPeaks;
};
ShownUsers shownUsers(QListWidget *alias, QListWidget *avgPeak, QListWidget *phone, QListWidget *dcid,
                      QListWidget *group, QListWidget *phoneId, QListWidget *repair);
// Why the shown list differs from the reference (empty when it does not). `byGroup`: the rows
// must come by group and sub-phone as text.
QString compareUsers(const ShownUsers &shown, const QHash<QString, User> &expected, bool byGroup);

// The monthly update's rows for a company: each phone's key and row text, by key; and whether the
// month has minutes stored for any phone of the company.
struct MonthRows
{
    QStringList phoneIds, texts;
    bool monthUpdated = false;
};
MonthRows monthRows(const QString &file, const QString &companyId, const QString &month, const QString &year);

// The expense ledger of a phone: its lines as listed, their keys, and the monthly average text.
struct Ledger
{
    QStringList lines, costIds;
    QString average;
};
Ledger ledger(const QString &file, const QString &phoneId, const QDate &today);

// The rows each table holds now, and those it keeps after the company's removal: all but the
// company, its accounts, its phones and the rows that refer to those phones by their key's text.
QMap<QString, qlonglong> tableCounts(const QString &file);
QMap<QString, qlonglong> keptAfterCompanyRemoval(const QString &file, const QString &companyId);

// The aliases of an account's phones, by key.
QStringList aliases(const QString &file, const QString &accountId);

// A list's texts, row by row.
QStringList listTexts(const QListView *list);

// The first place where two lists differ, as a sentence; empty when they are equal.
QString firstDifference(const QString &what, const QStringList &shown, const QStringList &expected);
// The same over named pairs of lists, in order.
struct Compared
{
    const char *what;
    QStringList shown, expected;
};
QString firstDifference(const QList<Compared> &parts);

// The expense data report by type of every charge of a year: the five amount texts and the five
// percentage texts (Accessory, Phone, Repair, Service, Other).
struct ExpenseTypes
{
    QStringList amounts, percentages;
};
ExpenseTypes expenseTypes(const QString &file, const QString &year);

// The share chart of every phone for a year: each phone's total text and label, by key.
struct ExpenseShares
{
    QStringList totals, labels;
};
ExpenseShares expenseShares(const QString &file, const QString &year);

} // namespace bench::reference
