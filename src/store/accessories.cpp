#include "store/accessories.h"

#include "data/database.h"

namespace store::accessories {

QString add(data::Connection &c, const Row &r)
{
    return data::AddRowAndReadId(
        c, QStringLiteral("Accessory"),
        {{"name", r.name}, {"description", r.description}, {"price", r.price}, {"type", r.type}},
        QStringLiteral("accessoryid"));
}

void addAll(data::Connection &c, const QList<Row> &rows)
{
    QList<QStringList> values;
    values.reserve(rows.size());
    for (const Row &r : rows)
        values << QStringList{r.name, r.description, r.price, r.type};
    data::AddRows(c, QStringLiteral("Accessory"),
                  {QStringLiteral("name"), QStringLiteral("description"), QStringLiteral("price"),
                   QStringLiteral("type")},
                  values);
}

void addStarterRows(data::Connection &c)
{
    add(c, {QString(), QStringLiteral("CLA"), QStringLiteral("Car Lighter Adapter"), QStringLiteral("6.99"),
            QStringLiteral("A")});
    add(c, {QString(), QStringLiteral("Leather Case"), QStringLiteral("Leather Carrying Case"),
            QStringLiteral("6.99"), QStringLiteral("A")});
}

QList<Row> all(data::Connection &c)
{
    QSqlQuery q = c.exec(QStringLiteral(
        "SELECT accessoryid, name, description, price, type FROM Accessory ORDER BY accessoryid"));
    QList<Row> out;
    while (q.next())
        out << Row{data::text(q, "accessoryid"), data::text(q, "name"), data::text(q, "description"),
                   data::text(q, "price"), data::text(q, "type")};
    return out;
}

void removeAll(data::Connection &c)
{
    c.exec(QStringLiteral("DELETE FROM Accessory"));
}

} // namespace store::accessories
