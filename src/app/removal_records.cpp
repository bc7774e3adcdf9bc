#include "app/removal_records.h"

#include "data/database.h"

namespace app {

namespace {

// Deletes, table by table, the rows that refer to any phone whose `column` equals `value` (as
// text), then those phones. A reference holds the phone's key as its decimal text and is compared
// as text, so the key is cast to text before the comparison: "07" or " 7" never matches phone 7.
void removePhonesWhere(data::Connection &c, const char *column, const QString &value,
                       std::initializer_list<const char *> tables)
{
    const QString phones =
        QStringLiteral("SELECT CAST(phoneid AS TEXT) FROM Phone WHERE %1 = ?").arg(QLatin1String(column));
    for (const char *table : tables)
        c.exec(QStringLiteral("DELETE FROM %1 WHERE phoneid IN (%2)").arg(QLatin1String(table), phones),
               {value});
    c.exec(QStringLiteral("DELETE FROM Phone WHERE %1 = ?").arg(QLatin1String(column)), {value});
}

} // namespace

void removeUser(const QString &phoneId)
{
    data::Connection c = data::Connection::local();
    data::Transaction t(c);
    c.exec(QStringLiteral("DELETE FROM Phone WHERE phoneid = ?"), {data::key(phoneId)});
    for (const char *table : {"Feature", "Cost", "Problem", "Usage"})
        c.exec(QStringLiteral("DELETE FROM %1 WHERE phoneid = ?").arg(QLatin1String(table)), {phoneId});
    t.commit();
}

void removeCompany(const QString &coId)
{
    data::Connection c = data::Connection::local();
    data::Transaction t(c);
    c.exec(QStringLiteral("DELETE FROM Company WHERE companyid = ?"), {data::key(coId)});
    c.exec(QStringLiteral("DELETE FROM Account WHERE companyid = ?"), {coId});
    removePhonesWhere(c, "companyid", coId, {"Feature", "Cost", "Problem", "Usage"});
    t.commit();
}

void removeAccount(const QString &accId)
{
    data::Connection c = data::Connection::local();
    data::Transaction t(c);
    c.exec(QStringLiteral("DELETE FROM Account WHERE accountid = ?"), {data::key(accId)});
    removePhonesWhere(c, "accountid", accId, {"Problem", "Feature", "Cost", "Usage"});
    t.commit();
}

} // namespace app
