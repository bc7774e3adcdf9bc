#include "setup/phone_records.h"

#include "data/database.h"

#include <QRegularExpression>

namespace setup {

namespace {

data::Fields phoneFields(const PhoneDetails &p)
{
    return {{"accountid", p.accountId}, {"companyid", p.companyId},
            {"alias", p.alias},         {"phonenumber", p.phonenumber},
            {"dcid", p.dcid},           {"esn", p.esn},
            {"model", p.model},         {"planname", p.planname},
            {"email", p.email},         {"pkmins", p.pkmins},
            {"opkmins", p.opkmins},     {"m2mins", p.m2mins},
            {"groupid", p.groupid},     {"subphoneid", p.subphoneid}};
}

void addFeatureRow(data::Connection &c, const QString &phoneId)
{
    data::AddRowAndReadId(c, "Feature",
                          {{"phoneid", phoneId},
                           {"voicemail", "0"},
                           {"callerid", "0"},
                           {"roaming", "0"},
                           {"insurance", "0"},
                           {"web", "0"},
                           {"textmessaging", "0"},
                           {"roadsideassist", "0"},
                           {"callrestrictions", "0"}});
}

// A pool row from the phone that opens it; the phone step writes no account into it.
void addPoolRow(data::Connection &c, const PhoneDetails &p, bool withAccount)
{
    data::Fields fields = {{"groupid", p.groupid}, {"companyid", p.companyId}, {"planname", p.planname},
                           {"pkmins", p.pkmins},   {"opkmins", p.opkmins},     {"m2mins", p.m2mins}};
    if (withAccount) fields.append({QStringLiteral("accountid"), p.accountId});
    data::AddRowAndReadId(c, "Groups", fields);
}

// The user window's pool rule: a grouped phone whose number has no Groups row in any company
// opens one, carrying its account.
void openPoolIfNew(data::Connection &c, const PhoneDetails &p)
{
    if (p.groupid == QLatin1String("0")) return;
    if (c.scalar("SELECT COUNT(*) FROM Groups WHERE groupid = ?", {p.groupid}) != QLatin1String("0")) return;
    addPoolRow(c, p, true);
}

} // namespace

QString storeWizardPhone(const PhoneDetails &p, bool opensPool)
{
    data::Connection c = data::Connection::local();
    data::Transaction t(c);
    const QString phoneId = data::AddRowAndReadId(c, "Phone", phoneFields(p), "phoneid");
    if (opensPool) addPoolRow(c, p, false);
    addFeatureRow(c, phoneId);
    t.commit();
    return phoneId;
}

QString addUserPhone(const PhoneDetails &p)
{
    data::Connection c = data::Connection::local();
    data::Transaction t(c);
    openPoolIfNew(c, p);
    const QString phoneId = data::AddRowAndReadId(c, "Phone", phoneFields(p), "phoneid");
    addFeatureRow(c, phoneId);
    t.commit();
    return phoneId;
}

bool updateUserPhone(const QString &phoneId, const PhoneDetails &p)
{
    data::Connection c = data::Connection::local();
    data::Transaction t(c);
    if (c.scalar("SELECT COUNT(*) FROM Phone WHERE phoneid = ?", {data::key(phoneId)}) == QLatin1String("0"))
        return false;
    openPoolIfNew(c, p);
    QStringList sets;
    QVariantList binds;
    for (const auto &[column, value] : phoneFields(p)) {
        sets << column + QStringLiteral(" = ?");
        binds << QVariant(value);
    }
    binds << data::key(phoneId);
    c.exec(QStringLiteral("UPDATE Phone SET %1 WHERE phoneid = ?").arg(sets.join(QLatin1String(", "))),
           binds);
    t.commit();
    return true;
}

std::optional<PhoneDetails> readPhone(const QString &phoneId)
{
    data::Connection c = data::Connection::local();
    QSqlQuery q =
        c.exec("SELECT companyid, accountid, alias, phonenumber, esn, model, planname, email, dcid, "
               "pkmins, opkmins, m2mins, groupid, subphoneid FROM Phone WHERE phoneid = ?",
               {data::key(phoneId)});
    if (!q.next()) return std::nullopt;
    auto f = [&q](const char *column) { return data::text(q, QLatin1String(column)); };
    return PhoneDetails{f("companyid"), f("accountid"), f("alias"),   f("phonenumber"), f("esn"),
                        f("model"),     f("planname"),  f("email"),   f("dcid"),        f("pkmins"),
                        f("opkmins"),   f("m2mins"),    f("groupid"), f("subphoneid")};
}

QStringList phoneCountChoices()
{
    QStringList counts;
    for (int n = 1; n <= 1000; ++n)
        counts << QString::number(n);
    counts << QStringLiteral(">1000");
    return counts;
}

std::optional<int> phoneCount(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (!digits.match(text).hasMatch()) return std::nullopt;
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < 1) return std::nullopt;
    return n;
}

} // namespace setup
