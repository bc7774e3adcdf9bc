#include "store/dealer.h"

#include "data/database.h"
#include "data/settings.h"

namespace store::dealer {

Row defaultRow()
{
    namespace settings = data::settings;
    return {QStringLiteral("1"),
            QStringLiteral("Dunmore Communications"),
            settings::defaultDealerPhone(),
            settings::defaultDealerAddress(),
            settings::defaultDealerWebsite(),
            settings::defaultDealerEmail()};
}

void add(data::Connection &c, const Row &r)
{
    data::AddRowAndReadId(c, QStringLiteral("Dealer"),
                          {{"dealerid", r.dealerid},
                           {"dealername", r.dealername},
                           {"phonenumber", r.phonenumber},
                           {"address", r.address},
                           {"website", r.website},
                           {"email", r.email}});
}

std::optional<Row> first(data::Connection &c)
{
    QSqlQuery q = c.exec(QStringLiteral("SELECT dealerid, dealername, phonenumber, address, website, email "
                                        "FROM Dealer ORDER BY dealerseq"));
    if (!q.next()) return std::nullopt;
    return Row{data::text(q, "dealerid"), data::text(q, "dealername"), data::text(q, "phonenumber"),
               data::text(q, "address"),  data::text(q, "website"),    data::text(q, "email")};
}

} // namespace store::dealer
