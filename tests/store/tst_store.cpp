/*
 * Tests the store modules' rules without windows. It covers how store::GroupSlot turns picker
 * positions into stored groupid and subphoneid texts and back, and how messages and accessories
 * are added, listed and removed. It also covers which phones each scope and group finds and in
 * what order, and which allotment texts count as unlimited or as a percent basis. Data-driven
 * slots take their rows from the matching _data function; the others build rows through a Fixture
 * and a local connection. accessoriesAddedWholeReadingNoKey runs once per backend row from
 * testsupport::addBackendRows and skips backends that are not available.
 */
#include "data/database.h"
#include "store/accessories.h"
#include "store/groups.h"
#include "store/messages.h"
#include "store/phones.h"
#include "support/fixture.h"

#include <QtTest>

using testsupport::Fixture;

// The table modules' own rules, without windows: the group encoding, and the message and
// accessory tables the dealer link fills.
class tst_store : public QObject
{
    Q_OBJECT
private slots:
    void groupSlotFromThePickers_data();
    void groupSlotFromThePickers();
    void groupSlotBackToThePickers_data();
    void groupSlotBackToThePickers();
    void messagesKeepTheirTextsAndGo();
    void accessoriesStartAndAreReplaced();
    void accessoriesAddedWholeReadingNoKey_data();
    void accessoriesAddedWholeReadingNoKey();
    void scopesFindTheirPhonesInOrder();
    void groupsCountAcrossCompaniesAndKeepTheirFirstPool();
    void allotmentBasis_data();
    void allotmentBasis();
};

// Sub-phone position p stores p-1, so position 0 stores "-1" and position 5 stores "4". With group
// position 0, stored() keeps that sub-phone, but storedByPhoneStep() gives "0/0" either way. Of
// these rows, only group 3 with sub-phone position 1, which stores "0", opens the pool.
void tst_store::groupSlotFromThePickers_data()
{
    QTest::addColumn<int>("group");    // the group picker's position
    QTest::addColumn<int>("subPhone"); // the sub-phone picker's position
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("byPhoneStep");
    QTest::addColumn<bool>("opensPool");
    QTest::addColumn<QString>("mark");
    QTest::newRow("own plan, Ind") << 0 << 0 << "0/-1"
                                   << "0/0" << false << "-";
    QTest::newRow("own plan, sub-phone 4") << 0 << 5 << "0/4"
                                           << "0/0" << false << "-";
    QTest::newRow("group 3, Ind") << 3 << 0 << "3/-1"
                                  << "3/-1" << false << "3.-1";
    QTest::newRow("group 3 opens its pool") << 3 << 1 << "3/0"
                                            << "3/0" << true << "3.0";
    // Position 100 in both pickers checks that large positions carry the same offsets: group 100
    // and sub-phone 99.
    QTest::newRow("group 100, sub-phone 99") << 100 << 100 << "100/99"
                                             << "100/99" << false << "100.99";
}

void tst_store::groupSlotFromThePickers()
{
    QFETCH(int, group);
    QFETCH(int, subPhone);
    QFETCH(QString, stored);
    QFETCH(QString, byPhoneStep);
    QFETCH(bool, opensPool);
    QFETCH(QString, mark);
    const store::GroupSlot slot = store::GroupSlot::fromPickers(group, subPhone);
    // Joining the two stored texts with '/' lets one comparison cover both fields.
    const auto pair = [](const store::GroupSlot::Stored &s) { return s.groupid + '/' + s.subphoneid; };
    QCOMPARE(pair(slot.stored()), stored);
    QCOMPARE(pair(slot.storedByPhoneStep()), byPhoneStep);
    QCOMPARE(slot.opensPool(), opensPool);
    // mark takes the stored texts, not the positions, so it sees "-1" for "Ind".
    QCOMPARE(store::GroupSlot::mark(slot.stored().groupid, slot.stored().subphoneid), mark);
    // groupItems lists picker texts by position: position 0 shows "----" and any other position n
    // shows n, checked here up to 100.
    QCOMPARE(store::GroupSlot::groupItems().value(group),
             group == 0 ? QString("----") : QString::number(group));
}

// The reverse direction: from stored texts to picker texts and a mark.
void tst_store::groupSlotBackToThePickers_data()
{
    QTest::addColumn<QString>("groupid");
    QTest::addColumn<QString>("subphoneid");
    QTest::addColumn<QString>("items"); // "-" for none
    QTest::addColumn<QString>("mark");
    QTest::newRow("own plan") << "0"
                              << "-1"
                              << "-"
                              << "-";
    // A subphoneid of "-1" in a real group is shown as "Ind" in the picker and as "-1" in the
    // mark.
    QTest::newRow("Ind") << "7"
                         << "-1"
                         << "7/Ind"
                         << "7.-1";
    QTest::newRow("sub-phone") << "7"
                               << "2"
                               << "7/2"
                               << "7.2";
    // Stored texts are shown as they stand; only a group whose number reads as 0 has no mark.
    QTest::newRow("typed group") << "07"
                                 << "1"
                                 << "07/1"
                                 << "07.1";
    // "G" has no number, so it gets no mark, yet unlike group "0" it still gets picker items.
    QTest::newRow("no number") << "G"
                               << "1"
                               << "G/1"
                               << "-";
}

void tst_store::groupSlotBackToThePickers()
{
    QFETCH(QString, groupid);
    QFETCH(QString, subphoneid);
    QFETCH(QString, items);
    QFETCH(QString, mark);
    const auto shown = store::GroupSlot::pickerItemsFor(groupid, subphoneid);
    // An empty result is turned into "-" so that both outcomes fit the one text column.
    QCOMPARE(shown ? shown->groupid + '/' + shown->subphoneid : QString("-"), items);
    QCOMPARE(store::GroupSlot::mark(groupid, subphoneid), mark);
}

void tst_store::messagesKeepTheirTextsAndGo()
{
    Fixture fx;
    data::Connection c = data::Connection::local();
    // The leading {} leaves the id field empty; add's result is used as the row's id afterwards.
    const QString first = store::messages::add(c, {{}, "Hello", "Our offer", "6/1/2026", "NA", "NA"});
    const QString reply =
        store::messages::add(c, {{}, "RE:Hi", "Mine", "5/1/2026", "Theirs, it's", "6/2/2026"});
    const auto all = store::messages::all(c);
    QCOMPARE(all.size(), 2);
    // The reply's texts come back exactly as given, including the comma and apostrophe.
    QCOMPARE(
        (QStringList{all[1].messageid, all[1].header, all[1].omsg, all[1].odate, all[1].rmsg, all[1].rdate}),
        (QStringList{reply, "RE:Hi", "Mine", "5/1/2026", "Theirs, it's", "6/2/2026"}));
    // The two rows differ in header and reply fields. The test expects only the first to count as
    // started by the dealer.
    QVERIFY(store::messages::startedByDealer(all[0]));
    QVERIFY(!store::messages::startedByDealer(all[1]));
    // Removing by id drops only that row; the reply remains readable by its own id.
    store::messages::remove(c, first);
    QVERIFY(!store::messages::byId(c, first));
    QCOMPARE(store::messages::byId(c, reply)->header, QString("RE:Hi"));
}

void tst_store::accessoriesStartAndAreReplaced()
{
    Fixture fx;
    data::Connection c = data::Connection::local();
    store::accessories::addStarterRows(c);
    // addStarterRows is expected to add exactly these two rows, compared as text in key order.
    QCOMPARE(fx.rows("SELECT name, description, price, type FROM Accessory ORDER BY accessoryid"),
             (QList<QStringList>{{"CLA", "Car Lighter Adapter", "6.99", "A"},
                                 {"Leather Case", "Leather Carrying Case", "6.99", "A"}}));
    // removeAll empties the table first, so the single added row is all that all() returns.
    store::accessories::removeAll(c);
    store::accessories::add(c, {{}, "Holster", "Belt holster", "12.50", "B"});
    const auto all = store::accessories::all(c);
    QCOMPARE(all.size(), 1);
    QCOMPARE((QStringList{all[0].name, all[0].description, all[0].price, all[0].type}),
             (QStringList{"Holster", "Belt holster", "12.50", "B"}));
}

void tst_store::accessoriesAddedWholeReadingNoKey_data()
{
    testsupport::addBackendRows();
}

// A catalogue's rows go in as given, one statement each: no key is read back (through ODBC the
// driver reports none, so reading one costs a statement per row).
void tst_store::accessoriesAddedWholeReadingNoKey()
{
    QFETCH(int, backend);
    SKIP_UNLESS_AVAILABLE(Fixture::Backend(backend));
    Fixture fx{Fixture::Backend(backend)};
    data::Connection c = data::Connection::local();
    // The cases are an apostrophe, a price with a leading space, an empty description, a null
    // QString description and non-ASCII text.
    const QList<store::accessories::Row> rows{{{}, "Kid's Case", "", " 9.95", "A"},
                                              {{}, "Größe 主", QString(), "12.50", "P"},
                                              {{}, "Holster", "Belt holster", "12.50", "B"}};
    // statementsRun is a process-wide counter, so the difference counts only addAll's statements.
    // For three rows it must be exactly 3, with no extra statement to read back a key.
    const quint64 before = data::Connection::statementsRun();
    store::accessories::addAll(c, rows);
    QCOMPARE(data::Connection::statementsRun() - before, quint64(rows.size()));
    // The last column reads "0" for every row. The null QString() description is therefore stored
    // as an empty text, not as NULL.
    QCOMPARE(fx.rows("SELECT name, description, price, type, description IS NULL FROM Accessory "
                     "ORDER BY accessoryid"),
             (QList<QStringList>{{"Kid's Case", "", " 9.95", "A", "0"},
                                 {"Größe 主", "", "12.50", "P", "0"},
                                 {"Holster", "Belt holster", "12.50", "B", "0"}}));

    // A text the driver would cut fails the whole unit of work, as a single insert does.
    if (Fixture::Backend(backend) != Fixture::Backend::Embedded) {
        // The transaction first removes the three stored rows and then inserts a valid row ahead
        // of the bad one.
        try {
            data::Transaction t(c);
            store::accessories::removeAll(c);
            store::accessories::addAll(c, {{{}, "Clip", "Belt clip", "1.00", "A"},
                                           {{}, QString("Cut") + QChar(0) + "here", "", "2.00", "A"}});
            t.commit();
            // Reached only when addAll and commit both succeed despite the NUL character.
            QFAIL("a text holding NUL was stored");
        } catch (const data::DbError &) {
        }
        // A count of 3 shows that the removal and the valid insert were both undone with the
        // failing one.
        QCOMPARE(fx.count("Accessory"), 3);
    }
}

// Phones A, C and D belong to the first company and B to the second. B's presence shows that a
// company or account scope excludes another company's phones.
void tst_store::scopesFindTheirPhonesInOrder()
{
    Fixture fx;
    const QString co1 = fx.addCompany("North"), co2 = fx.addCompany("South");
    const QString acc1 = fx.addAccount(co1, "111"), acc2 = fx.addAccount(co2, "222");
    // Stored out of place order: group "9" before "10" and "0", to show that places sort as text.
    const QString a =
        fx.addPhone({co1, acc1, "A", "NA", "NA", "NA", "NA", "NA", "NA", "500", "0", "0", "9", "1"});
    const QString b = fx.addPhone({co2, acc2, "B"});
    const QString c =
        fx.addPhone({co1, acc1, "C", "NA", "NA", "NA", "NA", "NA", "NA", "S", "0", "0", "10", "0"});
    const QString d = fx.addPhone({co1, acc1, "D"});
    data::Connection conn = data::Connection::local();
    const auto aliases = [](const QList<store::phones::Scoped> &rows) {
        QStringList out;
        for (const auto &r : rows)
            out << r.row.alias;
        return out;
    };
    using store::ScopeKind;
    using store::phones::ScopeOrder;
    QCOMPARE(aliases(store::phones::inScope(conn, ScopeKind::All, "0", ScopeOrder::AsStored)),
             (QStringList{"A", "B", "C", "D"}));
    QCOMPARE(aliases(store::phones::inScope(conn, ScopeKind::Company, co1, ScopeOrder::AsStored)),
             (QStringList{"A", "C", "D"}));
    QCOMPARE(aliases(store::phones::inScope(conn, ScopeKind::Account, acc2, ScopeOrder::AsStored)),
             (QStringList{"B"}));
    // As text "10" sorts before "9", so C comes before A, and D sorts ahead of both.
    QCOMPARE(aliases(store::phones::inScope(conn, ScopeKind::Company, co1, ScopeOrder::ByPlace)),
             (QStringList{"D", "C", "A"}));
    // In the All scope, B from the second company comes after every phone of the first company.
    QCOMPARE(aliases(store::phones::inScope(conn, ScopeKind::All, "0", ScopeOrder::ByPlace)),
             (QStringList{"D", "C", "A", "B"}));
    const auto first = store::phones::inScope(conn, ScopeKind::Company, co1, ScopeOrder::AsStored).first();
    QCOMPARE(first.phoneId, a);
    QCOMPARE(first.row.groupid, QString("9"));
    QCOMPARE(first.row.pkmins, QString("500"));
    // b, c and d are kept only so that each phone has a name; the macros silence unused-variable
    // warnings.
    Q_UNUSED(b);
    Q_UNUSED(c);
    Q_UNUSED(d);
}

// Two companies each have a phone in group "3", and C sits in group "03".
void tst_store::groupsCountAcrossCompaniesAndKeepTheirFirstPool()
{
    Fixture fx;
    const QString co1 = fx.addCompany("North"), co2 = fx.addCompany("South");
    const QString acc1 = fx.addAccount(co1, "111"), acc2 = fx.addAccount(co2, "222");
    fx.addPhone({co1, acc1, "A", "NA", "NA", "NA", "NA", "NA", "NA", "S", "0", "0", "3", "0"});
    fx.addPhone({co2, acc2, "B", "NA", "NA", "NA", "NA", "NA", "NA", "S", "0", "0", "3", "1"});
    fx.addPhone({co1, acc1, "C", "NA", "NA", "NA", "NA", "NA", "NA", "S", "0", "0", "03", "1"});
    fx.addGroup("3", co1, acc1, "1000");
    fx.addGroup("3", co2, acc2, "50");
    data::Connection c = data::Connection::local();
    // The count is 2, not 3. Group ids match as exact text across companies, so "03" is not the
    // same group as "3".
    QCOMPARE(store::phones::countInGroup(c, "3"), 2);
    QCOMPARE(store::phones::inGroup(c, "3").size(), 2);
    // inGroup lists B, of the second company, after A.
    QCOMPARE(store::phones::inGroup(c, "3").last().row.alias, QString("B"));
    // Both companies have a group "3" row; the expected pool is "1000", from the one added first,
    // not "50".
    QCOMPARE(store::groups::firstPoolMinutes(c, "3"), std::optional<QString>("1000"));
    // No group row has the id "03", so no pool is found even though phone C is in that group.
    QCOMPARE(store::groups::firstPoolMinutes(c, "03"), std::nullopt);
}

void tst_store::allotmentBasis_data()
{
    QTest::addColumn<QString>("allotment");
    QTest::addColumn<bool>("unlimited");
    QTest::addColumn<bool>("basis");
    // Only upper-case "U" counts as unlimited. The percent basis is true only for "500" and
    // "200min"; "0", empty and letter codes are false.
    QTest::newRow("minutes") << "500" << false << true;
    QTest::newRow("unlimited") << "U" << true << false;
    QTest::newRow("lower-case u") << "u" << false << false;
    QTest::newRow("shared") << "S" << false << false;
    QTest::newRow("zero") << "0" << false << false;
    QTest::newRow("empty") << "" << false << false;
    QTest::newRow("with a unit") << "200min" << false << true;
}

void tst_store::allotmentBasis()
{
    QFETCH(QString, allotment);
    QFETCH(bool, unlimited);
    QFETCH(bool, basis);
    QCOMPARE(store::phones::isUnlimited(allotment), unlimited);
    QCOMPARE(store::phones::isPercentBasis(allotment), basis);
}

QTEST_MAIN(tst_store)
#include "tst_store.moc"
