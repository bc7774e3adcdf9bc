#pragma once

#include <QHash>
#include <QString>

#include <optional>

namespace data {
class Connection;
}

// The pools of shared minutes as the usage reports read them. Group numbers belong to no company:
// every phone carrying a group number counts, in every company and account.
namespace usage_reports {

struct Pool
{
    // The pool's peak minutes as stored in the first Groups row of its group number; none when
    // the group has no row.
    std::optional<QString> minutes;
    // The phones carrying the group number.
    int phones = 0;
};

// One group's pool (two statements).
Pool readPool(data::Connection &c, const QString &groupid);
// Every group's pool by group number (two statements in all), for a report over many phones.
QHash<QString, Pool> readPools(data::Connection &c);

// A pool whose minutes are stored exactly "U" (upper case only).
bool isUnlimitedPool(const Pool &pool);

// A pooled phone's allotment: the pool's minutes (their leading number; 0 for a group without a
// Groups row) divided by the phones carrying the group number. Not rounded: each report rounds
// it its own way. 0 when no phone carries the number.
double PooledShare(const Pool &pool);

// The allotment text a report shows for a pooled phone: "U" for an unlimited pool (its leading
// number would make it 0), else the share brought to `decimals` decimals, a tie going to the even
// neighbour, as NumberText. A group without a Groups row gives "0".
QString PooledAllotment(const Pool &pool, int decimals);

} // namespace usage_reports
