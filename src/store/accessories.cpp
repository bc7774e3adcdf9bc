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
