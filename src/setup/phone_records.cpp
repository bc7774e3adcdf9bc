/*
 * Stores set-up phones and checks typed entries. Each store function opens a local connection and
 * a transaction, writes its Groups, Phone and Feature rows, and commits only at the end. poolOf
 * copies a phone's plan and minutes into a pool. The user-window path also sets the pool's
 * account, while the wizard path leaves it empty. phoneCount and entryRefusal are checks on text
 * only.
 */
#include "setup/phone_records.h"

#include "data/database.h"
#include "store/features.h"
#include "store/groups.h"

#include <QRegularExpression>

namespace setup {

namespace {

store::groups::Pool poolOf(const store::phones::Details &p)
{
    return {.groupid = p.groupid,
            .companyid = p.companyId,
            .planname = p.planname,
            .pkmins = p.pkmins,
            .opkmins = p.opkmins,
            .m2mins = p.m2mins,
            .accountid = std::nullopt};
}

// The user window's pool rule: a grouped phone whose number has no Groups row in any company
// opens one, carrying its account.
void openPoolIfNew(data::Connection &c, const store::phones::Details &p)
{
    // A group number of "0" opens no pool.
    if (p.groupid == QLatin1String("0")) return;
    // The check is by group number alone, across every company, so a number already used elsewhere
    // opens nothing.
    if (store::groups::exists(c, p.groupid)) return;
    store::groups::Pool pool = poolOf(p);
    pool.accountid = p.accountId;
    store::groups::add(c, pool);
}

} // namespace

QString storeWizardPhone(const store::phones::Details &p, bool opensPool)
{
    data::Connection c = data::Connection::local();
    data::Transaction t(c);
    const QString phoneId = store::phones::add(c, p);
    // Whether a pool opens is the caller's choice; unlike openPoolIfNew, nothing here checks for
    // an existing Groups row.
    if (opensPool) store::groups::add(c, poolOf(p));
    // The Feature row needs the key returned by the phone add, so it comes after.
    store::features::addAllOff(c, phoneId);
    t.commit();
    return phoneId;
}

QString addUserPhone(const store::phones::Details &p)
{
    data::Connection c = data::Connection::local();
    data::Transaction t(c);
    openPoolIfNew(c, p);
    const QString phoneId = store::phones::add(c, p);
    store::features::addAllOff(c, phoneId);
    t.commit();
    return phoneId;
}

bool updateUserPhone(const QString &phoneId, const store::phones::Details &p)
{
    data::Connection c = data::Connection::local();
    data::Transaction t(c);
    // A missing phone returns before any write, and the transaction is never committed.
    if (!store::phones::exists(c, phoneId)) return false;
    openPoolIfNew(c, p);
    store::phones::update(c, phoneId, p);
    t.commit();
    return true;
}

QStringList phoneCountChoices()
{
    QStringList counts;
    // This gives 1000 numeric entries plus ">1000", 1001 choices in all.
    for (int n = 1; n <= 1000; ++n)
        counts << QString::number(n);
    counts << QStringLiteral(">1000");
    return counts;
}

std::optional<int> phoneCount(const QString &text)
{
    // The pattern refuses empty text, signs and blanks. toInt then refuses values too large for an
    // int, such as "99999999999", and n < 1 refuses "0". "007" becomes 7.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (!digits.match(text).hasMatch()) return std::nullopt;
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < 1) return std::nullopt;
    return n;
}

std::optional<QString> entryRefusal(const TypedEntry &t)
{
    // The checks run in order, and only the first refusal is returned: with both the alias and the
    // peak empty, only the alias message shows.
    if (t.alias.isEmpty()) return QStringLiteral("Please Assign An Alias...");
    if (t.area.isEmpty() || t.prefix.isEmpty() || t.line.isEmpty())
        return QStringLiteral("Please Assign A Phone Number...");
    if (t.peak.isEmpty()) return QStringLiteral("Please Enter Peak Minutes...");
    return std::nullopt;
}

} // namespace setup
