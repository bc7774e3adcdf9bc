#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace data {
class Connection;
}

// The group manager: one pool of shared minutes with each member's average peak minutes per
// stored month, their total and the overage of that total over the pool.
namespace usage_reports {

struct GroupMember
{
    QString alias;
    QString average; // one decimal; "0" for a phone without usage
};

// What the load read. A step that fails leaves its part unread (none, or no members), and the
// load goes on with the next.
struct GroupManagerData
{
    std::optional<QString> groupid;    // as stored in the phone's row
    std::optional<QString> sharedMins; // the first Groups row's pkmins, as stored
    QList<GroupMember> members;
};

// The load for a phone's key. The group is the text the group label shows once the phone's
// row is read (its groupid, or the label's placeholder when that row cannot be read): the members
// and the pool are those of that text, as the label shows it.
GroupManagerData LoadGroupManager(data::Connection &c, const QString &phoneId, const QString &placeholder);

// The member averages' total and the overage over the shared minutes as shown.
struct GroupManagerTotals
{
    QString total;
    QString overage;
    bool overPool = false; // shown in red
};
GroupManagerTotals GroupManagerTotal(const QList<GroupMember> &members, const QString &sharedMinsShown);

} // namespace usage_reports
