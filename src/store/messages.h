#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace data {
class Connection;
}

// Table Message: the dealer's messages as fetched, of every company that was current at a
// retrieve. A row whose RMsg is "NA" is a message the dealer started; any other RMsg makes it the
// dealer's reply, with OMsg and ODate the user's message it answers. Rows never change.
namespace store::messages {

struct Row
{
    QString messageid, header, omsg, odate, rmsg, rdate;
};

inline bool startedByDealer(const Row &row)
{
    return row.rmsg == QLatin1String("NA");
}

// Stores a fetched message (messageid is generated) and returns its key.
QString add(data::Connection &c, const Row &row);
// Stores fetched messages in order with one prepared insert and sets each one's messageid;
// `stored` is told of each as it is stored.
void addAll(data::Connection &c, QList<Row> &rows, const std::function<void()> &stored = {});
// Every message, in the order they were stored.
QList<Row> all(data::Connection &c);
// One message by its key (compared as a number).
std::optional<Row> byId(data::Connection &c, const QString &messageId);
void remove(data::Connection &c, const QString &messageId);
// Whether all (true) or none (false) of the rows are stored under their keys exactly as given: a
// read back of what a transaction wrote; a data::Error when only some are.
bool allStored(data::Connection &c, const QList<Row> &rows);

} // namespace store::messages
