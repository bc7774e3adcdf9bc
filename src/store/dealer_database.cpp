#include "store/dealer_database.h"

#include "data/database.h"

namespace store::dealer_database {

void send(data::Connection &dealer, const Item &i)
{
    dealer.exec(
        QStringLiteral("INSERT INTO DLRMessage (CompanyID, DealerID, Type, Header, oMsg, oDate, rMsg, "
                       "rDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {i.companyId, i.dealerId, i.type, i.header, i.message, i.messageDate, i.reply, i.replyDate});
}

} // namespace store::dealer_database
