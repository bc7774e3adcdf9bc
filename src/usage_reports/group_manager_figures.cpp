/*
 * Reads the group manager's figures and totals them. LoadGroupManager resolves the phone's group,
 * its pool and its members with their average peak minutes. GroupManagerTotal then sums those
 * averages and sets the sum against the pool as shown. Each read has its own try block, so a
 * failing step is logged and leaves only its own part empty.
 */
#include "usage_reports/group_manager_figures.h"

#include "data/errors.h"
#include "data/values.h"
#include "store/groups.h"
#include "store/phones.h"
#include "store/usage.h"

#include <QHash>

namespace usage_reports {

GroupManagerData LoadGroupManager(data::Connection &c, const QString &phoneId, const QString &placeholder)
{
    GroupManagerData out;
    try {
        if (const auto phone = store::phones::byId(c, phoneId)) out.groupid = phone->groupid;
    } catch (const data::Error &e) {
        data::logFailure(e, "group manager: phone");
    }
    // The placeholder stands for the group when the phone's row gave none, so the pool and members
    // below are read for that text.
    const QString g = out.groupid.value_or(placeholder);
    try {
        out.sharedMins = store::groups::firstPoolMinutes(c, g);
    } catch (const data::Error &e) {
        data::logFailure(e, "group manager: pool");
    }
    QList<store::phones::Scoped> phones;
    try {
        phones = store::phones::inGroup(c, g);
    } catch (const data::Error &e) {
        data::logFailure(e, "group manager: members");
    }
    // Every usage row of the members, of any month and year, in one statement.
    QHash<QString, QPair<double, int>> peaks;
    if (!phones.isEmpty()) {
        try {
            store::usage::forEachPeak(c, store::phones::Selection::ofGroup(g),
                                      [&](const QString &phoneid, const QString &peak) {
                                          auto &p = peaks[phoneid];
                                          p.first += data::LeadingNumber(peak);
                                          ++p.second;
                                      });
        } catch (const data::Error &e) {
            data::logFailure(e, "group manager: usage");
        }
    }
    for (const store::phones::Scoped &phone : phones) {
        // A member with no usage row gets (0, 0) and shows "0"; otherwise, for example, peaks 10,
        // 10 and 11 average 31/3 = 10.33, shown as 10.3.
        const QPair<double, int> p = peaks.value(phone.phoneId, {0, 0});
        out.members << GroupMember{.alias = phone.row.alias,
                                   .average = p.second > 0
                                                  ? data::NumberText(data::NearestEven(p.first / p.second, 1))
                                                  : QStringLiteral("0")};
    }
    return out;
}

GroupManagerTotals GroupManagerTotal(const QList<GroupMember> &members, const QString &sharedMinsShown)
{
    double total = 0;
    for (const GroupMember &m : members)
        total += data::LeadingNumber(m.average);
    GroupManagerTotals out;
    out.total = data::NumberText(total);
    // An unlimited pool has no overage to show.
    if (store::phones::isUnlimited(sharedMinsShown)) {
        out.overage = QStringLiteral("NA");
        return out;
    }
    const double pool = data::LeadingNumber(sharedMinsShown);
    // A total of 250.5 against a pool of 200 gives an overage of 50.5 and the red flag; a total at
    // or under the pool shows 0.
    out.overPool = pool < total;
    out.overage = out.overPool ? data::NumberText(total - pool) : QStringLiteral("0");
    return out;
}

} // namespace usage_reports
