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

// What became of a user action of the message centre. As every action that talks to the dealer,
// each returns its failure as its outcome and throws nothing.
enum class SendOutcome {
    Sent,
    NotAnswered, // a reply whose question was cancelled or answered empty, or whose message is gone
    NoDealerRow, // the working database holds no Dealer row
    LocalFailed, // the working database could not be used
    DealerFailed, // see `dealer`
};
struct SendResult
{
    SendOutcome outcome = SendOutcome::Sent;
    data::DealerOutcome dealer;
};

// "Send Message": the first Dealer row's id, then the new-message row to the dealer. `dealerIdRead`
// is told once the id is read.
SendResult SendNewMessage(const QString &companyId, const QString &subject, const QString &text,
                          const std::function<void()> &dealerIdRead = {});

// What the user answers to the reply's question: the reply, and the company current once it is
// answered. None sends nothing.
struct ReplyAnswer
{
    QString text;
    QString companyId;
};
using AskReply = std::function<std::optional<ReplyAnswer>(const QString &prompt)>;
// "Reply": the dealer is opened before the question, so that an answer is never typed in vain;
// then the first Dealer row and the message are read, the question asked (replyPrompt) and the
// reply row sent. An empty answer sends nothing.
SendResult ReplyToMessage(const QString &messageId, const AskReply &ask);

// "Delete": the message's local row.
SendOutcome DeleteMessage(const QString &messageId);

// Retrieving: one dealer transaction reads the company's rows and, once every copy is stored
// locally (one transaction), deletes exactly those rows and commits. A row that arrives meanwhile
// is neither read nor deleted. Until that commit every message stays at the dealer, so whatever
// fails before it takes every copy back; a commit whose answer never comes is found out on a new
// connection, and where that cannot be had the copies stay (the dealer may send them again). A
// local commit whose answer is lost is found out the same way before anything is deleted.
struct RetrieveSteps
{
    std::function<void(int count)> counted;                         // the rows read
    std::function<void()> copied;                                   // one more row stored locally
    std::function<void(const store::messages::Row &stored)> listed; // a row kept, for the list
};
struct RetrieveResult
{
    SendOutcome outcome = SendOutcome::Sent; // Sent: every row copied and deleted
    data::DealerOutcome dealer;
    int count = -1; // the rows read; -1 when they could not be read
    int copied = 0; // the rows kept locally: all of them or none
    // Copies that may be stored beside rows the dealer still holds (LocalFailed: the working
    // database's commit could not be found out, and nothing is listed).
    bool mayComeAgain = false;
};
RetrieveResult RetrieveMessages(const QString &companyId, const RetrieveSteps &steps);

} // namespace dealer_link
