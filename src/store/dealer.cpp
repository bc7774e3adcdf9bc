/*
 * Builds the default dealer row from a fixed key and name and the settings' contact values, adds a
 * dealer row, and reads back the first row in insertion order.
 */
#include "store/dealer.h"

#include "data/database.h"
#include "data/settings.h"

namespace store::dealer {

Row defaultRow()
{
    namespace settings = data::settings;
    // The key "1" is set here rather than generated, so each add of the default row stores the
    // same dealerid.
    return {.dealerid = QStringLiteral("1"),
            .dealername = QStringLiteral("Dunmore Communications"),
            .phonenumber = settings::defaultDealerPhone(),
            .address = settings::defaultDealerAddress(),
            .website = settings::defaultDealerWebsite(),
            .email = settings::defaultDealerEmail()};
}

void add(data::Connection &c, const Row &r)
{
    // Whatever AddRowAndReadId returns is not used; the row carries its own dealerid.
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
    // Rows are ordered by dealerseq, not dealerid, so when the default row was added several times
    // the earliest one is returned.
    QSqlQuery q = c.exec(QStringLiteral("SELECT dealerid, dealername, phonenumber, address, website, email "
                                        "FROM Dealer ORDER BY dealerseq"));
    if (!q.next()) return std::nullopt;
    return Row{.dealerid = data::text(q, "dealerid"),
               .dealername = data::text(q, "dealername"),
               .phonenumber = data::text(q, "phonenumber"),
               .address = data::text(q, "address"),
               .website = data::text(q, "website"),
               .email = data::text(q, "email")};
}

} // namespace store::dealer
