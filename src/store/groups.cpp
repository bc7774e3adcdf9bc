/*
 * Stores and reads the pools of table Groups, where one group number may have several rows and the
 * one with the lowest groupseq counts as the pool's.
 */
#include "store/groups.h"

#include "data/database.h"

namespace store {

namespace groups {

void add(data::Connection &c, const Pool &p)
{
    data::Fields fields = {{"groupid", p.groupid}, {"companyid", p.companyid}, {"planname", p.planname},
                           {"pkmins", p.pkmins},   {"opkmins", p.opkmins},     {"m2mins", p.m2mins}};
    // Without an accountid the column is left out of the insert entirely.
    if (p.accountid) fields.append({QStringLiteral("accountid"), *p.accountid});
    data::AddRowAndReadId(c, QStringLiteral("Groups"), fields);
}

bool exists(data::Connection &c, const QString &groupid)
{
    // The count comes back as text, so any count other than "0" means a row exists.
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM Groups WHERE groupid = ?"), {groupid}) !=
           QLatin1String("0");
}

std::optional<QString> firstPoolMinutes(data::Connection &c, const QString &groupid)
{
    QSqlQuery q =
        c.exec(QStringLiteral("SELECT pkmins FROM Groups WHERE groupid = ? ORDER BY groupseq"), {groupid});
    if (!q.next()) return std::nullopt;
    return data::text(q, "pkmins");
}

QHash<QString, QString> firstPoolMinutesByGroup(data::Connection &c)
{
    QSqlQuery q = c.exec(QStringLiteral("SELECT groupid, pkmins FROM Groups ORDER BY groupseq"));
    QHash<QString, QString> out;
    while (q.next()) {
        const QString groupid = data::text(q, "groupid");
        // Rows arrive in groupseq order and only the first per group is kept: rows (1, "5", "300")
        // then (2, "5", "500") map "5" to "300".
        if (!out.contains(groupid)) out.insert(groupid, data::text(q, "pkmins"));
    }
    return out;
}

} // namespace groups

} // namespace store
