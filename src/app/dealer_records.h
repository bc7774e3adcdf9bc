#pragma once

#include <QString>

#include <optional>

// The customer's dealer as the working database holds it.
namespace app {

struct DealerInfo
{
    QString dealerid;
    QString dealername;
    QString phonenumber;
    QString address;
    QString website;
    QString email;
};

// The first Dealer row in insertion order, each field as stored (NULL as ""); none when the table
// is empty. Throws data::DbError.
std::optional<DealerInfo> readFirstDealer();

} // namespace app
