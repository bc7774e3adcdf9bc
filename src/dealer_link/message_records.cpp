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

// Rows that one statement deletes at the dealer, with the places (in the order read) of every
// row read that is equal to one of them: a row's match deletes its twins too, so they go together.
struct Removal
{
    QList<store::dealer_database::UserMessage> rows;
    QList<qsizetype> places;
};

// The rows read, as removals of at most RemoveLimit rows each; rows holding NULL apart from the
// others, since the dealer tries their conditions on every row it holds.
QList<Removal> removalsOf(const QList<store::dealer_database::UserMessage> &rows)
{
    using store::dealer_database::holdsNull;
    QList<Removal> out;
    QHash<QString, QPair<qsizetype, qsizetype>> where; // a row's removal and its place in it
    qsizetype open[2] = {-1, -1};                      // the removal being filled, without and with NULL
    for (qsizetype place = 0; place < rows.size(); ++place) {
        const store::dealer_database::UserMessage &row = rows[place];
        const QString key = rowKey(row);
        if (const auto seen = where.constFind(key); seen != where.cend()) {
            out[seen->first].places << place;
            continue;
        }
        qsizetype &removal = open[holdsNull(row) ? 1 : 0];
        if (removal < 0 || out[removal].rows.size() == store::dealer_database::RemoveLimit) {
            removal = out.size();
            out.append(Removal{});
        }
        where.insert(key, {removal, out[removal].rows.size()});
        out[removal].rows << row;
        out[removal].places << place;
    }
    return out;
}

// Deletes the rows read at the dealer, inside the retrieve's dealer transaction. In a snapshot,
// one delete of the company's rows removes exactly those read; elsewhere each is matched on all
// six columns. Either way the rows gone must be as many as the rows read: a dealer whose equality
// is looser than ours (case, trailing blanks), or a row that arrived equal to one read, would make
// them more, and the transaction is then given up whole.
void removeRead(data::Connection &dealer, bool snapshot, const QString &companyId,
                const QList<store::dealer_database::UserMessage> &rows)
{
    namespace ddb = store::dealer_database;
    qsizetype removed = 0;
    if (snapshot) {
        removed = ddb::removeCompanyMessages(dealer, companyId);
    } else {
        for (const Removal &removal : removalsOf(rows))
            removed += ddb::removeUserMessages(dealer, removal.rows);
    }
    if (removed != rows.size())
        throw data::DealerError(data::DealerFailure::StatementRefused,
                                QStringLiteral("the dealer removed %1 rows where %2 were read")
                                    .arg(removed)
                                    .arg(rows.size())
                                    .toStdString());
}

// Whether every row read is still at the dealer (as often as it was read): then the retrieve's
// commit was not carried out. Read on a new connection, waiting for the old transaction to end.
bool allStillAtTheDealer(const QString &companyId, const QList<store::dealer_database::UserMessage> &rows)
{
    data::Connection again = data::Connection::dealer();
    QHash<QString, int> left;
    for (const auto &row :
         store::dealer_database::userMessagesFor(again, companyId, store::dealer_database::Read::Waiting))
        ++left[rowKey(row)];
    for (const auto &row : rows)
        if (--left[rowKey(row)] < 0) return false;
    return true;
}

// Takes copies back from the local table, in one transaction on a new connection (the one that
// stored them may have broken at its commit); true once they are known to be gone.
bool takeBack(const QList<store::messages::Row> &copies)
{
    if (copies.isEmpty()) return true;
    try {
        data::Connection local = data::Connection::local();
        data::Transaction t(local);
        for (const store::messages::Row &copy : copies)
            store::messages::remove(local, copy.messageid);
        return t.commitFindingOut([&](data::Connection &fresh) {
            return !store::messages::allStored(fresh, copies);
        }) == data::CommitOutcome::Committed;
    } catch (const data::Error &e) {
        data::logFailure(e, "retrieving messages, taking copies back");
    }
    return false;
}

} // namespace

RetrieveResult RetrieveMessages(const QString &companyId, const RetrieveSteps &steps)
{
    RetrieveResult r;
    r.outcome = SendOutcome::LocalFailed;
    std::optional<data::Connection> local = data::openLocal("retrieving messages, working database");
    if (!local) return r;
    data::DealerOpening opening = data::openDealer("retrieving messages, dealer");
    if (!opening.dealer) {
        r.outcome = SendOutcome::DealerFailed;
        r.dealer = opening.outcome;
        return r;
    }
    data::Connection &dealer = *opening.dealer;

    // The read and every delete are one dealer transaction, committed once the copies are stored:
    // until then every message stays at the dealer, whatever fails.
    std::optional<data::Transaction> atDealer;
    QList<store::dealer_database::UserMessage> rows;
    r.dealer = data::onDealer("retrieving messages, dealer", [&] {
        atDealer.emplace(dealer, data::Transaction::Isolation::Snapshot);
        rows = store::dealer_database::userMessagesFor(dealer, companyId);
    });
    if (!r.dealer.ok()) {
        r.outcome = SendOutcome::DealerFailed;
        return r;
    }
    r.count = int(rows.size());
    if (steps.counted) steps.counted(r.count);
    if (rows.isEmpty()) {
        r.outcome = SendOutcome::Sent;
        return r;
    }

    // Every copy is stored, in one transaction, before any row is deleted at the dealer.
    QList<store::messages::Row> copies;
    copies.reserve(rows.size());
    for (const store::dealer_database::UserMessage &row : std::as_const(rows))
        copies.append({.messageid = {},
                       .header = fieldText(row.header),
                       .omsg = fieldText(row.omsg),
                       .odate = fieldText(row.odate),
                       .rmsg = fieldText(row.rmsg),
                       .rdate = fieldText(row.rdate)});
    data::CommitOutcome stored = data::CommitOutcome::NotCommitted;
    try {
        data::Transaction t(*local);
        store::messages::addAll(*local, copies, steps.copied);
        stored = t.commitFindingOut(
            [&](data::Connection &fresh) { return store::messages::allStored(fresh, copies); });
    } catch (const data::Error &e) {
        data::logFailure(e, "retrieving messages, working database");
    }
    local.reset();
    if (stored != data::CommitOutcome::Committed) {
        // Nothing is deleted at the dealer. Copies that may be stored all the same may come again.
        r.mayComeAgain = stored == data::CommitOutcome::Unknown;
        return r;
    }

    bool committing = false;
    r.dealer = data::onDealer("retrieving messages, dealer", [&] {
        removeRead(dealer, atDealer->snapshot(), companyId, rows);
        committing = true;
        atDealer->commit();
    });
    bool kept = r.dealer.ok();
    if (!kept && committing && r.dealer.failure == data::DealerFailure::OutcomeUnknown) {
        // The commit's answer never came: the rows read still there mean it was not carried out.
        const data::DealerOutcome found =
            data::onDealer("retrieving messages, finding out at the dealer",
                           [&] { kept = !allStillAtTheDealer(companyId, rows); });
        if (!found.ok()) {
            kept = true; // nothing lost; the dealer may send them again
            r.mayComeAgain = true;
        }
    }
    if (kept && !r.mayComeAgain) {
        r.outcome = SendOutcome::Sent;
        r.dealer = {};
    } else {
        r.outcome = SendOutcome::DealerFailed;
    }
    // Not carried out at the dealer: every message stays there, so every copy goes back.
    if (!kept && !takeBack(copies)) {
        kept = true;
        r.mayComeAgain = true;
    }
    if (!kept) return r;
    r.copied = int(copies.size());
    if (steps.listed)
        for (const store::messages::Row &copy : std::as_const(copies))
            steps.listed(copy);
    return r;
}

} // namespace dealer_link
