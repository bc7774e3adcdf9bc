#include "store/messages.h"

#include "data/database.h"

namespace store::messages {

namespace {

Row rowFrom(const QSqlQuery &q)
{
    return {data::text(q, "messageid"), data::text(q, "header"), data::text(q, "omsg"),
            data::text(q, "odate"),     data::text(q, "rmsg"),   data::text(q, "rdate")};
}

const char *const Columns = "messageid, header, OMsg, ODate, RMsg, RDate";

} // namespace

QString add(data::Connection &c, const Row &r)
{
    return data::AddRowAndReadId(
        c, QStringLiteral("Message"),
        {{"header", r.header}, {"OMsg", r.omsg}, {"ODate", r.odate}, {"RMsg", r.rmsg}, {"RDate", r.rdate}},
        QStringLiteral("messageid"));
}

void addAll(data::Connection &c, QList<Row> &rows, const std::function<void()> &stored)
{
    QList<QStringList> values;
    values.reserve(rows.size());
    for (const Row &r : std::as_const(rows))
        values << QStringList{r.header, r.omsg, r.odate, r.rmsg, r.rdate};
    data::AddRowsAndReadIds(c, QStringLiteral("Message"), {"header", "OMsg", "ODate", "RMsg", "RDate"}, values,
                            QStringLiteral("messageid"), [&](qsizetype row, const QString &key) {
                                rows[row].messageid = key;
                                if (stored) stored();
                            });
}

QList<Row> all(data::Connection &c)
{
    QSqlQuery q =
        c.exec(QStringLiteral("SELECT %1 FROM Message ORDER BY messageid").arg(QLatin1String(Columns)));
    QList<Row> out;
    while (q.next())
        out << rowFrom(q);
    return out;
}

std::optional<Row> byId(data::Connection &c, const QString &messageId)
{
    QSqlQuery q =
        c.exec(QStringLiteral("SELECT %1 FROM Message WHERE messageid = ?").arg(QLatin1String(Columns)),
               {data::key(messageId)});
    if (!q.next()) return std::nullopt;
    return rowFrom(q);
}

void remove(data::Connection &c, const QString &messageId)
{
    c.exec(QStringLiteral("DELETE FROM Message WHERE messageid = ?"), {data::key(messageId)});
}

} // namespace store::messages
