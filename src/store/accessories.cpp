/*
 * Reads and writes the Accessory table. add and addAll take their column names and values from
 * StoredColumns, which pairs column names with pointers to Row members. Because of that,
 * accessoryid is never written and the database generates it. add reads the new key back, while
 * addAll stores many rows in one call and reads no keys. all returns the rows ordered by key, and
 * removeAll empties the table.
 */
#include "store/accessories.h"

#include "data/database.h"

namespace store::accessories {

namespace {

// The stored columns of a row (every one but the key), each beside its field.
const std::pair<const char *, QString Row::*> StoredColumns[] = {
    {"name", &Row::name}, {"description", &Row::description}, {"price", &Row::price}, {"type", &Row::type}};

} // namespace

QString add(data::Connection &c, const Row &r)
{
    data::Fields fields;
    // r.*field reads the member through its pointer: {"price", &Row::price} yields the pair
    // ("price", r.price).
    for (const auto &[column, field] : StoredColumns)
        fields.append({QLatin1String(column), r.*field});
    return data::AddRowAndReadId(c, QStringLiteral("Accessory"), fields, QStringLiteral("accessoryid"));
}

void addAll(data::Connection &c, const QList<Row> &rows)
{
    QStringList columns;
    for (const auto &[column, field] : StoredColumns)
        columns << QLatin1String(column);
    QList<QStringList> values;
    values.reserve(rows.size());
    for (const Row &r : rows) {
        QStringList texts;
        // Values are collected in the same StoredColumns order as the column names above, so each
        // value lines up with its column.
        for (const auto &[column, field] : StoredColumns)
            texts << r.*field;
        values << texts;
    }
    data::AddRows(c, QStringLiteral("Accessory"), columns, values);
}

void addStarterRows(data::Connection &c)
{
    // The empty accessoryid is never stored. Nothing checks for existing rows, so running the
    // company step twice adds four rows.
    add(c, {.accessoryid = QString(),
            .name = QStringLiteral("CLA"),
            .description = QStringLiteral("Car Lighter Adapter"),
            .price = QStringLiteral("6.99"),
            .type = QStringLiteral("A")});
    add(c, {.accessoryid = QString(),
            .name = QStringLiteral("Leather Case"),
            .description = QStringLiteral("Leather Carrying Case"),
            .price = QStringLiteral("6.99"),
            .type = QStringLiteral("A")});
}

QList<Row> all(data::Connection &c)
{
    // Rows come back sorted by their generated key.
    QSqlQuery q = c.exec(QStringLiteral(
        "SELECT accessoryid, name, description, price, type FROM Accessory ORDER BY accessoryid"));
    QList<Row> out;
    while (q.next())
        out << Row{.accessoryid = data::text(q, "accessoryid"),
                   .name = data::text(q, "name"),
                   .description = data::text(q, "description"),
                   .price = data::text(q, "price"),
                   .type = data::text(q, "type")};
    return out;
}

void removeAll(data::Connection &c)
{
    // There is no WHERE clause; every row is deleted.
    c.exec(QStringLiteral("DELETE FROM Accessory"));
}

} // namespace store::accessories
