#include "dealer_link/message_records.h"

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

SendResult failedOpening(const data::DealerOpening &opening)
{
    switch (opening.failure) {
    case data::DealerFailure::None:
        break;
    case data::DealerFailure::SettingRefused:
        return {SendOutcome::DealerRefused, opening.refusal};
    case data::DealerFailure::PasswordUnreadable:
        return {SendOutcome::PasswordUnreadable, {}};
    case data::DealerFailure::Unreachable:
        break;
    }
    return {SendOutcome::DealerUnreachable, {}};
}

std::optional<QString> firstDealerId()
{
    data::Connection c = data::Connection::local();
    const auto dealer = store::dealer::first(c);
    if (!dealer) return std::nullopt;
    return dealer->dealerid;
}

SendResult sendOn(data::Connection &dealer, const store::dealer_database::Item &item)
{
    for (const QString &text : {item.header, item.message, item.reply})
        if (!data::dealerCarriesWhole(text)) return {SendOutcome::NotWhole, {}};
    try {
        store::dealer_database::send(dealer, item);
    } catch (const data::Error &e) {
        data::logFailure(e, "message to the dealer");
        return {SendOutcome::DealerUnreachable, {}};
    }
    return {};
}

SendResult sendToDealer(const store::dealer_database::Item &item)
{
    data::DealerOpening opening = data::openDealer("message to the dealer, dealer");
    if (!opening.dealer) return failedOpening(opening);
    return sendOn(*opening.dealer, item);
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
        const SendResult failed = failedOpening(opening);
        r.outcome = failed.outcome;
        r.refusal = failed.refusal;
        return r;
    }
    data::Connection &dealer = *opening.dealer;

    QList<store::dealer_database::UserMessage> rows;
    try {
        rows = store::dealer_database::userMessagesFor(dealer, companyId);
    } catch (const data::Error &e) {
        data::logFailure(e, "retrieving messages, dealer");
        r.outcome = SendOutcome::DealerUnreachable;
        return r;
    }
    r.count = int(rows.size());
    QHash<QString, int> left; // rows read and not yet stored, by their six columns
    for (const auto &row : rows)
        ++left[rowKey(row)];
    if (steps.counted) steps.counted(r.count);

    for (qsizetype from = 0; from < rows.size(); from += RetrieveBatch) {
        const QList<store::dealer_database::UserMessage> batch = rows.mid(from, RetrieveBatch);
        QList<store::messages::Row> copies;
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
                copies << copy;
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
        bool deleted = true;
        try {
            store::dealer_database::removeUserMessages(dealer, stored);
        } catch (const data::Error &e) {
            data::logFailure(e, "retrieving messages, dealer");
            deleted = false;
        }
        r.copied += int(copies.size());
        if (steps.stored)
            for (const store::messages::Row &copy : copies)
                steps.stored(copy);
        if (!deleted) {
            r.outcome = SendOutcome::DealerUnreachable;
            r.keptAtDealer = true;
            return r;
        }
    }
    r.outcome = SendOutcome::Sent;
    return r;
}

} // namespace dealer_link
