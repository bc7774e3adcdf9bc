#include "app/main_window_records.h"

#include "data/values.h"

#include <QHash>

#include <cmath>

namespace app {

QList<CompanyItem> readCompanies(data::Connection &c)
{
    QList<CompanyItem> out;
    QSqlQuery q =
        c.exec(QStringLiteral("SELECT companyid, companyname FROM Company ORDER BY CompanyName ASC"));
    while (q.next())
        out << CompanyItem{data::text(q, QStringLiteral("companyid")),
                           data::text(q, QStringLiteral("companyname"))};
    return out;
}

namespace {
AccountItem accountFrom(const QSqlQuery &q)
{
    return AccountItem{data::text(q, QStringLiteral("accountid")), data::text(q, QStringLiteral("account")),
                       data::text(q, QStringLiteral("billcycle")), data::text(q, QStringLiteral("service"))};
}
} // namespace

QList<AccountItem> readAccounts(data::Connection &c, const QString &companyId)
{
    QList<AccountItem> out;
    QSqlQuery q = c.exec(QStringLiteral("SELECT accountid, account, billcycle, service FROM Account "
                                        "WHERE companyid = ? ORDER BY accountid"),
                         {companyId});
    while (q.next())
        out << accountFrom(q);
    return out;
}

std::optional<AccountItem> readAccount(data::Connection &c, const QString &accountId)
{
    QSqlQuery q = c.exec(
        QStringLiteral("SELECT accountid, account, billcycle, service FROM Account WHERE accountid = ?"),
        {data::key(accountId)});
    if (!q.next()) return std::nullopt;
    return accountFrom(q);
}

QString groupMark(const QString &groupId, const QString &subPhoneId)
{
    if (data::LeadingNumber(groupId) == 0) return QStringLiteral("-");
    return groupId + QLatin1Char('.') + subPhoneId;
}

QString averagePeakText(long double peakSum, int months)
{
    if (months == 0) return QStringLiteral("NA");
    const double average = double(peakSum / months);
    if (!std::isfinite(average)) return QStringLiteral("NA");
    return data::NumberText(data::NearestEven(average, 1));
}

QList<UserRow> readUserRows(data::Connection &c, const QString &accountId, PhoneOrder order)
{
    // Three statements for the whole account rather than two per phone: the peak minutes are
    // read as text and summed here, since every figure takes the number that starts the text.
    struct Figures
    {
        long double peakSum = 0; // the widest sum: peaks near the largest double stay finite
        int months = 0;
        bool openProblem = false;
    };
    QHash<QString, Figures> figures;
    {
        QSqlQuery q =
            c.exec(QStringLiteral("SELECT u.phoneid, u.peak FROM Usage u WHERE u.phoneid IN "
                                  "(SELECT CAST(p.phoneid AS TEXT) FROM Phone p WHERE p.accountid = ?)"),
                   {accountId});
        while (q.next()) {
            Figures &f = figures[q.value(0).toString()];
            f.peakSum += data::LeadingNumber(q.value(1).toString());
            ++f.months;
        }
    }
    {
        QSqlQuery q = c.exec(QStringLiteral("SELECT DISTINCT r.phoneid FROM Problem r WHERE r.solved = ? AND "
                                            "r.phoneid IN (SELECT CAST(p.phoneid AS TEXT) FROM Phone p "
                                            "WHERE p.accountid = ?)"),
                             {QStringLiteral("No"), accountId});
        while (q.next())
            figures[q.value(0).toString()].openProblem = true;
    }

    const QString orderBy = order == PhoneOrder::ByGroup
                                ? QStringLiteral(" ORDER BY groupid ASC, subphoneid ASC")
                                : QStringLiteral(" ORDER BY phoneid");
    QSqlQuery q =
        c.exec(QStringLiteral("SELECT phoneid, alias, phonenumber, dcid, groupid, subphoneid FROM Phone "
                              "WHERE accountid = ?") +
                   orderBy,
               {accountId});
    QList<UserRow> out;
    while (q.next()) {
        UserRow r;
        r.phoneId = data::text(q, QStringLiteral("phoneid"));
        r.alias = data::text(q, QStringLiteral("alias"));
        r.phonenumber = data::text(q, QStringLiteral("phonenumber"));
        r.dcid = data::text(q, QStringLiteral("dcid"));
        r.group =
            groupMark(data::text(q, QStringLiteral("groupid")), data::text(q, QStringLiteral("subphoneid")));
        const Figures f = figures.value(r.phoneId);
        r.repair = f.openProblem ? QStringLiteral("X") : QStringLiteral(" ");
        r.avgPeak = averagePeakText(f.peakSum, f.months);
        out << r;
    }
    return out;
}

} // namespace app
