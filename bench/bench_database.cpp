/*
 * Builds a benchmark database of a given size once, keeps it beside the program under a name tied
 * to the size, the schema and the builder version, and reads back the ids that entries need.
 * buildOrReuse builds only when asked or when no kept file exists: build writes every row into the
 * fixture's working database in one transaction, and the result is copied out whole. The kept file
 * is then copied back over the working file and queried, so a fresh build and a reused one are
 * read the same way. Irregular text values are planted at fixed residues of the phone, month and
 * row counters.
 */
#include "bench_database.h"

#include "bench.h"
#include "data/database.h"
#include "support/fixture.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

namespace bench {

namespace {

// Raise when the rows built change, so that an older kept database is not reused.
constexpr int kBuilderVersion = 1;
// Also reported to entries through Database::ledgerRows, and every one of these rows is attached
// to the single ledger phone.
constexpr int kLedgerRows = 5000;
// The last month of usage: the fixed clock's month, so the monthly update finds it done.
constexpr int kLastMonthIndex = 2026 * 12 + 5;

// Used for about a third of usage rows, chosen in peak(); each is stored as text as it stands.
const char *const kOddPeaks[] = {" 12",   "1 2",  "1e400",  "",      "NA",     "12abc", "-5",
                                 "+7.25", "1e3",  ".5",     "1,000", "\t40",   "3.",    "1e",
                                 "2 e 2", "0x1A", "\uFF19", "1d2",   "  -  3", "007"};
// Used for every ninth ledger row, from row 0 on.
const char *const kOddAmounts[] = {"12.5x", " 3", "1 0", "-4.25", "abc", "", "1e2", "7.", "0.005"};
const char *const kCostTypes[] = {"Service", "Repair", "Accessory", "Phone", "Other"};

// A statement that fails to prepare stops the bench with its text instead of throwing.
QSqlQuery prepared(data::Connection &c, const QString &sql)
{
    QSqlQuery q(c.db());
    if (!q.prepare(sql)) fail(QStringLiteral("cannot prepare: ") + sql);
    return q;
}

// Binds by position and returns the new row's id as text, which later inserts use as their foreign
// key.
QString insert(QSqlQuery &q, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (!q.exec()) fail(QStringLiteral("building the database failed: ") + q.lastError().text());
    return QString::number(q.lastInsertId().toLongLong());
}

// The i % 29 test comes first, so i = 0 or i = 203 (also 3 mod 10) get the long alias of "User i "
// plus 290 x's.
QString alias(int i)
{
    if (i % 29 == 0) return QStringLiteral("User %1 ").arg(i) + QString(290, QLatin1Char('x'));
    if (i % 10 == 3) return QStringLiteral("Zo\u00eb %1").arg(i);
    if (i % 10 == 7) return QStringLiteral("\u0141ukasz \u2713 %1").arg(i);
    return QStringLiteral("User %1").arg(i);
}

// Example: i = 1234 gives 734-276-1234; every twentieth phone is "NA" and the next one a short
// number.
QString phoneNumber(int i)
{
    if (i % 20 == 0) return QStringLiteral("NA");
    if (i % 20 == 1) return QStringLiteral("555-%1").arg(i % 1000);
    return QStringLiteral("%1-%2-%3")
        .arg(200 + i % 700)
        .arg(100 + (i / 7) % 900)
        .arg(i % 10000, 4, 10, QLatin1Char('0'));
}

struct Slot
{
    QString group, subPhone;
};
// Example: i = 8 gives group 3 and sub-phone 1; for multiples of 4 the sub-phone runs from -1 to
// 5, and the other cases hold "00", "0" or a -1 sub-phone.
Slot groupSlot(int i)
{
    if (i % 4 == 0) return {QString::number(1 + (i / 4) % 100), QString::number((i / 4) % 7 - 1)};
    if (i % 8 == 3) return {QStringLiteral("00"), QStringLiteral("3")};
    if (i % 4 == 1) return {QStringLiteral("0"), QStringLiteral("-1")};
    return {QStringLiteral("0"), QStringLiteral("0")};
}

// Example: i = 1, m = 1 is not an odd pair ((7 + 1) % 3 = 2), whole = (37 + 11) % 900 = 48, and (1
// + 1) % 4 = 2 gives "48".
QString peak(int i, int m)
{
    if ((i * 7 + m) % 3 == 0) return QString::fromUtf8(kOddPeaks[(i + m) % std::size(kOddPeaks)]);
    const int whole = (i * 37 + m * 11) % 900;
    switch ((i + m) % 4) {
    case 0:
        return QStringLiteral("%1.5").arg(whole);
    case 1:
        return QStringLiteral("%1.25").arg(whole);
    default:
        return QString::number(whole);
    }
}

// Example: r = 5 gives "15.05"; the cents are the row number mod 100, zero-padded to two digits.
QString ledgerAmount(int r)
{
    if (r % 9 == 0) return QString::fromUtf8(kOddAmounts[(r / 9) % std::size(kOddAmounts)]);
    return QStringLiteral("%1.%2").arg(10 + r % 90).arg(r % 100, 2, 10, QLatin1Char('0'));
}

void build(data::Connection &c, int phones, int months)
{
    c.exec(QStringLiteral("PRAGMA synchronous = OFF")); // a build that fails is thrown away
    // Every row below becomes visible together at t.commit().
    data::Transaction t(c);
    QSqlQuery company =
        prepared(c, "INSERT INTO Company (companyname, addressline1, addressline2, phonenumber, "
                    "contactname, city, state, zip, email) VALUES (?, 'NA', 'NA', 'NA', 'NA', "
                    "'NA', 'NA', 'NA', 'NA')");
    QSqlQuery account = prepared(c, "INSERT INTO Account (companyid, account, password, service, billcycle) "
                                    "VALUES (?, ?, 'NA', ?, ?)");
    QSqlQuery phone = prepared(c, "INSERT INTO Phone (companyid, accountid, alias, phonenumber, esn, model, "
                                  "planname, email, dcid, pkmins, opkmins, m2mins, groupid, subphoneid) "
                                  "VALUES (?, ?, ?, ?, 'NA', 'NA', 'NA', 'NA', ?, '500', '1000', '0', ?, ?)");
    QSqlQuery feature =
        prepared(c, "INSERT INTO Feature (phoneid, voicemail, callerid, roaming, insurance, web, "
                    "textmessaging, roadsideassist, callrestrictions) "
                    "VALUES (?, '0', '0', '0', '0', '0', '0', '0', '0')");
    QSqlQuery cost =
        prepared(c, "INSERT INTO Cost (phoneid, companyid, accountid, month, year, amount, type, "
                    "description) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    QSqlQuery usage =
        prepared(c, "INSERT INTO Usage (phoneid, companyid, month, year, costid, peak, offpeak, m2m) "
                    "VALUES (?, ?, ?, ?, ?, ?, '120', '30')");
    QSqlQuery problem =
        prepared(c, "INSERT INTO Problem (phoneid, companyid, month, year, description, solved, "
                    "fix, costid) VALUES (?, ?, '6', '2026', 'Cracked screen', ?, 'NA', 'NA')");

    const QString co = insert(company, {QStringLiteral("Bench Co")});
    const QString acc =
        insert(account, {co, QStringLiteral("100-200"), QStringLiteral("Verizon"), QStringLiteral("15")});
    // A second company and account hold the ledger, apart from the phones of the first.
    const QString ledgerCo = insert(company, {QStringLiteral("Bench Ledger Co")});
    const QString ledgerAcc =
        insert(account, {ledgerCo, QStringLiteral("900-900"), QStringLiteral("Sprint"), QStringLiteral("1")});

    const QString service = QStringLiteral("Service");
    // Example: with 60 months the first month index is kLastMonthIndex - 59.
    const int firstMonth = kLastMonthIndex - (months - 1);
    for (int i = 0; i < phones; ++i) {
        const Slot slot = groupSlot(i);
        // Every third phone has "NA"; the others get a text made of a number in 100..999, a star
        // and the phone's counter.
        const QString dcid =
            i % 3 == 0 ? QStringLiteral("NA") : QStringLiteral("%1*%2").arg(100 + i % 900).arg(i);
        const QString id =
            insert(phone, {co, acc, alias(i), phoneNumber(i), dcid, slot.group, slot.subPhone});
        insert(feature, {id});
        // Phones with i % 11 == 5 get no Cost or Usage rows at all.
        const bool noUsage = i % 11 == 5;
        for (int m = 0; m < months && !noUsage; ++m) {
            if (i % 13 == 0 && m % 5 == 2) continue; // months missing now and then
            // Example: month index 24 gives month 1 of year 2.
            const QString month = QString::number((firstMonth + m) % 12 + 1);
            const QString year = QString::number((firstMonth + m) / 12);
            // Each Usage row carries the id of the Cost row built for the same month.
            const QString costId = insert(cost, {id, co, acc, month, year, QStringLiteral("45.00"), service,
                                                 QStringLiteral("Monthly Service for ") + alias(i)});
            insert(usage, {id, co, month, year, costId, peak(i, m)});
        }
        // Every fiftieth phone adds two Usage rows whose phoneid is its id with a leading "0" or
        // space, with costid "NA".
        if (i % 50 == 0) // rows whose reference is not the key's text: they belong to no phone
            for (const QString &stray : {QStringLiteral("0") + id, QStringLiteral(" ") + id})
                insert(usage, {stray, co, QStringLiteral("6"), QStringLiteral("2026"), QStringLiteral("NA"),
                               QStringLiteral("100")});
        // Solved values differ in case ("No", "Yes", "no"), and every 45th phone also gets a
        // problem whose phoneid has a leading space.
        if (i % 10 == 0) insert(problem, {id, co, QStringLiteral("No")});
        if (i % 7 == 0) insert(problem, {id, co, QStringLiteral("Yes")});
        if (i % 30 == 0) insert(problem, {id, co, QStringLiteral("no")});
        if (i % 45 == 0) insert(problem, {QStringLiteral(" ") + id, co, QStringLiteral("No")});
    }

    // The ledger phone is inserted after all others, so its id is the highest.
    const QString ledgerPhone =
        insert(phone, {ledgerCo, ledgerAcc, QStringLiteral("Ledger Phone"), QStringLiteral("800-555-0100"),
                       QStringLiteral("NA"), QStringLiteral("0"), QStringLiteral("0")});
    insert(feature, {ledgerPhone});
    // Month 1 + (r * 5) % 12 visits all twelve months because 5 and 12 share no factor; years
    // cycle over eleven values and types over five.
    for (int r = 0; r < kLedgerRows; ++r)
        insert(cost, {ledgerPhone, ledgerCo, ledgerAcc, QString::number(1 + (r * 5) % 12),
                      QString::number(2016 + r % 11), ledgerAmount(r),
                      QString::fromLatin1(kCostTypes[r % std::size(kCostTypes)]),
                      QStringLiteral("Expense %1").arg(r)});
    t.commit();
}

// The first 12 hex digits of a SHA-1 over the schema text and kBuilderVersion go into the name, so
// a changed schema or a raised version makes a new file, and the older one is left unused on disk.
QString keptFileName(int phones, int months)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    h.addData(data::workingSchemaText().toUtf8());
    h.addData(QByteArray::number(kBuilderVersion));
    return QStringLiteral("bench-%1-phones-%2-months-%3.sqlite")
        .arg(phones)
        .arg(months)
        .arg(QString::fromLatin1(h.result().toHex().left(12)));
}

// An empty result counts as a missing row and stops the bench with the statement.
QString scalar(data::Connection &c, const QString &sql, const QVariantList &binds = {})
{
    const QString v = c.scalar(sql, binds);
    if (v.isEmpty()) fail(QStringLiteral("the bench database lacks: ") + sql);
    return v;
}

} // namespace

Database buildOrReuse(int phones, int months, bool rebuild)
{
    const QString dir = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bench-data"));
    QDir().mkpath(dir);
    Database db;
    db.file = QDir(dir).filePath(keptFileName(phones, months));
    db.phones = phones;
    db.months = months;
    db.ledgerRows = kLedgerRows;

    // The build writes through Connection::local() into this fixture's working file, which is then
    // copied out; the fixture must exist before either connection opens.
    testsupport::Fixture fx; // settings and a working database made by the program from the schema
    if (rebuild || !QFileInfo::exists(db.file)) {
        std::printf("building the bench database (%s phones, %d months)...\n", qPrintable(countText(phones)),
                    months);
        std::fflush(stdout);
        Stopwatch sw;
        try {
            data::Connection c = data::Connection::local();
            build(c, phones, months);
        } catch (const data::Error &e) {
            fail(QStringLiteral("building the database failed: ") + QString::fromUtf8(e.what()));
        }
        db.buildMs = sw.ms();
        // Kept whole or not at all.
        const QString part = db.file + QStringLiteral(".part");
        QFile::remove(part);
        // The comma expression removes any older kept file first, because QFile::rename does not
        // overwrite an existing target.
        if (!QFile::copy(fx.databaseFile(), part) || (QFile::remove(db.file), !QFile::rename(part, db.file)))
            fail(QStringLiteral("cannot keep the built database in ") + dir);
    }

    // Done after a build too, so the working file always starts as the kept copy.
    QFile::remove(fx.databaseFile());
    if (!QFile::copy(db.file, fx.databaseFile())) fail(QStringLiteral("cannot read the kept database"));
    data::Connection c = data::Connection::local();
    // The ids are not stored in the file name, so they are looked up by company name and then by
    // parent id.
    db.coId = scalar(c, QStringLiteral("SELECT companyid FROM Company WHERE companyname = ?"),
                     {QStringLiteral("Bench Co")});
    db.accId = scalar(c, QStringLiteral("SELECT accountid FROM Account WHERE companyid = ?"), {db.coId});
    db.ledgerCoId = scalar(c, QStringLiteral("SELECT companyid FROM Company WHERE companyname = ?"),
                           {QStringLiteral("Bench Ledger Co")});
    db.ledgerAccId =
        scalar(c, QStringLiteral("SELECT accountid FROM Account WHERE companyid = ?"), {db.ledgerCoId});
    db.ledgerPhoneId =
        scalar(c, QStringLiteral("SELECT phoneid FROM Phone WHERE accountid = ?"), {db.ledgerAccId});
    // A kept file whose phone count differs from the size asked for stops the bench instead of
    // being used.
    if (scalar(c, QStringLiteral("SELECT COUNT(*) FROM Phone WHERE accountid = ?"), {db.accId}).toInt() !=
        phones)
        fail(QStringLiteral("the kept database has another number of phones: run with --rebuild"));
    return db;
}

} // namespace bench
