#include "dealer_link/message_records.h"

#include "data/clock.h"
#include "data/database.h"
#include "store/dealer.h"

#include <QHash>

namespace dealer_link {

QString messageListLine(const store::messages::Row &row)
{
    return (store::messages::startedByDealer(row) ? row.odate : row.rdate) + QLatin1String("   ") +
           row.header;
}

QString messageReadText(const store::messages::Row &row)
{
    const QChar cr = QLatin1Char('\r');
    if (store::messages::startedByDealer(row)) return row.odate + cr + cr + row.header + cr + cr + row.omsg;
    return row.header + cr + cr + QLatin1String("Original Message: ") + cr + QLatin1String("  ") + row.odate +
           cr + QLatin1String("  ") + row.omsg + cr + cr + QLatin1String("Reply: ") + cr +
           QLatin1String("  ") + row.rdate + cr + QLatin1String("  ") + row.rmsg;
}

QString replyPrompt(const store::messages::Row &row)
{
    return QLatin1String("Reply To: ") + QLatin1Char('\r') +
           (store::messages::startedByDealer(row) ? row.omsg : row.rmsg);
}

QString withoutEdgeBlanks(const QString &text)
{
    qsizetype from = 0, to = text.size();
    while (from < to && text.at(from) == QLatin1Char(' '))
        ++from;
    while (to > from && text.at(to - 1) == QLatin1Char(' '))
        --to;
    return text.mid(from, to - from);
}

namespace {

// The first Dealer row's id on an open connection; none when there is none.
std::optional<QString> firstDealerId(data::Connection &local)
{
    const auto dealer = store::dealer::first(local);
    if (!dealer) return std::nullopt;
    return dealer->dealerid;
}

SendResult sendOn(data::Connection &dealer, const store::dealer_database::Item &item)
{
    const data::DealerOutcome sent =
        data::onDealer("message to the dealer", [&] { store::dealer_database::send(dealer, item); });
    if (!sent.ok()) return {SendOutcome::DealerFailed, sent};
    return {};
}

} // namespace

SendResult SendNewMessage(const QString &companyId, const QString &subject, const QString &text,
                          const std::function<void()> &dealerIdRead)
{
    std::optional<QString> dealerId;
    try {
        data::Connection local = data::Connection::local();
        dealerId = firstDealerId(local);
    } catch (const data::Error &e) {
        data::logFailure(e, "message to the dealer, working database");
        return {SendOutcome::LocalFailed, {}};
    }
    if (!dealerId) return {SendOutcome::NoDealerRow, {}};
    if (dealerIdRead) dealerIdRead();
    const store::dealer_database::Item item = store::dealer_database::newMessage(
        companyId, *dealerId, subject, text, data::clock::generalDateText(data::clock::now()));
    data::DealerOpening opening = data::openDealer("message to the dealer, dealer");
    if (!opening.dealer) return {SendOutcome::DealerFailed, opening.outcome};
    return sendOn(*opening.dealer, item);
}

SendResult ReplyToMessage(const QString &messageId, const AskReply &ask)
{
    data::DealerOpening opening = data::openDealer("reply to the dealer, dealer");
    if (!opening.dealer) return {SendOutcome::DealerFailed, opening.outcome};
    std::optional<QString> dealerId;
    std::optional<store::messages::Row> row;
    try {
        data::Connection local = data::Connection::local();
        dealerId = firstDealerId(local);
        row = store::messages::byId(local, messageId);
    } catch (const data::Error &e) {
        data::logFailure(e, "reply to the dealer, working database");
        return {SendOutcome::LocalFailed, {}};
    }
    if (!dealerId) return {SendOutcome::NoDealerRow, {}};
    if (!row) return {SendOutcome::NotAnswered, {}}; // deleted meanwhile: nothing to answer
    const std::optional<ReplyAnswer> answer = ask(replyPrompt(*row));
    if (!answer || answer->text.isEmpty()) return {SendOutcome::NotAnswered, {}};
    return sendOn(*opening.dealer,
                  store::dealer_database::reply(answer->companyId, *dealerId, *row, answer->text,
                                                data::clock::generalDateText(data::clock::now())));
}

SendOutcome DeleteMessage(const QString &messageId)
{
    try {
        data::Connection c = data::Connection::local();
        store::messages::remove(c, messageId);
    } catch (const data::Error &e) {
        data::logFailure(e, "deleting a message");
        return SendOutcome::LocalFailed;
    }
    return SendOutcome::Sent;
}

namespace {

// Rows stored locally in one transaction, then deleted at the dealer in one statement: a statement
// per row would cost a round trip to the dealer and a commit each.
const int RetrieveBatch = 100;

QString fieldText(const QVariant &v)
{
    return withoutEdgeBlanks(v.isNull() ? QString() : v.toString());
}

// The six columns as one text, NULL told apart from any text.
QString rowKey(const store::dealer_database::UserMessage &m)
{
    QString key;
    for (const QVariant &v : {m.companyId, m.header, m.omsg, m.odate, m.rmsg, m.rdate})
        key += v.isNull() ? QStringLiteral("N;")
                          : QLatin1Char('T') + QString::number(v.toString().size()) + QLatin1Char(':') +
                                v.toString();
    return key;
}

// Takes a batch's copies back from the local table, in one transaction.
bool takeBack(data::Connection &local, const QList<store::messages::Row> &copies)
{
    try {
        data::Transaction t(local);
        for (const store::messages::Row &copy : copies)
            store::messages::remove(local, copy.messageid);
        t.commit();
    } catch (const data::Error &e) {
        data::logFailure(e, "retrieving messages, taking copies back");
        return false;
    }
    return true;
}

} // namespace

RetrieveResult RetrieveMessages(const QString &companyId, const RetrieveSteps &steps)
{
    RetrieveResult r;
    r.outcome = SendOutcome::LocalFailed;
    std::optional<data::Connection> local;
    try {
        local.emplace(data::Connection::local());
    } catch (const data::Error &e) {
        data::logFailure(e, "retrieving messages, working database");
        return r;
    }
    data::DealerOpening opening = data::openDealer("retrieving messages, dealer");
    if (!opening.dealer) {
        r.outcome = SendOutcome::DealerFailed;
        r.dealer = opening.outcome;
        return r;
    }
    data::Connection &dealer = *opening.dealer;

    QList<store::dealer_database::UserMessage> rows;
    r.dealer = data::onDealer("retrieving messages, dealer",
                              [&] { rows = store::dealer_database::userMessagesFor(dealer, companyId); });
    if (!r.dealer.ok()) {
        r.outcome = SendOutcome::DealerFailed;
        return r;
    }
    r.count = int(rows.size());
    QHash<QString, int> left; // rows read and not yet stored, by their six columns
    for (const auto &row : rows)
        ++left[rowKey(row)];
    if (steps.counted) steps.counted(r.count);

    // Copies whose dealer row is still there: a row waits for the rows identical to it.
    QList<QPair<QString, store::messages::Row>> waiting;
    for (qsizetype from = 0; from < rows.size(); from += RetrieveBatch) {
        const QList<store::dealer_database::UserMessage> batch = rows.mid(from, RetrieveBatch);
        try {
            data::Transaction t(*local);
            for (const store::dealer_database::UserMessage &row : batch) {
                store::messages::Row copy{{},
                                          fieldText(row.header),
                                          fieldText(row.omsg),
                                          fieldText(row.odate),
                                          fieldText(row.rmsg),
                                          fieldText(row.rdate)};
                copy.messageid = store::messages::add(*local, copy);
                waiting.append({rowKey(row), copy});
                if (steps.copied) steps.copied();
            }
            t.commit();
        } catch (const data::Error &e) {
            data::logFailure(e, "retrieving messages, working database");
            r.outcome = SendOutcome::LocalFailed;
            return r;
        }
        // Only rows stored now go; a row identical to a later one waits until that one is stored.
        QList<store::dealer_database::UserMessage> stored;
        for (const store::dealer_database::UserMessage &row : batch)
            if (--left[rowKey(row)] == 0) stored << row;
        r.dealer = data::onDealer("retrieving messages, dealer",
                                  [&] { store::dealer_database::removeUserMessages(dealer, stored); });
        // A refused delete leaves its rows at the dealer: their copies go, so that no row is copied
        // twice. Where the dealer may have deleted them, the copies stay: nothing is lost.
        if (!r.dealer.ok() && r.dealer.failure != data::DealerFailure::OutcomeUnknown) {
            QList<store::messages::Row> copies;
            for (const auto &w : waiting)
                copies << w.second;
            if (takeBack(*local, copies)) {
                r.outcome = SendOutcome::DealerFailed;
                return r;
            }
        }
        // The copies whose dealer rows went (or may have gone) are kept.
        QList<QPair<QString, store::messages::Row>> still;
        for (const auto &w : waiting) {
            if (r.dealer.ok() && left.value(w.first) > 0) {
                still << w;
                continue;
            }
            ++r.copied;
            if (steps.listed) steps.listed(w.second);
        }
        waiting = still;
        if (!r.dealer.ok()) {
            r.outcome = SendOutcome::DealerFailed;
            r.mayComeAgain = true;
            return r;
        }
    }
    r.outcome = SendOutcome::Sent;
    return r;
}

} // namespace dealer_link
