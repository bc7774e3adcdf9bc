#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include "store/accessories.h"
#include "store/companies.h"

namespace data {
class Connection;
}
namespace store::messages {
struct Row;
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
// Inserts the row; a text that would not reach the dealer whole is refused first (check()).
void send(data::Connection &dealer, const Item &item);
// Throws a data::DealerError (NotWhole, or TooLong with the column's width) when a text of the
// row holds NUL, at which the dealer's driver would cut it, or is longer than its column: the
// dealer would cut it or refuse the row.
void check(const Item &item);
// The width of a text column of the dealer's tables, in characters, as schema/dealer.sql gives it;
// 0 for a column it does not name.
int columnWidth(const QString &table, const QString &column);

// The dealer's copy of the company records (Company) and the dealer's catalogue (Accessory), for
// the information update. The program only updates the one and only reads the other.

// Sets the nine detail columns of the dealer's Company rows whose companyid equals companyId (as
// text) to the values given, and recieved to "No"; returns how many rows changed (0 when the
// dealer has no copy of this company). Texts that would not reach the dealer whole are refused
// first, as by check().
int updateCompany(data::Connection &dealer, const QString &companyId,
                  const store::companies::Details &company);

// The dealer's Accessory rows whose DealerID equals dealerId (as a number), in the order the
// dealer returns them, each value as it comes (no accessoryid). A read that fails part-way
// throws: no partial catalogue is ever returned.
QList<store::accessories::Row> catalogue(data::Connection &dealer, const QString &dealerId);

// The rows the accessory cart and the message centre send, and the dealer's messages to the
// companies (USRMessage).

// An accessory order: the joined order text, stripped of apostrophes once as a whole.
Item accessoryOrder(const QString &companyId, const QString &dealerId, const QString &orderText,
                    const QString &dateText);
// A new message: subject and text stripped.
Item newMessage(const QString &companyId, const QString &dealerId, const QString &subject,
                const QString &text, const QString &dateText);
// A reply to a fetched message. To a message the dealer started: "RE:" and its header, quoting
// its text and date; to the dealer's reply: its header as it is, quoting that reply and its date.
// The header, the quoted text and the typed reply are stripped; the quoted date goes as stored.
// A header longer than the dealer's column is cut at its end ("RE:" kept), since the user never
// typed it and could not shorten it.
Item reply(const QString &companyId, const QString &dealerId, const messages::Row &answered,
           const QString &replyText, const QString &dateText);

// One USRMessage row as the dealer stores it, NULLs kept, so that exactly this row can be found
// again.
struct UserMessage
{
    QVariant companyId, header, omsg, odate, rmsg, rdate;
};
// The rows for a company (CompanyID compared as text), in the dealer's order. Waiting: a read that
// waits for another transaction holding those rows to end (committed or rolled back) and reads
// what it left, so that a retrieve whose commit went unanswered is found out, not guessed.
enum class Read { AsItStands, Waiting };
QList<UserMessage> userMessagesFor(data::Connection &dealer, const QString &companyId,
                                   Read read = Read::AsItStands);
// Whether one of the row's six values is NULL.
bool holdsNull(const UserMessage &row);
// The most rows one removal takes: six values each, and a statement binds at most 2,100 values on
// the dealer's SQL Server.
inline constexpr int RemoveLimit = 300;
// Deletes the rows equal to one of these in all six columns (NULL matching NULL), in one
// statement, and none other; returns how many went. Rows without NULL are matched against a list
// of their values, which the dealer joins by hashing; a row holding NULL by a condition of its own,
// which the dealer tries on every row it holds, so such rows are best removed apart.
int removeUserMessages(data::Connection &dealer, const QList<UserMessage> &rows);
// Deletes every row of the company (CompanyID compared as text) in one statement; returns how many
// went. In a snapshot transaction that read them, exactly the rows read.
int removeCompanyMessages(data::Connection &dealer, const QString &companyId);

} // namespace store::dealer_database
