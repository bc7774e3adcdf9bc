#include "store/costs.h"

#include "data/database.h"
#include "store/phones.h"

namespace store::costs {

namespace {

data::Fields fieldsOf(const Row &r)
{
    return {{"phoneid", r.phoneid},     {"companyid", r.companyid},
            {"accountid", r.accountid}, {"month", r.month},
            {"year", r.year},           {"amount", r.amount},
            {"type", r.type},           {"description", r.description}};
}

} // namespace

QString add(data::Connection &c, const Row &row)
{
    return data::AddRowAndReadId(c, QStringLiteral("Cost"), fieldsOf(row), QStringLiteral("costid"));
}

QString put(data::Connection &c, const QString &kept, const Row &row)
{
    return data::PutRow(c, QStringLiteral("Cost"), fieldsOf(row), QStringLiteral("costid"), kept);
}

std::optional<Row> byId(data::Connection &c, const QString &costId)
{
    QSqlQuery q = c.exec(QStringLiteral("SELECT phoneid, companyid, accountid, month, year, amount, type, "
                                        "description FROM Cost WHERE costid = ?"),
                         {data::key(costId)});
    if (!q.next()) return std::nullopt;
    return Row{data::text(q, "phoneid"), data::text(q, "companyid"),  data::text(q, "accountid"),
               data::text(q, "month"),   data::text(q, "year"),       data::text(q, "amount"),
               data::text(q, "type"),    data::text(q, "description")};
}

std::optional<QString> amountOf(data::Connection &c, const QString &costId)
{
    QSqlQuery q = c.exec(QStringLiteral("SELECT amount FROM Cost WHERE costid = ?"), {data::key(costId)});
    if (!q.next()) return std::nullopt;
    return data::text(q, "amount");
}

QList<LedgerLine> forPhone(data::Connection &c, const QString &phoneId)
{
    QSqlQuery q =
        c.exec(QStringLiteral("SELECT costid, month, year, type, amount FROM Cost WHERE phoneid = ? "
                              "ORDER BY year DESC, month DESC, costid"),
               {phoneId});
    QList<LedgerLine> lines;
    while (q.next())
        lines << LedgerLine{data::text(q, "costid"), data::text(q, "month"), data::text(q, "year"),
                            data::text(q, "type"), data::text(q, "amount")};
    return lines;
}

void remove(data::Connection &c, const QString &costId)
{
    c.exec(QStringLiteral("DELETE FROM Cost WHERE costid = ?"), {data::key(costId)});
}

void removeFor(data::Connection &c, const phones::Selection &phones)
{
    c.exec(QStringLiteral("DELETE FROM Cost WHERE ") + phones.refersTo(), {phones.bind()});
}

} // namespace store::costs
