/*
 * Moves fetched dealer messages in and out of table Message. StoredColumns pairs each stored
 * column with its Row field, and add, storedColumns and storedValues all walk it, so column lists
 * and value lists line up position by position. addAll writes the generated keys into the caller's
 * rows, and allStored reads those rows back by the keys they then carry.
 */
#include "store/messages.h"

#include "data/database.h"

namespace store::messages {

namespace {

Row rowFrom(const QSqlQuery &q)
{
    return {.messageid = data::text(q, "messageid"),
            .header = data::text(q, "header"),
            .omsg = data::text(q, "omsg"),
            .odate = data::text(q, "odate"),
            .rmsg = data::text(q, "rmsg"),
            .rdate = data::text(q, "rdate")};
}

// The select list for rowFrom, the key included.
const char *const Columns = "messageid, header, OMsg, ODate, RMsg, RDate";

} // namespace

namespace {

// The stored columns of a row (every one but the key), each beside its field.
const std::pair<const char *, QString Row::*> StoredColumns[] = {{"header", &Row::header},
                                                                 {"OMsg", &Row::omsg},
                                                                 {"ODate", &Row::odate},
                                                                 {"RMsg", &Row::rmsg},
                                                                 {"RDate", &Row::rdate}};

} // namespace

QString add(data::Connection &c, const Row &r)
{
    data::Fields fields;
    for (const auto &[column, field] : StoredColumns)
        fields.append({QLatin1String(column), r.*field});
    // messageid is not among the fields; the database generates it and AddRowAndReadId reads it
    // back by that column.
    return data::AddRowAndReadId(c, QStringLiteral("Message"), fields, QStringLiteral("messageid"));
}

namespace {

QStringList storedColumns()
{
    QStringList columns;
    for (const auto &[column, field] : StoredColumns)
        columns << QLatin1String(column);
    return columns;
}

QList<QStringList> storedValues(const QList<Row> &rows)
{
    QList<QStringList> values;
    // One value list per row, in StoredColumns order, matching storedColumns().
    values.reserve(rows.size());
    for (const Row &r : rows) {
        QStringList texts;
        for (const auto &[column, field] : StoredColumns)
            texts << r.*field;
        values << texts;
    }
    return values;
}

} // namespace

void addAll(data::Connection &c, QList<Row> &rows, const std::function<void()> &stored)
{
    data::AddRowsAndReadIds(c, QStringLiteral("Message"), storedColumns(), storedValues(rows),
                            QStringLiteral("messageid"), [&](qsizetype row, const QString &key) {
                                // The callback gets the row's index in the list it was handed, so
                                // the generated key lands in the right Row before the caller is
                                // told.
                                rows[row].messageid = key;
                                if (stored) stored();
                            });
}

bool allStored(data::Connection &c, const QList<Row> &rows)
{
    QStringList keys;
    // The keys are taken from the rows, so this follows addAll, which sets them.
    for (const Row &r : rows)
        keys << r.messageid;
    return data::AllStoredAsGiven(c, QStringLiteral("Message"), QStringLiteral("messageid"), storedColumns(), keys,
                                  storedValues(rows));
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
