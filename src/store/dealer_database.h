#pragma once

#include <QList>
#include <QString>

#include "store/accessories.h"
#include "store/companies.h"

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

// The dealer's copy of the company records (Company) and the dealer's catalogue (Accessory), for
// the information update. The program only updates the one and only reads the other.

// Sets the nine detail columns of the dealer's Company rows whose companyid equals companyId (as
// text) to the values given, and recieved to "No"; returns how many rows changed (0 when the
// dealer has no copy of this company).
int updateCompany(data::Connection &dealer, const QString &companyId,
                  const store::companies::Details &company);

// The dealer's Accessory rows whose DealerID equals dealerId (as a number), in the order the
// dealer returns them, each value as it comes (no accessoryid). A read that fails part-way
// throws: no partial catalogue is ever returned.
QList<store::accessories::Row> catalogue(data::Connection &dealer, const QString &dealerId);

} // namespace store::dealer_database
