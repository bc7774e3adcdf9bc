#pragma once

#include "data/dealer_opening.h"
#include "store/dealer_database.h"
#include "store/messages.h"

#include <QString>

#include <functional>
#include <optional>

// The message centre's texts and its work with the dealer: widget-free, so that they are tested
// without the window.
namespace dealer_link {

// A list line: the message's date (its ODate when the dealer started it, else the reply's
// RDate), three blanks, its header.
QString messageListLine(const store::messages::Row &row);
// What "Read" shows, its lines separated by a carriage return alone.
QString messageReadText(const store::messages::Row &row);
// What the reply's input box quotes: the message's text, or the dealer's reply.
QString replyPrompt(const store::messages::Row &row);
// A text with its leading and trailing blanks removed (a fetched message's fields).
QString withoutEdgeBlanks(const QString &text);

enum class SendOutcome {
    Sent,
    NoDealerRow, // the working database holds no Dealer row
    LocalFailed, // the working database could not be read
    DealerUnreachable,
    DealerRefused, // a dealer setting its driver cannot be given (the refusal names it)
    PasswordUnreadable,
    NotWhole, // the text holds a character the dealer's driver would cut it at
};
struct SendResult
{
    SendOutcome outcome = SendOutcome::Sent;
    QString refusal;
};
// The outcome of a dealer opening that failed.
SendResult failedOpening(const data::DealerOpening &opening);

// The dealerid of the first Dealer row; none when there is none. Throws data::Error.
std::optional<QString> firstDealerId();
// Opens the dealer's database and inserts one row.
SendResult sendToDealer(const store::dealer_database::Item &item);
// Inserts one row on an open dealer connection.
SendResult sendOn(data::Connection &dealer, const store::dealer_database::Item &item);

// Retrieving: the company's rows are read first, then, a batch at a time, stored locally (one
// transaction) and only then deleted at the dealer, each matched on all six columns, so that no
// row arrived since the read goes. Rows identical in all six are deleted once the last of them is
// stored, so that a failure never deletes a row not yet copied; a batch whose deletion failed is
// kept locally and comes again with the next retrieve.
struct RetrieveSteps
{
    std::function<void(int count)> counted;                         // the rows read
    std::function<void(const store::messages::Row &stored)> stored; // one more row copied
};
struct RetrieveResult
{
    SendOutcome outcome = SendOutcome::Sent; // Sent: every row copied and deleted
    int count = -1;                          // the rows read; -1 when they could not be read
    int copied = 0;
    bool keptAtDealer = false; // copied rows the dealer could not delete: they come again
    QString refusal;           // DealerRefused: the sentence naming the setting
};
RetrieveResult RetrieveMessages(const QString &companyId, const RetrieveSteps &steps);

} // namespace dealer_link
