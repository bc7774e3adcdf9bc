#include "monthly/cost_records.h"

#include "data/database.h"
#include "data/values.h"

namespace monthly {

QString addCost(data::Connection &c, const CostRow &r)
{
    return data::AddRowAndReadId(c, QStringLiteral("Cost"),
                                 {{"phoneid", r.phoneid},
                                  {"companyid", r.companyid},
                                  {"accountid", r.accountid},
                                  {"month", r.month},
                                  {"year", r.year},
                                  {"amount", r.amount},
                                  {"type", r.type},
                                  {"description", r.description}},
                                 QStringLiteral("costid"));
}

QString addCost(const CostRow &row)
{
    data::Connection c = data::Connection::local();
    return addCost(c, row);
}

QList<LedgerLine> phoneCosts(const QString &phoneId)
{
    data::Connection c = data::Connection::local();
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

std::optional<CostRow> costById(const QString &costId)
{
    data::Connection c = data::Connection::local();
    QSqlQuery q = c.exec(QStringLiteral("SELECT phoneid, companyid, accountid, month, year, amount, type, "
                                        "description FROM Cost WHERE costid = ?"),
                         {data::key(costId)});
    if (!q.next()) return std::nullopt;
    return CostRow{data::text(q, "phoneid"), data::text(q, "companyid"),  data::text(q, "accountid"),
                   data::text(q, "month"),   data::text(q, "year"),       data::text(q, "amount"),
                   data::text(q, "type"),    data::text(q, "description")};
}

void deleteCost(const QString &costId)
{
    data::Connection c = data::Connection::local();
    c.exec(QStringLiteral("DELETE FROM Cost WHERE costid = ?"), {data::key(costId)});
}

QString phoneCompanyId(const QString &phoneId)
{
    data::Connection c = data::Connection::local();
    QSqlQuery q = c.exec(QStringLiteral("SELECT phoneid, companyid FROM Phone WHERE phoneid = ?"),
                         {data::key(phoneId)});
    // The key as the phone row writes it must equal the text passed ("07" is not phone 7).
    while (q.next())
        if (data::text(q, "phoneid") == phoneId) return data::text(q, "companyid");
    return {};
}

QString monthlyAverageText(const QList<LedgerLine> &lines, const QDate &today)
{
    double total = 0;
    for (const LedgerLine &l : lines)
        if (data::LeadingNumber(l.year) == today.year()) total += data::LeadingNumber(l.amount);
    const double figure = data::NearestEven(total / today.month(), 2);
    return QLatin1Char('$') + data::NumberText(figure) + QStringLiteral(" For ") +
           QString::number(today.year());
}

} // namespace monthly
