#include "store/usage.h"

#include "data/database.h"
#include "store/phones.h"

namespace store::usage {

QString put(data::Connection &c, const QString &kept, const Row &r)
{
    const data::Fields fields = {
        {"phoneid", r.phoneid}, {"companyid", r.companyid}, {"month", r.month},     {"year", r.year},
        {"costid", r.costid},   {"peak", r.peak},           {"offpeak", r.offpeak}, {"m2m", r.m2m}};
    return data::PutRow(c, QStringLiteral("Usage"), fields, QStringLiteral("usageid"), kept);
}

bool monthStored(data::Connection &c, const QString &companyId, const QString &month, const QString &year)
{
    return c.scalar(
                QStringLiteral("SELECT COUNT(*) FROM Usage WHERE companyid = ? AND month = ? AND year = ?"),
                {companyId, month, year})
               .toLongLong() > 0;
}

QList<Row> forPhoneByYear(data::Connection &c, const QString &phoneId)
{
    QSqlQuery q = c.exec(QStringLiteral("SELECT phoneid, companyid, month, year, costid, peak, offpeak, m2m "
                                        "FROM Usage WHERE phoneid = ? ORDER BY year DESC, usageid"),
                         {phoneId});
    QList<Row> out;
    while (q.next())
        out << Row{data::text(q, "phoneid"), data::text(q, "companyid"), data::text(q, "month"),
                   data::text(q, "year"),    data::text(q, "costid"),    data::text(q, "peak"),
                   data::text(q, "offpeak"), data::text(q, "m2m")};
    return out;
}

void forEachPeak(data::Connection &c, const phones::Selection &phones,
                 const std::function<void(const QString &phoneid, const QString &peak)> &take)
{
    QSqlQuery q =
        c.exec(QStringLiteral("SELECT phoneid, peak FROM Usage WHERE ") + phones.refersTo(), {phones.bind()});
    while (q.next())
        take(q.value(0).toString(), q.value(1).toString());
}

void removeFor(data::Connection &c, const phones::Selection &phones)
{
    c.exec(QStringLiteral("DELETE FROM Usage WHERE ") + phones.refersTo(), {phones.bind()});
}

} // namespace store::usage
