#pragma once

#include "store/report_selection.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace data {
class Connection;
}

// Table Phone: one row per phone, that is per user (its service flags are in store/features, its
// pool of shared minutes in store/groups).
namespace store {

// Where a phone stands in a pool of shared minutes: its group number (0: a plan of its own) and
// its sub-phone number in the group (-1: "Ind"; 0: the phone that opens the pool). The pickers
// offer them as items, the Phone row keeps them as texts, and the main window shows a mark.
class GroupSlot
{
public:
    // The group picker: "----", then "1" to "100"; an item's position is its group number.
    static QStringList groupItems();
    // The sub-phone picker: "Ind", then "0" to "99"; an item's position is its number + 1.
    static QStringList subPhoneItems();
    static GroupSlot fromPickers(int groupPosition, int subPhonePosition);

    bool grouped() const { return m_group != 0; }
    bool opensPool() const { return grouped() && m_subPhone == 0; }

    struct Stored
    {
        QString groupid;
        QString subphoneid;
    };
    // Both numbers as they are (the user window).
    Stored stored() const;
    // A phone without a group keeps sub-phone "0" (the phone step).
    Stored storedByPhoneStep() const;

    // The picker items that show a stored pair; none for a phone without a group ("0").
    static std::optional<Stored> pickerItemsFor(const QString &groupid, const QString &subphoneid);
    // The main window's group column: "-" for a phone of its own plan (a group text whose
    // leading number is 0), else group "." sub-phone as stored.
    static QString mark(const QString &groupid, const QString &subphoneid);

private:
    GroupSlot(int group, int subPhone) : m_group(group), m_subPhone(subPhone) {}
    int m_group;
    int m_subPhone;
};

namespace phones {

// A row's text columns (defaults already applied, the number already joined).
struct Details
{
    QString companyId, accountId, alias, phonenumber, esn, model, planname, email, dcid;
    QString pkmins, opkmins, m2mins, groupid, subphoneid;
};

// A set of phones as the tables that refer to them find their rows: one phone by its key, or
// every phone of a company or of an account. A reference holds the phone's key as its decimal
// text and is compared as text, so the key is cast to text: "07" or " 7" never matches phone 7.
class Selection
{
public:
    static Selection ofPhone(const QString &phoneId);
    static Selection ofCompany(const QString &companyId);
    static Selection ofAccount(const QString &accountId);
    // Every phone carrying a group number (compared as text), in every company.
    static Selection ofGroup(const QString &groupid);
    // The phones of a report's scope: one user, a company's or an account's; none for All.
    static std::optional<Selection> ofScope(ScopeKind kind, const QString &id);
    // The condition on a referring table's phoneid column; it takes bind() as its one value.
    QString refersTo() const;
    // The condition on Phone itself.
    QString where() const;
    QVariant bind() const { return m_value; }

private:
    Selection(const char *column, const QString &value) : m_column(column), m_value(value) {}
    const char *m_column; // nullptr: one phone by its key as text
    QString m_value;
};

// Stores a phone and returns its key.
QString add(data::Connection &c, const Details &phone);
// Rewrites every text column of one phone.
void update(data::Connection &c, const QString &phoneId, const Details &phone);
// The plan of a phone: its plan name and its three allotments, as typed.
struct Plan
{
    QString planname, pkmins, opkmins, m2mins;
};
// Rewrites the plan of one phone (its key compared as a number), each text as given.
void updatePlan(data::Connection &c, const QString &phoneId, const Plan &plan);
// One phone by its key (compared as a number).
std::optional<Details> byId(data::Connection &c, const QString &phoneId);
bool exists(data::Connection &c, const QString &phoneId);
// The company key of a phone's own row, its key compared as written ("07" is not phone 7);
// empty when the phone is gone.
QString companyIdAsWritten(data::Connection &c, const QString &phoneId);

struct Listed
{
    QString phoneid;
    QString alias;
    QString phonenumber;
};
// Every phone of a company, whatever its account, in the order they were stored. An empty
// company key has no phones.
QList<Listed> forCompany(data::Connection &c, const QString &companyId);

struct UserListed
{
    QString phoneId, alias, phonenumber, dcid, groupid, subphoneid;
};
enum class Order { ByGroup, AsStored };
// The phones of an account, by group and sub-phone (as text) or as stored.
QList<UserListed> forAccount(data::Connection &c, const QString &accountId, Order order);

// An allotment as the reports read it: "U" (upper case only) is unlimited; a text whose leading
// number is 0 ("0", "S", "u", empty) is no basis either. Reports show "NA" where they would divide
// by an allotment that is no basis.
inline const QString Unlimited = QStringLiteral("U");
bool isUnlimited(const QString &allotment);
bool isPercentBasis(const QString &allotment);

struct Scoped
{
    QString phoneId;
    Details row;
};
enum class ScopeOrder {
    AsStored, // the order the database returns them: insertion order
    ByPlace,  // All: companyid, accountid, groupid, subphoneid; else groupid, subphoneid (as text)
};
// The phones of a scope: every phone, or those whose companyid or accountid is the id (text), or
// the one user's.
QList<Scoped> inScope(data::Connection &c, ScopeKind kind, const QString &id, ScopeOrder order);
// What a usage report lists of each phone of a scope, as stored, in the order stored.
struct Planned
{
    QString phoneId, alias, pkmins, groupid;
};
QList<Planned> plannedInScope(data::Connection &c, ScopeKind kind, const QString &id);
// Every phone carrying a group number (compared as text), in every company, as stored.
QList<Scoped> inGroup(data::Connection &c, const QString &groupid);
// How many phones carry a group number (compared as text), in every company.
int countInGroup(data::Connection &c, const QString &groupid);
// How many phones carry each group number (as stored), in every company; "0" among them.
QHash<QString, int> countsByGroup(data::Connection &c);

// Deletes one phone by its key, or every selected phone.
void remove(data::Connection &c, const QString &phoneId);
void remove(data::Connection &c, const Selection &phones);

} // namespace phones

} // namespace store
