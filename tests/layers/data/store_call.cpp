// stops with: undefined reference to `store::phones::exists(data::Connection&, QString const&)'
// The table modules' layer is above data's.
#include <QString>

namespace data {
class Connection;
}
namespace store::phones {
bool exists(data::Connection &c, const QString &phoneId);
}

bool probeStoreCall(data::Connection &c)
{
    return store::phones::exists(c, QString());
}
