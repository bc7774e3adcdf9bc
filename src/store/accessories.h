#pragma once

#include <QList>
#include <QString>

namespace data {
class Connection;
}

// Table Accessory: the catalogue the accessory cart offers, replaced whole by the catalogue
// refresh; the company step adds two starter rows each time it runs.
namespace store::accessories {

struct Row
{
    QString accessoryid, name, description, price, type;
};

// Stores a row (accessoryid is generated) and returns its key.
QString add(data::Connection &c, const Row &row);
// Stores the rows in order, each with a generated accessoryid; reads no key back.
void addAll(data::Connection &c, const QList<Row> &rows);
// The two starter rows: a car lighter adapter and a leather case.
void addStarterRows(data::Connection &c);
// Every row, in the order they were stored.
QList<Row> all(data::Connection &c);
void removeAll(data::Connection &c);

} // namespace store::accessories
