/*
 * Reads the shared-minute pools and derives a pooled phone's allotment from them. readPools builds
 * one entry for each group found in either the phone counts or the Groups minutes, and PooledShare
 * and PooledAllotment work on such an entry.
 */
#include "usage_reports/pool_figures.h"

#include "data/values.h"
#include "store/groups.h"
#include "store/phones.h"

namespace usage_reports {

Pool readPool(data::Connection &c, const QString &groupid)
{
    return Pool{store::groups::firstPoolMinutes(c, groupid), store::phones::countInGroup(c, groupid)};
}

QHash<QString, Pool> readPools(data::Connection &c)
{
    QHash<QString, Pool> pools;
    const QHash<QString, int> counts = store::phones::countsByGroup(c);
    for (auto it = counts.begin(); it != counts.end(); ++it)
        pools[it.key()].phones = it.value();
    const QHash<QString, QString> minutes = store::groups::firstPoolMinutesByGroup(c);
    for (auto it = minutes.begin(); it != minutes.end(); ++it)
        pools[it.key()].minutes = it.value();
    return pools;
}

bool isUnlimitedPool(const Pool &pool)
{
    return pool.minutes && store::phones::isUnlimited(*pool.minutes);
}

double PooledShare(const Pool &pool)
{
    // No phones means no share: the result is 0 instead of a division by zero, while 600 minutes
    // over 4 phones give 150.
    if (pool.phones <= 0) return 0;
    return data::LeadingNumber(pool.minutes.value_or(QString())) / pool.phones;
}

QString PooledAllotment(const Pool &pool, int decimals)
{
    if (isUnlimitedPool(pool)) return store::phones::Unlimited;
    return data::NumberText(data::NearestEven(PooledShare(pool), decimals));
}

} // namespace usage_reports
