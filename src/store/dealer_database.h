#pragma once

#include <QString>

namespace data {
class Connection;
}

// The dealer's own database, on a dealer connection (data::Connection::dealer()). DLRMessage
// takes one row per item handed to the dealer; the program never reads, changes or deletes them.
namespace store::dealer_database {

// The item kinds of DLRMessage's Type column.
namespace kinds {
inline const QString AccessoryOrder = QStringLiteral("A");
inline const QString Message = QStringLiteral("M");
inline const QString ProblemReport = QStringLiteral("R");
} // namespace kinds

// One DLRMessage row, in the columns' order; a row without a reply carries "NA" in both reply
// columns.
struct Item
{
    QString companyId, dealerId, type, header, message, messageDate, reply, replyDate;
};
void send(data::Connection &dealer, const Item &item);

} // namespace store::dealer_database
