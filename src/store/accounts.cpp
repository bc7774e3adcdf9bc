/*
 * Reads and writes the Account table. Passwords go through data::secret_box::protect on add and
 * update and through unprotect only in byId. listed and forCompany never select the password
 * column, and anyProtectedPassword scans it for any protected value. Lookups by account key pass
 * it through data::key, while company filters use the key text as given.
 */
#include "store/accounts.h"

#include "data/database.h"
#include "data/secret_box.h"

namespace store::accounts {

namespace {

Listed listedFrom(const QSqlQuery &q)
{
    // Columns are read by name, so every SELECT that feeds this must include these four columns.
    return Listed{.id = data::text(q, QStringLiteral("accountid")),
                  .account = data::text(q, QStringLiteral("account")),
                  .billcycle = data::text(q, QStringLiteral("billcycle")),
                  .service = data::text(q, QStringLiteral("service"))};
}

} // namespace

QString add(data::Connection &c, const QString &companyId, const Details &a)
{
    return data::AddRowAndReadId(c, QStringLiteral("Account"),
                                 {{"companyid", companyId},
                                  {"account", a.account},
                                  {"password", data::secret_box::protect(a.password)},
                                  {"service", a.service},
                                  {"billcycle", a.billcycle}},
                                 QStringLiteral("accountid"));
}

QList<Listed> forCompany(data::Connection &c, const QString &companyId)
{
    QList<Listed> out;
    QSqlQuery q = c.exec(QStringLiteral("SELECT accountid, account, billcycle, service FROM Account "
                                        "WHERE companyid = ? ORDER BY accountid"),
                         {companyId});
    while (q.next())
        out << listedFrom(q);
    return out;
}

std::optional<Listed> listed(data::Connection &c, const QString &accountId)
{
    QSqlQuery q = c.exec(
        QStringLiteral("SELECT accountid, account, billcycle, service FROM Account WHERE accountid = ?"),
        {data::key(accountId)});
    // A key with no row gives nullopt rather than an empty Listed.
    if (!q.next()) return std::nullopt;
    return listedFrom(q);
}

std::optional<Row> byId(data::Connection &c, const QString &accountId)
{
    QSqlQuery q = c.exec(QStringLiteral("SELECT accountid, companyid, account, password, service, billcycle "
                                        "FROM Account WHERE accountid = ?"),
                         {data::key(accountId)});
    if (!q.next()) return std::nullopt;
    return Row{.accountId = data::text(q, "accountid"),
               .companyId = data::text(q, "companyid"),
               .account = data::text(q, "account"),
               .password = data::secret_box::unprotect(data::text(q, "password")),
               .service = data::text(q, "service"),
               .billcycle = data::text(q, "billcycle")};
}

void update(data::Connection &c, const QString &accountId, const Details &a)
{
    // companyid is not among the columns rewritten, so an update never moves an account to another
    // company.
    data::UpdateRow(c, QStringLiteral("Account"),
                    {{"account", a.account},
                     {"password", data::secret_box::protect(a.password)},
                     {"service", a.service},
                     {"billcycle", a.billcycle}},
                    QStringLiteral("accountid"), accountId);
}

bool anyProtectedPassword(data::Connection &c)
{
    QSqlQuery q = c.exec(QStringLiteral("SELECT password FROM Account"));
    // The scan stops at the first protected password; an empty table gives false.
    while (q.next())
        if (data::secret_box::isProtected(data::text(q, "password"))) return true;
    return false;
}

void remove(data::Connection &c, const QString &accountId)
{
    c.exec(QStringLiteral("DELETE FROM Account WHERE accountid = ?"), {data::key(accountId)});
}

void removeForCompany(data::Connection &c, const QString &companyId)
{
    // Every account of the company is removed in one statement.
    c.exec(QStringLiteral("DELETE FROM Account WHERE companyid = ?"), {companyId});
}

} // namespace store::accounts
