#include "setup/company_records.h"

#include "data/database.h"
#include "data/secret_box.h"
#include "data/settings.h"

namespace setup {

namespace {

data::Fields accountFields(const QString &companyId, const AccountDetails &a)
{
    return {{"companyid", companyId},
            {"account", a.account},
            {"password", data::secret_box::protect(a.password)},
            {"service", a.service},
            {"billcycle", a.billcycle}};
}

} // namespace

NewCompanyKeys storeCompanyStep(const CompanyDetails &co, const AccountDetails &acc)
{
    namespace settings = data::settings;
    data::Connection c = data::Connection::local();
    data::Transaction t(c);
    data::AddRowAndReadId(c, "Dealer",
                          {{"dealerid", "1"},
                           {"dealername", "Dunmore Communications"},
                           {"phonenumber", settings::defaultDealerPhone()},
                           {"address", settings::defaultDealerAddress()},
                           {"website", settings::defaultDealerWebsite()},
                           {"email", settings::defaultDealerEmail()}});
    NewCompanyKeys keys;
    keys.companyId = data::AddRowAndReadId(c, "Company",
                                           {{"companyname", co.companyname},
                                            {"addressline1", co.addressline1},
                                            {"addressline2", co.addressline2},
                                            {"phonenumber", co.phonenumber},
                                            {"contactname", co.contactname},
                                            {"city", co.city},
                                            {"state", co.state},
                                            {"zip", co.zip},
                                            {"email", co.email}},
                                           "companyid");
    keys.accountId = data::AddRowAndReadId(c, "Account", accountFields(keys.companyId, acc), "accountid");
    data::AddRowAndReadId(
        c, "Accessory",
        {{"name", "CLA"}, {"description", "Car Lighter Adapter"}, {"price", "6.99"}, {"type", "A"}});
    data::AddRowAndReadId(c, "Accessory",
                          {{"name", "Leather Case"},
                           {"description", "Leather Carrying Case"},
                           {"price", "6.99"},
                           {"type", "A"}});
    t.commit();
    return keys;
}

QString addAccount(const QString &companyId, const AccountDetails &account)
{
    data::Connection c = data::Connection::local();
    return data::AddRowAndReadId(c, "Account", accountFields(companyId, account), "accountid");
}

QList<CompanyChoice> listCompanies()
{
    data::Connection c = data::Connection::local();
    QSqlQuery q = c.exec("SELECT companyid, companyname FROM Company ORDER BY companyid");
    QList<CompanyChoice> out;
    while (q.next())
        out << CompanyChoice{data::text(q, "companyid"), data::text(q, "companyname")};
    return out;
}

bool companyExists(const QString &companyId)
{
    data::Connection c = data::Connection::local();
    return c.scalar("SELECT COUNT(*) FROM Company WHERE companyid = ?", {data::key(companyId)}) != "0";
}

std::optional<AccountRow> readAccount(const QString &accountId)
{
    data::Connection c = data::Connection::local();
    QSqlQuery q = c.exec("SELECT accountid, companyid, account, password, service, billcycle FROM Account "
                         "WHERE accountid = ?",
                         {data::key(accountId)});
    if (!q.next()) return std::nullopt;
    return AccountRow{data::text(q, "accountid"), data::text(q, "companyid"),
                      data::text(q, "account"),   data::secret_box::unprotect(data::text(q, "password")),
                      data::text(q, "service"),   data::text(q, "billcycle")};
}

bool anyProtectedPassword(data::Connection &c)
{
    QSqlQuery q = c.exec("SELECT password FROM Account");
    while (q.next())
        if (data::secret_box::isProtected(data::text(q, "password"))) return true;
    return false;
}

} // namespace setup
