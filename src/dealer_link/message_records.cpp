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

// Takes copies back from the local table, in one transaction.
bool takeBack(data::Connection &local, const QList<store::messages::Row> &copies)
{
    if (copies.isEmpty()) return true;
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
    std::optional<data::Connection> local = data::openLocal("retrieving messages, working database");
    if (!local) return r;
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
    if (steps.counted) steps.counted(r.count);

    // Every copy is stored, in one transaction, before any row is deleted at the dealer.
    QList<store::messages::Row> copies;
    copies.reserve(rows.size());
    for (const store::dealer_database::UserMessage &row : std::as_const(rows))
        copies.append({{},
                       fieldText(row.header),
                       fieldText(row.omsg),
                       fieldText(row.odate),
                       fieldText(row.rmsg),
                       fieldText(row.rdate)});
    try {
        data::Transaction t(*local);
        store::messages::addAll(*local, copies, steps.copied);
        t.commit();
    } catch (const data::Error &e) {
        data::logFailure(e, "retrieving messages, working database");
        r.outcome = SendOutcome::LocalFailed;
        return r;
    }

    // Then deleted there, a statement at a time. Once one fails, the rows of the later ones were
    // never asked to go: their copies are taken back, so that each stays only at the dealer. The
    // copies of a removal the dealer refused go back too; those of one whose outcome is unknown stay
    // (nothing is lost; some may come again).
    const QList<Removal> removals = removalsOf(rows);
    QList<bool> kept(rows.size(), true);
    r.outcome = SendOutcome::Sent;
    for (qsizetype i = 0; i < removals.size(); ++i) {
        r.dealer = data::onDealer("retrieving messages, dealer",
                                  [&] { store::dealer_database::removeUserMessages(dealer, removals[i].rows); });
        if (r.dealer.ok()) continue;
        r.outcome = SendOutcome::DealerFailed;
        const bool unknown = r.dealer.failure == data::DealerFailure::OutcomeUnknown;
        QList<store::messages::Row> back;
        QList<qsizetype> places;
        for (qsizetype j = unknown ? i + 1 : i; j < removals.size(); ++j)
            for (const qsizetype place : removals[j].places) {
                back << copies[place];
                places << place;
            }
        if (takeBack(*local, back)) {
            for (const qsizetype place : places)
                kept[place] = false;
            r.mayComeAgain = unknown;
        } else {
            r.mayComeAgain = true; // the copies stay beside the rows left at the dealer
        }
        break;
    }
    for (qsizetype place = 0; place < copies.size(); ++place) {
        if (!kept[place]) continue;
        ++r.copied;
        if (steps.listed) steps.listed(copies[place]);
    }
    return r;
}

} // namespace dealer_link
