/*
 * Maps a pool place between picker positions, stored texts and the main window's mark (GroupSlot),
 * and reads and writes table Phone. Selection builds a condition and its one bound value for a set
 * of phones, either on Phone itself (where) or on a table that refers to phones by their key as
 * text (refersTo). The scope queries turn a report's ScopeKind into such a condition, or none for
 * All. Row readers share DetailColumns and detailsOf, and writers share fieldsOf.
 */
#include "store/phones.h"

#include "data/column_reader.h"
#include "data/database.h"
#include "data/values.h"

namespace store {

QStringList GroupSlot::groupItems()
{
    // Position 0 is "----" and positions 1 to 100 hold the numbers, so a position is its group
    // number; 101 items in all.
    QStringList items{QStringLiteral("----")};
    for (int i = 1; i <= 100; ++i)
        items << QString::number(i);
    return items;
}

QStringList GroupSlot::subPhoneItems()
{
    // Position 0 is "Ind" and "0" to "99" follow at positions 1 to 100.
    QStringList items{QStringLiteral("Ind")};
    for (int i = 0; i <= 99; ++i)
        items << QString::number(i);
    return items;
}

GroupSlot GroupSlot::fromPickers(int groupPosition, int subPhonePosition)
{
    // The sub-phone position is shifted down one: "Ind" at 0 becomes -1 and item "3" at position 4
    // becomes 3; the group position is taken as it is.
    return GroupSlot(groupPosition, subPhonePosition - 1);
}

GroupSlot::Stored GroupSlot::stored() const
{
    // No group gives "0"; "Ind" gives "-1".
    return {.groupid = QString::number(m_group), .subphoneid = QString::number(m_subPhone)};
}

GroupSlot::Stored GroupSlot::storedByPhoneStep() const
{
    // Without a group the sub-phone is written "0" whatever was picked, where stored() would write
    // "-1" for "Ind".
    if (!grouped()) return {.groupid = QStringLiteral("0"), .subphoneid = QStringLiteral("0")};
    return stored();
}

std::optional<GroupSlot::Stored> GroupSlot::pickerItemsFor(const QString &groupid, const QString &subphoneid)
{
    // Only the exact text "0" means no group here.
    if (groupid == QLatin1String("0")) return std::nullopt;
    // The stored "-1" maps back to the "Ind" item; any other sub-phone text is itself the item.
    return Stored{.groupid = groupid,
                  .subphoneid = subphoneid == QLatin1String("-1") ? QStringLiteral("Ind") : subphoneid};
}

QString GroupSlot::mark(const QString &groupid, const QString &subphoneid)
{
    // LeadingNumber decides, so "0" and empty both show "-"; group "12" with sub-phone "3" shows
    // "12.3".
    if (data::LeadingNumber(groupid) == 0) return QStringLiteral("-");
    return groupid + QLatin1Char('.') + subphoneid;
}

namespace phones {

namespace {

// phoneid is selected for scopedRows; detailsOf skips it, since Details carries no key.
const char *const DetailColumns = "phoneid, companyid, accountid, alias, phonenumber, esn, model, planname, "
                                  "email, dcid, pkmins, opkmins, m2mins, groupid, subphoneid";

Details detailsOf(const QSqlQuery &q)
{
    auto f = [&q](const char *column) { return data::text(q, QLatin1String(column)); };
    return Details{.companyId = f("companyid"),
                   .accountId = f("accountid"),
                   .alias = f("alias"),
                   .phonenumber = f("phonenumber"),
                   .esn = f("esn"),
                   .model = f("model"),
                   .planname = f("planname"),
                   .email = f("email"),
                   .dcid = f("dcid"),
                   .pkmins = f("pkmins"),
                   .opkmins = f("opkmins"),
                   .m2mins = f("m2mins"),
                   .groupid = f("groupid"),
                   .subphoneid = f("subphoneid")};
}

QList<Scoped> scopedRows(QSqlQuery &q)
{
    QList<Scoped> out;
    while (q.next())
        out << Scoped{.phoneId = data::text(q, "phoneid"), .row = detailsOf(q)};
    return out;
}

data::Fields fieldsOf(const Details &p)
{
    // Every text column but phoneid, which add reads back as the new key and UpdateRow is given
    // apart.
    return {{"accountid", p.accountId}, {"companyid", p.companyId},
            {"alias", p.alias},         {"phonenumber", p.phonenumber},
            {"dcid", p.dcid},           {"esn", p.esn},
            {"model", p.model},         {"planname", p.planname},
            {"email", p.email},         {"pkmins", p.pkmins},
            {"opkmins", p.opkmins},     {"m2mins", p.m2mins},
            {"groupid", p.groupid},     {"subphoneid", p.subphoneid}};
}

} // namespace

Selection Selection::ofPhone(const QString &phoneId)
{
    return Selection(nullptr, phoneId);
}

Selection Selection::ofCompany(const QString &companyId)
{
    return Selection("companyid", companyId);
}

Selection Selection::ofAccount(const QString &accountId)
{
    return Selection("accountid", accountId);
}

Selection Selection::ofGroup(const QString &groupid)
{
    return Selection("groupid", groupid);
}

std::optional<Selection> Selection::ofScope(ScopeKind kind, const QString &id)
{
    switch (kind) {
    case ScopeKind::Company:
        return ofCompany(id);
    case ScopeKind::Account:
        return ofAccount(id);
    case ScopeKind::User:
        return ofPhone(id);
    case ScopeKind::All:
        break;
    }
    // All selects every phone, so there is no Selection and callers add no condition.
    return std::nullopt;
}

QString Selection::where() const
{
    // One phone: the integer key is cast to text, so it is compared as text; the other selections
    // compare their own column directly.
    if (!m_column) return QStringLiteral("CAST(phoneid AS TEXT) = ?");
    return QLatin1String(m_column) + QStringLiteral(" = ?");
}

QString Selection::refersTo() const
{
    // A referring table holds the key as text, so one phone matches its value directly, while a
    // company, account or group goes through a subquery of Phone keys cast to text: ofCompany("3")
    // gives phoneid IN (SELECT CAST(phoneid AS TEXT) FROM Phone WHERE companyid = ?) bound to "3".
    if (!m_column) return QStringLiteral("phoneid = ?");
    return QStringLiteral("phoneid IN (SELECT CAST(phoneid AS TEXT) FROM Phone WHERE %1)").arg(where());
}

QString add(data::Connection &c, const Details &phone)
{
    return data::AddRowAndReadId(c, QStringLiteral("Phone"), fieldsOf(phone), QStringLiteral("phoneid"));
}

void update(data::Connection &c, const QString &phoneId, const Details &phone)
{
    data::UpdateRow(c, QStringLiteral("Phone"), fieldsOf(phone), QStringLiteral("phoneid"), phoneId);
}

void updatePlan(data::Connection &c, const QString &phoneId, const Plan &plan)
{
    // Only the plan's four columns change; the rest of the row stays as it is.
    data::UpdateRow(c, QStringLiteral("Phone"),
                    {{"planname", plan.planname},
                     {"pkmins", plan.pkmins},
                     {"opkmins", plan.opkmins},
                     {"m2mins", plan.m2mins}},
                    QStringLiteral("phoneid"), phoneId);
}

std::optional<Details> byId(data::Connection &c, const QString &phoneId)
{
    QSqlQuery q =
        c.exec(QStringLiteral("SELECT %1 FROM Phone WHERE phoneid = ?").arg(QLatin1String(DetailColumns)),
               {data::key(phoneId)});
    if (!q.next()) return std::nullopt;
    return detailsOf(q);
}

bool exists(data::Connection &c, const QString &phoneId)
{
    return data::RowExists(c, QStringLiteral("Phone"), QStringLiteral("phoneid"), phoneId);
}

QString companyIdAsWritten(data::Connection &c, const QString &phoneId)
{
    // The key is looked up through data::key, as in byId; the loop then returns companyid only for
    // a row whose phoneid text equals phoneId exactly, so "07" may find phone 7 yet yields empty.
    QSqlQuery q = c.exec(QStringLiteral("SELECT phoneid, companyid FROM Phone WHERE phoneid = ?"),
                         {data::key(phoneId)});
    while (q.next())
        if (data::text(q, "phoneid") == phoneId) return data::text(q, "companyid");
    return {};
}

QList<Listed> forCompany(data::Connection &c, const QString &companyId)
{
    QList<Listed> out;
    // An empty company key returns at once, without a query.
    if (companyId.isEmpty()) return out;
    const auto listedOf = [](data::ColumnReader &r) -> Listed {
        return {.phoneid = r("phoneid"), .alias = r("alias"), .phonenumber = r("phonenumber")};
    };
    // The select list is built from listedOf itself, so the SELECT and the reader name the same
    // columns; being static, it is built on the first call only.
    static const QString columns = data::ColumnReader::columnsOf(listedOf);
    QSqlQuery q =
        c.exec(QStringLiteral("SELECT %1 FROM Phone WHERE companyid = ? ORDER BY phoneid").arg(columns),
               {companyId});
    data::ColumnReader r(q);
    while (q.next())
        out << r.row(listedOf);
    return out;
}

QList<UserListed> forAccount(data::Connection &c, const QString &accountId, Order order)
{
    const QString orderBy = order == Order::ByGroup ? QStringLiteral(" ORDER BY groupid ASC, subphoneid ASC")
                                                    : QStringLiteral(" ORDER BY phoneid");
    QSqlQuery q =
        c.exec(QStringLiteral("SELECT phoneid, alias, phonenumber, dcid, groupid, subphoneid FROM Phone "
                              "WHERE accountid = ?") +
                   orderBy,
               {accountId});
    QList<UserListed> out;
    while (q.next())
        out << UserListed{.phoneId = data::text(q, QStringLiteral("phoneid")),
                          .alias = data::text(q, QStringLiteral("alias")),
                          .phonenumber = data::text(q, QStringLiteral("phonenumber")),
                          .dcid = data::text(q, QStringLiteral("dcid")),
                          .groupid = data::text(q, QStringLiteral("groupid")),
                          .subphoneid = data::text(q, QStringLiteral("subphoneid"))};
    return out;
}

bool isUnlimited(const QString &allotment)
{
    return allotment == Unlimited;
}

bool isPercentBasis(const QString &allotment)
{
    // For example "300" is a basis, while "U", "0", "S" and "" are not.
    return !isUnlimited(allotment) && data::LeadingNumber(allotment) != 0;
}

namespace {

void scopeCondition(ScopeKind kind, const QString &id, QString &where, QVariantList &binds)
{
    // For All, where and binds stay empty, so the query runs over every phone.
    if (const std::optional<Selection> phones = Selection::ofScope(kind, id)) {
        where = QStringLiteral(" WHERE ") + phones->where();
        binds << phones->bind();
    }
}

} // namespace

QList<Scoped> inScope(data::Connection &c, ScopeKind kind, const QString &id, ScopeOrder order)
{
    QString where;
    QVariantList binds;
    scopeCondition(kind, id, where, binds);
    QString orderBy = QStringLiteral(" ORDER BY phoneid");
    // Every ordering ends on phoneid, so ties within one place are broken by key; All first sorts
    // by company and account.
    if (order == ScopeOrder::ByPlace)
        orderBy = kind == ScopeKind::All
                      ? QStringLiteral(" ORDER BY companyid, accountid, groupid, subphoneid, phoneid")
                      : QStringLiteral(" ORDER BY groupid, subphoneid, phoneid");
    QSqlQuery q = c.exec(
        QStringLiteral("SELECT %1 FROM Phone").arg(QLatin1String(DetailColumns)) + where + orderBy, binds);
    return scopedRows(q);
}

QList<Planned> plannedInScope(data::Connection &c, ScopeKind kind, const QString &id)
{
    QString where;
    QVariantList binds;
    scopeCondition(kind, id, where, binds);
    const auto plannedOf = [](data::ColumnReader &r) -> Planned {
        return {.phoneId = r("phoneid"), .alias = r("alias"), .pkmins = r("pkmins"), .groupid = r("groupid")};
    };
    // As in forCompany, the columns come from plannedOf and are built once.
    static const QString columns = data::ColumnReader::columnsOf(plannedOf);
    QSqlQuery q = c.exec(QStringLiteral("SELECT %1 FROM Phone").arg(columns) + where +
                             QStringLiteral(" ORDER BY phoneid"),
                         binds);
    QList<Planned> out;
    data::ColumnReader r(q);
    while (q.next())
        out << r.row(plannedOf);
    return out;
}

QList<Scoped> inGroup(data::Connection &c, const QString &groupid)
{
    QSqlQuery q = c.exec(QStringLiteral("SELECT %1 FROM Phone WHERE groupid = ? ORDER BY phoneid")
                             .arg(QLatin1String(DetailColumns)),
                         {groupid});
    return scopedRows(q);
}

int countInGroup(data::Connection &c, const QString &groupid)
{
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM Phone WHERE groupid = ?"), {groupid}).toInt();
}

QHash<QString, int> countsByGroup(data::Connection &c)
{
    QSqlQuery q = c.exec(QStringLiteral("SELECT groupid, COUNT(*) FROM Phone GROUP BY groupid"));
    QHash<QString, int> out;
    while (q.next())
        out.insert(q.value(0).toString(), q.value(1).toInt());
    return out;
}

void remove(data::Connection &c, const QString &phoneId)
{
    // By key through data::key; the Selection overload below uses where(), the condition on Phone
    // itself, not refersTo().
    c.exec(QStringLiteral("DELETE FROM Phone WHERE phoneid = ?"), {data::key(phoneId)});
}

void remove(data::Connection &c, const Selection &phones)
{
    c.exec(QStringLiteral("DELETE FROM Phone WHERE ") + phones.where(), {phones.bind()});
}

} // namespace phones

} // namespace store
