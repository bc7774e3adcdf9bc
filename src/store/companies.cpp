/*
 * Stores and reads the Company table through the data::Connection helpers. add and update write
 * the same nine columns, built by fieldsOf. byId, nameOf and remove find a row by its key passed
 * through data::key, and exists passes the key to data::RowExists. list and count read the whole
 * table, and no function here touches another table.
 */
#include "store/companies.h"

#include "data/database.h"

namespace store::companies {

namespace {

// add and update both use this list, so they write the same column names; a column added here
// reaches both statements.
data::Fields fieldsOf(const Details &co)
{
    return {{"companyname", co.companyname},
            {"addressline1", co.addressline1},
            {"addressline2", co.addressline2},
            {"phonenumber", co.phonenumber},
            {"contactname", co.contactname},
            {"city", co.city},
            {"state", co.state},
            {"zip", co.zip},
            {"email", co.email}};
}

} // namespace

QString add(data::Connection &c, const Details &co)
{
    return data::AddRowAndReadId(c, QStringLiteral("Company"), fieldsOf(co), QStringLiteral("companyid"));
}

QList<Listed> list(data::Connection &c, Order order)
{
    // ByName sorts on the name column; the other Order sorts on the key, which is the order the
    // rows were added.
    QSqlQuery q =
        c.exec(order == Order::ByName
                   ? QStringLiteral("SELECT companyid, companyname FROM Company ORDER BY CompanyName ASC")
                   : QStringLiteral("SELECT companyid, companyname FROM Company ORDER BY companyid"));
    QList<Listed> out;
    while (q.next())
        out << Listed{.id = data::text(q, QStringLiteral("companyid")),
                      .name = data::text(q, QStringLiteral("companyname"))};
    return out;
}

bool exists(data::Connection &c, const QString &companyId)
{
    return data::RowExists(c, QStringLiteral("Company"), QStringLiteral("companyid"), companyId);
}

std::optional<Details> byId(data::Connection &c, const QString &companyId)
{
    QSqlQuery q =
        c.exec(QStringLiteral("SELECT companyname, addressline1, addressline2, phonenumber, "
                              "contactname, city, state, zip, email FROM Company WHERE companyid = ?"),
               {data::key(companyId)});
    // When no row has the key the result is none rather than a Details of empty fields, so a
    // caller can tell a missing company from a blank one.
    if (!q.next()) return std::nullopt;
    return Details{.companyname = data::text(q, "companyname"),
                   .addressline1 = data::text(q, "addressline1"),
                   .addressline2 = data::text(q, "addressline2"),
                   .phonenumber = data::text(q, "phonenumber"),
                   .contactname = data::text(q, "contactname"),
                   .city = data::text(q, "city"),
                   .state = data::text(q, "state"),
                   .zip = data::text(q, "zip"),
                   .email = data::text(q, "email")};
}

void update(data::Connection &c, const QString &companyId, const Details &co)
{
    data::UpdateRow(c, QStringLiteral("Company"), fieldsOf(co), QStringLiteral("companyid"), companyId);
}

int count(data::Connection &c)
{
    // COUNT(*) comes back as one value, and toInt turns it into the number of rows.
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM Company")).toInt();
}

std::optional<QString> nameOf(data::Connection &c, const QString &companyId)
{
    QSqlQuery q =
        c.exec(QStringLiteral("SELECT companyname FROM Company WHERE companyid = ?"), {data::key(companyId)});
    if (!q.next()) return std::nullopt;
    return data::text(q, "companyname");
}

void remove(data::Connection &c, const QString &companyId)
{
    c.exec(QStringLiteral("DELETE FROM Company WHERE companyid = ?"), {data::key(companyId)});
}

} // namespace store::companies
