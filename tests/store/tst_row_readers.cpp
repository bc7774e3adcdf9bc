/*
 * Checks that each row reader in the store modules puts every column into its own field. Each test
 * stores one row whose columns each hold their own name, using storeNamedRow. It reads that row
 * back through one or more store functions and passes (field, expected column) pairs to
 * expectColumns, so a reader that swaps two positions fails with the other column's name in the
 * field. Generated keys are compared with the id that AddRowAndReadId returned instead of with a
 * column name. The first test checks data::ColumnReader itself: the column list it builds from a
 * row lambda, and that it restarts at the first column for each row.
 */
#include "data/column_reader.h"
#include "data/database.h"
#include "store/companies.h"
#include "store/costs.h"
#include "store/messages.h"
#include "store/phones.h"
#include "store/problems.h"
#include "store/usage.h"
#include "support/fixture.h"

#include <QtTest>

using testsupport::Fixture;

namespace {

// A row stored by its column names, each column holding its own name: a reader that takes one
// column for another gives a field the other column's name.
QString storeNamedRow(data::Connection &c, const QString &table, const QStringList &columns,
                      const QString &keyColumn = QString())
{
    // Each field pairs a column with a value equal to its own name, so "month" stores "month".
    // keyColumn names the generated key to return; usageRows passes none and ignores the result.
    data::Fields fields;
    for (const QString &column : columns)
        fields.append({column, column});
    return data::AddRowAndReadId(c, table, fields, keyColumn);
}

using Read = QList<QPair<QString, QString>>; // (field as read, the column it must come from)

// On a mismatch QCOMPARE returns from this helper rather than from the test slot. The failure is
// still recorded and the test fails, but the calling slot runs on to its next lines.
void expectColumns(const Read &read)
{
    for (const auto &[field, column] : read)
        QCOMPARE(field, column);
}

} // namespace

// Every reader of a table's rows puts each column into its own field, whether it reads by name or
// by position, and its statement lists the columns its positions take.
class tst_row_readers : public QObject
{
    Q_OBJECT
private slots:
    void columnReaderListsWhatItReads();
    void usageRows();
    void costRows();
    void phoneRows();
    void companyProblemAndMessageRows();
};

void tst_row_readers::columnReaderListsWhatItReads()
{
    struct Pair
    {
        QString first, second;
    };
    // The lambda reads "b" before "a". Braced initializers run left to right, so columnsOf records
    // the r(...) calls in that order and gives "b, a" rather than the columns' alphabetical order.
    const auto pairOf = [](data::ColumnReader &r) -> Pair { return {.first = r("b"), .second = r("a")}; };
    QCOMPARE(data::ColumnReader::columnsOf(pairOf), QStringLiteral("b, a"));

    Fixture f;
    data::Connection c = data::Connection::local();
    // Two rows: the first has a NULL in the second column and the second has values in both. This
    // lets one reader object be tried across rows.
    QSqlQuery q = c.exec(QStringLiteral("SELECT 'B', NULL UNION ALL SELECT 'B2', 'A2'"));
    // The reader wraps q, but it does not move the cursor: q.next() must be called before each
    // r.row().
    data::ColumnReader r(q);
    QVERIFY(q.next());
    const Pair one = r.row(pairOf);
    QCOMPARE(one.first, QStringLiteral("B"));
    QVERIFY(one.second.isEmpty()); // NULL reads as ""
    QVERIFY(q.next());
    const Pair two = r.row(pairOf); // each row is read from its first column again
    QCOMPARE(two.first, QStringLiteral("B2"));
    QCOMPARE(two.second, QStringLiteral("A2"));
}

// The same stored row is read twice: once by phone and once by a list of months. Both results go
// into rows, so each reader must return it and map every column.
void tst_row_readers::usageRows()
{
    Fixture f;
    data::Connection c = data::Connection::local();
    storeNamedRow(c, QStringLiteral("Usage"),
                  {"phoneid", "companyid", "month", "year", "costid", "peak", "offpeak", "m2m"});
    // forPhoneByYear matches on the text "phoneid", which is the value stored in that column.
    QList<store::usage::Row> rows = store::usage::forPhoneByYear(c, QStringLiteral("phoneid"));
    // The month filter uses the texts "month" and "year", the values stored in those columns, so
    // the row matches; std::nullopt is passed as the second argument.
    store::usage::forEachInMonths(c, std::nullopt,
                                  {{.month = QStringLiteral("month"), .year = QStringLiteral("year")}},
                                  [&](const store::usage::Row &row) { rows << row; });
    // The expected 2 is one row from each reader. A reader that finds nothing leaves the count at
    // 1 and stops the test here.
    QCOMPARE(rows.size(), 2);
    for (const store::usage::Row &r : rows)
        expectColumns({{r.phoneid, "phoneid"},
                       {r.companyid, "companyid"},
                       {r.month, "month"},
                       {r.year, "year"},
                       {r.costid, "costid"},
                       {r.peak, "peak"},
                       {r.offpeak, "offpeak"},
                       {r.m2m, "m2m"}});
}

void tst_row_readers::costRows()
{
    Fixture f;
    data::Connection c = data::Connection::local();
    // costid is generated by the database, so its value is the returned costId, not the column
    // name.
    const QString costId =
        storeNamedRow(c, QStringLiteral("Cost"),
                      {"phoneid", "companyid", "accountid", "month", "year", "amount", "type", "description"},
                      QStringLiteral("costid"));
    const std::optional<store::costs::Row> row = store::costs::byId(c, costId);
    // The optional is checked before row-> is used; a missing row ends the test here.
    QVERIFY(row);
    expectColumns({{row->phoneid, "phoneid"},
                   {row->companyid, "companyid"},
                   {row->accountid, "accountid"},
                   {row->month, "month"},
                   {row->year, "year"},
                   {row->amount, "amount"},
                   {row->type, "type"},
                   {row->description, "description"}});
    // forPhone and ofPhone read the same row by phone into two different shapes, each with its own
    // subset of columns.
    const QList<store::costs::LedgerLine> lines = store::costs::forPhone(c, QStringLiteral("phoneid"));
    QCOMPARE(lines.size(), 1);
    const store::costs::LedgerLine &l = lines.first();
    // LedgerLine carries the key, so its costid must equal the generated id.
    expectColumns(
        {{l.costid, costId}, {l.month, "month"}, {l.year, "year"}, {l.type, "type"}, {l.amount, "amount"}});
    const QList<store::costs::Charge> charges = store::costs::ofPhone(c, QStringLiteral("phoneid"));
    QCOMPARE(charges.size(), 1);
    const store::costs::Charge &ch = charges.first();
    expectColumns({{ch.phoneid, "phoneid"},
                   {ch.month, "month"},
                   {ch.year, "year"},
                   {ch.amount, "amount"},
                   {ch.type, "type"}});
}

void tst_row_readers::phoneRows()
{
    Fixture f;
    data::Connection c = data::Connection::local();
    // Fourteen columns are stored, and phoneid is left for the database to generate.
    const QString phoneId =
        storeNamedRow(c, QStringLiteral("Phone"),
                      {"companyid", "accountid", "alias", "phonenumber", "esn", "model", "planname", "email",
                       "dcid", "pkmins", "opkmins", "m2mins", "groupid", "subphoneid"},
                      QStringLiteral("phoneid"));
    const std::optional<store::phones::Details> p = store::phones::byId(c, phoneId);
    QVERIFY(p);
    // byId gives a Details and inScope wraps one in Scoped::row, so one lambda checks both.
    const auto details = [](const store::phones::Details &d) {
        expectColumns({{d.companyId, "companyid"},
                       {d.accountId, "accountid"},
                       {d.alias, "alias"},
                       {d.phonenumber, "phonenumber"},
                       {d.esn, "esn"},
                       {d.model, "model"},
                       {d.planname, "planname"},
                       {d.email, "email"},
                       {d.dcid, "dcid"},
                       {d.pkmins, "pkmins"},
                       {d.opkmins, "opkmins"},
                       {d.m2mins, "m2mins"},
                       {d.groupid, "groupid"},
                       {d.subphoneid, "subphoneid"}});
    };
    details(*p);
    // ScopeKind::All is passed "0" as its scope id. The single stored phone must come back with
    // its generated key.
    const QList<store::phones::Scoped> scoped = store::phones::inScope(
        c, store::ScopeKind::All, QStringLiteral("0"), store::phones::ScopeOrder::AsStored);
    QCOMPARE(scoped.size(), 1);
    QCOMPARE(scoped.first().phoneId, phoneId);
    details(scoped.first().row);

    // forCompany matches on the text "companyid", the value stored in that column.
    const QList<store::phones::Listed> listed = store::phones::forCompany(c, QStringLiteral("companyid"));
    QCOMPARE(listed.size(), 1);
    expectColumns({{listed.first().phoneid, phoneId},
                   {listed.first().alias, "alias"},
                   {listed.first().phonenumber, "phonenumber"}});
    const QList<store::phones::UserListed> users =
        store::phones::forAccount(c, QStringLiteral("accountid"), store::phones::Order::AsStored);
    QCOMPARE(users.size(), 1);
    const store::phones::UserListed &u = users.first();
    expectColumns({{u.phoneId, phoneId},
                   {u.alias, "alias"},
                   {u.phonenumber, "phonenumber"},
                   {u.dcid, "dcid"},
                   {u.groupid, "groupid"},
                   {u.subphoneid, "subphoneid"}});
    // A company scope with "companyid" finds the phone, because that is the value in its companyid
    // column.
    const QList<store::phones::Planned> planned =
        store::phones::plannedInScope(c, store::ScopeKind::Company, QStringLiteral("companyid"));
    QCOMPARE(planned.size(), 1);
    const store::phones::Planned &pl = planned.first();
    expectColumns(
        {{pl.phoneId, phoneId}, {pl.alias, "alias"}, {pl.pkmins, "pkmins"}, {pl.groupid, "groupid"}});
}

void tst_row_readers::companyProblemAndMessageRows()
{
    Fixture f;
    data::Connection c = data::Connection::local();
    // The company key is generated, and the nine stored columns each hold their own name.
    const QString companyId = storeNamedRow(c, QStringLiteral("Company"),
                                            {"companyname", "addressline1", "addressline2", "phonenumber",
                                             "contactname", "city", "state", "zip", "email"},
                                            QStringLiteral("companyid"));
    const std::optional<store::companies::Details> co = store::companies::byId(c, companyId);
    QVERIFY(co);
    expectColumns({{co->companyname, "companyname"},
                   {co->addressline1, "addressline1"},
                   {co->addressline2, "addressline2"},
                   {co->phonenumber, "phonenumber"},
                   {co->contactname, "contactname"},
                   {co->city, "city"},
                   {co->state, "state"},
                   {co->zip, "zip"},
                   {co->email, "email"}});

    // The problem row's key column is repairid. Problem's Row exposes it, so it is compared with
    // the returned id.
    const QString repairId =
        storeNamedRow(c, QStringLiteral("Problem"),
                      {"phoneid", "companyid", "month", "year", "description", "solved", "fix", "costid"},
                      QStringLiteral("repairid"));
    const std::optional<store::problems::Row> pr = store::problems::byId(c, repairId);
    QVERIFY(pr);
    expectColumns({{pr->repairid, repairId},
                   {pr->phoneid, "phoneid"},
                   {pr->companyid, "companyid"},
                   {pr->month, "month"},
                   {pr->year, "year"},
                   {pr->description, "description"},
                   {pr->solved, "solved"},
                   {pr->fix, "fix"},
                   {pr->costid, "costid"}});

    // Five message columns are stored, and messageid is generated and compared like repairid.
    const QString messageId =
        storeNamedRow(c, QStringLiteral("Message"), {"header", "omsg", "odate", "rmsg", "rdate"},
                      QStringLiteral("messageid"));
    const std::optional<store::messages::Row> m = store::messages::byId(c, messageId);
    QVERIFY(m);
    expectColumns({{m->messageid, messageId},
                   {m->header, "header"},
                   {m->omsg, "omsg"},
                   {m->odate, "odate"},
                   {m->rmsg, "rmsg"},
                   {m->rdate, "rdate"}});
}

QTEST_MAIN(tst_row_readers)
#include "tst_row_readers.moc"
