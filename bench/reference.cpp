/*
 * Recomputes from the bench's SQLite file, through Qt SQL rather than the program's data layer,
 * what the windows should show: the user list, the monthly update's rows, a phone's ledger, table
 * counts before and after a company removal, aliases and expense sums and shares. Each reader
 * opens a Rows, which registers the connection named "bench-reference" and removes it when
 * destroyed, so readers open their Rows one after another. Most readers select whole tables and
 * filter in C++. The firstDifference overloads turn a shown-against-expected comparison into a
 * message that is empty when everything agrees.
 */
#include "reference.h"

#include "bench.h"
#include "data/phone_numbers.h"
#include "data/values.h"

#include <QListWidget>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace bench::reference {

namespace {

// Reads the model rather than the widget's items, at the column the view shows, so it serves
// QListView and QListWidget alike.
QStringList texts(const QListView *list)
{
    const QAbstractItemModel *model = list->model();
    QStringList out;
    out.reserve(model->rowCount());
    for (int i = 0; i < model->rowCount(); ++i)
        out << model->index(i, list->modelColumn()).data().toString();
    return out;
}

// Callers keep `count` above zero: userList checks it, and ledger passes a month from 1 to 12.
QString averageText(double sum, int count, int decimals)
{
    return data::NumberText(data::NearestEven(sum / count, decimals));
}

} // namespace

Rows::Rows(const QString &file)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-reference"));
    db.setDatabaseName(file);
    if (!db.open()) fail(QStringLiteral("the reference cannot open ") + file);
}

Rows::~Rows()
{
    QSqlDatabase::removeDatabase(QStringLiteral("bench-reference"));
}

// Forward-only, since each result is walked once. Binds are positional, in the order given.
QSqlQuery Rows::read(const QString &sql, const QVariantList &binds)
{
    QSqlQuery q(QSqlDatabase::database(QStringLiteral("bench-reference")));
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant &v : binds)
        q.addBindValue(v);
    if (!q.exec()) fail(QStringLiteral("the reference cannot read: ") + q.lastError().text());
    return q;
}

// The peaks and open repairs are keyed by the phone key read as text and looked up by the
// normalised key below.
QHash<QString, User> userList(const QString &file, const QString &accountId)
{
    QHash<QString, User> users;
    QHash<QString, QPair<double, int>> peaks; // by the phone key's text
    QSet<QString> open;
    {
        Rows rows(file);
        QSqlQuery p =
            rows.read(QStringLiteral("SELECT phoneid, accountid, alias, phonenumber, dcid, groupid, "
                                     "subphoneid FROM Phone"));
        while (p.next()) {
            if (p.value(1).toString() != accountId) continue;
            User u;
            // The key is rebuilt through toLongLong, so its text is a plain number that can be
            // compared with the Usage and Problem keys.
            u.phoneId = QString::number(p.value(0).toLongLong());
            u.alias = p.value(2).toString();
            u.phonenumber = p.value(3).toString();
            u.dcid = p.value(4).toString();
            u.groupid = p.value(5).toString();
            u.subphoneid = p.value(6).toString();
            // Shows "-" when groupid's leading number is 0, and otherwise groupid and subphoneid
            // joined by a dot: "3" and "2" give "3.2".
            u.group =
                data::LeadingNumber(u.groupid) == 0 ? QStringLiteral("-") : u.groupid + '.' + u.subphoneid;
            users.insert(u.phoneId, u);
        }
        QSqlQuery usage = rows.read(QStringLiteral("SELECT phoneid, peak FROM Usage"));
        while (usage.next()) {
            // operator[] creates a zero sum and count for a key seen for the first time.
            auto &s = peaks[usage.value(0).toString()];
            s.first += data::LeadingNumber(usage.value(1).toString());
            ++s.second;
        }
        QSqlQuery problems = rows.read(QStringLiteral("SELECT phoneid, solved FROM Problem"));
        while (problems.next())
            if (problems.value(1).toString() == QLatin1String("No"))
                open.insert(problems.value(0).toString());
    }
    for (User &u : users) {
        const auto s = peaks.value(u.phoneId);
        // A phone with no usage shows "NA". Peaks 100 and 151 give 251 over 2, shown to one
        // decimal as 125.5.
        u.avgPeak = s.second == 0 ? QStringLiteral("NA") : averageText(s.first, s.second, 1);
        u.repair = open.contains(u.phoneId) ? QStringLiteral("X") : QStringLiteral(" ");
    }
    return users;
}

// The parameters come in a different order from the struct, which is built as keys, aliases,
// numbers, PTT, groups, repairs and averages.
ShownUsers shownUsers(QListWidget *alias, QListWidget *avgPeak, QListWidget *phone, QListWidget *dcid,
                      QListWidget *group, QListWidget *phoneId, QListWidget *repair)
{
    return {texts(phoneId), texts(alias),  texts(phone),  texts(dcid),
            texts(group),   texts(repair), texts(avgPeak)};
}

QString compareUsers(const ShownUsers &shown, const QHash<QString, User> &expected, bool byGroup)
{
    // The key column sets the length that every other column must have.
    const qsizetype n = shown.phoneIds.size();
    for (const QStringList *column :
         {&shown.aliases, &shown.phonenumbers, &shown.dcids, &shown.groups, &shown.repairs, &shown.avgPeaks})
        if (column->size() != n) return QStringLiteral("the user list's columns have different lengths");
    if (n != expected.size())
        return QStringLiteral("the user list shows %1 phones of %2").arg(n).arg(expected.size());
    QSet<QString> seen;
    const User *before = nullptr;
    for (qsizetype i = 0; i < n; ++i) {
        const QString &id = shown.phoneIds[i];
        const auto it = expected.find(id);
        // A repeated key fails just as a key outside the account does, so with the count equal
        // every phone is shown exactly once.
        if (it == expected.end() || seen.contains(id))
            return QStringLiteral("row %1 shows phone %2, which is not one phone of the account")
                .arg(i)
                .arg(id);
        seen.insert(id);
        const User &u = *it;
        // Cells are compared in this order, and only the first mismatch is reported.
        const QList<std::pair<const char *, QPair<QString, QString>>> cells = {
            {"alias", {shown.aliases[i], u.alias}},
            {"phone number", {shown.phonenumbers[i], u.phonenumber}},
            {"PTT", {shown.dcids[i], u.dcid}},
            {"group", {shown.groups[i], u.group}},
            {"repair", {shown.repairs[i], u.repair}},
            {"average peak", {shown.avgPeaks[i], u.avgPeak}}};
        for (const auto &[column, values] : cells)
            if (values.first != values.second)
                return QStringLiteral("phone %1 shows %2 \"%3\", the stored rows give \"%4\"")
                    .arg(id, QLatin1String(column), values.first, values.second);
        // By group, rows must not go down by groupid, then subphoneid, both compared as text, so
        // "10" before "9" passes.
        if (byGroup && before) {
            // Text order as the database compares it (the same as UTF-16 order for these texts).
            const int g = QString::compare(before->groupid, u.groupid);
            if (g > 0 || (g == 0 && QString::compare(before->subphoneid, u.subphoneid) > 0))
                return QStringLiteral("row %1 (group %2.%3) comes after group %4.%5")
                    .arg(i)
                    .arg(u.groupid, u.subphoneid, before->groupid, before->subphoneid);
        }
        // Points into `expected`, which is not changed while the loop runs.
        before = &u;
    }
    return {};
}

MonthRows monthRows(const QString &file, const QString &companyId, const QString &month, const QString &year)
{
    Rows rows(file);
    QList<std::pair<qlonglong, QString>> phones;
    QSqlQuery p = rows.read(QStringLiteral("SELECT phoneid, companyid, alias, phonenumber FROM Phone"));
    while (p.next()) {
        if (p.value(1).toString() != companyId) continue;
        const data::PhoneNumberParts parts = data::SplitPhoneNumber(p.value(3).toString());
        const QString alias = p.value(2).toString();
        phones.append({p.value(0).toLongLong(), parts.prefix.isEmpty() || parts.line.isEmpty()
                                                    ? alias + QStringLiteral(" (NA)")
                                                    : alias + " (" + parts.prefix + '-' + parts.line + ')'});
    }
    // Pairs sort by the numeric key first, so key 10 comes after 9, unlike text order.
    std::sort(phones.begin(), phones.end());
    MonthRows out;
    for (const auto &[id, text] : phones) {
        out.phoneIds << QString::number(id);
        out.texts << text;
    }
    QSqlQuery u = rows.read(QStringLiteral("SELECT companyid, month, year FROM Usage"));
    // Stops at the first Usage row of this company, month and year.
    while (u.next() && !out.monthUpdated)
        out.monthUpdated = u.value(0).toString() == companyId && u.value(1).toString() == month &&
                           u.value(2).toString() == year;
    return out;
}

Ledger ledger(const QString &file, const QString &phoneId, const QDate &today)
{
    struct Line
    {
        qlonglong costid;
        QString month, year, type, amount;
    };
    QList<Line> lines;
    {
        Rows rows(file);
        QSqlQuery q =
            rows.read(QStringLiteral("SELECT costid, phoneid, month, year, type, amount FROM Cost"));
        while (q.next())
            if (q.value(1).toString() == phoneId)
                lines.append({q.value(0).toLongLong(), q.value(2).toString(), q.value(3).toString(),
                              q.value(4).toString(), q.value(5).toString()});
    }
    // Latest year first, then latest month, both as text; then by key.
    std::sort(lines.begin(), lines.end(), [](const Line &a, const Line &b) {
        // Years and months are compared as text, descending: "9" sorts above "12", so month 9
        // comes before month 12 of the same year.
        if (const int y = QString::compare(a.year, b.year)) return y > 0;
        if (const int m = QString::compare(a.month, b.month)) return m > 0;
        return a.costid < b.costid;
    });
    Ledger out;
    double total = 0;
    const QString gap = QStringLiteral("    ");
    for (const Line &l : lines) {
        out.lines << l.month + '/' + l.year + gap + l.type + gap + l.amount;
        out.costIds << QString::number(l.costid);
        // Only amounts whose year's leading number equals today's year count toward the total.
        if (data::LeadingNumber(l.year) == today.year()) total += data::LeadingNumber(l.amount);
    }
    // The year's total is divided by today's month: 300 in month 3 averages 100, giving "$100 For
    // " followed by the year.
    out.average =
        '$' + averageText(total, today.month(), 2) + QStringLiteral(" For ") + QString::number(today.year());
    return out;
}

namespace {
// Holds the tables a removal touches, the same set for tableCounts and keptAfterCompanyRemoval.
const char *const kRemovalTables[] = {"Company", "Account", "Phone",   "Feature",
                                      "Cost",    "Usage",   "Problem", "Groups"};
}

QMap<QString, qlonglong> tableCounts(const QString &file)
{
    Rows rows(file);
    QMap<QString, qlonglong> out;
    for (const char *table : kRemovalTables) {
        QSqlQuery q = rows.read(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table));
        // Yields -1 when COUNT(*) returns no row.
        out[QLatin1String(table)] = q.next() ? q.value(0).toLongLong() : -1;
    }
    return out;
}

// Starts from the current counts and subtracts what removing the company takes: its phones, its
// Company row, its Account rows, and the Feature, Cost, Usage and Problem rows of those phones.
// tableCounts closes its Rows before this one opens.
QMap<QString, qlonglong> keptAfterCompanyRemoval(const QString &file, const QString &companyId)
{
    QMap<QString, qlonglong> out = tableCounts(file);
    Rows rows(file);
    QSet<QString> phones;
    QSqlQuery p = rows.read(QStringLiteral("SELECT phoneid, companyid FROM Phone"));
    while (p.next())
        if (p.value(1).toString() == companyId) phones.insert(QString::number(p.value(0).toLongLong()));
    out[QStringLiteral("Phone")] -= phones.size();
    QSqlQuery c = rows.read(QStringLiteral("SELECT companyid FROM Company"));
    // Company keys are compared as numbers and Account keys as text, so "007" matches Company 7
    // but not an Account row holding "7".
    while (c.next())
        if (c.value(0).toLongLong() == companyId.toLongLong()) --out[QStringLiteral("Company")];
    QSqlQuery a = rows.read(QStringLiteral("SELECT companyid FROM Account"));
    while (a.next())
        if (a.value(0).toString() == companyId) --out[QStringLiteral("Account")];
    for (const char *table : {"Feature", "Cost", "Usage", "Problem"}) {
        QSqlQuery q = rows.read(QStringLiteral("SELECT phoneid FROM ") + QLatin1String(table));
        while (q.next())
            if (phones.contains(q.value(0).toString())) --out[QLatin1String(table)];
    }
    return out;
}

// Orders the aliases by numeric key through the map.
QStringList aliases(const QString &file, const QString &accountId)
{
    Rows rows(file);
    QMap<qlonglong, QString> byKey;
    QSqlQuery q = rows.read(QStringLiteral("SELECT phoneid, accountid, alias FROM Phone"));
    while (q.next())
        if (q.value(1).toString() == accountId) byKey.insert(q.value(0).toLongLong(), q.value(2).toString());
    return byKey.values();
}

QString firstDifference(const QString &what, const QStringList &shown, const QStringList &expected)
{
    // A difference in length is reported before any row.
    if (shown.size() != expected.size())
        return QStringLiteral("%1: %2 rows shown, %3 stored")
            .arg(what)
            .arg(shown.size())
            .arg(expected.size());
    for (qsizetype i = 0; i < shown.size(); ++i)
        if (shown[i] != expected[i])
            return QStringLiteral("%1, row %2: shows \"%3\", the stored rows give \"%4\"")
                .arg(what)
                .arg(i)
                .arg(shown[i], expected[i]);
    return {};
}

// Returns the first non-empty difference, part by part in the order given.
QString firstDifference(const QList<Compared> &parts)
{
    for (const Compared &p : parts)
        if (QString why = firstDifference(QLatin1String(p.what), p.shown, p.expected); !why.isEmpty()) return why;
    return {};
}

QStringList listTexts(const QListView *list)
{
    return texts(list);
}

namespace {

QString shareText(double part, double total)
{
    // Returns "0%" when the total rounds to zero at two decimals, avoiding a division by zero. 25
    // of 200 gives "12.5%".
    if (data::NearestEven(total, 2) == 0) return QStringLiteral("0%");
    return data::NumberText(data::NearestEven(part / total * 100, 1)) + QLatin1Char('%');
}

} // namespace

ExpenseTypes expenseTypes(const QString &file, const QString &year)
{
    const QStringList types = {QStringLiteral("Accessory"), QStringLiteral("Phone"), QStringLiteral("Repair"),
                               QStringLiteral("Service"), QStringLiteral("Other")};
    // In thousandths, which every stored amount of the bench is whole in: no rounding error in any
    // order.
    QList<qint64> cents(types.size(), 0);
    Rows rows(file);
    QSqlQuery q = rows.read(QStringLiteral("SELECT type, year, amount FROM Cost"));
    while (q.next()) {
        // A type outside the five gives -1 and is skipped.
        const int t = int(types.indexOf(q.value(0).toString()));
        if (t >= 0 && q.value(1).toString() == year)
            cents[t] += qRound64(data::LeadingNumber(q.value(2).toString()) * 1000);
    }
    double total = 0;
    QList<double> sums;
    for (qint64 c : cents) {
        sums << double(c) / 1000;
        total += double(c) / 1000;
    }
    ExpenseTypes out;
    for (double s : sums) {
        out.amounts << QLatin1Char('$') + data::NumberText(s);
        out.percentages << shareText(s, total);
    }
    return out;
}

// Covers every phone in the file, of all companies, in SQL key order, and `at` maps a key's text
// to its index.
ExpenseShares expenseShares(const QString &file, const QString &year)
{
    Rows rows(file);
    QStringList ids, aliases;
    QHash<QString, int> at;
    QSqlQuery p = rows.read(QStringLiteral("SELECT phoneid, alias FROM Phone ORDER BY phoneid"));
    while (p.next()) {
        at.insert(p.value(0).toString(), int(ids.size()));
        ids << p.value(0).toString();
        aliases << p.value(1).toString();
    }
    QList<double> totals(ids.size(), 0.0);
    // Years are matched by their leading number, not their text.
    const double y = data::LeadingNumber(year);
    QSqlQuery c = rows.read(QStringLiteral("SELECT phoneid, year, amount FROM Cost ORDER BY costid"));
    while (c.next()) {
        const auto i = at.constFind(c.value(0).toString());
        if (i == at.constEnd() || data::LeadingNumber(c.value(1).toString()) != y) continue;
        // Rounding after each cost to two decimals makes the result depend on the order of costid.
        totals[*i] = data::NearestEven(totals[*i] + data::LeadingNumber(c.value(2).toString()), 2);
    }
    double grand = 0;
    // The grand total sums the already rounded totals, so the shares agree with the totals shown.
    for (double t : totals)
        grand += t;
    ExpenseShares out;
    for (int i = 0; i < ids.size(); ++i) {
        out.totals << data::NumberText(totals[i]);
        out.labels << aliases[i] + QStringLiteral(" (") + shareText(totals[i], grand) + QLatin1Char(')');
    }
    return out;
}

} // namespace bench::reference
