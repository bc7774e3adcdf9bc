/*
 * Reads the dealer's contact fields from the first Dealer row in dealerseq order, on a local
 * connection opened for each call.
 */
#include "app/dealer_records.h"

#include "data/database.h"

namespace app {

std::optional<DealerInfo> readFirstDealer()
{
    data::Connection c = data::Connection::local();
    QSqlQuery q = c.exec(QStringLiteral("SELECT dealerid, dealername, phonenumber, address, website, email "
                                        "FROM Dealer ORDER BY dealerseq"));
    // An empty table gives no value rather than a row of empty texts.
    if (!q.next()) return std::nullopt;
    return DealerInfo{data::text(q, "dealerid"), data::text(q, "dealername"), data::text(q, "phonenumber"),
                      data::text(q, "address"),  data::text(q, "website"),    data::text(q, "email")};
}

} // namespace app
