/*
 * Shapes the messages exchanged with the dealer's database, copies company details there, reads
 * its accessory catalogue, and reads and deletes its user messages. Every text written to the
 * dealer first passes checkColumns, which measures it against widths parsed once from the dealer's
 * schema text, so a refused value stops the call before any statement runs. The Item builders
 * accessoryOrder, newMessage and reply only shape values; send checks them and inserts them. Reads
 * keep NULL apart from text, so removeUserMessages can match the very rows userMessagesFor
 * returned.
 */
#include "store/dealer_database.h"

#include "data/database.h"
#include "data/values.h"
#include "store/common.h"
#include "store/messages.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <QSqlError>

namespace store::dealer_database {

namespace {

// Refuses before anything is sent a value the dealer would not take whole.
void checkColumns(const QString &table, const QList<QPair<const char *, const QString *>> &values)
{
    for (const auto &[column, value] : values) {
        // NUL is checked before length, so a value failing both tests reports NotWhole.
        if (!data::dealerCarriesWhole(*value))
            throw data::DealerError(data::DealerFailure::NotWhole,
                                    std::string("a text for the dealer holds NUL: ") + column);
        const int width = columnWidth(table, QLatin1String(column));
        // A width of 0 means the schema declares no VARCHAR width for that table and column, so no
        // length limit applies; a 41-character text against a column 40 wide throws TooLong with
        // 40.
        if (width > 0 && value->size() > width)
            throw data::DealerError(data::DealerFailure::TooLong,
                                    std::string("a text is longer than the dealer's column ") + column,
                                    width);
    }
}

} // namespace

int columnWidth(const QString &table, const QString &column)
{
    // Read once from the schema the dealer's tables are made from, so that the two never differ.
    static const QHash<QString, int> widths = [] {
        QHash<QString, int> out;
        // Each CREATE TABLE up to its closing ");" is one match; in its body every "name
        // VARCHAR(n)" gives a column and its width, e.g. "Header VARCHAR(80)" inside DLRMessage
        // stores dlrmessage.header as 80.
        static const QRegularExpression tableText(QStringLiteral("CREATE TABLE (\\w+) \\(([^;]*)\\);"));
        static const QRegularExpression columnText(QStringLiteral("(\\w+) VARCHAR\\((\\d+)\\)"));
        for (auto t = tableText.globalMatch(data::dealerSchemaText()); t.hasNext();) {
            const auto table = t.next();
            for (auto c = columnText.globalMatch(table.captured(2)); c.hasNext();) {
                const auto column = c.next();
                out.insert(table.captured(1).toLower() + QLatin1Char('.') + column.captured(1).toLower(),
                           column.captured(2).toInt());
            }
        }
        return out;
    }();
    return widths.value(table.toLower() + QLatin1Char('.') + column.toLower());
}

void check(const Item &i)
{
    // Each pair names the dealer's column and the Item field written to it; only the lower-cased
    // name matters for the width lookup.
    checkColumns(QStringLiteral("DLRMessage"),
                 {{"CompanyID", &i.companyId},
                  {"DealerID", &i.dealerId},
                  {"Type", &i.type},
                  {"Header", &i.header},
                  {"Omsg", &i.message},
                  {"Odate", &i.messageDate},
                  {"RMsg", &i.reply},
                  {"Rdate", &i.replyDate}});
}

void send(data::Connection &dealer, const Item &i)
{
    // Checked first, so a value the dealer would not take whole stops the send before the insert
    // is issued.
    check(i);
    dealer.exec(
        QStringLiteral("INSERT INTO DLRMessage (CompanyID, DealerID, Type, Header, oMsg, oDate, rMsg, "
                       "rDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {i.companyId, i.dealerId, i.type, i.header, i.message, i.messageDate, i.reply, i.replyDate});
}

// The dealer's Company and Accessory tables.

int updateCompany(data::Connection &dealer, const QString &companyId, const store::companies::Details &co)
{
    // The dealer's column of each detail, beside its field: the statement and its values are made
    // from this one list.
    const QList<QPair<const char *, const QString *>> details = {{"companyname", &co.companyname},
                                                                 {"address1", &co.addressline1},
                                                                 {"address2", &co.addressline2},
                                                                 {"city", &co.city},
                                                                 {"state", &co.state},
                                                                 {"zip", &co.zip},
                                                                 {"phone", &co.phonenumber},
                                                                 {"contact", &co.contactname},
                                                                 {"email", &co.email}};
    // The company key is checked with the details because it is also bound in the statement,
    // against the dealer's companyid column.
    checkColumns(QStringLiteral("Company"),
                 QList<QPair<const char *, const QString *>>{{"companyid", &companyId}} + details);
    QStringList set;
    QVariantList binds;
    for (const auto &[column, value] : details) {
        set << QLatin1String(column) + QLatin1String(" = ?");
        binds << *value;
    }
    // Binds run in the order the statement names them: the nine detail values in list order, then
    // "No" for recieved, then the key for the WHERE clause.
    binds << QStringLiteral("No") << companyId;
    QSqlQuery q = dealer.exec(QStringLiteral("UPDATE Company SET %1, recieved = ? WHERE companyid = ?")
                                  .arg(set.join(QLatin1String(", "))),
                              binds);
    const int changed = q.numRowsAffected();
    // numRowsAffected gives a negative number when the driver cannot count; 0 and above are passed
    // on as they are.
    if (changed >= 0) return changed;
    // A driver that cannot tell: the rows that now carry the company's copy.
    return dealer.scalar(QStringLiteral("SELECT COUNT(*) FROM Company WHERE companyid = ?"), {companyId})
        .toInt();
}

QList<store::accessories::Row> catalogue(data::Connection &dealer, const QString &dealerId)
{
    QSqlQuery q =
        dealer.exec(QStringLiteral("SELECT name, description, price, type FROM Accessory WHERE DealerID = ?"),
                    {data::key(dealerId)});
    QList<store::accessories::Row> out;
    while (q.next())
        out << store::accessories::Row{.accessoryid = QString(),
                                       .name = data::text(q, "name"),
                                       .description = data::text(q, "description"),
                                       .price = data::text(q, "price"),
                                       .type = data::text(q, "type")};
    // next() ends the same way at the last row and at a failed fetch.
    if (q.lastError().isValid()) throw data::DbError(q.lastError().text().toStdString());
    return out;
}


Item accessoryOrder(const QString &companyId, const QString &dealerId, const QString &orderText,
                    const QString &dateText)
{
    // The reply fields hold NA until the dealer answers.
    return {.companyId = companyId,
            .dealerId = dealerId,
            .type = kinds::AccessoryOrder,
            .header = QStringLiteral("Accessory Order"),
            .message = data::stripstring(orderText),
            .messageDate = dateText,
            .reply = NA,
            .replyDate = NA};
}

Item newMessage(const QString &companyId, const QString &dealerId, const QString &subject,
                const QString &text, const QString &dateText)
{
    return {.companyId = companyId,
            .dealerId = dealerId,
            .type = kinds::Message,
            .header = data::stripstring(subject),
            .message = data::stripstring(text),
            .messageDate = dateText,
            .reply = NA,
            .replyDate = NA};
}

namespace {

// A text cut at a column's width, never between the two halves of a character.
QString cutAt(const QString &text, int width)
{
    // A width of 0 or less, which columnWidth gives for an unknown column, leaves the text whole.
    if (width <= 0 || text.size() <= width) return text;
    qsizetype end = width;
    // When the last kept unit would be a high surrogate, one fewer unit is kept: width 3 on "ab"
    // followed by a two-unit character gives "ab".
    if (text.at(end - 1).isHighSurrogate()) --end;
    return text.left(end);
}

} // namespace

Item reply(const QString &companyId, const QString &dealerId, const messages::Row &answered,
           const QString &replyText, const QString &dateText)
{
    // For a message the dealer started, the answer quotes its original text and date under "RE:"
    // plus its header; otherwise it quotes the company's own earlier reply and its date.
    const bool dealers = messages::startedByDealer(answered);
    return {.companyId = companyId,
            .dealerId = dealerId,
            .type = kinds::Message,
            .header = cutAt(data::stripstring(dealers ? QStringLiteral("RE:") + answered.header : answered.header),
                           columnWidth(QStringLiteral("DLRMessage"), QStringLiteral("Header"))),
            .message = data::stripstring(dealers ? answered.omsg : answered.rmsg),
            .messageDate = dealers ? answered.odate : answered.rdate,
            .reply = data::stripstring(replyText),
            .replyDate = dateText};
}

namespace {
// Same order as the values read in userMessagesFor and as v.c0 to v.c5 in removeUserMessages; the
// index ties each value to its column.
const char *const UserMessageColumns[] = {"CompanyID", "header", "OMsg", "Odate", "RMsg", "RDate"};
}

QList<UserMessage> userMessagesFor(data::Connection &dealer, const QString &companyId, Read read)
{
    // A locking read waits on rows another transaction deleted or holds; SQL Server reads with
    // locks even where its database reads committed rows from versions.
    QString from = QStringLiteral("USRMessage");
    QString locking;
    // Only a Waiting read locks: FreeTds gets a table hint, SQLite gets nothing, and any other
    // driver ends the statement with FOR UPDATE.
    if (read == Read::Waiting) {
        if (dealer.driverKind() == data::OdbcDriverKind::FreeTds)
            from += QStringLiteral(" WITH (READCOMMITTEDLOCK)");
        else if (dealer.driverKind() != data::OdbcDriverKind::Sqlite)
            locking = QStringLiteral(" FOR UPDATE");
    }
    QSqlQuery q = dealer.exec(QStringLiteral("SELECT CompanyID, header, OMsg, Odate, RMsg, RDate FROM %1 "
                                             "WHERE CompanyID = ?%2")
                                  .arg(from, locking),
                              {companyId});
    QList<UserMessage> out;
    while (q.next())
        out << UserMessage{.companyId = q.value(0),
                           .header = q.value(1),
                           .omsg = q.value(2),
                           .odate = q.value(3),
                           .rmsg = q.value(4),
                           .rdate = q.value(5)};
    // next() ends the same way at the last row and at a failed fetch: never a part of the rows.
    if (q.lastError().isValid())
        throw data::DealerError(data::DealerFailure::OutcomeUnknown,
                                "the dealer's rows stopped coming: " + q.lastError().text().toStdString());
    return out;
}

bool holdsNull(const UserMessage &row)
{
    // One NULL among the six columns is enough.
    for (const QVariant &v : {row.companyId, row.header, row.omsg, row.odate, row.rmsg, row.rdate})
        if (v.isNull()) return true;
    return false;
}

int removeUserMessages(data::Connection &dealer, const QList<UserMessage> &rows)
{
    // No rows means no statement is sent.
    if (rows.isEmpty()) return 0;
    // Only the shape of the statement depends on the rows (how many, which columns are NULL);
    // every value is bound, as text, in the order the statement names them: the listed rows'
    // values first, then those of the rows holding NULL.
    QStringList listed, conditionsOfNull;
    QVariantList listedBinds, nullBinds;
    for (const UserMessage &row : rows) {
        const QVariant values[] = {row.companyId, row.header, row.omsg, row.odate, row.rmsg, row.rdate};
        if (!holdsNull(row)) {
            // A row without NULL becomes one VALUES tuple of six placeholders, and all such rows
            // share one EXISTS test.
            listed << QStringLiteral("(?, ?, ?, ?, ?, ?)");
            for (const QVariant &v : values)
                listedBinds << v.toString();
            continue;
        }
        QStringList conditions;
        // A NULL column gets IS NULL and no bind, since = never matches NULL; a row with only
        // RDate NULL adds five binds and "RDate IS NULL".
        for (int i = 0; i < 6; ++i) {
            const QLatin1String column(UserMessageColumns[i]);
            if (values[i].isNull()) {
                conditions << column + QLatin1String(" IS NULL");
            } else {
                conditions << column + QLatin1String(" = ?");
                nullBinds << values[i].toString();
            }
        }
        conditionsOfNull << QLatin1Char('(') + conditions.join(QLatin1String(" AND ")) + QLatin1Char(')');
    }
    QStringList matches;
    if (!listed.isEmpty()) {
        QStringList same;
        for (int i = 0; i < 6; ++i)
            same << QStringLiteral("USRMessage.%1 = v.c%2").arg(QLatin1String(UserMessageColumns[i])).arg(i);
        // For one full row and one with RDate NULL this gives "EXISTS (SELECT 1 FROM (VALUES (?,
        // ?, ?, ?, ?, ?)) ...) OR (CompanyID = ? AND ... AND RDate IS NULL)" with 6 then 5 binds,
        // in the same order as the OR terms.
        matches << QStringLiteral("EXISTS (SELECT 1 FROM (VALUES %1) AS v (c0, c1, c2, c3, c4, c5) WHERE %2)")
                       .arg(listed.join(QLatin1String(", ")), same.join(QLatin1String(" AND ")));
    }
    matches << conditionsOfNull;
    QSqlQuery q = dealer.exec(QStringLiteral("DELETE FROM USRMessage WHERE ") + matches.join(QLatin1String(" OR ")),
                              listedBinds + nullBinds);
    // The number of deleted rows, as the driver reports it.
    return q.numRowsAffected();
}

int removeCompanyMessages(data::Connection &dealer, const QString &companyId)
{
    // One statement deletes every row of the company, whatever its other columns hold.
    return dealer.exec(QStringLiteral("DELETE FROM USRMessage WHERE CompanyID = ?"), {companyId})
        .numRowsAffected();
}

} // namespace store::dealer_database
