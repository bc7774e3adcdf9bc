/*
 * Exercises the setup layer's storage functions directly, without windows: the company step, added
 * accounts, wizard and user phones, phone updates and parsing of the phone count. Builders at the
 * top make complete company and phone records, and asRow flattens a phone in the column order of
 * kPhoneColumns, so stored rows compare as string lists. Reads through the store functions each
 * open a fresh local connection, while fx->rows and fx->count look at tables directly. Several
 * tests drop or empty a table first to force a failure partway through an operation, then check
 * that none of its earlier rows remain.
 */
#include "data/database.h"
#include "data/secret_box.h"
#include "data/settings.h"
#include "setup/company_records.h"
#include "setup/phone_records.h"
#include "setup_gui.h"
#include "store/accounts.h"
#include "store/companies.h"
#include "store/phones.h"
#include "support/fixture_test.h"

#include <QtTest>

using testsupport::Fixture;

namespace {

// Only the name varies, and the field order matches the Company columns that
// companyStepStoresEveryRow selects after companyid.
store::companies::Details company(const QString &name)
{
    return {name, "1 Main St", "Suite 2", "555-1234", "Pat", "Springfield", "IL", "62701", "pat@example.com"};
}

// Builds a phone for company co and account acc. Group and sub default to "0", the case that
// wizardPhoneRows calls its own plan. The fixed plan name and minute values reappear in the
// expected Groups rows.
store::phones::Details phone(const QString &co, const QString &acc, const QString &alias,
                             const QString &group = "0", const QString &sub = "0")
{
    return {co,    acc, alias, "123-456-7890", "ESN1", "i85", "Gold", "a@b.c", "12*34",
            "450", "0", "U",   group,          sub};
}

// Kept in the same order as asRow, so a SELECT of these columns compares directly with asRow's
// output.
const char *kPhoneColumns =
    "companyid, accountid, alias, phonenumber, esn, model, planname, email, dcid, pkmins, "
    "opkmins, m2mins, groupid, subphoneid";

QStringList asRow(const store::phones::Details &p)
{
    return {p.companyId, p.accountId, p.alias,  p.phonenumber, p.esn,    p.model,   p.planname,
            p.email,     p.dcid,      p.pkmins, p.opkmins,     p.m2mins, p.groupid, p.subphoneid};
}

// The reads of the stored rows, each on a connection of its own.
using setuptest::readAccount;

// Returns an empty optional when no phone has this id, which updateOfRemovedPhoneStoresNothing
// relies on.
std::optional<store::phones::Details> readPhone(const QString &phoneId)
{
    data::Connection c = data::Connection::local();
    return store::phones::byId(c, phoneId);
}

// AsStored keeps the table's insertion order, which addAccountAndCompanyList expects instead of
// alphabetical order.
QList<store::companies::Listed> listCompanies()
{
    data::Connection c = data::Connection::local();
    return store::companies::list(c, store::companies::Order::AsStored);
}

bool companyExists(const QString &companyId)
{
    data::Connection c = data::Connection::local();
    return store::companies::exists(c, companyId);
}

} // namespace

class tst_setup_records : public testsupport::FixtureTest
{
    Q_OBJECT
private slots:
    void companyStepStoresEveryRow_data();
    void companyStepStoresEveryRow();
    void companyStepTwiceAddsDealerAndAccessoriesAgain();
    void companyStepFailureStoresNothing();
    void passwordProtectedAndReadBackAsTyped();
    void addAccountAndCompanyList();
    void wizardPhoneRows_data();
    void wizardPhoneRows();
    void wizardPhoneFailureStoresNothing();
    void userPhonePoolRule();
    void phoneKeysOverOdbc();
    void updateRewritesPhoneOnly();
    void updateOfRemovedPhoneStoresNothing();
    void phoneCountTakesWholeNumbersOnly_data();
    void phoneCountTakesWholeNumbersOnly();
};

void tst_setup_records::companyStepStoresEveryRow_data()
{
    // Adds one data row per backend; each row is skipped when its backend is not available.
    testsupport::addBackendRows();
}

void tst_setup_records::companyStepStoresEveryRow()
{
    QFETCH(int, backend);
    SKIP_UNLESS_AVAILABLE(Fixture::Backend(backend));
    useBackend(Fixture::Backend(backend));
    // The default dealer phone comes from the settings and must show up in the stored Dealer row.
    data::settings::setValue("DefaultDealer/Phone", "555-0199");
    const auto keys = setup::storeCompanyStep(company("Acme"), {"ACC-1", "pw", "Verizon", "15"});

    // The expected dealer row is id 1, a fixed name, the phone set above, and the address, website
    // and email defaults from the settings.
    QCOMPARE(fx->rows("SELECT dealerid, dealername, phonenumber, address, website, email FROM Dealer"),
             (QList<QStringList>{
                 {"1", "Dunmore Communications", "555-0199", data::settings::defaultDealerAddress(),
                  data::settings::defaultDealerWebsite(), data::settings::defaultDealerEmail()}}));
    QCOMPARE(
        fx->rows("SELECT companyid, companyname, addressline1, addressline2, phonenumber, contactname, city, "
                 "state, zip, email FROM Company"),
        (QList<QStringList>{{keys.companyId, "Acme", "1 Main St", "Suite 2", "555-1234", "Pat", "Springfield",
                             "IL", "62701", "pat@example.com"}}));
    // The account refers to its company by the key's decimal text, compared as text by the main window.
    QCOMPARE(fx->rows("SELECT accountid, account, service, billcycle FROM Account WHERE companyid = ?",
                      {keys.companyId}),
             (QList<QStringList>{{keys.accountId, "ACC-1", "Verizon", "15"}}));
    // The step also adds two accessory rows with fixed names, descriptions, prices and type, in
    // this insertion order.
    QCOMPARE(fx->rows("SELECT name, description, price, type FROM Accessory ORDER BY accessoryid"),
             (QList<QStringList>{{"CLA", "Car Lighter Adapter", "6.99", "A"},
                                 {"Leather Case", "Leather Carrying Case", "6.99", "A"}}));
}

void tst_setup_records::companyStepTwiceAddsDealerAndAccessoriesAgain()
{
    // Each call inserts its own dealer and two accessories instead of reusing earlier ones, so two
    // calls leave 2 dealers and 4 accessories.
    const auto first = setup::storeCompanyStep(company("Acme"), {"1", "NA", "Nextel", "NA"});
    const auto second = setup::storeCompanyStep(company("Beta"), {"2", "NA", "Nextel", "NA"});
    QVERIFY(first.companyId != second.companyId);
    QVERIFY(first.accountId != second.accountId);
    QCOMPARE(fx->count("Dealer"), 2);
    QCOMPARE(fx->count("Accessory"), 4);
    const auto dealers = fx->rows("SELECT dealerid, dealername, phonenumber FROM Dealer ORDER BY dealerseq");
    // Ordered by dealerseq, the two dealer rows are identical, including dealerid.
    QCOMPARE(dealers[0], dealers[1]);
}

void tst_setup_records::companyStepFailureStoresNothing()
{
    // Dropping the last table the step writes lets the earlier inserts run first. The counts below
    // then show that the Dealer, Company and Account inserts were undone along with it.
    fx->rows("DROP TABLE Accessory"); // the last insert fails
    QVERIFY_THROWS_EXCEPTION(data::DbError, setup::storeCompanyStep(company("Acme"), {"1", "pw", "x", "1"}));
    QCOMPARE(fx->count("Dealer"), 0);
    QCOMPARE(fx->count("Company"), 0);
    QCOMPARE(fx->count("Account"), 0);
}

void tst_setup_records::passwordProtectedAndReadBackAsTyped()
{
    const QString co = fx->addCompany("Acme");
    // The typed passwords cover leading and trailing blanks, the literal NA default, and SQL and
    // connection-string punctuation. Each one must be stored encoded and read back exactly.
    for (const QString &typed : {QString("  padded pw "), QString("NA"), QString("it's;{x}")}) {
        const QString acc = setup::addAccount(co, {"A", typed, "Sprint PCS", "3"});
        const QString stored =
            fx->rows("SELECT password FROM Account WHERE accountid = ?", {data::key(acc)})[0][0];
        QVERIFY2(data::secret_box::isProtected(stored), qPrintable(stored));
        if (typed != "NA") // two letters may turn up in the encoded text by chance
            QVERIFY(!stored.contains(typed));
        QCOMPARE(readAccount(acc)->password, typed);
    }
    // A row stored before protection reads back unchanged.
    const QString old = fx->addAccount(co, "B", "Nextel", "1", "plain-old");
    QCOMPARE(readAccount(old)->password, QString("plain-old"));
    // An id with no row gives an empty optional and does not throw.
    QVERIFY(!readAccount("999").has_value());
}

void tst_setup_records::addAccountAndCompanyList()
{
    // Beta is added first so that table order and alphabetical order disagree.
    const QString b = fx->addCompany("Beta");
    const QString a = fx->addCompany("Alpha");
    const QString acc = setup::addAccount(a, {"77", "x", "T-Mobile", "31"});
    const auto row = readAccount(acc);
    QVERIFY(row.has_value());
    QCOMPARE((QStringList{row->companyId, row->account, row->service, row->billcycle}),
             (QStringList{a, "77", "T-Mobile", "31"}));
    // The table's order, not the names' order.
    const auto list = listCompanies();
    QCOMPARE(list.size(), 2);
    QCOMPARE((QStringList{list[0].id, list[0].name, list[1].id, list[1].name}),
             (QStringList{b, "Beta", a, "Alpha"}));
    QVERIFY(companyExists(a));
    QVERIFY(!companyExists("999"));
    // An empty id counts as not existing, the same as an unknown one.
    QVERIFY(!companyExists(""));
}

void tst_setup_records::wizardPhoneRows_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("sub");
    // opensPool is passed straight to storeWizardPhone; only the pool opener row passes true.
    QTest::addColumn<bool>("opensPool");
    QTest::newRow("own plan") << "0"
                              << "0" << false;
    QTest::newRow("pool opener") << "2"
                                 << "0" << true;
    QTest::newRow("pool member") << "2"
                                 << "1" << false;
    // A grouped phone marked Ind keeps sub -1 and opens no pool.
    QTest::newRow("grouped Ind") << "7"
                                 << "-1" << false;
}

void tst_setup_records::wizardPhoneRows()
{
    QFETCH(QString, group);
    QFETCH(QString, sub);
    QFETCH(bool, opensPool);
    fx->addPhone({"9", "9", "earlier"}); // the new key is this insert's, not the first row's
    const auto p = phone("1", "2", "Boss", group, sub);
    const QString id = setup::storeWizardPhone(p, opensPool);
    // The phone is looked up by the key made from the returned id and must equal the input field
    // for field.
    QCOMPARE(fx->rows(QString("SELECT %1 FROM Phone WHERE phoneid = ?").arg(kPhoneColumns), {data::key(id)}),
             QList<QStringList>{asRow(p)});
    // Feature is matched on the returned id text, while Phone is matched through data::key. Each
    // new phone gets one Feature row with all eight flags "0".
    QCOMPARE(fx->rows("SELECT voicemail, callerid, roaming, insurance, web, textmessaging, roadsideassist, "
                      "callrestrictions FROM Feature WHERE phoneid = ?",
                      {id}),
             (QList<QStringList>{{"0", "0", "0", "0", "0", "0", "0", "0"}}));
    // For the opener, the Groups row copies the group id, the company, and the plan name and
    // minutes, but leaves the account id empty.
    const auto pools =
        fx->rows("SELECT groupid, companyid, accountid, planname, pkmins, opkmins, m2mins FROM Groups");
    if (opensPool)
        QCOMPARE(pools, (QList<QStringList>{{group, "1", "", "Gold", "450", "0", "U"}}));
    else
        QVERIFY(pools.isEmpty());
}

void tst_setup_records::wizardPhoneFailureStoresNothing()
{
    // Dropping Feature makes the phone's last write fail, and neither a Phone nor a Groups row may
    // remain.
    fx->rows("DROP TABLE Feature");
    QVERIFY_THROWS_EXCEPTION(data::DbError, setup::storeWizardPhone(phone("1", "2", "Boss", "3", "0"), true));
    QCOMPARE(fx->count("Phone"), 0);
    QCOMPARE(fx->count("Groups"), 0);
    // With Phone dropped as well, addUserPhone fails at once. Group 3 with sub 0 must still leave
    // no Groups row.
    fx->rows("DROP TABLE Phone");
    QVERIFY_THROWS_EXCEPTION(data::DbError, setup::addUserPhone(phone("1", "2", "Boss", "3", "0")));
    QCOMPARE(fx->count("Groups"), 0);
}

void tst_setup_records::userPhonePoolRule()
{
    fx->addGroup("3", "77", "", "900"); // another company's pool number 3
    // A is sub -1 in group 5 and opens nothing, so B, the first sub "0" of group 5, is the one
    // that opens that pool.
    const QString a = setup::addUserPhone(phone("1", "2", "A", "5", "-1"));
    const QString b = setup::addUserPhone(phone("1", "2", "B", "5", "0"));
    setup::addUserPhone(phone("1", "2", "C", "3", "0"));
    setup::addUserPhone(phone("1", "2", "D", "0", "6"));
    // Only B adds a row, with its account id filled in. C's group 3 already has a row from company
    // 77, so C adds none, and D with sub 6 adds none either.
    QCOMPARE(fx->rows("SELECT groupid, companyid, accountid, planname, pkmins, opkmins, m2mins FROM Groups "
                      "ORDER BY groupseq"),
             (QList<QStringList>{{"3", "77", "", "Pool", "900", "0", "0"},
                                 {"5", "1", "2", "Gold", "450", "0", "U"}}));
    // Each user phone gets a Feature row, whether or not it opened a pool.
    QCOMPARE(fx->count("Feature"), 4);
    // Feature rows hold the returned id text, in insertion order.
    QCOMPARE(fx->rows("SELECT phoneid FROM Feature WHERE phoneid IN (?, ?) ORDER BY featureseq", {a, b}),
             (QList<QStringList>{{a}, {b}}));
}

void tst_setup_records::phoneKeysOverOdbc()
{
    // Both insert paths run on the ODBC backend. Each returned id must be the new Phone key, which
    // the join checks by casting it to text to match Feature.phoneid.
    useBackend(Fixture::Backend::Odbc);
    const QString a = setup::storeWizardPhone(phone("1", "2", "A", "3", "0"), true);
    const QString b = setup::addUserPhone(phone("1", "2", "B", "4", "0"));
    QCOMPARE(
        fx->rows(
            "SELECT p.alias, f.phoneid FROM Phone p JOIN Feature f ON f.phoneid = CAST(p.phoneid AS TEXT) "
            "ORDER BY p.phoneid"),
        (QList<QStringList>{{"A", a}, {"B", b}}));
    // Both phones open a pool: the wizard phone through its flag, and the user phone through sub
    // "0" in the new group 4.
    QCOMPARE(fx->count("Groups"), 2);
}

void tst_setup_records::updateRewritesPhoneOnly()
{
    const QString id = setup::addUserPhone(phone("1", "2", "Old"));
    // Marks the feature row so the test can see that the update leaves it in place.
    fx->rows("UPDATE Feature SET voicemail = '1'");
    // The update changes the company, the account, the group and the sub (-1), plus the number
    // below.
    auto p = phone("4", "5", "New", "8", "-1");
    p.phonenumber = "999-888-7777";
    QVERIFY(setup::updateUserPhone(id, p));
    QCOMPARE(readPhone(id).has_value(), true);
    QCOMPARE(asRow(*readPhone(id)), asRow(p));
    // Although the updated phone is sub -1, Groups ends with exactly one row, for group 8 of
    // company 4 and account 5.
    QCOMPARE(fx->rows("SELECT groupid, companyid, accountid FROM Groups"),
             (QList<QStringList>{{"8", "4", "5"}}));
    // The Feature row keeps its id and its voicemail flag, so the update does not rewrite
    // features.
    QCOMPARE(fx->rows("SELECT phoneid, voicemail FROM Feature"), (QList<QStringList>{{id, "1"}}));
    QCOMPARE(fx->count("Phone"), 1);
}

void tst_setup_records::updateOfRemovedPhoneStoresNothing()
{
    const QString id = setup::addUserPhone(phone("1", "2", "Gone"));
    fx->rows("DELETE FROM Phone");
    // Updating an id whose Phone row is gone returns false, and it must not add a Groups row for
    // group 9 either.
    QVERIFY(!setup::updateUserPhone(id, phone("1", "2", "Gone", "9", "0")));
    QCOMPARE(fx->count("Phone"), 0);
    QCOMPARE(fx->count("Groups"), 0);
    QVERIFY(!readPhone(id).has_value());
}

void tst_setup_records::phoneCountTakesWholeNumbersOnly_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count"); // 0: refused
    QTest::newRow("one") << "1" << 1;
    QTest::newRow("a thousand") << "1000" << 1000;
    // The list's top item is 1000, but a larger whole number that is typed in is still accepted.
    QTest::newRow("typed above a thousand") << "2500" << 2500;
    QTest::newRow("leading zero") << "012" << 12;
    // The list's last item is text rather than a number, so it is refused.
    QTest::newRow("the >1000 item") << ">1000" << 0;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("fraction") << "1.5" << 0;
    QTest::newRow("letters") << "ten" << 0;
    // Only plain decimal digits pass, so surrounding blanks, a sign, a point and letters are all
    // refused.
    QTest::newRow("blank around") << " 5" << 0;
    QTest::newRow("signed") << "+5" << 0;
    QTest::newRow("empty") << "" << 0;
    // The value is larger than an int can hold, so it is refused rather than wrapped.
    QTest::newRow("too large for a count") << "99999999999" << 0;
}

void tst_setup_records::phoneCountTakesWholeNumbersOnly()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    // value_or(0) maps a refusal to 0. This cannot be confused with an accepted count, because
    // zero itself is refused.
    QCOMPARE(setup::phoneCount(text).value_or(0), count);
}

QTEST_MAIN(tst_setup_records)
#include "tst_setup_records.moc"
