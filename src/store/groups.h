#pragma once

#include <QHash>
#include <QString>

#include <optional>

namespace data {
class Connection;
}

// Table Groups: the pools of shared minutes.
namespace store {

namespace groups {

struct Pool
{
    QString groupid, companyid, planname, pkmins, opkmins, m2mins;
    std::optional<QString> accountid; // the phone step writes none
};
void add(data::Connection &c, const Pool &pool);
// Whether a group number (compared as text) has a row, in any company.
bool exists(data::Connection &c, const QString &groupid);
// The pool's peak minutes as stored in the first row of a group number (compared as text); none
// when the group has no row.
std::optional<QString> firstPoolMinutes(data::Connection &c, const QString &groupid);
// The pool's peak minutes as stored in the first row of every group number that has a row.
QHash<QString, QString> firstPoolMinutesByGroup(data::Connection &c);

} // namespace groups

} // namespace store
