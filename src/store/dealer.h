#pragma once

#include <QString>

#include <optional>

namespace data {
class Connection;
}

// Table Dealer: the customer's dealer. The company step adds the default row each time it runs;
// every reader takes the first row in insertion order (dealerseq).
namespace store::dealer {

struct Row
{
    QString dealerid, dealername, phonenumber, address, website, email;
};

// The default dealer: key "1", its name, and the contact data of the settings.
Row defaultRow();
void add(data::Connection &c, const Row &row);
// The first row, each field as stored (NULL as ""); none when the table is empty.
std::optional<Row> first(data::Connection &c);

} // namespace store::dealer
