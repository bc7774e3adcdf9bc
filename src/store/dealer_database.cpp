#include "store/dealer_database.h"

#include "data/database.h"

#include <QSqlError>

namespace store::dealer_database {

void send(data::Connection &dealer, const Item &i)
{
    dealer.exec(
        QStringLiteral("INSERT INTO DLRMessage (CompanyID, DealerID, Type, Header, oMsg, oDate, rMsg, "
                       "rDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {i.companyId, i.dealerId, i.type, i.header, i.message, i.messageDate, i.reply, i.replyDate});
}

// The dealer's Company and Accessory tables.

int updateCompany(data::Connection &dealer, const QString &companyId, const store::companies::Details &co)
{
    QSqlQuery q =
        dealer.exec(QStringLiteral("UPDATE Company SET companyname = ?, address1 = ?, address2 = ?, "
                                   "city = ?, state = ?, zip = ?, phone = ?, contact = ?, email = ?, "
                                   "recieved = ? WHERE companyid = ?"),
                    {co.companyname, co.addressline1, co.addressline2, co.city, co.state, co.zip,
                     co.phonenumber, co.contactname, co.email, QStringLiteral("No"), companyId});
    const int changed = q.numRowsAffected();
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
        out << store::accessories::Row{QString(), data::text(q, "name"), data::text(q, "description"),
                                       data::text(q, "price"), data::text(q, "type")};
    // next() ends the same way at the last row and at a failed fetch.
    if (q.lastError().isValid()) throw data::DbError(q.lastError().text().toStdString());
    return out;
}

} // namespace store::dealer_database
